// One whole judgement over a host: start-up, control line, test data, answer, the end.
#pragma once

#include "host/host.h"
#include "run/run_context.h"
#include "verdict/arc_matrix.h"
#include "verdict/control_line.h"
#include "verdict/test_data.h"

namespace verdict {

// Everything one run owns. It is large (the streams' buffers, the arc matrices) and must be
// zero-filled when the run starts: the program keeps it in static storage, tests value-
// initialise a fresh one per run.
struct RunState {
  run::RunContext context;
  ControlLine names;
  TestData data;
  ArcMatrix arcs{};  // the graph under the orientation being judged: the judgement's scratch
};

// Runs one judgement on `host` and says how it ended. Never exits the process: the caller
// turns the outcome into the exit status.
run::RunOutcome RunJudgement(host::Host& host, RunState& state);

}  // namespace verdict
