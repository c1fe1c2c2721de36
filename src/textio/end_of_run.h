// Start-up and every way a run ends: the check after each statement, EndRun, the report.
#pragma once

#include <array>
#include <cstdint>

#include "host/host.h"
#include "textio/run_context.h"

namespace textio {

// Thrown by EndRun once the run has fully ended, so the frame that started it regains
// control without the process exiting. Only RunJudgement's frame catches it.
struct RunEnded {};

inline constexpr std::size_t RunTimeErrorReportSize = 33;

// Puts `run` in its start-up state on `host`: the user break taken over, StandardInput open
// for reading on handle 0 and StandardOutput open for writing on handle 1. `run` must be
// zero-filled.
void StartUp(RunContext& run, host::Host& host);

// Returns when no code is pending; otherwise ends the run with that code at `location`.
void CheckIoError(RunContext& run, ErrorLocation location);

// Ends the run: records the code, writes out standard output's buffer, gives the user break
// back, writes the report when there is a location, and throws RunEnded. A run that was to
// end with code 0 but could not write out its buffer ends with that failure's code instead.
[[noreturn]] void EndRun(RunContext& run, IoCode code, ErrorLocation location);

// A host request met the user break. Before EndRun it ends the run with 255 (and does not
// return); while the run is already ending it only turns the end into a user break.
void HandleUserBreak(RunContext& run);

// "Runtime error CCC at 0000:OOOO." CR LF: the code's low 8 bits in three decimal digits,
// the offset in four capital hexadecimal digits.
std::array<std::uint8_t, RunTimeErrorReportSize> FormatRunTimeErrorReport(IoCode code,
                                                                          ErrorLocation location);

}  // namespace textio
