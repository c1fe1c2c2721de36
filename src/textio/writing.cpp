// Putting bytes into a writing stream and finishing write statements.
#include "textio/writing.h"

namespace textio {
namespace {

void Record(IoContext& io, IoCode code) {
  if (code != 0) io.pending_io_error = code;
}

// Returns false when nothing was put, because a code was pending or the stream is not open
// for writing.
bool PutBytes(IoContext& io, TextStream& stream, const std::uint8_t* bytes, std::size_t size) {
  if (io.pending_io_error != 0 || io.ended) return false;
  if (stream.mode != StreamMode::Writing) {
    io.pending_io_error = Code::NotOpenForOutput;
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    stream.buffer[stream.buffer_position++] = bytes[i];
    if (stream.buffer_position == StreamBufferSize)
      Record(io, stream.transfer_function(io, stream));
  }
  return true;
}

}  // namespace

void OpenForWriting(IoContext& io, TextStream& stream) {
  OpenStream(io, stream, StreamMode::Writing);
}

void WriteLetter(IoContext& io, TextStream& stream, std::uint8_t byte, std::int16_t width) {
  static constexpr std::uint8_t Blank = ' ';
  for (std::int16_t i = 1; i < width; ++i) {
    if (!PutBytes(io, stream, &Blank, 1)) return;
  }
  PutBytes(io, stream, &byte, 1);
}

void EndWrite(IoContext& io, TextStream& stream) {
  if (stream.flush_function != nullptr && io.pending_io_error == 0 && !io.ended) {
    Record(io, stream.flush_function(io, stream));
  }
}

void WriteLineEnd(IoContext& io, TextStream& stream) {
  static constexpr std::uint8_t LineEnd[] = {13, 10};
  if (!PutBytes(io, stream, LineEnd, sizeof LineEnd)) return;
  if (stream.flush_function != nullptr) Record(io, stream.flush_function(io, stream));
}

}  // namespace textio
