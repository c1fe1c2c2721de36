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

// What has been read from handle 0 and not yet consumed. Every stream that reads handle 0
// takes its bytes from here, so the control line, the test data and the answer may follow
// each other in one standard input and are read the same however the host splits the reads.
// The bytes live in the buffer of the stream that read last (`holder`), or, once that stream
// has been closed, here in `parked`; never in both.
struct StandardInputReadAhead {
  TextStream* holder = nullptr;
  std::uint32_t parked_count = 0;
  std::uint8_t parked[StreamBufferSize] = {};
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
  StandardInputReadAhead StandardInputAhead{};
  bool ended = false;   // EndRun is done: every stream operation does nothing from now on
  RunOutcome outcome;
};

}  // namespace textio
