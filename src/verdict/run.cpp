// The run order: each step begins only when the one before it has finished.
#include "verdict/run.h"

#include "textio/end_of_run.h"
#include "verdict/judgement.h"

namespace verdict {

textio::RunOutcome RunJudgement(host::Host& host, RunState& state) {
  textio::RunContext& run = state.io;
  try {
    textio::StartUp(run, host);
    state.names = ReadControlLine(run);
    ReadTestData(run, state.names.TestDataName, state.data);
    JudgeAnswer(run, state.names.AnswerName, state.data);
    textio::EndRun(run, textio::Code::None, textio::ErrorLocation::None);
  } catch (const textio::RunEnded&) {
  }
  return run.outcome;
}

}  // namespace verdict
