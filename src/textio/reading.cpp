// The buffered scan and its three scanners.
#include "textio/reading.h"

namespace textio {
namespace {

// Feeds the unread bytes to `scan` until it finishes or the input ends. `scan(bytes, size)`
// returns how many bytes it consumed, and sets `done` once it wants no more.
template <class Scanner>
void ScanBuffered(IoContext& io, TextStream& stream, Scanner&& scan) {
  // Returning before any scan leaves the callers' captured state at its start, so ReadLine yields
  // an empty line and ReadWholeNumber reports no token.
  if (io.pending_io_error != 0 || io.ended) return;
  if (stream.mode != StreamMode::Reading) {
    io.pending_io_error = Code::NotOpenForInput;
    return;
  }
  bool done = false;
  while (!done) {
    if (stream.buffer_position >= stream.buffer_end) {
      IoCode code = stream.transfer_function(io, stream);
      if (code != 0) io.pending_io_error = code;
      // The refill sets the position back to 0 and the end to the bytes delivered, so past this
      // test a scanner gets at least one byte.
      if (stream.buffer_end == 0) return;  // the end of input, or a failed refill
    }
    const std::uint8_t* bytes = stream.buffer + stream.buffer_position;
    std::uint32_t size = stream.buffer_end - stream.buffer_position;
    // A byte the scanner stopped at but did not count stays unread: the CR that ends a ReadLine is
    // still there for SkipToNextLine.
    stream.buffer_position += scan(bytes, size, done);
  }
}

std::int32_t ConvertToken(IoContext& io, std::span<const std::uint8_t> token) {
  std::optional<std::int32_t> value = ParseWholeNumber(token);
  if (!value) {
    io.pending_io_error = Code::InvalidNumber;
    return 0;
  }
  return *value;
}

}  // namespace

void ReadLine(IoContext& io, TextStream& stream, ByteString& line, std::uint8_t bound) {
  // Kept outside the lambda because a line may span several refills, each a separate call. With
  // `bound` at most 255 the count cannot wrap.
  std::uint8_t length = 0;
  ScanBuffered(io, stream, [&](const std::uint8_t* bytes, std::uint32_t size, bool& done) {
    std::uint32_t used = 0;
    while (used < size) {
      std::uint8_t byte = bytes[used];
      if (byte == CarriageReturn || byte == EndOfFileMarker ||
          (byte == LineFeed && stream.line_feed_ends_line)) {
        done = true;
        return used;
      }
      line.bytes[length++] = byte;
      ++used;
      // Tested after the store, which is why `bound` must be at least 1.
      if (length >= bound) {
        done = true;
        return used;
      }
    }
    return used;
  });
  line.length = length;
}

void SkipToNextLine(IoContext& io, TextStream& stream) {
  // Remembers a CR that was the last byte of a buffer, so that an LF opening the next refill is
  // still taken as part of the same line end.
  bool after_cr = false;
  ScanBuffered(io, stream, [&](const std::uint8_t* bytes, std::uint32_t size, bool& done) {
    std::uint32_t used = 0;
    if (!after_cr) {
      while (used < size && bytes[used] != CarriageReturn && bytes[used] != EndOfFileMarker &&
             !(bytes[used] == LineFeed && stream.line_feed_ends_line)) {
        ++used;
      }
      if (used == size) return used;
      if (bytes[used] == EndOfFileMarker) {
        done = true;
        return used;
      }
      if (bytes[used] == LineFeed) {  // a lone LF, on a host whose lines end so
        done = true;
        return used + 1;
      }
      after_cr = true;
      ++used;
      // Returning without `done` forces a refill to look for the LF; if the input ends there, the
      // CR alone was the line end.
      if (used == size) return used;
    }
    if (bytes[used] == LineFeed) ++used;
    done = true;
    return used;
  });
}

std::int32_t ReadWholeNumber(IoContext& io, TextStream& stream) {
  bool found;
  return ReadWholeNumber(io, stream, found);
}

std::int32_t ReadWholeNumber(IoContext& io, TextStream& stream, bool& found) {
  std::uint8_t token[MaxNumberTokenLength];
  std::size_t length = 0;
  ScanBuffered(io, stream, [&](const std::uint8_t* bytes, std::uint32_t size, bool& done) {
    std::uint32_t used = 0;
    // Blanks are skipped only before the token's first byte. If one buffer ends in "12" and the
    // next starts with " 7", the blank must end the token 12, not be passed over to make 127.
    if (length == 0) {
      while (used < size && bytes[used] <= LastBlank && bytes[used] != EndOfFileMarker) ++used;
      if (used == size) return used;
      if (bytes[used] == EndOfFileMarker) {
        done = true;
        return used;
      }
    }
    while (used < size) {
      // Byte 26 lies below LastBlank, so it ends a token too, and stays unread.
      if (bytes[used] <= LastBlank) {
        done = true;
        return used;
      }
      token[length++] = bytes[used++];
      if (length == MaxNumberTokenLength) {
        done = true;
        return used;
      }
    }
    return used;
  });
  // True for a malformed token as well; the recorded code, not `found`, tells that the 0 returned
  // is no number.
  found = length != 0;
  if (!found) return 0;
  return ConvertToken(io, {token, length});
}

std::optional<std::int32_t> ParseWholeNumber(std::span<const std::uint8_t> token) {
  constexpr std::uint32_t DigitGuard = 1u << 28;  // beyond it one more digit may not fit
  std::size_t at = 0;
  bool minus = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) minus = token[at++] == '-';
  if (at == token.size()) return std::nullopt;
  std::uint32_t value = 0;
  if (token[at] == '$') {
    if (++at == token.size()) return std::nullopt;
    for (; at < token.size(); ++at) {
      std::uint8_t byte = token[at];
      std::uint32_t digit;
      if (byte >= '0' && byte <= '9') {
        digit = byte - '0';
      } else if (byte >= 'A' && byte <= 'F') {
        digit = byte - 'A' + 10;
      } else if (byte >= 'a' && byte <= 'f') {
        digit = byte - 'a' + 10;
      } else {
        return std::nullopt;
      }
      // The test precedes the multiplication: "$FFFFFFFF" holds 0x0FFFFFFF before its last digit
      // and passes, while a ninth significant digit is refused. Leading zeros do not count.
      if (value >= DigitGuard) return std::nullopt;
      value = value * 16 + digit;
    }
    if (minus) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }
  for (; at < token.size(); ++at) {
    std::uint8_t byte = token[at];
    if (byte < '0' || byte > '9') return std::nullopt;
    // No valid decimal is lost here: 268435456 with one more digit is at least 2684354560, already
    // out of range. Below the guard the result still fits 32 unsigned bits.
    if (value >= DigitGuard) return std::nullopt;
    value = value * 10 + (byte - '0');
  }
  if (value == 0) return 0;
  if (minus) {
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    if (value > 2147483648u) return std::nullopt;
    return static_cast<std::int32_t>(0u - value);
  }
  if (value > 2147483647u) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace textio
