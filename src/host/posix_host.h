// The host on POSIX: the only code of the program that calls the operating system.
#pragma once

#include "host/code.h"
#include "host/host.h"
#include "host/request.h"

namespace host {

// The run's code for a failed host request with `error` (an errno value). ENOENT is mapped to
// 2 here; OpenForReading turns it into 3 when the folder that would hold the file is missing.
IoCode CodeForErrno(int error, Request request);

class PosixHost final : public Host {
 public:
  // Ignores SIGPIPE and SIGXFSZ for the life of the process, so that writing to a closed pipe
  // or past a file-size limit is a failed request with a code, never death by a signal. Names
  // are bytes whatever the encoding asked for.
  explicit PosixHost(NameEncoding names = NameEncoding::Bytes);

  OpenReply OpenForReading(const char* name) override;
  OpenReply CreateForWriting(const char* name) override;
  TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override;
  TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override;
  Reply Close(int handle) override;
  DeviceKind QueryDevice(int handle) override;
  void WriteConsoleByte(std::uint8_t byte) override;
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

  Traits traits_[MaxRememberedHandles] = {};
};

}  // namespace host
