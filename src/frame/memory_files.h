// Files served from memory by name, and standard input: for a program that judges or draws
// bytes it holds as the library judges files. Nothing is written; writes are taken and dropped.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "host/host.h"

namespace frame {

class MemoryFiles final : public host::Host {
 public:
  // `files` and `standard_input` must outlive the host; a name not among the files is absent.
  explicit MemoryFiles(const std::map<std::string, const std::string*>& files,
                       const std::string* standard_input = nullptr);

  host::OpenReply OpenForReading(const char* name) override;
  host::OpenReply CreateForWriting(const char* name, host::LinkRule links) override;
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override;
  host::TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override;
  host::Reply Close(int handle) override;
  host::DeviceKind QueryDevice(int handle) override;
  std::int64_t FileSize(int handle) override;
  void WriteConsoleByte(std::uint8_t) override {}
  host::Reply LookForBreak() override { return {}; }
  void TakeOverUserBreak() override {}
  void RestoreUserBreak() override {}

 private:
  struct Open {
    const std::string* bytes = nullptr;
    std::size_t position = 0;
  };
  Open* Find(int handle);

  std::map<std::string, const std::string*> files_;
  Open standard_input_;
  std::map<int, Open> open_;
  int next_handle_ = 3;
};

}  // namespace frame
