// Putting bytes into a writing stream and finishing write statements.
#include "textio/writing.h"

namespace textio {
namespace {

void Record(IoContext& io, IoCode code) {
  if (code != 0) io.PendingIoError = code;
}

// Returns false when nothing was put, because a code was pending or the stream is not open
// for writing.
bool PutBytes(IoContext& io, TextStream& stream, const std::uint8_t* bytes, std::size_t size) {
  if (io.PendingIoError != 0 || io.ended) return false;
  if (stream.Mode != StreamMode::Writing) {
    io.PendingIoError = Code::NotOpenForOutput;
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    stream.Buffer[stream.BufferPosition++] = bytes[i];
    if (stream.BufferPosition == StreamBufferSize) Record(io, stream.TransferFunction(io, stream));
  }
  return true;
}

}  // namespace

void OpenForWriting(IoContext& io, TextStream& stream) {
  if (io.ended) return;
  if (stream.Mode == StreamMode::Reading || stream.Mode == StreamMode::Writing) {
    CloseStream(io, stream);
  } else if (stream.Mode != StreamMode::Closed) {
    io.PendingIoError = Code::StreamNotBound;
    return;
  }
  stream.Mode = StreamMode::Writing;
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  IoCode code = stream.OpenFunction(io, stream);
  if (code != 0) {
    io.PendingIoError = code;
    stream.Mode = StreamMode::Closed;
  }
}

void WriteLetter(IoContext& io, TextStream& stream, std::uint8_t byte, std::int16_t width) {
  static constexpr std::uint8_t Blank = ' ';
  for (std::int16_t i = 1; i < width; ++i) {
    if (!PutBytes(io, stream, &Blank, 1)) return;
  }
  PutBytes(io, stream, &byte, 1);
}

void EndWrite(IoContext& io, TextStream& stream) {
  if (stream.FlushFunction != nullptr && io.PendingIoError == 0 && !io.ended) {
    Record(io, stream.FlushFunction(io, stream));
  }
}

void WriteLineEnd(IoContext& io, TextStream& stream) {
  static constexpr std::uint8_t LineEnd[] = {13, 10};
  if (!PutBytes(io, stream, LineEnd, sizeof LineEnd)) return;
  if (stream.FlushFunction != nullptr) Record(io, stream.FlushFunction(io, stream));
}

}  // namespace textio
