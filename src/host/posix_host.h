// The host on POSIX: the only code of the program that calls the operating system.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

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
  Reply Remove(const char* name) override;
  DeviceKind QueryDevice(int handle) override;
  std::int64_t FileSize(int handle) override;
  bool MakeFolder(const char* path) override;
  bool RemoveFile(const char* path) override;
  bool CopyRegularFile(const char* from, const char* to) override;
  bool ListFolder(const char* path, std::vector<Entry>& entries) override;
  bool MakeTemporaryFolder(std::string& path) override;
  bool RemoveTree(const char* path) override;
  std::string QuoteForShell(const std::string& word) override;
  std::string AbsolutePath(const std::string& path) override;
  int TerminalColumns(int handle) override;
  ProgramRun RunCaptured(const std::vector<std::string>& arguments, const std::string& input,
                         const ProgramLimits& limits) override;
  bool CanContain(std::string& why_not) override;
  std::vector<int> Processors() override;
  void StopRunsOnSignals() override;
  int StopSignal() override;
  // The sandbox engine to contain programs with, as execvp would find it (bubblewrap's `bwrap`
  // unless a test names another, or one that is not there).
  void UseSandboxEngine(std::string name);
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

  // `arguments` as the sandbox engine runs them, contained as `containment` asks; `program` is
  // arguments[0] as found on PATH, and `scratch` the run's own writable temporary folder where
  // it has no /tmp of its own.
  std::vector<std::string> ContainedCommand(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const Containment& containment,
                                            const std::string& scratch);

  const PosixCalls* calls_;
  // The sandbox engine, found on PATH and tried once, at the first run that asks for it.
  std::mutex containment_mutex_;
  std::string engine_name_ = "bwrap";
  std::string engine_path_;
  bool containment_probed_ = false;
  std::string containment_why_not_;
  Traits traits_[MaxRememberedHandles] = {};
};

}  // namespace host
