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
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

bool PosixHost::ListFolder(const char* path, std::vector<Entry>& entries) {
  entries.clear();
  DIR* folder = opendir(path);
  if (folder == nullptr) return false;
  while (struct dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    std::string full = std::string(path) + "/" + name;
    entries.push_back({name, stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)});
  }
  closedir(folder);
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

bool PosixHost::MakeTemporaryFolder(std::string& path) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/verdict-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return false;
  path = name.data();
  return true;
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
// when there is nothing to read (the process is gone).
bool ReadProcessFile(const char* path, char* text, std::size_t size) {
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  long count = read(file, text, size - 1);
  close(file);
  if (count <= 0) return false;
  text[count] = '\0';
  return true;
}

// The resident memory of process `pid` now and at its highest since it began its program (its
// exec), in bytes; 0 where it cannot be told. The high-water mark is the kernel's, kept between
// looks; the system's account of a child at its end (wait4's maxrss) would not do, as it counts
// the copy of this process the child was before its exec.
void MemoryOf(pid_t pid, std::uint64_t& resident, std::uint64_t& peak) {
  resident = peak = 0;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  char text[4096];
  if (!ReadProcessFile(path, text, sizeof text)) return;
  unsigned long long kib = 0;
  if (const char* at = std::strstr(text, "VmRSS:"); at && std::sscanf(at + 6, "%llu", &kib) == 1) {
    resident = kib * 1024;
  }
  if (const char* at = std::strstr(text, "VmHWM:"); at && std::sscanf(at + 6, "%llu", &kib) == 1) {
    peak = kib * 1024;
  }
}

}  // namespace

// Processes that a program started and that left its group (setsid) or outlived their parent
// come back to this process, the subreaper, when they are orphaned; those that are not programs
// still running for a caller are ended and reaped, so that nothing a program started outlives
// its run.
void PosixHost::EndOrphans() {
  std::lock_guard<std::mutex> lock(running_mutex_);
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return;
  pid_t self = getpid();
  while (struct dirent* entry = readdir(processes)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || running_.count(static_cast<pid_t>(pid)) != 0) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    char text[512];
    if (!ReadProcessFile(path, text, sizeof text)) continue;
    // "pid (name) state ppid ...": the name may hold anything, so the fields after its last ')'.
    const char* close_paren = std::strrchr(text, ')');
    char state = 0;
    long parent = 0;
    if (close_paren == nullptr || std::sscanf(close_paren + 1, " %c %ld", &state, &parent) != 2 ||
        parent != self) {
      continue;
    }
    kill(static_cast<pid_t>(pid), SIGKILL);
    while (waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  closedir(processes);
}

PosixHost::Started PosixHost::StartProgram(const std::vector<std::string>& arguments, int wait_ms,
                                           int core, bool keep_errors) {
  Started program;
  std::vector<char*> argv = ArgumentVector(arguments);
  // Three pipes: its input, its output, and one that closes at its exec or brings exec's error.
  int ends[6];
  int made = 0;
  for (; made < 6; made += 2) {
    if (calls_->pipe2(ends + made, O_CLOEXEC) != 0) break;
  }
  auto close_all = [&](std::initializer_list<int> which) {
    for (int i : which) {
      if (i < made) calls_->close(ends[i]);
    }
  };
  if (made < 6) {
    program.why_not = std::strerror(errno);
    close_all({0, 1, 2, 3, 4, 5});
    return program;
  }
  const int feed = ends[0], fed = ends[1], collected = ends[2], collect = ends[3];
  const int exec_end = ends[4], exec_report = ends[5];
  pid_t child;
  {
    // Known as running before it can start anything, so that no orphan search takes it.
    std::lock_guard<std::mutex> lock(running_mutex_);
    child = calls_->fork();
    if (child > 0) running_.insert(child);
  }
  if (child == 0) {
    setpgid(0, 0);  // its own group, so that whatever it started is stopped with it
    if (core >= 0 && core < CPU_SETSIZE) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(core, &one);
      sched_setaffinity(0, sizeof one, &one);  // where it cannot be pinned, it runs anywhere
    }
    dup2(feed, 0);
    dup2(collect, 1);
    if (keep_errors) {
      dup2(collect, 2);
    } else if (int null = open("/dev/null", O_WRONLY); null >= 0) {
      dup2(null, 2);
    }
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    int error = errno;
    if (write(exec_report, &error, sizeof error) < 0) _exit(127);
    _exit(127);
  }
  int fork_error = errno;
  close_all({0, 3, 5});
  if (child < 0) {
    program.why_not = std::strerror(fork_error);
    close_all({1, 2, 4});
    return program;
  }
  setpgid(child, child);  // as the child does, so that the group exists whichever runs first
  program.child = child;
  program.input = fed;
  program.output = collected;
  // Waited on within the time limit only: a write end still held here (a close of it that
  // failed) would keep it open for ever, and the program is then stopped at its limit like any
  // other.
  int error = 0;
  struct pollfd wanted = {exec_end, POLLIN, 0};
  int ready;
  while ((ready = calls_->poll(&wanted, 1, wait_ms)) < 0 && errno == EINTR) {
  }
  long count = 0;
  if (ready > 0) {
    while ((count = calls_->read(exec_end, &error, sizeof error)) < 0 && errno == EINTR) {
    }
  }
  program.started = count != static_cast<long>(sizeof error);
  if (!program.started) program.why_not = std::strerror(error);
  calls_->close(exec_end);
  return program;
}

