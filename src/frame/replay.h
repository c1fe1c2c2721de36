// Standard input read whole first, and handed out again from the start to each reader: for a
// program whose first reading decides how to read the rest, or that reads it twice, since a pipe
// cannot be read twice.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "host/host.h"

namespace frame {

class ReplayedInput final : public host::Host {
 public:
  ReplayedInput(host::Host& real, const std::string& bytes) : real_(real), bytes_(bytes) {}
  void Rewind() { position_ = 0; }

  host::OpenReply OpenForReading(const char* name) override { return real_.OpenForReading(name); }
  host::OpenReply CreateForWriting(const char* name) override {
    return real_.CreateForWriting(name);
  }
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override {
    if (handle != 0) return real_.Read(handle, buffer, size);
    host::TransferReply reply;
    reply.count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, reply.count);
    position_ += reply.count;
    return reply;
  }
  host::TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override {
    return real_.Write(handle, bytes, size);
  }
  host::Reply Close(int handle) override { return real_.Close(handle); }
  host::DeviceKind QueryDevice(int handle) override { return real_.QueryDevice(handle); }
  std::int64_t FileSize(int handle) override {
    return handle == 0 ? static_cast<std::int64_t>(bytes_.size()) : real_.FileSize(handle);
  }
  void WriteConsoleByte(std::uint8_t byte) override { real_.WriteConsoleByte(byte); }
  void TakeOverUserBreak() override { real_.TakeOverUserBreak(); }
  void RestoreUserBreak() override { real_.RestoreUserBreak(); }

 private:
  host::Host& real_;
  const std::string& bytes_;
  std::size_t position_ = 0;
};

}  // namespace frame
