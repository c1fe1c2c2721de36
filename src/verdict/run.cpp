// The run order: each step begins only when the one before it has finished.
#include "verdict/run.h"

#include <cassert>

#include "run/end_of_run.h"
#include "verdict/judgement.h"

namespace verdict {

run::RunOutcome RunJudgement(host::Host& host, RunState& state) {
  run::RunContext& run = state.io;
  run::StartUp(run, host);
  // Each step returns false once the run has ended; then nothing more of it happens.
  if (ReadControlLine(run, state.names) &&
      ReadTestData(run, state.names.TestDataName, state.data) &&
      JudgeAnswer(run, state.names.AnswerName, state.data, state.arcs)) {
    run::EndRun(run, textio::Code::None, run::ErrorLocation::None);
  }
  assert(run.ended && "every run ends through EndRun");
  return run.outcome;
}

}  // namespace verdict
