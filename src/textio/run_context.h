// The state one run carries: its host, the pending code, the standard streams, how it ended.
#pragma once

#include "host/host.h"
#include "textio/error_location.h"
#include "textio/io_code.h"
#include "textio/text_stream.h"

namespace textio {

enum class RunEnd : std::uint8_t {
  Normal,        // code 0: the verdict was written
  RunTimeError,  // a code and a location, reported on standard output
  UserBreak,     // code 255, no report
};

struct RunOutcome {
  RunEnd end = RunEnd::Normal;
  IoCode code = 0;
  ErrorLocation location = ErrorLocation::None;

  int ExitStatus() const { return code & 0xFF; }
};

// Everything of the frame around the judgement. A run gets a zero-filled one (as the static
// in main is), binds it to its host with StartUp, and reads how it ended from `outcome` once
// `ended` is set.
struct RunContext {
  host::Host* host = nullptr;
  IoCode PendingIoError = 0;
  TextStream StandardInput{};
  TextStream StandardOutput{};
  TextStream FileStream{};
  bool ending = false;  // EndRun has begun: a user break now only changes how the run ends
  bool ended = false;   // EndRun is done: every stream operation does nothing from now on
  RunOutcome outcome;
};

}  // namespace textio
