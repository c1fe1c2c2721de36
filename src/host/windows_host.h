// The host on Windows: the only code of the Windows programs that calls the operating system.
#pragma once

#include "host/code.h"
#include "host/host.h"
#include "host/programs.h"
#include "host/request.h"

namespace host {

class WindowsHost final : public Host, public Programs {
 public:
  explicit WindowsHost(NameEncoding names = NameEncoding::Bytes);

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
  void WriteConsoleByte(std::uint8_t byte) override;
  Reply LookForBreak() override;
  void TakeOverUserBreak() override;
  void RestoreUserBreak() override;

  [[noreturn]] static void ExitProcess(int status);

 private:
  static constexpr int MaxOpenFiles = 16;

  // The system's handle behind one of the run's: 0 to 2 the standard ones, then the files
  // this host opened. Null for a number that names none.
  void* SystemHandle(int handle) const;
  OpenReply Open(const char* name, bool for_writing);

  NameEncoding names_;
  void* files_[MaxOpenFiles] = {};
};

}  // namespace host
