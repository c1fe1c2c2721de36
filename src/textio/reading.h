// Reading text: lines, the skip to the next line, whole numbers.
//
// A line ends at CR, and an LF right after the CR belongs to the line end; a lone LF is an
// ordinary byte, since the files come from a system whose lines end CR LF. Byte 26 ends the
// data: nothing reads past it and nothing consumes it. None of these operations ends the run:
// each records a failure (a user break as 255) in pending_io_error and returns, and with a code
// already pending, or the run ended, each does nothing at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "textio/byte_string.h"
#include "textio/io_context.h"

namespace textio {

inline constexpr std::size_t MaxNumberTokenLength = 32;
inline constexpr std::uint8_t CarriageReturn = 13;
inline constexpr std::uint8_t LineFeed = 10;
inline constexpr std::uint8_t EndOfFileMarker = 26;
inline constexpr std::uint8_t LastBlank = 32;  // bytes 0 to 32, but 26, separate numbers

// Reads up to `bound` (1 to 255) bytes into `line`, stopping before a CR or byte 26.
void ReadLine(IoContext& io, TextStream& stream, ByteString& line, std::uint8_t bound);

// Passes over the rest of the line and its line end (CR, or CR LF), stopping before byte 26.
void SkipToNextLine(IoContext& io, TextStream& stream);

// Reads the next token of bytes 33 to 255 (at most 32 of them) as a whole number; 0 at the end
// of input. Records 106 for a token that is no number.
std::int32_t ReadWholeNumber(IoContext& io, TextStream& stream);
// The same, and `found` says whether a token was there: false at the end of input, before
// byte 26, and when the read did nothing (a code pending, a stream not open for reading).
std::int32_t ReadWholeNumber(IoContext& io, TextStream& stream, bool& found);

// An optional sign, then decimal digits, or "$" and hexadecimal digits; the signed 32-bit
// range for decimal, any 32-bit pattern for hexadecimal.
std::optional<std::int32_t> ParseWholeNumber(std::span<const std::uint8_t> token);

// How the judgement stores a number: its low 16 bits, as a signed value.
inline std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

namespace quick {

// The plain decimal of 1 to 9 digits at `at`, followed by a byte other than a digit: moves `at`
// past the digits and returns true. Relies on the byte 26 after the buffered bytes to stop.
// Vertex numbers have at most three digits, so those are taken without a loop.
inline bool Decimal(const std::uint8_t*& at, std::uint32_t& value) {
  constexpr std::ptrdiff_t MaxDigits = 9;  // below 10^9: no range test needed
  auto digit = [](std::uint8_t byte) { return static_cast<std::uint32_t>(byte) - '0'; };
  std::uint32_t number = digit(at[0]);
  if (number > 9) return false;
  std::uint32_t next = digit(at[1]);
  if (next > 9) {
    value = number;
    at += 1;
    return true;
  }
  number = number * 10 + next;
  next = digit(at[2]);
  if (next > 9) {
    value = number;
    at += 2;
    return true;
  }
  const std::uint8_t* start = at;
  for (at += 2; (next = digit(*at)) <= 9; ++at) number = number * 10 + next;
  value = number;
  return at - start <= MaxDigits;
}

}  // namespace quick

// Test data are tens of thousands of records of two numbers each, read by a statement of two
// ReadWholeNumber calls and a SkipToNextLine. The common record, "u v" CR LF with plain
// decimals (or "u v" LF where a lone LF ends a line), wholly in the buffer, is taken here
// instead, many in one pass with the stream's state tested once: up to `count` of them, each
// handed to `take(u, v)` as the statement would yield it, until a record is not of that form
// (which is left unread, for the general statement) or `take` returns false (that record is
// consumed). Returns how many records were handed over. Relies on the byte 26 that every
// refill puts after the bytes it delivers.
template <class Take>
int TakePlainNumberPairs(IoContext& io, TextStream& stream, int count, Take&& take) {
  // With a byte unread, the current refill's sentinel stands at buffer_end.
  if (io.pending_io_error != 0 || io.ended || stream.mode != StreamMode::Reading ||
      stream.buffer_position >= stream.buffer_end) {
    return 0;
  }
  const std::uint8_t* at = stream.buffer + stream.buffer_position;
  const std::uint8_t* end = stream.buffer + stream.buffer_end;
  int taken = 0;
  while (taken < count) {
    const std::uint8_t* record = at;
    std::uint32_t u;
    std::uint32_t v;
    if (!(quick::Decimal(at, u) && *at == ' ' && quick::Decimal(++at, v))) {
      at = record;
      break;
    }
    if (at[0] == CarriageReturn && at + 1 < end && at[1] == LineFeed) {
      at += 2;
    } else if (at[0] == LineFeed && stream.line_feed_ends_line) {
      at += 1;
    } else {
      at = record;
      break;
    }
    ++taken;
    if (!take(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v))) break;
  }
  stream.buffer_position = static_cast<std::uint32_t>(at - stream.buffer);
  return taken;
}

}  // namespace textio
