// The run order: each step begins only when the one before it has finished.
#include "verdict/run.h"

#include <cassert>

#include "run/end_of_run.h"
#include "verdict/judgement.h"

namespace verdict {

run::RunOutcome RunJudgement(host::Host& host, RunState& state) {
  run::RunContext& context = state.context;
  run::StartUp(context, host);
  // Each step returns false once the run has ended; then nothing more of it happens.
  if (ReadControlLine(context, state.names) &&
      ReadTestData(context, state.names.test_data_name, state.data) &&
      JudgeAnswer(context, state.names.answer_name, state.data, state.arcs)) {
    run::EndRun(context, textio::Code::None, run::ErrorLocation::None);
  }
  assert(context.ended && "every run ends through EndRun");
  return context.outcome;
}

}  // namespace verdict