ProgramRun PosixHost::RunCaptured(const std::vector<std::string>& arguments,
                                  const std::string& input, const ProgramLimits& limits) {
  ProgramRun run;
  if (arguments.empty()) return run;
  // Orphans of the programs come back here rather than to the system's first process.
  static const bool subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  const long long started_us = NowMicroseconds();
  Started program = StartProgram(arguments, limits.time_limit_ms, limits.core, limits.keep_errors);
  if (program.child < 0) {
    run.why_not_started = program.why_not;
    return run;
  }
  pid_t child = program.child;
  run.started = program.started;
  run.why_not_started = program.why_not;
  fcntl(program.input, F_SETFL, O_NONBLOCK);
  fcntl(program.output, F_SETFL, O_NONBLOCK);
  // Feeding and collecting at once, so that a program that writes before it has read all of
  // its input never waits on this one; until both ends close or a limit is reached. Its memory
  // is looked at every few milliseconds when it has a limit.
  long long deadline = NowMs() + limits.time_limit_ms;
  long long step = limits.memory_limit_bytes > 0 ? 5 : 1000;
  std::size_t sent = 0;
  int writing = input.empty() ? -1 : program.input;
  if (writing < 0) calls_->close(program.input);
  int reading = program.output;
  char block[65536];
  auto over_memory = [&] {
    if (limits.memory_limit_bytes == 0) return false;
    std::uint64_t resident = 0, peak = 0;
    MemoryOf(child, resident, peak);
    run.peak_memory_bytes = std::max({run.peak_memory_bytes, resident, peak});
    return resident > limits.memory_limit_bytes;
  };
  bool stop = false;
  while (reading >= 0 && !stop) {
    long long left = deadline - NowMs();
    if (left <= 0) {
      run.timed_out = true;
      break;
    }
    if (over_memory()) {
      run.memory_exceeded = true;
      break;
    }
    struct pollfd wanted[2] = {{reading, POLLIN, 0}, {writing, POLLOUT, 0}};
    int ready = calls_->poll(wanted, writing >= 0 ? 2 : 1, static_cast<int>(std::min(left, step)));
    if (ready < 0 && errno != EINTR) break;
    if (writing >= 0 && wanted[1].revents != 0) {
      long count = calls_->write(writing, input.data() + sent, input.size() - sent);
      if (count > 0) sent += static_cast<std::size_t>(count);
      if (count < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();
      if (sent == input.size()) {
        calls_->close(writing);
        writing = -1;
      }
    }
    if (wanted[0].revents != 0) {
      long count = calls_->read(reading, block, sizeof block);
      if (count > 0) {
        std::size_t room = limits.output_limit - run.output.size();
        run.output.append(block, std::min(room, static_cast<std::size_t>(count)));
        // Past the limit nothing more is kept, and the program is stopped.
        stop = run.output_overflow = static_cast<std::size_t>(count) > room;
      } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        calls_->close(reading);
        reading = -1;
      }
    }
  }
  if (writing >= 0) calls_->close(writing);
  if (reading >= 0) calls_->close(reading);
  // Its output closed; a program that goes on running past a limit is stopped all the same.
  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  bool stopped = run.timed_out || run.output_overflow || run.memory_exceeded;
  for (;;) {
    if (!stopped && wait4(child, &status, WNOHANG, &usage) == child) break;
    if (!stopped && NowMs() >= deadline) run.timed_out = stopped = true;
    if (!stopped && over_memory()) run.memory_exceeded = stopped = true;
    if (stopped) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      break;
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  // Whatever it started and left in its group ends with it, after a normal end too; those
  // that left the group come back to this process as orphans and are ended here.
  kill(-child, SIGKILL);
  {
    std::lock_guard<std::mutex> lock(running_mutex_);
    running_.erase(child);
  }
  if (subreaper) EndOrphans();
  run.wall_seconds = static_cast<double>(NowMicroseconds() - started_us) / 1e6;
  run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (!stopped) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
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
