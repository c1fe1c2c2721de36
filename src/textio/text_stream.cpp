// Binding, opening and closing a stream, and the operations a stream carries.
#include "textio/text_stream.h"

#include <cassert>
#include <cstring>

#include "textio/io_context.h"

namespace textio {
namespace {

IoCode KeepStandardHandle(IoContext&, TextStream&) {
  // The handles the process started with belong to whoever started it: closing one would let
  // a later open reuse its number, and the caller's redirection would be lost.
  return Code::None;
}

// A user break that a host request met is recorded like any failure, as code 255: the check
// after the statement ends the run, and the rest of the statement does nothing meanwhile.
IoCode CodeOf(const host::Reply& reply) {
  return reply.user_break ? Code::UserBreak : reply.code;
}

IoCode ReleaseHandle(IoContext& io, TextStream& stream) {
  return CodeOf(io.host->Close(stream.Handle));
}

IoCode Refill(IoContext& io, TextStream& stream) {
  std::size_t size = stream.LargeRefill ? LargeRefillSize : StreamBufferSize;
  host::TransferReply reply = io.host->Read(stream.Handle, stream.Buffer, size);
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  if (IoCode code = CodeOf(reply); code != 0) return code;
  stream.BufferEnd = static_cast<std::uint32_t>(reply.count);
  stream.Buffer[stream.BufferEnd] = 26;  // the sentinel the quick reading path relies on
  return Code::None;
}

// The refill of a stream on handle 0: the bytes another reader of handle 0 read ahead come
// first, and only when there are none is the host asked. Whoever read last holds them, so a
// stream whose buffer has run dry is never behind another's.
IoCode RefillFromStandardInput(IoContext& io, TextStream& stream) {
  StandardInputReadAhead& ahead = io.StandardInputAhead;
  const std::uint8_t* bytes = ahead.parked;
  std::uint32_t count = 0;
  if (ahead.holder == nullptr) {
    count = ahead.parked_count;
    ahead.parked_count = 0;
  } else if (ahead.holder != &stream) {
    TextStream& holder = *ahead.holder;
    bytes = holder.Buffer + holder.BufferPosition;
    count = holder.BufferEnd - holder.BufferPosition;
    holder.BufferPosition = holder.BufferEnd;
  }
  ahead.holder = &stream;
  if (count == 0 && ahead.ended) {
    stream.BufferPosition = 0;
    stream.BufferEnd = 0;
    stream.Buffer[0] = 26;
    return Code::None;
  }
  if (count == 0) {
    IoCode code = Refill(io, stream);
    ahead.ended = code == 0 && stream.BufferEnd == 0;
    return code;
  }
  std::memmove(stream.Buffer, bytes, count);
  stream.BufferPosition = 0;
  stream.BufferEnd = count;
  stream.Buffer[count] = 26;
  return Code::None;
}

// Closing a stream on handle 0 keeps what it read ahead for the next reader of handle 0; the
// handle itself stays open, as every standard handle does.
IoCode ParkStandardInput(IoContext& io, TextStream& stream) {
  StandardInputReadAhead& ahead = io.StandardInputAhead;
  if (ahead.holder != &stream) return Code::None;
  std::uint32_t count = stream.BufferEnd - stream.BufferPosition;
  assert(count <= StreamBufferSize && "handle 0 is refilled 128 bytes at a time");
  std::memcpy(ahead.parked, stream.Buffer + stream.BufferPosition, count);
  ahead.parked_count = count;
  ahead.holder = nullptr;
  return Code::None;
}

// Hands the buffered bytes to the host. A user break keeps what was not written, so that the
// end of the run can still write it out.
IoCode WriteBuffer(IoContext& io, TextStream& stream, bool short_is_failure) {
  std::uint32_t size = stream.BufferPosition;
  stream.BufferPosition = 0;
  if (size == 0) return Code::None;  // nothing to hand on: no request
  host::TransferReply reply = io.host->Write(stream.Handle, stream.Buffer, size);
  if (reply.user_break) {
    auto written = static_cast<std::uint32_t>(reply.count);
    std::memmove(stream.Buffer, stream.Buffer + written, size - written);
    stream.BufferPosition = size - written;
    return Code::UserBreak;
  }
  if (reply.code != 0) return reply.code;
  if (short_is_failure && reply.count < size) return Code::DiskWriteShort;
  return Code::None;
}

IoCode FileWrite(IoContext& io, TextStream& stream) {
  return WriteBuffer(io, stream, true);
}

// A device that takes fewer bytes than asked for has done all it will: no failure.
IoCode DeviceWrite(IoContext& io, TextStream& stream) {
  return WriteBuffer(io, stream, false);
}

IoCode OpenHandle(IoContext& io, TextStream& stream) {
  stream.Handle = 0;
  stream.LargeRefill = false;
  stream.CloseFunction = KeepStandardHandle;
  if (stream.Mode == StreamMode::Writing) {
    stream.Handle = 1;
    if (io.host->QueryDevice(stream.Handle) == host::DeviceKind::Character) {
      stream.TransferFunction = DeviceWrite;
      stream.FlushFunction = DeviceWrite;
    } else {
      stream.TransferFunction = FileWrite;
      stream.FlushFunction = nullptr;
    }
    return Code::None;
  }
  stream.TransferFunction = Refill;
  stream.FlushFunction = nullptr;
  if (stream.NameTooLong) return Code::PathNotFound;
  if (stream.Name[0] == '\0') {
    stream.TransferFunction = RefillFromStandardInput;
    stream.CloseFunction = ParkStandardInput;
    return Code::None;
  }
  host::OpenReply reply = io.host->OpenForReading(stream.Name);
  stream.NameAbsent = reply.absent && !reply.user_break;
  if (IoCode code = CodeOf(reply); code != 0) return code;
  stream.Handle = reply.handle;
  stream.LargeRefill = reply.regular_file;
  stream.CloseFunction = ReleaseHandle;
  return Code::None;
}

}  // namespace

namespace {

void ResetBinding(TextStream& stream) {
  stream.Handle = 0;
  stream.Mode = StreamMode::Closed;
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  stream.OpenFunction = OpenHandle;
  stream.TransferFunction = nullptr;
  stream.FlushFunction = nullptr;
  stream.CloseFunction = nullptr;
  stream.LineFeedEndsLine = false;
  stream.NameTooLong = false;
  stream.NameAbsent = false;
}

}  // namespace

void BindStreamToPath(TextStream& stream, const char* path) {
  ResetBinding(stream);
  std::size_t length = std::strlen(path);
  stream.NameTooLong = length > MaxPathLength;
  if (stream.NameTooLong) length = 0;
  std::memcpy(stream.Name, path, length);
  stream.Name[length] = '\0';
}

void BindStream(TextStream& stream, const ByteString& name) {
  ResetBinding(stream);
  std::size_t length = name.length < MaxNameLength ? name.length : MaxNameLength;
  const void* zero = std::memchr(name.bytes, 0, length);
  if (zero != nullptr) length = static_cast<const std::uint8_t*>(zero) - name.bytes;
  std::memcpy(stream.Name, name.bytes, length);
  stream.Name[length] = '\0';
}

void OpenForReading(IoContext& io, TextStream& stream) {
  if (io.ended) return;
  if (stream.Mode == StreamMode::Reading || stream.Mode == StreamMode::Writing) {
    CloseStream(io, stream);
  } else if (stream.Mode != StreamMode::Closed) {
    io.PendingIoError = Code::StreamNotBound;
    return;
  }
  stream.Mode = StreamMode::Reading;
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  IoCode code = stream.OpenFunction(io, stream);
  if (code != 0) {
    io.PendingIoError = code;
    stream.Mode = StreamMode::Closed;
  }
}

IoCode CloseStream(IoContext& io, TextStream& stream) {
  if (io.ended) return Code::None;
  IoCode recorded = Code::None;
  auto record = [&](IoCode code) {
    if (code == 0) return;
    io.PendingIoError = code;
    recorded = code;
  };
  if (stream.Mode == StreamMode::Writing) {
    record(stream.TransferFunction(io, stream));
  } else if (stream.Mode != StreamMode::Reading) {
    io.PendingIoError = Code::StreamNotOpen;
    return Code::StreamNotOpen;
  }
  record(stream.CloseFunction(io, stream));
  stream.Mode = StreamMode::Closed;
  stream.BufferPosition = 0;
  stream.BufferEnd = 0;
  return recorded;
}

}  // namespace textio
