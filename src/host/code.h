// The codes a run can end with, and where each arises. A code is also the exit status.
//
// One table for every layer: the host maps its failures onto it, the streams record its codes,
// the run reports them and the tests name them.
#pragma once

#include "host/host.h"

namespace host {

struct Code {
  static constexpr IoCode None = 0;  // the verdict was written
  // The host's own failures, in DOS numbering (the host layer maps errno onto them).
  static constexpr IoCode FileNotFound = 2;      // open: no such file in an existing folder
  static constexpr IoCode PathNotFound = 3;      // open: the folder is missing or no folder
  static constexpr IoCode TooManyOpenFiles = 4;  // open: out of handles
  static constexpr IoCode AccessDenied = 5;      // any request: refused, or no closer code
  static constexpr IoCode InvalidHandle = 6;     // read, write or close on a bad handle
  // The streams' own failures.
  static constexpr IoCode DiskWriteShort = 101;    // a disk file took fewer bytes than asked
  static constexpr IoCode StreamNotBound = 102;    // opening a stream that was never bound
  static constexpr IoCode StreamNotOpen = 103;     // closing a stream that is not open
  static constexpr IoCode NotOpenForInput = 104;   // reading a stream not open for reading
  static constexpr IoCode NotOpenForOutput = 105;  // writing a stream not open for writing
  static constexpr IoCode InvalidNumber = 106;     // a malformed whole number
  // Critical device errors: 150 + the host's device error number (0 to 31).
  static constexpr IoCode CriticalDeviceError = 150;
  static constexpr IoCode DriveNotReady = 152;
  static constexpr IoCode WriteFault = 160;
  static constexpr IoCode ReadFault = 161;
  static constexpr IoCode GeneralFailure = 162;
  // Test data outside the exercise's limits: the data's fault, never the answer's.
  static constexpr IoCode TestDataOutOfLimits = 201;
  // A failed stack test. Nothing recurses, so it never arises; it keeps its number.
  static constexpr IoCode StackOverflow = 202;
  static constexpr IoCode UserBreak = 255;  // Ctrl-C: no report
};

// The codes a run-time error report can carry: the host's failures, the streams' that data
// can cause (a short disk write, a malformed number), the device errors and the limits'. The
// streams' others (102 to 105) are faults of the program itself and never end a run.
inline constexpr bool CanEndARunWithAReport(IoCode code) {
  return (code >= Code::FileNotFound && code <= Code::InvalidHandle) ||
         code == Code::DiskWriteShort || code == Code::InvalidNumber ||
         (code >= Code::CriticalDeviceError && code < Code::CriticalDeviceError + 32) ||
         code == Code::TestDataOutOfLimits;
}

// What a code means, in a few words, for programs that explain a failure in text.
inline const char* DescribeCode(IoCode code) {
  switch (code) {
    case Code::FileNotFound:
      return "file not found";
    case Code::PathNotFound:
      return "path not found";
    case Code::TooManyOpenFiles:
      return "too many open files";
    case Code::AccessDenied:
      return "access denied";
    case Code::InvalidHandle:
      return "invalid handle";
    case Code::DiskWriteShort:
      return "disk full";
    case Code::InvalidNumber:
      return "malformed number";
    case Code::DriveNotReady:
      return "device not ready";
    case Code::WriteFault:
      return "write fault";
    case Code::ReadFault:
      return "read fault";
    case Code::GeneralFailure:
      return "general failure";
    case Code::TestDataOutOfLimits:
      return "outside the exercise's limits";
    case Code::UserBreak:
      return "user break";
    default:
      return code >= Code::CriticalDeviceError && code < Code::CriticalDeviceError + 32
                 ? "device error"
                 : "input or output error";
  }
}

}  // namespace host
