// Putting bytes into a writing stream and finishing write statements.
#include "textio/writing.h"

namespace textio {
namespace {

void Record(RunContext& run, IoCode code) {
  if (code != 0) run.PendingIoError = code;
}

// Returns false when nothing was put, because a code was pending or the stream is not open
// for writing.
bool PutBytes(RunContext& run, TextStream& stream, const std::uint8_t* bytes, std::size_t size) {
  if (run.PendingIoError != 0 || run.ended) return false;
  if (stream.Mode != StreamMode::Writing) {
    run.PendingIoError = Code::NotOpenForOutput;
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    stream.Buffer[stream.BufferPosition++] = bytes[i];
    if (stream.BufferPosition == StreamBufferSize)
      Record(run, stream.TransferFunction(run, stream));
  }
  return true;
}

}  // namespace

void OpenForWriting(RunContext& run, TextStream& stream) {
  if (run.ended) return;
  if (stream.Mode == StreamMode::Reading || stream.Mode == StreamMode::Writing) {
    CloseStream(run, stream);
  } else if (stream.Mode != StreamMode::Closed) {
    run.PendingIoError = Code::StreamNotBound;
    return;
  }
  stream.Mode = StreamMode::Writing;
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  IoCode code = stream.OpenFunction(run, stream);
  if (code != 0) {
    run.PendingIoError = code;
    stream.Mode = StreamMode::Closed;
  }
}

void WriteLetter(RunContext& run, TextStream& stream, std::uint8_t byte, std::int16_t width) {
  static constexpr std::uint8_t Blank = ' ';
  for (std::int16_t i = 1; i < width; ++i) {
    if (!PutBytes(run, stream, &Blank, 1)) return;
  }
  PutBytes(run, stream, &byte, 1);
}

void EndWrite(RunContext& run, TextStream& stream) {
  if (stream.FlushFunction != nullptr && run.PendingIoError == 0 && !run.ended) {
    Record(run, stream.FlushFunction(run, stream));
  }
}

void WriteLineEnd(RunContext& run, TextStream& stream) {
  static constexpr std::uint8_t LineEnd[] = {13, 10};
  if (!PutBytes(run, stream, LineEnd, sizeof LineEnd)) return;
  if (stream.FlushFunction != nullptr) Record(run, stream.FlushFunction(run, stream));
}

}  // namespace textio
