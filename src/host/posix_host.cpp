// The host on POSIX. Nothing else in the program includes a system header.
//
// Every request first looks for a user break that arrived since the last one, and a request
// that the break interrupted while it waited reports the break instead of retrying; any other
// interrupted request is simply repeated.
#include "host/posix_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

volatile sig_atomic_t break_arrived = 0;
struct sigaction saved_break_action;

void NoteUserBreak(int) {
  break_arrived = 1;
}

bool TakeUserBreak() {
  if (break_arrived == 0) return false;
  break_arrived = 0;
  return true;
}

// True when the folder that would hold `name` exists, so that a missing file is "file not
// found" rather than "path not found".
bool HoldingFolderExists(const char* name) {
  char folder[256];
  std::size_t length = std::strlen(name);
  if (length >= sizeof folder) return false;
  std::memcpy(folder, name, length + 1);
  while (length > 1 && folder[length - 1] == '/') --length;  // "dir/" names dir itself
  while (length > 0 && folder[length - 1] != '/') --length;
  if (length == 0) return true;  // a bare name lives in the current folder
  while (length > 1 && folder[length - 1] == '/') --length;
  folder[length] = '\0';
  struct stat info;
  return stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

IoCode CodeForErrno(int error, Request request) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EBADF:
      return 6;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return request == Request::Write ? 101 : 5;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 152;  // drive not ready
    case EIO:
      switch (request) {
        case Request::Read:
          return 161;  // read fault
        case Request::Write:
          return 160;  // write fault
        default:
          return 162;  // general failure
      }
    default:
      return 5;  // access denied stands for every failure without a closer code
  }
}

PosixHost::PosixHost() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

OpenReply PosixHost::OpenForReading(const char* name) {
  OpenReply reply;
  if (TakeUserBreak()) {
    reply.user_break = true;
    return reply;
  }
  // O_NONBLOCK only for the open itself: a FIFO without a writer must not hang the run.
  int handle;
  for (;;) {
    handle = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle >= 0) break;
    if (errno != EINTR) {
      int error = errno;
      reply.code = CodeForErrno(error, Request::Open);
      if (error == ENOENT && !HoldingFolderExists(name)) reply.code = 3;
      return reply;
    }
    if (TakeUserBreak()) {
      reply.user_break = true;
      return reply;
    }
  }
  struct stat info;
  if (fstat(handle, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      close(handle);  // DOS refuses to open a directory as a file
      reply.code = 5;
      return reply;
    }
    reply.regular_file = S_ISREG(info.st_mode);
  }
  int flags = fcntl(handle, F_GETFL);
  if (flags != -1) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  reply.handle = handle;
  return reply;
}

OpenReply PosixHost::CreateForWriting(const char* name) {
  OpenReply reply;
  int handle;
  while ((handle = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644)) < 0) {
    if (errno != EINTR) {
      reply.code = CodeForErrno(errno, Request::Open);
      return reply;
    }
  }
  reply.handle = handle;
  return reply;
}

TransferReply PosixHost::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  TransferReply reply;
  for (;;) {
    if (TakeUserBreak()) {
      reply.user_break = true;
      return reply;
    }
    ssize_t count = read(handle, buffer, size);
    if (count >= 0) {
      reply.count = static_cast<std::size_t>(count);
      return reply;
    }
    if (errno != EINTR) {
      reply.code = CodeForErrno(errno, Request::Read);
      return reply;
    }
  }
}

TransferReply PosixHost::Write(int handle, const std::uint8_t* bytes, std::size_t size) {
  TransferReply reply;
  while (reply.count < size) {
    if (TakeUserBreak()) {
      reply.user_break = true;
      return reply;
    }
    ssize_t count = write(handle, bytes + reply.count, size - reply.count);
    if (count > 0) {
      reply.count += static_cast<std::size_t>(count);
      continue;
    }
    if (count == 0) return reply;  // no progress: the caller sees a short write
    if (errno != EINTR) {
      reply.code = CodeForErrno(errno, Request::Write);
      return reply;
    }
  }
  return reply;
}

Reply PosixHost::Close(int handle) {
  Reply reply;
  if (TakeUserBreak()) {
    reply.user_break = true;
    return reply;
  }
  // Don't retry close in case of EINTR: on Linux the handle is gone already, and a retry could
  // close a handle that another open has been given meanwhile.
  if (close(handle) != 0 && errno != EINTR) reply.code = CodeForErrno(errno, Request::Close);
  return reply;
}

DeviceKind PosixHost::QueryDevice(int handle) {
  struct stat info;
  if (fstat(handle, &info) == 0 && S_ISCHR(info.st_mode)) return DeviceKind::Character;
  return DeviceKind::File;
}

void PosixHost::WriteConsoleByte(std::uint8_t byte) {
  while (write(1, &byte, 1) < 0 && errno == EINTR) {
  }
}

void PosixHost::TakeOverUserBreak() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteUserBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read that waits must come back to see the break
  sigaction(SIGINT, &action, &saved_break_action);
}

void PosixHost::RestoreUserBreak() {
  sigaction(SIGINT, &saved_break_action, nullptr);
}

// Through exit(), not _exit(): nothing is buffered in the C library, and an instrumented build
// writes its profile from an exit handler.
void PosixHost::ExitProcess(int status) {
  std::exit(status);
}

}  // namespace host
