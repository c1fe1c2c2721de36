// The run order: each step begins only when the one before it has finished.
#include "verdict/run.h"

#include <cassert>

#include "textio/end_of_run.h"
#include "verdict/judgement.h"

namespace verdict {

textio::RunOutcome RunJudgement(host::Host& host, RunState& state) {
  textio::RunContext& run = state.io;
  textio::StartUp(run, host);
  // Each step returns false once the run has ended; then nothing more of it happens.
  if (ReadControlLine(run, state.names) &&
      ReadTestData(run, state.names.TestDataName, state.data) &&
      JudgeAnswer(run, state.names.AnswerName, state.data)) {
    textio::EndRun(run, textio::Code::None, textio::ErrorLocation::None);
  }
  assert(run.ended && "every run ends through EndRun");
  return run.outcome;
}

}  // namespace verdict
