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
  return CodeOf(io.host->Close(stream.handle));
}

IoCode Refill(IoContext& io, TextStream& stream) {
  std::size_t size = stream.large_refill ? LargeRefillSize : StreamBufferSize;
  host::TransferReply reply = io.host->Read(stream.handle, stream.buffer, size);
  stream.buffer_position = 0;
  stream.buffer_end = 0;
  if (IoCode code = CodeOf(reply); code != 0) return code;
  stream.buffer_end = static_cast<std::uint32_t>(reply.count);
  stream.buffer[stream.buffer_end] = 26;  // the sentinel the quick reading path relies on
  return Code::None;
}

// The refill of a stream on handle 0: the bytes another reader of handle 0 read ahead come
// first, and only when there are none is the host asked. Whoever read last holds them, so a
// stream whose buffer has run dry is never behind another's.
IoCode RefillFromStandardInput(IoContext& io, TextStream& stream) {
  StandardInputReadAhead& ahead = io.standard_input_ahead;
  const std::uint8_t* bytes = ahead.parked;
  std::uint32_t count = 0;
  if (ahead.holder == nullptr) {
    count = ahead.parked_count;
    ahead.parked_count = 0;
  } else if (ahead.holder != &stream) {
    TextStream& holder = *ahead.holder;
    bytes = holder.buffer + holder.buffer_position;
    count = holder.buffer_end - holder.buffer_position;
    holder.buffer_position = holder.buffer_end;
  }
  ahead.holder = &stream;
  if (count == 0 && ahead.ended) {
    stream.buffer_position = 0;
    stream.buffer_end = 0;
    stream.buffer[0] = 26;
    // The host is not asked for input again, but a break that came with the end of input
    // still ends the run here, where the read would have seen it.
    return CodeOf(io.host->LookForBreak());
  }
  if (count == 0) {
    IoCode code = Refill(io, stream);
    ahead.ended = code == 0 && stream.buffer_end == 0;
    return code;
  }
  std::memmove(stream.buffer, bytes, count);
  stream.buffer_position = 0;
  stream.buffer_end = count;
  stream.buffer[count] = 26;
  return Code::None;
}

// Closing a stream on handle 0 keeps what it read ahead for the next reader of handle 0; the
// handle itself stays open, as every standard handle does.
IoCode ParkStandardInput(IoContext& io, TextStream& stream) {
  StandardInputReadAhead& ahead = io.standard_input_ahead;
  if (ahead.holder != &stream) return Code::None;
  std::uint32_t count = stream.buffer_end - stream.buffer_position;
  assert(count <= StreamBufferSize && "handle 0 is refilled 128 bytes at a time");
  std::memcpy(ahead.parked, stream.buffer + stream.buffer_position, count);
  ahead.parked_count = count;
  ahead.holder = nullptr;
  return Code::None;
}

// Hands the buffered bytes to the host. A user break keeps what was not written, so that the
// end of the run can still write it out.
IoCode WriteBuffer(IoContext& io, TextStream& stream, bool short_is_failure) {
  std::uint32_t size = stream.buffer_position;
  stream.buffer_position = 0;
  if (size == 0) return Code::None;  // nothing to hand on: no request
  host::TransferReply reply = io.host->Write(stream.handle, stream.buffer, size);
  if (reply.user_break) {
    auto written = static_cast<std::uint32_t>(reply.count);
    std::memmove(stream.buffer, stream.buffer + written, size - written);
    stream.buffer_position = size - written;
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
  stream.handle = 0;
  stream.large_refill = false;
  stream.close_function = KeepStandardHandle;
  if (stream.mode == StreamMode::Writing) {
    stream.handle = 1;
    if (io.host->QueryDevice(stream.handle) == host::DeviceKind::Character) {
      stream.transfer_function = DeviceWrite;
      stream.flush_function = DeviceWrite;
    } else {
      stream.transfer_function = FileWrite;
      stream.flush_function = nullptr;
    }
    return Code::None;
  }
  stream.transfer_function = Refill;
  stream.flush_function = nullptr;
  if (stream.name_too_long) return Code::PathNotFound;
  if (stream.name[0] == '\0') {
    stream.transfer_function = RefillFromStandardInput;
    stream.close_function = ParkStandardInput;
    return Code::None;
  }
  host::OpenReply reply = io.host->OpenForReading(stream.name);
  stream.name_absent = reply.absent && !reply.user_break;
  if (IoCode code = CodeOf(reply); code != 0) return code;
  stream.handle = reply.handle;
  stream.large_refill = reply.regular_file;
  stream.close_function = ReleaseHandle;
  return Code::None;
}

}  // namespace

namespace {

void ResetBinding(TextStream& stream) {
  stream.handle = 0;
  stream.mode = StreamMode::Closed;
  stream.buffer_position = 0;
  stream.buffer_end = 0;
  stream.open_function = OpenHandle;
  stream.transfer_function = nullptr;
  stream.flush_function = nullptr;
  stream.close_function = nullptr;
  stream.line_feed_ends_line = false;
  stream.name_too_long = false;
  stream.name_absent = false;
}

}  // namespace

void BindStreamToPath(TextStream& stream, const char* path) {
  ResetBinding(stream);
  std::size_t length = std::strlen(path);
  stream.name_too_long = length > MaxPathLength;
  if (stream.name_too_long) length = 0;
  std::memcpy(stream.name, path, length);
  stream.name[length] = '\0';
}

void BindStream(TextStream& stream, const ByteString& name) {
  ResetBinding(stream);
  std::size_t length = name.length < MaxNameLength ? name.length : MaxNameLength;
  const void* zero = std::memchr(name.bytes, 0, length);
  if (zero != nullptr) length = static_cast<const std::uint8_t*>(zero) - name.bytes;
  std::memcpy(stream.name, name.bytes, length);
  stream.name[length] = '\0';
}

void OpenForReading(IoContext& io, TextStream& stream) {
  OpenStream(io, stream, StreamMode::Reading);
}

void OpenStream(IoContext& io, TextStream& stream, StreamMode mode) {
  if (io.ended) return;
  if (stream.mode == StreamMode::Reading || stream.mode == StreamMode::Writing) {
    CloseStream(io, stream);
  } else if (stream.mode != StreamMode::Closed) {
    io.pending_io_error = Code::StreamNotBound;
    return;
  }
  stream.mode = mode;
  stream.buffer_position = 0;
  stream.buffer_end = 0;
  IoCode code = stream.open_function(io, stream);
  if (code != 0) {
    io.pending_io_error = code;
    stream.mode = StreamMode::Closed;
  }
}

IoCode CloseStream(IoContext& io, TextStream& stream) {
  if (io.ended) return Code::None;
  IoCode recorded = Code::None;
  auto record = [&](IoCode code) {
    if (code == 0) return;
    io.pending_io_error = code;
    recorded = code;
  };
  if (stream.mode == StreamMode::Writing) {
    record(stream.transfer_function(io, stream));
  } else if (stream.mode != StreamMode::Reading) {
    io.pending_io_error = Code::StreamNotOpen;
    return Code::StreamNotOpen;
  }
  record(stream.close_function(io, stream));
  stream.mode = StreamMode::Closed;
  stream.buffer_position = 0;
  stream.buffer_end = 0;
  return recorded;
}

void ReleaseAfterEnd(IoContext& io, TextStream& stream) {
  bool open = stream.mode == StreamMode::Reading || stream.mode == StreamMode::Writing;
  if (open && stream.close_function == ReleaseHandle) io.host->Close(stream.handle);
  if (open) stream.mode = StreamMode::Closed;
}

}  // namespace textio
