// The POSIX host's system calls with one of them failing for good, as on a machine out of
// resources, for the tests of the programs that run other programs: the failure must be theirs,
// never the program's.
#pragma once

#include <cerrno>

#include "host/posix_host.h"

namespace testing_support {

enum class FailingCall { None, Pipe, Fork, Poll, Read };

// The call that fails, and with what; set by the test before each run.
inline FailingCall failing_call = FailingCall::None;
inline int failing_errno = 0;

inline const host::PosixCalls FailingCalls = {
    host::SystemCalls().open,
    [](int handle, void* buffer, std::size_t size) -> long {
      if (failing_call != FailingCall::Read) return host::SystemCalls().read(handle, buffer, size);
      errno = failing_errno;
      return -1;
    },
    host::SystemCalls().write,
    host::SystemCalls().close,
    [](int ends[2], int flags) {
      if (failing_call != FailingCall::Pipe) return host::SystemCalls().pipe2(ends, flags);
      errno = failing_errno;
      return -1;
    },
    []() -> pid_t {
      if (failing_call != FailingCall::Fork) return host::SystemCalls().fork();
      errno = failing_errno;
      return -1;
    },
    [](struct pollfd* handles, nfds_t count, int timeout_ms) {
      if (failing_call != FailingCall::Poll) {
        return host::SystemCalls().poll(handles, count, timeout_ms);
      }
      errno = failing_errno;
      return -1;
    },
};

}  // namespace testing_support
