// The buffered byte stream through which the run reads and writes: binding, opening, closing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/code.h"
#include "textio/byte_string.h"

namespace textio {

using host::Code;
using host::IoCode;

struct IoContext;
struct TextStream;

inline constexpr std::size_t StreamBufferSize = 128;   // a write buffer, a refill of a pipe
inline constexpr std::size_t LargeRefillSize = 32768;  // a refill of a regular file
inline constexpr std::size_t MaxNameLength = 79;       // a name from the control line
inline constexpr std::size_t MaxPathLength = 4095;     // a path given to BindStreamToPath

// A zero-filled stream is Unbound, so the three other states must be nonzero.
enum class StreamMode : std::uint16_t { Unbound = 0, Closed = 1, Reading = 2, Writing = 3 };

// One of a stream's operations; returns 0 or the code to record.
using StreamFunction = IoCode (*)(IoContext& io, TextStream& stream);

struct TextStream {
  int handle;
  StreamMode mode;
  std::uint32_t buffer_position;  // reading: next unread byte; writing: bytes buffered
  std::uint32_t buffer_end;       // reading: bytes valid in `buffer`
  StreamFunction open_function;
  StreamFunction transfer_function;  // reading: the refill; writing: FileWrite or DeviceWrite
  StreamFunction flush_function;     // DeviceWrite on a character device, else none
  StreamFunction close_function;     // releases the handle, if the stream opened it
  // A refill may ask for LargeRefillSize bytes: set only for a named regular file, since what
  // a second reader of standard input or of a pipe sees depends on how much a refill takes.
  bool large_refill;
  // The host's line convention, for programs that judge where lines end with LF alone: a lone
  // LF then ends a line exactly as CR LF does. Off for the control line's protocol, where a
  // lone LF is an ordinary byte. Set after binding; opening keeps it.
  bool line_feed_ends_line;
  bool name_too_long;  // the bound path did not fit: opening fails with "path not found"
  // The last open failed because nothing has the name (a missing file or folder), as opposed
  // to a name the host could not take; for programs that tell a missing file from the rest.
  bool name_absent;
  char name[MaxPathLength + 1];
  // A refill puts a byte 26 after the bytes it delivers, so the quick path of ReadNumberPair
  // stops there without testing for the end at each byte, and reads eight bytes at a time:
  // hence the sentinel's byte and the padding behind it.
  std::uint8_t buffer[LargeRefillSize + 1 + 8];
};

// Binds `stream` to the first 79 bytes of `name`, cut before any byte 0; empty names the
// standard handle. Records nothing.
void BindStream(TextStream& stream, const ByteString& name);

// Binds `stream` to the file `path`, a host path of up to MaxPathLength bytes, for programs
// that take their file names as arguments; an empty path names the standard handle.
void BindStreamToPath(TextStream& stream, const char* path);

// Opens a bound stream for reading (closing it first if open). Records 102 for an unbound
// stream, or the host's code for a failed open, and leaves the stream Closed then.
void OpenForReading(IoContext& io, TextStream& stream);

// The same open for either direction, `mode` Reading or Writing: the stream's open function
// looks at the mode to open its handle the right way.
void OpenStream(IoContext& io, TextStream& stream, StreamMode mode);

// Closes an open stream, writing out a writing stream's buffer first. Records 103 for a
// stream that is not open, or the code of a failed write or close; the stream ends Closed
// all the same. Returns the code it recorded, or 0.
IoCode CloseStream(IoContext& io, TextStream& stream);

// For a program that goes on after its run has ended (a judge of many answers in one process):
// gives back to the host the handle of a file that `stream` still holds, as the run's end
// leaves it; its failure is of no interest. The standard handles stay as they are.
void ReleaseAfterEnd(IoContext& io, TextStream& stream);

}  // namespace textio
