// The host on POSIX: the only code of the program that calls the operating system.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <mutex>
#include <set>

#include "host/code.h"
#include "host/host.h"
#include "host/programs.h"
#include "host/request.h"

namespace host {

// The system calls of the POSIX host that can be interrupted (EINTR), refused for now (EAGAIN)
// or refused for want of resources, named in one table, so that a test can put calls in their
// place that fail as a busy system does, and see every retry loop and every failure through.
// Each behaves as the call of its name, errno included. The child of a fork, between the fork
// and its exec, calls the system directly.
struct PosixCalls {
  int (*open)(const char* name, int flags, unsigned mode);
  long (*read)(int handle, void* buffer, std::size_t size);
  long (*write)(int handle, const void* bytes, std::size_t size);
  int (*close)(int handle);
  int (*pipe2)(int ends[2], int flags);
  pid_t (*fork)();
  int (*poll)(struct pollfd* handles, nfds_t count, int timeout_ms);
};

// The system's own calls.
const PosixCalls& SystemCalls();

// The run's code for a failed host request with `error` (an errno value). ENOENT is mapped to
// 2 here; OpenForReading turns it into 3 when the folder that would hold the file is missing.
IoCode CodeForErrno(int error, Request request);

class PosixHost final : public Host, public Programs {
 public:
  // Ignores SIGPIPE and SIGXFSZ for the life of the process, so that writing to a closed pipe
  // or past a file-size limit is a failed request with a code, never death by a signal. Names
  // are bytes whatever the encoding asked for.
  explicit PosixHost(NameEncoding names = NameEncoding::Bytes,
                     const PosixCalls& calls = SystemCalls());

  OpenReply OpenForReading(const char* name) override;
  OpenReply CreateForWriting(const char* name, LinkRule links) override;
  TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override;
  TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override;
  Reply Close(int handle) override;
  DeviceKind QueryDevice(int handle) override;
  std::int64_t FileSize(int handle) override;
  bool MakeFolder(const char* path) override;
  bool RemoveFile(const char* path) override;
  bool ListFolder(const char* path, std::vector<Entry>& entries) override;
  bool MakeTemporaryFolder(std::string& path) override;
  bool RemoveTree(const char* path) override;
  std::string QuoteForShell(const std::string& word) override;
  int TerminalColumns(int handle) override;
  ProgramRun RunCaptured(const std::vector<std::string>& arguments, const std::string& input,
                         const ProgramLimits& limits) override;
  void WriteConsoleByte(std::uint8_t byte) override;
  Reply LookForBreak() override;
  void TakeOverUserBreak() override;
  void RestoreUserBreak() override;

  [[noreturn]] static void ExitProcess(int status);

 private:
  // What the host needs to know of a handle to read or write it, probed once.
  struct Traits {
    bool known = false;
    bool may_wait = false;        // not a regular file: a request may wait for the other end
    bool typed_cr_as_lf = false;  // a terminal that turns the CR typed with Enter into LF
  };
  static constexpr int MaxRememberedHandles = 64;

  // A regular file never waits; anything else may, and may be a terminal.
  static Traits TraitsOfKind(int handle, bool regular_file);
  static Traits Probe(int handle);
  Traits TraitsOf(int handle);
  void Remember(int handle, Traits traits);

  void EndOrphans();
  // A program started for RunCaptured: its process and the ends of its two pipes, or why it
  // could not be started.
  struct Started {
    pid_t child = -1;
    int input = -1;   // its standard input, written here
    int output = -1;  // its standard output, read here
    bool started = false;
    std::string why_not;
  };
  Started StartProgram(const std::vector<std::string>& arguments, int wait_ms, int core,
                       bool keep_errors);

  const PosixCalls* calls_;
  // The programs running for callers now, on any thread: never taken for orphans.
  std::mutex running_mutex_;
  std::set<int> running_;
  Traits traits_[MaxRememberedHandles] = {};
};

}  // namespace host
