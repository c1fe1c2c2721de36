// Start-up and every way a run ends: the check after each statement, EndRun, the report.
#pragma once

#include <array>
#include <cstdint>

#include "host/host.h"
#include "run/run_context.h"

namespace run {

inline constexpr std::size_t RunTimeErrorReportSize = 33;

// Puts `context` in its start-up state on `host`: the user break taken over, standard_input open
// for reading on handle 0 and standard_output open for writing on handle 1. `context` must be
// zero-filled.
void StartUp(RunContext& context, host::Host& host);

// The check after a statement: true when the run goes on. With a code pending it ends the run
// with that code at `location`, or, for a user break (255), with no location and no report.
// Either way the caller returns at once, and nothing of the run happens after it.
[[nodiscard]] bool EndRunAtCheck(RunContext& context, ErrorLocation location);
[[nodiscard]] inline bool CheckIoError(RunContext& context, ErrorLocation location) {
  if (context.pending_io_error == 0 && !context.ended) return true;
  return EndRunAtCheck(context, location);
}

// Ends the run: 0 or the user break (255) without a location, or a failure's code with the
// location of its report; nothing else (checked in debug builds). Records the code, writes out
// standard output's buffer, gives the user break back and writes the report when there is a
// location. A run that was to end with code 0 but could not write out its buffer ends with that
// failure's code instead. Afterwards every stream operation does nothing, and the caller returns to
// the frame that started the run.
void EndRun(RunContext& context, IoCode code, ErrorLocation location);

// "Runtime error CCC at 0000:OOOO." CR LF: the code's low 8 bits in three decimal digits,
// the offset in four capital hexadecimal digits.
std::array<std::uint8_t, RunTimeErrorReportSize> FormatRunTimeErrorReport(IoCode code,
                                                                          ErrorLocation location);

}  // namespace run
