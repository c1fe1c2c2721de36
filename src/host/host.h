// The seam to the operating system: every request the run makes goes through a Host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// A code in the run's own numbering (DOS file-service numbers, 101, 150 + n); 0 is success.
using IoCode = std::uint16_t;

// What a host request did. A request that met a user break did nothing further and says
// so in `user_break`; the caller ends the run instead of looking at the rest.
struct Reply {
  IoCode code = 0;
  bool user_break = false;
};

struct OpenReply : Reply {
  int handle = -1;
  // True for a regular file: what it yields does not depend on how much a read asks for,
  // so a stream on it may refill in large blocks.
  bool regular_file = false;
  // A failed open found nothing by that name: no such file, or a folder on its way missing.
  // Not so for a name the host cannot take (too long, a loop of links, a file used as a
  // folder), which the code alone does not tell apart from a missing folder.
  bool absent = false;
  // A create that refused to follow a link (LinkRule::Refuse) found one at the name.
  bool refused_link = false;
};

struct TransferReply : Reply {
  // Bytes moved. For a write that failed or met a break part-way, the bytes written before.
  std::size_t count = 0;
};

// The one way a host request reports a break it found before or while it waited: `reply`
// marked, and true, when `arrived`; every request looks before it does anything.
template <typename AnyReply>
bool EndedByBreak(bool arrived, AnyReply& reply) {
  if (arrived) reply.user_break = true;
  return arrived;
}

// How a host takes the names it is given to open: as bytes, as the control line gives them, or
// as UTF-8, as the programs that take paths as arguments pass them on. On POSIX a name is bytes
// either way; on Windows the first is the system's code page and the second its wide names.
enum class NameEncoding : std::uint8_t { Bytes, Utf8 };

enum class DeviceKind : std::uint8_t {
  Character,  // a terminal, /dev/null, /dev/full: written at the end of each statement
  File,       // a regular file, a pipe or a socket: written once, when the run ends
};

// How a file is created for writing when a symbolic link stands at its name.
enum class LinkRule : std::uint8_t {
  Follow,  // the link's target is written, as for a path the caller was given to write
  Refuse,  // the open fails: a file the program names itself in a folder it was given
};

// The services a run needs from its host. The shipped program has one implementation over
// POSIX; tests replace it with a double that scripts every reply.
class Host {
 public:
  virtual ~Host() = default;

  // Opens an existing file for reading only; never creates one.
  virtual OpenReply OpenForReading(const char* name) = 0;
  // Creates or truncates a file for writing, for the adapters' feedback files and the kit's
  // files; never used by verdict itself.
  virtual OpenReply CreateForWriting(const char* name, LinkRule links) = 0;
  // One read request of up to `size` bytes; a count of 0 is the end of input.
  virtual TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) = 0;
  // One write request: all `size` bytes, unless it fails or stops making progress.
  virtual TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) = 0;
  virtual Reply Close(int handle) = 0;
  // Removes a file this program created and could not finish, so that no reader takes half of
  // it for the whole: a regular file alone, never a device, a pipe or a link at the name. A
  // host that creates no files has none to remove.
  virtual Reply Remove(const char* /*name*/) { return {}; }
  virtual DeviceKind QueryDevice(int handle) = 0;
  // The size in bytes of the regular file open on `handle`, or -1 when it is none or the host
  // cannot tell: a hint for sizing what is read from it, never a promise of what it holds.
  virtual std::int64_t FileSize(int /*handle*/) { return -1; }
  // Direct console output of one byte on handle 1; its failure is of no interest.
  virtual void WriteConsoleByte(std::uint8_t byte) = 0;
  // Does nothing but look for a user break, as every other request does first: for a program
  // that goes on without asking the host anything, so that a break that came is not lost.
  virtual Reply LookForBreak() = 0;
  // Takes over the user break for the length of the run, and gives it back.
  virtual void TakeOverUserBreak() = 0;
  virtual void RestoreUserBreak() = 0;
};

}  // namespace host
