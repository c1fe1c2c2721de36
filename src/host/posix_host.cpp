// The host on POSIX. Nothing else in the program includes a system header.
//
// Every request first looks for a user break that arrived since the last one, and a request
// that the break interrupted while it waited reports the break instead of retrying; any other
// interrupted request is simply repeated. A request that may wait (on a pipe, a terminal, a
// socket, a named pipe without a writer) waits in ppoll with the break let through only
// there, so a break that arrives just before the wait still ends it.
#include "host/posix_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/system_host.h"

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
  std::size_t length = std::strlen(name);
  while (length > 1 && name[length - 1] == '/') --length;  // "dir/" names dir itself
  while (length > 0 && name[length - 1] != '/') --length;
  if (length == 0) return true;  // a bare name lives in the current folder
  while (length > 1 && name[length - 1] == '/') --length;
  // As long as the name: a path of any length is tested, not cut to another folder's name.
  std::vector<char> folder(name, name + length);
  folder.push_back('\0');
  struct stat info;
  return stat(folder.data(), &info) == 0 && S_ISDIR(info.st_mode);
}

enum class WaitEnd : std::uint8_t { Ready, UserBreak, Failed };

// Waits until `handle` is ready for `events` or a user break arrives. The break is blocked
// while the flag is looked at and let through only inside ppoll, atomically: one that arrives
// between the look and the wait ends the wait at once instead of being lost in it. ppoll waits
// with the mask the process had, so a break its starter blocked stays blocked, and that mask
// is put back afterwards.
WaitEnd WaitFor(int handle, short events) {
  sigset_t interrupt;
  sigset_t found;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &found);
  WaitEnd end = WaitEnd::Ready;
  struct pollfd wanted = {handle, events, 0};
  for (;;) {
    if (TakeUserBreak()) {
      end = WaitEnd::UserBreak;
      break;
    }
    int ready = ppoll(&wanted, 1, nullptr, &found);
    if (ready > 0) break;  // ready, at the end, or in error: the request itself will tell
    if (ready < 0 && errno != EINTR) {
      end = WaitEnd::Failed;
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &found, nullptr);
  return end;
}

// A terminal delivers Enter as LF; the console this protocol comes from delivers it as the CR
// that was typed and an LF after it. A CR alone would leave the skip to the next line waiting
// for the byte after it, that is for the next line to be typed. Expands the `count` bytes at
// `bytes` in place, within `room`, and returns the new count.
std::size_t RestoreTypedLineEnds(std::uint8_t* bytes, std::size_t count, std::size_t room) {
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < count; ++i) line_ends += bytes[i] == '\n' ? 1 : 0;
  std::size_t grown = count + line_ends;
  if (grown > room) return count;  // a one-byte read: the LF stays as it came
  for (std::size_t from = count, to = grown; from > 0;) {
    std::uint8_t byte = bytes[--from];
    bytes[--to] = byte;
    if (byte == '\n') bytes[--to] = '\r';
  }
  return grown;
}

// The arguments as execvp takes them, ended by a null pointer.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

