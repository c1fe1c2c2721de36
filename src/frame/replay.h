// Standard input served from bytes in memory, every other request passed on: for a program that
// judges an answer it holds as the library judges one read from standard input.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "host/forwarding_host.h"

namespace frame {

class ReplayedInput final : public host::ForwardingHost {
 public:
  ReplayedInput(host::Host& real, const std::string& bytes) : ForwardingHost(real), bytes_(bytes) {}

  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override {
    if (handle != 0) return real().Read(handle, buffer, size);
    host::TransferReply reply;
    reply.count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, reply.count);
    position_ += reply.count;
    return reply;
  }
  std::int64_t FileSize(int handle) override {
    return handle == 0 ? static_cast<std::int64_t>(bytes_.size()) : real().FileSize(handle);
  }

 private:
  const std::string& bytes_;
  std::size_t position_ = 0;
};

}  // namespace frame
