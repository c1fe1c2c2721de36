// A host whose writes go nowhere, every other request passed on: for a run of the library's
// judgement inside a program that speaks on channels of its own (an adapter's verdict and
// reason, a kit program's report), so that what the run would write, a verdict letter or a
// run-time error report, is not written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/forwarding_host.h"

namespace frame {

class QuietHost final : public host::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  host::TransferReply Write(int, const std::uint8_t*, std::size_t size) override {
    host::TransferReply reply;
    reply.count = size;
    return reply;
  }
  host::DeviceKind QueryDevice(int) override { return host::DeviceKind::File; }
  void WriteConsoleByte(std::uint8_t) override {}
};

}  // namespace frame