bool WouldWait(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

IoCode CodeForErrno(int error, Request request) {
  switch (error) {
    case ENOENT:
      return Code::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Code::PathNotFound;
    case EMFILE:
    case ENFILE:
      return Code::TooManyOpenFiles;
    case EBADF:
      return Code::InvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return request == Request::Write ? Code::DiskWriteShort : Code::AccessDenied;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return Code::DriveNotReady;
    case EIO:
      switch (request) {
        case Request::Read:
          return Code::ReadFault;
        case Request::Write:
          return Code::WriteFault;
        default:
          return Code::GeneralFailure;
      }
    default:
      return Code::AccessDenied;  // stands for every failure without a closer code
  }
}

const PosixCalls& SystemCalls() {
  static constexpr PosixCalls Calls = {
      [](const char* name, int flags, unsigned mode) {
        return ::open(name, flags, static_cast<mode_t>(mode));
      },
      [](int handle, void* buffer, std::size_t size) -> long {
        return ::read(handle, buffer, size);
      },
      [](int handle, const void* bytes, std::size_t size) -> long {
        return ::write(handle, bytes, size);
      },
      [](int handle) { return ::close(handle); },
      [](int ends[2], int flags) { return ::pipe2(ends, flags); },
      []() { return ::fork(); },
      [](struct pollfd* handles, nfds_t count, int timeout_ms) {
        return ::poll(handles, count, timeout_ms);
      },
  };
  return Calls;
}

PosixHost::PosixHost(NameEncoding, const PosixCalls& calls) : calls_(&calls) {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

OpenReply PosixHost::OpenForReading(const char* name) {
  OpenReply reply;
  if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  // Opened without waiting, so that a named pipe without a writer waits below, where a break
  // can end the wait; a blocking open could miss a break that arrives just before it.
  int handle;
  for (;;) {
    handle = calls_->open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
    if (handle >= 0) break;
    if (errno != EINTR) {
      int error = errno;
      reply.code = CodeForErrno(error, Request::Open);
      reply.absent = error == ENOENT;
      if (reply.absent && !HoldingFolderExists(name)) reply.code = Code::PathNotFound;
      return reply;
    }
    if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  }
  struct stat info;
  if (fstat(handle, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      calls_->close(handle);  // DOS refuses to open a directory as a file
      reply.code = Code::AccessDenied;
      return reply;
    }
    reply.regular_file = S_ISREG(info.st_mode);
    // A named pipe is open only once a writer has come: until then it has nothing to read
    // and no end either, and reading it now would take it for empty.
    if (S_ISFIFO(info.st_mode) &&
        EndedByBreak(WaitFor(handle, POLLIN) == WaitEnd::UserBreak, reply)) {
      calls_->close(handle);
      return reply;
    }
  }
  int flags = fcntl(handle, F_GETFL);
  if (flags != -1) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  reply.handle = handle;
  Remember(handle, TraitsOfKind(handle, reply.regular_file));  // the open's fstat said which
  return reply;
}

OpenReply PosixHost::CreateForWriting(const char* name, LinkRule links) {
  OpenReply reply;
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC;
  // O_NOFOLLOW: a link planted at the name fails the open (ELOOP) instead of having its target
  // overwritten.
  if (links == LinkRule::Refuse) flags |= O_NOFOLLOW;
  int handle;
  while ((handle = calls_->open(name, flags, 0644)) < 0) {
    if (errno != EINTR) {
      int error = errno;
      reply.code = CodeForErrno(error, Request::Open);
      if (error == ENOENT) reply.code = Code::PathNotFound;  // only a missing folder stops it
      struct stat info;
      reply.refused_link = error == ELOOP && links == LinkRule::Refuse && lstat(name, &info) == 0 &&
                           S_ISLNK(info.st_mode);
      return reply;
    }
  }
  reply.handle = handle;
  return reply;
}

PosixHost::Traits PosixHost::TraitsOfKind(int handle, bool regular_file) {
  if (regular_file) return Traits{true, false, false};
  // A terminal in its usual mode hands on the CR that Enter types as LF; the run reads it back
  // as the line end it was, so that Enter ends a line as on the console the protocol comes
  // from. The terminal's own settings are only looked at, never changed.
  Traits traits{true, true, false};
  struct termios terminal;
  if (tcgetattr(handle, &terminal) == 0) {
    traits.typed_cr_as_lf = (terminal.c_iflag & ICRNL) != 0 && (terminal.c_iflag & IGNCR) == 0;
  }
  return traits;
}

PosixHost::Traits PosixHost::Probe(int handle) {
  struct stat info;
  return TraitsOfKind(handle, fstat(handle, &info) == 0 && S_ISREG(info.st_mode));
}

PosixHost::Traits PosixHost::TraitsOf(int handle) {
  if (handle < 0 || handle >= MaxRememberedHandles) return Probe(handle);
  Traits& traits = traits_[handle];
  if (!traits.known) traits = Probe(handle);
  return traits;
}

void PosixHost::Remember(int handle, Traits traits) {
  if (handle >= 0 && handle < MaxRememberedHandles) traits_[handle] = traits;
}

TransferReply PosixHost::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  TransferReply reply;
  Traits traits = TraitsOf(handle);
  for (;;) {
    if (EndedByBreak(TakeUserBreak(), reply)) return reply;
    if (traits.may_wait && EndedByBreak(WaitFor(handle, POLLIN) == WaitEnd::UserBreak, reply)) {
      return reply;
    }
    // Half the room at most from a terminal, so that every line end fits when it grows.
    std::size_t asked = traits.typed_cr_as_lf && size > 1 ? size / 2 : size;
    long count = calls_->read(handle, buffer, asked);
    if (count >= 0) {
      reply.count = static_cast<std::size_t>(count);
      if (traits.typed_cr_as_lf) reply.count = RestoreTypedLineEnds(buffer, reply.count, size);
      return reply;
    }
    if (errno == EINTR) continue;
    // A handle that its owner left non-blocking is waited on, never failed.
    if (WouldWait(errno)) {
      traits.may_wait = true;
      continue;
    }
    reply.code = CodeForErrno(errno, Request::Read);
    return reply;
  }
}

TransferReply PosixHost::Write(int handle, const std::uint8_t* bytes, std::size_t size) {
  TransferReply reply;
  bool may_wait = TraitsOf(handle).may_wait;
  while (reply.count < size) {
    if (EndedByBreak(TakeUserBreak(), reply)) return reply;
    if (may_wait && EndedByBreak(WaitFor(handle, POLLOUT) == WaitEnd::UserBreak, reply)) {
      return reply;
    }
    long count = calls_->write(handle, bytes + reply.count, size - reply.count);
    if (count > 0) {
      reply.count += static_cast<std::size_t>(count);
      continue;
    }
    if (count == 0) return reply;  // no progress: the caller sees a short write
    if (errno == EINTR) continue;
    if (WouldWait(errno)) {
      may_wait = true;
      continue;
    }
    reply.code = CodeForErrno(errno, Request::Write);
    return reply;
  }
  return reply;
}

Reply PosixHost::Close(int handle) {
  Reply reply;
  if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  Remember(handle, Traits{});  // the number may name another file next
  // Don't retry close in case of EINTR: on Linux the handle is gone already, and a retry could
  // close a handle that another open has been given meanwhile.
  if (calls_->close(handle) != 0 && errno != EINTR) {
    reply.code = CodeForErrno(errno, Request::Close);
  }
  return reply;
}

Reply PosixHost::Remove(const char* name) {
  Reply reply;
  // Only a regular file is this program's to remove: a device, a pipe or a link given as the
  // file to write (/dev/full, say) stays where it is.
  struct stat info;
  if (lstat(name, &info) != 0) {
    reply.code = CodeForErrno(errno, Request::Open);
  } else if (!S_ISREG(info.st_mode)) {
    reply.code = Code::AccessDenied;
  } else if (unlink(name) != 0) {
    reply.code = CodeForErrno(errno, Request::Open);
  }
  return reply;
}

DeviceKind PosixHost::QueryDevice(int handle) {
  struct stat info;
  if (fstat(handle, &info) == 0 && S_ISCHR(info.st_mode)) return DeviceKind::Character;
  return DeviceKind::File;
}

std::int64_t PosixHost::FileSize(int handle) {
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool PosixHost::MakeFolder(const char* path) {
  struct stat info;
  return mkdir(path, 0755) == 0 || (stat(path, &info) == 0 && S_ISDIR(info.st_mode));
}

bool PosixHost::RemoveFile(const char* path) {
  return unlink(path) == 0 || errno == ENOENT;
}

bool PosixHost::CopyRegularFile(const char* from, const char* to) {
  int source = open(from, O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  struct stat info;
  if (fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(source);
    return false;
  }
  // Made anew, so that a file of another owner or mode at `to` is not kept half as it was.
  if (unlink(to) != 0 && errno != ENOENT) {
    close(source);
    return false;
  }
  int target = open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
  if (target < 0) {
    close(source);
    return false;
  }
  bool whole = true;
  char block[1 << 16];
  for (;;) {
    ssize_t got = read(source, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    for (ssize_t put = 0; put < got && whole;) {
      ssize_t wrote = write(target, block + put, static_cast<std::size_t>(got - put));
      if (wrote < 0 && errno == EINTR) continue;
      whole = wrote > 0;
      put += wrote > 0 ? wrote : 0;
    }
    if (!whole) break;
  }
  // The mode as the source has it, whatever the umask took away.
  whole = fchmod(target, info.st_mode & 0777) == 0 && whole;
  whole = close(target) == 0 && whole;
  close(source);
  if (!whole) unlink(to);
  return whole;
}

bool PosixHost::ListFolder(const char* path, std::vector<Entry>& entries) {
  entries.clear();
  DIR* folder = opendir(path);
  if (folder == nullptr) return false;
  // The end of a listing and its failure both come as a null entry: errno tells them apart.
  bool whole = true;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(folder);
    if (entry == nullptr) {
      whole = errno == 0;
      break;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info, own;
    std::string full = std::string(path) + "/" + name;
    bool there = stat(full.c_str(), &info) == 0;
    bool link = lstat(full.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    entries.push_back({name, there && S_ISDIR(info.st_mode), there && S_ISREG(info.st_mode), link});
  }
  closedir(folder);
  if (!whole) return false;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

namespace {

// A new folder "<stem>-XXXXXX" of this process's own under the system's folder for temporary
// files (TMPDIR where set); false, with errno, when none can be made.
bool MakeTemporaryFolderNamed(const char* stem, std::string& path) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + stem + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return false;
  path = name.data();
  return true;
}

}  // namespace

bool PosixHost::MakeTemporaryFolder(std::string& path) {
  return MakeTemporaryFolderNamed("verdict", path);
}

bool PosixHost::RemoveTree(const char* path) {
  struct stat info;
  if (lstat(path, &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return unlink(path) == 0;
  // Only the names are taken from the listing: each is looked at again, its link not followed.
  std::vector<Entry> entries;
  ListFolder(path, entries);
  bool removed = true;
  for (const Entry& entry : entries) {
    removed = RemoveTree((std::string(path) + "/" + entry.name).c_str()) && removed;
  }
  return rmdir(path) == 0 && removed;
}

std::string PosixHost::AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) return path;  // no folder to say it against: as it was given
  std::string absolute = std::string(here) + (here[1] == '\0' ? "" : "/") + path;
  std::free(here);
  return absolute;
}

std::string PosixHost::QuoteForShell(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) {
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./=:,+-@%", c));
  }
  if (plain) return word;
  // In single quotes nothing is special but the quote itself, which is closed, escaped, reopened.
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int PosixHost::TerminalColumns(int handle) {
  struct winsize size;
  if (!isatty(handle) || ioctl(handle, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

namespace {

long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

long long NowMicroseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// The start of the file `path` of /proc, ended by a byte 0, in `text` of `size` bytes; false
// when there is nothing to read (the process is gone). Only calls that are safe between a fork
// and an exec, so that a supervisor can use it too.
bool ReadProcessFile(const char* path, char* text, std::size_t size) {
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  long count = read(file, text, size - 1);
  close(file);
  if (count <= 0) return false;
  text[count] = '\0';
  return true;
}

// "/proc/<pid>/<what>" in `path`, written by hand: the C library's formatting is not safe in a
// fork of a threaded process.
void ProcessPath(char* path, long pid, const char* what) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + pid % 10);
    pid /= 10;
  } while (pid > 0);
  std::memcpy(path, "/proc/", 6);
  char* at = path + 6;
  while (count > 0) *at++ = digits[--count];
  *at++ = '/';
  while (*what != '\0') *at++ = *what++;
  *at = '\0';
}

// The parent of process `pid` from /proc/<pid>/stat, or -1 when it is gone. The name between
// the parentheses may hold anything, so the fields are read after its last ')'.
long ParentOf(long pid) {
  char path[64];
  ProcessPath(path, pid, "stat");
  char text[512];
  if (!ReadProcessFile(path, text, sizeof text)) return -1;
  const char* close_paren = std::strrchr(text, ')');
  if (close_paren == nullptr || close_paren[1] != ' ' || close_paren[2] == '\0') return -1;
  long parent = 0;
  for (const char* at = close_paren + 4; *at >= '0' && *at <= '9'; ++at) {
    parent = parent * 10 + (*at - '0');
  }
  return parent;
}

// Calls `each(pid)` for every process the system lists now. Reads /proc through getdents64
// into a buffer on the stack: safe in a supervisor, which must not allocate.
template <typename Each>
void EachProcess(Each each) {
  int folder = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  alignas(8) char entries[8192];
  long count;
  while ((count = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
    for (long at = 0; at < count;) {
      // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
      unsigned short length;
      std::memcpy(&length, entries + at + 16, sizeof length);
      const char* name = entries + at + 19;
      long pid = 0;
      bool number = *name != '\0';
      for (const char* c = name; *c != '\0'; ++c) {
        number = number && *c >= '0' && *c <= '9';
        pid = pid * 10 + (*c - '0');
      }
      if (number && pid > 0) each(pid);
      at += length;
    }
  }
  close(folder);
}

// What a supervisor tells of its run when the run's every process has ended.
struct SupervisorReport {
  int status = 0;        // the program's wait status, when it ended by itself
  int ended = 0;         // 1: it ended by itself; 0: it was stopped first
  int fork_error = 0;    // the error of the supervisor's own fork, 0 when it had none
  long long cpu_us = 0;  // user and system time of every process of the run
};

// A supervisor's handles: the descendants see 0, 1 and 2; 3 carries the report; 4 closes at the
// program's exec or brings its error.
constexpr int ReportHandle = 3;
constexpr int ExecHandle = 4;

// Ends every process below this one. As the run's subreaper, this process inherits each orphan
// of the run, so killing its children until none is left ends the run whole: a child killed
// hands its own children to this process before it can be reaped, and the next round finds
// them. Calls only what is safe after a fork.
void EndEveryDescendant(pid_t program) {
  if (program > 0) kill(-program, SIGKILL);
  const long self = getpid();
  for (;;) {
    // Most runs leave nothing: no child at all needs no look through the process table.
    pid_t reaped = waitpid(-1, nullptr, WNOHANG | __WALL);
    if (reaped < 0 && errno == ECHILD) return;
    if (reaped > 0) continue;
    EachProcess([&](long pid) {
      if (ParentOf(pid) == self) kill(static_cast<pid_t>(pid), SIGKILL);
    });
    if (waitpid(-1, nullptr, __WALL) < 0 && errno == ECHILD) return;
  }
}

// The supervisor of one run, a child of the tool that stays until the run's last process has
// ended: the subreaper of that run alone, so that a program that leaves its group or forks
// twice is still found, and its processes' time is still counted. It starts the program, waits
// for it to end or for SIGTERM (from the tool, or from the system when the tool's thread is
// gone), ends whatever is left, and writes its report. It is a fork of a threaded process, so
// it calls only what is safe there: no allocation, no locks.
[[noreturn]] void Supervise(char** argv, char** envp, int core, pid_t tool) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  signal(SIGCHLD, SIG_DFL);
  bool stop = getppid() != tool;  // the tool went before the death signal was asked for
  SupervisorReport report;
  pid_t program = stop ? -1 : fork();
  if (program == 0) {
    close(ReportHandle);
    setpgid(0, 0);  // its own group, so that whatever it started is stopped with it
    if (core >= 0 && core < CPU_SETSIZE) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(core, &one);
      sched_setaffinity(0, sizeof one, &one);  // where it cannot be pinned, it runs anywhere
    }
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvpe(argv[0], argv, envp);
    int error = errno;
    if (write(ExecHandle, &error, sizeof error) < 0) _exit(127);
    _exit(127);
  }
  if (program < 0 && !stop) report.fork_error = errno;
  if (program > 0) setpgid(program, program);
  for (int handle : {0, 1, 2, ExecHandle}) close(handle);
  sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGCHLD);
  sigaddset(&wanted, SIGTERM);
  while (program > 0 && !stop) {
    int status = 0;
    for (pid_t ended; (ended = waitpid(-1, &status, WNOHANG | __WALL)) > 0;) {
      if (ended == program) {
        report.status = status;
        report.ended = 1;
        stop = true;
      }
    }
    if (stop) break;
    siginfo_t info;
    if (sigwaitinfo(&wanted, &info) == SIGTERM) stop = true;
  }
  EndEveryDescendant(program);
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  getrusage(RUSAGE_CHILDREN, &usage);
  report.cpu_us = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                  usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  if (write(ReportHandle, &report, sizeof report) < 0) _exit(1);
  _exit(0);
}

// Puts `from` (five handles) at 0 to 4 in a just-forked child, and closes every other handle it
// inherited: another run's pipe kept open here would hold that run's output open.
void PlaceHandles(const int (&from)[5]) {
  int moved[5];
  for (int i = 0; i < 5; ++i) moved[i] = fcntl(from[i], F_DUPFD, 16);
  for (int i = 0; i < 5; ++i) dup2(moved[i], i);
  fcntl(ReportHandle, F_SETFD, FD_CLOEXEC);
  fcntl(ExecHandle, F_SETFD, FD_CLOEXEC);
  if (syscall(SYS_close_range, 5u, ~0u, 0u) != 0) {
    struct rlimit files;
    long last = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                    ? static_cast<long>(files.rlim_cur)
                    : 65536;
    for (long handle = 5; handle < std::min(last, 1L << 20); ++handle) {
      close(static_cast<int>(handle));
    }
  }
}

// The run's processes now, as the tool sees them: every process below the supervisor but the
// sandbox engine's own (its memory is the host's, not the program's).
struct TreeMemory {
  std::uint64_t resident = 0;  // all of them together now
  std::uint64_t highest = 0;   // the most that any one of them has held since its exec
};
TreeMemory MemoryBelow(pid_t supervisor, const std::string& engine) {
  std::vector<std::pair<long, long>> parents;
  EachProcess([&](long pid) {
    long parent = ParentOf(pid);
    if (parent > 0) parents.push_back({pid, parent});
  });
  std::vector<long> tree{supervisor};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [pid, parent] : parents) {
      if (parent != 0 && std::find(tree.begin(), tree.end(), parent) != tree.end()) {
        tree.push_back(pid);
        parent = 0;
        grew = true;
      }
    }
  }
  TreeMemory memory;
  for (std::size_t i = 1; i < tree.size(); ++i) {
    char path[64];
    if (!engine.empty()) {
      ProcessPath(path, tree[i], "exe");
      char target[4096];
      long length = readlink(path, target, sizeof target - 1);
      if (length > 0 &&
          engine.compare(0, std::string::npos, target, static_cast<std::size_t>(length)) == 0) {
        continue;
      }
    }
    ProcessPath(path, tree[i], "status");
    char text[4096];
    if (!ReadProcessFile(path, text, sizeof text)) continue;
    unsigned long long kib = 0;
    if (const char* at = std::strstr(text, "VmRSS:");
        at && std::sscanf(at + 6, "%llu", &kib) == 1) {
      memory.resident += kib * 1024;
    }
    if (const char* at = std::strstr(text, "VmHWM:");
        at && std::sscanf(at + 6, "%llu", &kib) == 1) {
      memory.highest = std::max<std::uint64_t>(memory.highest, kib * 1024);
    }
  }
  return memory;
}

// The absolute, resolved form of `path`; empty when it is not there.
std::string Resolved(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string text = resolved;
  std::free(resolved);
  return text;
}

// The full path of `name` as execvp would find it on PATH (a name with a slash as it is): a
// file this process may run; empty when there is none.
std::string FoundOnPath(const std::string& name) {
  auto runnable = [](const std::string& path) {
    struct stat info;
    return access(path.c_str(), X_OK) == 0 && stat(path.c_str(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
  };
  if (name.find('/') != std::string::npos) return runnable(name) ? Resolved(name) : "";
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t at = 0; at <= folders.size();) {
    std::size_t end = std::min(folders.find(':', at), folders.size());
    std::string folder = end > at ? folders.substr(at, end - at) : ".";
    std::string candidate = folder + "/" + name;
    if (runnable(candidate)) return Resolved(candidate);
    at = end + 1;
  }
  return "";
}

// The stop signal, and a pipe that becomes readable when it comes, for every run to wait on.
volatile sig_atomic_t stop_signal = 0;
int stop_pipe[2] = {-1, -1};

void NoteStopSignal(int signal_number) {
  if (stop_signal == 0) stop_signal = signal_number;
  int saved = errno;
  if (stop_pipe[1] >= 0 && write(stop_pipe[1], "", 1) < 0) {
  }
  errno = saved;
}

}  // namespace

void PosixHost::UseSandboxEngine(std::string name) {
  std::lock_guard<std::mutex> lock(containment_mutex_);
  engine_name_ = std::move(name);
  containment_probed_ = false;
}

bool PosixHost::CanContain(std::string& why_not) {
  std::lock_guard<std::mutex> lock(containment_mutex_);
  if (!containment_probed_) {
    containment_probed_ = true;
    engine_path_ = FoundOnPath(engine_name_);
    containment_why_not_.clear();
    if (engine_path_.empty()) {
      containment_why_not_ = "no sandbox engine (" + engine_name_ + ", Debian's bubblewrap) here";
    } else {
      // The same mounts a contained run asks for, on a program that does nothing: the system
      // may refuse namespaces (a container, a kernel setting) though the engine is there.
      ProgramLimits probe;
      probe.keep_errors = true;
      probe.output_limit = 4096;
      Containment nothing;
      nothing.own_tmp = true;
      ProgramRun run = RunCaptured(ContainedCommand("true", {"true"}, nothing, ""), "", probe);
      if (!run.started || run.status != 0 || !run.fault.empty()) {
        std::string said = run.output.substr(0, run.output.find('\n'));
        containment_why_not_ = engine_name_ + " cannot make a sandbox here" +
                               (said.empty() ? std::string() : ": " + said.substr(0, 200));
      }
    }
  }
  why_not = containment_why_not_;
  return containment_why_not_.empty();
}

std::vector<int> PosixHost::Processors() {
  std::vector<int> processors;
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &mask)) processors.push_back(cpu);
    }
  }
  if (processors.empty()) processors.push_back(-1);  // untold: any
  return processors;
}

