// The state one run carries: its streams' context, the standard streams, how it ended.
#pragma once

#include "host/code.h"
#include "run/error_location.h"
#include "textio/io_context.h"
#include "textio/text_stream.h"

namespace run {

using host::Code;
using host::IoCode;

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
struct RunContext : textio::IoContext {
  textio::TextStream standard_input{};
  textio::TextStream standard_output{};
  textio::TextStream file_stream{};
  RunOutcome outcome;
};

}  // namespace run
