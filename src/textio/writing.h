// Writing the verdict: opening standard output, putting bytes, ending a write statement.
//
// A stream on a character device hands its bytes to the host at the end of every write
// statement; a stream on a disk file (a pipe included) keeps them in its buffer until the run
// ends, or until 128 bytes have gathered.
#pragma once

#include <cstdint>

#include "textio/io_context.h"

namespace textio {

// Opens a bound stream for writing on handle 1, asking the host what kind of handle it is.
void OpenForWriting(IoContext& io, TextStream& stream);

// Puts `byte` after width - 1 blanks (none for a width of 1 or less).
void WriteLetter(IoContext& io, TextStream& stream, std::uint8_t byte, std::int16_t width);

// Ends a write statement without a line end: a character device is written now.
void EndWrite(IoContext& io, TextStream& stream);

// Ends a write statement with CR LF: a character device is written now.
void WriteLineEnd(IoContext& io, TextStream& stream);

}  // namespace textio