void PosixHost::StopRunsOnSignals() {
  if (stop_pipe[0] < 0 && pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    stop_pipe[0] = stop_pipe[1] = -1;
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction found;
    // A signal its starter ignored (nohup, a background job's interrupt) stays ignored.
    if (sigaction(signal_number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

int PosixHost::StopSignal() {
  return stop_signal;
}

std::vector<std::string> PosixHost::ContainedCommand(const std::string& program,
                                                     const std::vector<std::string>& arguments,
                                                     const Containment& containment,
                                                     const std::string& scratch) {
  std::vector<std::string> command{engine_path_,
                                   "--unshare-all",
                                   "--die-with-parent",
                                   "--new-session",
                                   "--ro-bind",
                                   "/",
                                   "/",
                                   "--dev",
                                   "/dev",
                                   "--proc",
                                   "/proc"};
  auto mount = [&](const char* how, const std::string& path) {
    std::string resolved = Resolved(path);
    if (resolved.empty() || resolved == "/") return;  // nothing there to hide, show or give
    command.insert(command.end(), {how, resolved});
    if (std::strcmp(how, "--tmpfs") != 0) command.push_back(resolved);
  };
  if (containment.own_tmp) {
    command.insert(command.end(), {"--tmpfs", "/tmp", "--setenv", "TMPDIR", "/tmp"});
    // The caller's folder, readable as all else is, so that the names it passes still open;
    // but not where it is /tmp itself (a tool started there): it would cover the fresh one,
    // and the files the program is given are shown one by one below anyway.
    if (char* here = getcwd(nullptr, 0)) {
      if (Resolved(here) != "/tmp") mount("--ro-bind", here);
      std::free(here);
    }
  }
  for (const std::string& path : containment.hidden) mount("--tmpfs", path);
  // What it is given by name, the program itself among them, it may read wherever it lies:
  // shown again where a hidden folder or its own /tmp would cover it.
  if (containment.own_tmp || !containment.hidden.empty()) {
    for (const std::string& argument : arguments) {
      struct stat info;
      if (!argument.empty() && stat(argument.c_str(), &info) == 0) mount("--ro-bind", argument);
    }
  }
  for (const std::string& path : containment.shown) mount("--ro-bind", path);
  for (const std::string& path : containment.writable) mount("--bind", path);
  if (!scratch.empty()) {
    mount("--bind", scratch);
    command.insert(command.end(), {"--setenv", "TMPDIR", scratch});
  }
  if (containment.own_folder && containment.own_tmp) {
    command.insert(command.end(), {"--dir", "/tmp/run", "--chdir", "/tmp/run"});
  } else if (containment.own_folder) {
    command.insert(command.end(), {"--chdir", scratch});
  }
  command.push_back("--");
  // A program named by a path is run by its full one: its own folder is not the caller's.
  command.push_back(arguments[0].find('/') != std::string::npos ? program : arguments[0]);
  command.insert(command.end(), arguments.begin() + 1, arguments.end());
  return command;
}

namespace {

// One run under its supervisor, in the steps RunCaptured takes: start the supervisor, see the
// program's exec, pump its input and output while watching its limits, then read the report.
// Every failure of the host's own calls is the run's `fault`.
class SupervisedRun {
 public:
  SupervisedRun(const PosixCalls& calls, const ProgramLimits& limits, ProgramRun& run)
      : calls_(calls), limits_(limits), run_(run) {}

  // The supervisor forked and its pipes in place; false (a fault) when it could not be had.
  bool Start(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<char*> argv = ArgumentVector(command);
    std::vector<char*> envp = ArgumentVector(environment);
    // Four pipes: its input, its output, the supervisor's report, and one that closes at the
    // program's exec or brings exec's error.
    int ends[8];
    int made = 0;
    for (; made < 8; made += 2) {
      if (calls_.pipe2(ends + made, O_CLOEXEC) != 0) break;
    }
    auto close_ends = [&](std::initializer_list<int> which) {
      for (int i : which) {
        if (i < made) calls_.close(ends[i]);
      }
    };
    if (made < 8) {
      int error = errno;
      close_ends({0, 1, 2, 3, 4, 5, 6, 7});
      return Fail("no pipe for the program", error);
    }
    const int feed = ends[0], collect = ends[3], report_write = ends[5], exec_report = ends[7];
    fed_ = ends[1];
    collected_ = ends[2];
    report_ = ends[4];
    exec_end_ = ends[6];
    int errors = limits_.keep_errors ? collect : open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (errors < 0) errors = collect;
    // Every signal held in this thread across the fork: the supervisor must not be ended by one
    // before it has asked for its own, and this thread's mask is given back at once.
    sigset_t all, mask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &mask);
    const pid_t tool = getpid();
    supervisor_ = calls_.fork();
    if (supervisor_ == 0) {
      PlaceHandles({feed, collect, errors, report_write, exec_report});
      Supervise(argv.data(), environment.empty() ? environ : envp.data(), limits_.core, tool);
    }
    int fork_error = errno;
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (errors != collect) close(errors);
    close_ends({0, 3, 5, 7});
    if (supervisor_ < 0) {
      close_ends({1, 2, 4, 6});
      return Fail("no process for the program", fork_error);
    }
    return true;
  }

  // Whether the program started: its exec, waited on within the time limit only (a write end
  // still held somewhere, a close that failed, would keep it open for ever, and the program is
  // then stopped at its limit instead).
  void AwaitExec() {
    int error = 0;
    struct pollfd wanted = {exec_end_, POLLIN, 0};
    int ready;
    while ((ready = calls_.poll(&wanted, 1, limits_.time_limit_ms)) < 0 && errno == EINTR) {
    }
    long count = 0;
    if (ready > 0) {
      while ((count = calls_.read(exec_end_, &error, sizeof error)) < 0 &&
             (errno == EINTR || WouldWait(errno))) {
      }
    }
    if (ready < 0 || count < 0) StopFor("the program's start cannot be watched", errno);
    run_.started = count != static_cast<long>(sizeof error);
    if (!run_.started) run_.why_not_started = std::strerror(error);
    calls_.close(exec_end_);
  }

  // Feeds and collects at once, so that a program that writes before it has read all of its
  // input never waits on this one, until the supervisor has reported and the output has closed;
  // stops the run at a limit, a stop signal or a fault. `engine`: the sandbox engine's path,
  // whose processes are not the program's memory.
  void Pump(const std::string& input, const std::string& engine) {
    fcntl(fed_, F_SETFL, O_NONBLOCK);
    fcntl(collected_, F_SETFL, O_NONBLOCK);
    const long long deadline = NowMs() + limits_.time_limit_ms;
    const long long step = limits_.memory_limit_bytes > 0 ? 10 : 250;
    // The tree's memory is looked at one step after the start (a program just started holds
    // next to nothing), then every step while it holds a quarter of its limit or more. A look
    // is a pass over the whole process table, so while the tree stays far below its limit the
    // looks come twice as far apart each time, up to 80 ms: it would have to grow by three
    // quarters of its limit between two of them to pass unseen.
    long long look_step = step;
    long long next_look = NowMs() + look_step;
    std::size_t sent = 0;
    int writing = input.empty() ? -1 : fed_;
    if (writing < 0) calls_.close(fed_);
    int reading = collected_;
    int reporting = report_;
    long long given_up_at = 0;  // when the supervisor was asked to end the run
    while (reading >= 0 || reporting >= 0) {
      long long now = NowMs();
      if (now >= deadline && !stopping_) {
        run_.timed_out = true;
        Stop();
      }
      if (limits_.memory_limit_bytes > 0 && run_.started && !stopping_ && now >= next_look) {
        std::uint64_t held = WatchMemory(engine);
        look_step = held < limits_.memory_limit_bytes / 4 ? std::min(look_step * 2, 80LL) : step;
        next_look = now + look_step;
      }
      if (stopping_ && given_up_at == 0) given_up_at = now;
      // A supervisor that does not report within seconds of being asked is beyond help.
      if (given_up_at != 0 && now - given_up_at > 10000) {
        kill(supervisor_, SIGKILL);
        if (run_.fault.empty()) run_.fault = "the run's supervisor does not end";
        break;
      }
      struct pollfd wanted[4] = {{reading, POLLIN, 0},
                                 {reporting, POLLIN, 0},
                                 {stopping_ ? -1 : stop_pipe[0], POLLIN, 0},
                                 {writing, POLLOUT, 0}};
      long long left = stopping_ ? step : std::min(step, deadline - now);
      int ready = calls_.poll(wanted, writing >= 0 ? 4 : 3, static_cast<int>(std::max(left, 1LL)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) {
        // Nothing can be watched any more: the run is ended, and its supervisor waited for.
        StopFor("the program's pipes cannot be watched", errno);
        break;
      }
      if (wanted[2].revents != 0 && !stopping_) {
        run_.interrupted = true;
        Stop();
      }
      if (writing >= 0 && wanted[3].revents != 0) Feed(writing, input, sent);
      if (reading >= 0 && wanted[0].revents != 0) Collect(reading);
      if (reporting >= 0 && wanted[1].revents != 0) {
        long count = calls_.read(reporting, &report_text_, sizeof report_text_);
        if (count < 0 && (WouldWait(errno) || errno == EINTR)) continue;
        reported_ = count == static_cast<long>(sizeof report_text_);
        if (count < 0) StopFor("the run's report cannot be read", errno);
        calls_.close(reporting);
        reporting = -1;
        // Every process of the run has ended: what is left in the output is all there will
        // be, unless some process outside the run holds it open, which is not waited for.
        struct pollfd last = {reading, POLLIN, 0};
        while (reading >= 0 && calls_.poll(&last, 1, 0) > 0) Collect(reading);
        if (reading >= 0) calls_.close(reading);
        reading = -1;
      }
    }
    for (int handle : {writing, reading, reporting}) {
      if (handle >= 0) calls_.close(handle);
    }
  }

  // The supervisor reaped and its report read into the run.
  void Finish() {
    while (waitpid(supervisor_, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!reported_) {
      if (run_.fault.empty()) run_.fault = "the run's supervisor ended without a report";
      return;
    }
    if (report_text_.fork_error != 0) {
      run_.started = false;
      Fail("no process for the program", report_text_.fork_error);
      return;
    }
    run_.cpu_seconds = static_cast<double>(report_text_.cpu_us) / 1e6;
    bool stopped =
        run_.timed_out || run_.output_overflow || run_.memory_exceeded || run_.interrupted;
    if (report_text_.ended != 0 && !stopped) {
      int status = report_text_.status;
      run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (!stopped && run_.fault.empty()) {
      run_.fault = "the program was stopped without a cause";
    }
  }

 private:
  bool Fail(const char* what, int error) {
    run_.fault = std::string(what) + ": " + std::strerror(error);
    return false;
  }
  // Ends the run's processes, once: the supervisor ends them all and then reports.
  void Stop() {
    if (!stopping_) kill(supervisor_, SIGTERM);
    stopping_ = true;
  }
  void StopFor(const char* what, int error) {
    if (run_.fault.empty()) Fail(what, error);
    Stop();
  }
  // The memory the tree holds now, as the limit counts it; stops the run past the limit.
  std::uint64_t WatchMemory(const std::string& engine) {
    TreeMemory memory = MemoryBelow(supervisor_, engine);
    std::uint64_t held = std::max(memory.resident, memory.highest);
    run_.peak_memory_bytes = std::max(run_.peak_memory_bytes, held);
    if (held > limits_.memory_limit_bytes) {
      run_.memory_exceeded = true;
      Stop();
    }
    return held;
  }
  void Feed(int& writing, const std::string& input, std::size_t& sent) {
    long count = calls_.write(writing, input.data() + sent, input.size() - sent);
    if (count > 0) sent += static_cast<std::size_t>(count);
    // A program that closes its input before reading it all has said what it wanted to.
    if (count < 0 && errno == EPIPE) sent = input.size();
    if (count < 0 && errno != EPIPE && !WouldWait(errno) && errno != EINTR) {
      StopFor("the program's input cannot be written", errno);
      sent = input.size();
    }
    if (sent == input.size()) {
      calls_.close(writing);
      writing = -1;
    }
  }
  // Past the output limit nothing more is kept, and the program is stopped.
  void Collect(int& reading) {
    long count = calls_.read(reading, block_, sizeof block_);
    if (count > 0) {
      std::size_t room = limits_.output_limit - run_.output.size();
      run_.output.append(block_, std::min(room, static_cast<std::size_t>(count)));
      if (static_cast<std::size_t>(count) > room && !run_.output_overflow) {
        run_.output_overflow = true;
        Stop();
      }
    } else if (count == 0 || (!WouldWait(errno) && errno != EINTR)) {
      if (count < 0) StopFor("the program's output cannot be read", errno);
      calls_.close(reading);
      reading = -1;
    }
  }

  const PosixCalls& calls_;
  const ProgramLimits& limits_;
  ProgramRun& run_;
  pid_t supervisor_ = -1;
  int fed_ = -1, collected_ = -1, report_ = -1, exec_end_ = -1;
  bool stopping_ = false;
  bool reported_ = false;
  SupervisorReport report_text_;
  char block_[65536];
};

}  // namespace

ProgramRun PosixHost::RunCaptured(const std::vector<std::string>& arguments,
                                  const std::string& input, const ProgramLimits& limits) {
  ProgramRun run;
  if (arguments.empty()) return run;
  if (stop_signal != 0) {
    run.interrupted = true;
    return run;
  }
  std::vector<std::string> command = arguments;
  std::string engine;
  std::string scratch;  // the run's own temporary folder, removed with the run
  struct RemovedAtEnd {
    PosixHost& host;
    std::string& folder;
    ~RemovedAtEnd() {
      if (!folder.empty()) host.RemoveTree(folder.c_str());
    }
  } removed{*this, scratch};
  std::string why_not;
  const bool contained = limits.containment.wanted && CanContain(why_not);
  std::string program;
  if (contained) {
    // Inside the sandbox a program that is not there is the engine's failure, not exec's:
    // looked for here, so that it is told as a program that could not be started.
    program = FoundOnPath(arguments[0]);
    if (program.empty()) {
      struct stat info;
      bool there =
          arguments[0].find('/') != std::string::npos && stat(arguments[0].c_str(), &info) == 0;
      run.why_not_started = std::strerror(there ? EACCES : ENOENT);
      return run;
    }
  }
  // Every run keeps its temporary files in a folder of its own (TMPDIR), removed with it: a
  // program stopped at a limit cannot clean up after itself. One with a /tmp of its own in the
  // sandbox has that instead.
  if (!(contained && limits.containment.own_tmp) &&
      !MakeTemporaryFolderNamed("verdict-run", scratch)) {
    run.fault = std::string("no temporary folder for the program: ") + std::strerror(errno);
    scratch.clear();
    return run;
  }
  std::vector<std::string> environment;  // empty: the caller's own
  if (contained) {
    std::lock_guard<std::mutex> lock(containment_mutex_);
    command = ContainedCommand(program, arguments, limits.containment, scratch);
    engine = engine_path_;
    run.contained = true;
  } else {
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::strncmp(*variable, "TMPDIR=", 7) != 0) environment.emplace_back(*variable);
    }
    environment.push_back("TMPDIR=" + scratch);
  }
  const long long started_us = NowMicroseconds();
  SupervisedRun supervised(*calls_, limits, run);
  if (!supervised.Start(command, environment)) return run;
  supervised.AwaitExec();
  supervised.Pump(input, engine);
  supervised.Finish();
  run.wall_seconds = static_cast<double>(NowMicroseconds() - started_us) / 1e6;
  return run;
}

void PosixHost::WriteConsoleByte(std::uint8_t byte) {
  // The user break is given back by now: a wait here ends as any program's would.
  for (;;) {
    if (calls_->write(1, &byte, 1) >= 0) return;
    if (WouldWait(errno)) {
      struct pollfd wanted = {1, POLLOUT, 0};
      if (poll(&wanted, 1, -1) < 0 && errno != EINTR) return;
    } else if (errno != EINTR) {
      return;
    }
  }
}

Reply PosixHost::LookForBreak() {
  Reply reply;
  EndedByBreak(TakeUserBreak(), reply);
  return reply;
}

void PosixHost::TakeOverUserBreak() {
  sigaction(SIGINT, nullptr, &saved_break_action);
  // A program started with the break ignored (a background job, nohup) keeps ignoring it, as
  // every program on this host does: whoever started it chose so.
  if (saved_break_action.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteUserBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read that waits must come back to see the break
  sigaction(SIGINT, &action, nullptr);
}

void PosixHost::RestoreUserBreak() {
  sigaction(SIGINT, &saved_break_action, nullptr);
  // The run is over: a break it did not act on must not end a request of whatever runs next in
  // this process.
  break_arrived = 0;
}

// Through exit(), not _exit(): nothing is buffered in the C library, and an instrumented build
// writes its profile from an exit handler.
void PosixHost::ExitProcess(int status) {
  std::exit(status);
}

Arguments::Arguments(int& argc, char**& argv) : strings_(argv, argv + argc) {
  for (std::string& argument : strings_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
  argc = static_cast<int>(strings_.size());
  argv = pointers_.data();
}

}  // namespace host
