// Reading text: lines, the skip to the next line, whole numbers.
//
// A line ends at CR, and an LF right after the CR belongs to the line end; a lone LF is an
// ordinary byte, since the files come from a system whose lines end CR LF. Byte 26 ends the
// data: nothing reads past it and nothing consumes it. None of these operations ends the run
// (but for a user break): each records a failure in PendingIoError and returns, and with a code
// already pending, or the run ended, each does nothing at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "textio/byte_string.h"
#include "textio/run_context.h"

namespace textio {

inline constexpr std::size_t MaxNumberTokenLength = 32;
inline constexpr std::uint8_t CarriageReturn = 13;
inline constexpr std::uint8_t LineFeed = 10;
inline constexpr std::uint8_t EndOfFileMarker = 26;
inline constexpr std::uint8_t LastBlank = 32;  // bytes 0 to 32, but 26, separate numbers

// Reads up to `bound` (1 to 255) bytes into `line`, stopping before a CR or byte 26.
void ReadLine(RunContext& run, TextStream& stream, ByteString& line, std::uint8_t bound);

// Passes over the rest of the line and its line end (CR, or CR LF), stopping before byte 26.
void SkipToNextLine(RunContext& run, TextStream& stream);

// Reads the next token of bytes 33 to 255 (at most 32 of them) as a whole number; 0 at the end
// of input. Records 106 for a token that is no number.
std::int32_t ReadWholeNumber(RunContext& run, TextStream& stream);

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
inline bool Decimal(const std::uint8_t*& at, std::uint32_t& value) {
  constexpr std::ptrdiff_t MaxDigits = 9;  // below 10^9: no range test needed
  const std::uint8_t* start = at;
  std::uint32_t number = 0;
  for (std::uint32_t digit; (digit = static_cast<std::uint32_t>(*at) - '0') <= 9; ++at) {
    number = number * 10 + digit;
  }
  value = number;
  return at != start && at - start <= MaxDigits;
}

}  // namespace quick

// Two whole numbers and the skip to the next line: the statement of every test data record,
// the same as ReadWholeNumber twice and SkipToNextLine. Test data are tens of thousands of
// records, so the common record, "u v" CR LF with plain decimals, wholly in the buffer, is
// read here in one pass, inline in the caller's loop. It relies on the byte 26 that every
// refill puts after the bytes it delivers. Anything else consumes nothing here and goes the
// general way, from the same place.
inline void ReadNumberPair(RunContext& run, TextStream& stream, std::int32_t& first,
                           std::int32_t& second) {
  // With a byte unread, the current refill's sentinel stands at BufferEnd.
  if (run.PendingIoError == 0 && !run.ended && stream.Mode == StreamMode::Reading &&
      stream.BufferPosition < stream.BufferEnd) {
    const std::uint8_t* at = stream.Buffer + stream.BufferPosition;
    const std::uint8_t* end = stream.Buffer + stream.BufferEnd;
    std::uint32_t u;
    std::uint32_t v;
    if (quick::Decimal(at, u) && *at == ' ' && quick::Decimal(++at, v) &&
        at[0] == CarriageReturn && at + 1 < end && at[1] == LineFeed) {
      stream.BufferPosition = static_cast<std::uint32_t>(at + 2 - stream.Buffer);
      first = static_cast<std::int32_t>(u);
      second = static_cast<std::int32_t>(v);
      return;
    }
  }
  first = ReadWholeNumber(run, stream);
  second = ReadWholeNumber(run, stream);
  SkipToNextLine(run, stream);
}

}  // namespace textio
