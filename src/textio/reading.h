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

}  // namespace textio
