// A host that passes every request on to another: the base of the hosts that change one or two
// requests of the real one (keep the run's output to themselves, serve a file read once, keep a
// copy of what was read), so that each overrides only what it changes.
#pragma once

#include "host/host.h"

namespace host {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& real) : real_(real) {}

  OpenReply OpenForReading(const char* name) override { return real_.OpenForReading(name); }
  OpenReply CreateForWriting(const char* name, LinkRule links) override {
    return real_.CreateForWriting(name, links);
  }
  TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override {
    return real_.Read(handle, buffer, size);
  }
  TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override {
    return real_.Write(handle, bytes, size);
  }
  Reply Close(int handle) override { return real_.Close(handle); }
  Reply Remove(const char* name) override { return real_.Remove(name); }
  DeviceKind QueryDevice(int handle) override { return real_.QueryDevice(handle); }
  std::int64_t FileSize(int handle) override { return real_.FileSize(handle); }
  void WriteConsoleByte(std::uint8_t byte) override { real_.WriteConsoleByte(byte); }
  Reply LookForBreak() override { return real_.LookForBreak(); }
  void TakeOverUserBreak() override { real_.TakeOverUserBreak(); }
  void RestoreUserBreak() override { real_.RestoreUserBreak(); }

 protected:
  Host& real() { return real_; }

 private:
  Host& real_;
};

}  // namespace host
