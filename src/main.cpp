// verdict: judges one answer to the switchable-edges exercise, as named on standard input.
#include "host/system_host.h"
#include "verdict/run.h"

namespace {
// In static storage, constant-initialised: zero-filled by the loader, with no start-up code and
// no cost for the pages a run never touches.
constinit verdict::RunState state;
}  // namespace

int main() {
  host::SystemHost host;
  run::RunOutcome outcome = verdict::RunJudgement(host, state);
  host::SystemHost::ExitProcess(outcome.ExitStatus());
}
