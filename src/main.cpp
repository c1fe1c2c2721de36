// verdict: judges one answer to the switchable-edges exercise, as named on standard input.
#include "host/posix_host.h"
#include "verdict/run.h"

namespace {
// In static storage: zero-filled by the loader, at no cost for the pages a run never touches.
verdict::RunState state;
}  // namespace

int main() {
  host::PosixHost host;
  textio::RunOutcome outcome = verdict::RunJudgement(host, state);
  host::PosixHost::ExitProcess(outcome.ExitStatus());
}
