// verdict-cms: the judgement as a checker of the open olympiad contest system.
// verdict-cms <input> <correct_output> <contestant_output>; the correct output is not needed.
#include <string>

#include "adapters/adapter.h"
#include "host/posix_host.h"

int main(int argc, char** argv) {
  host::PosixHost host;
  if (argc < 4) {
    adapters::WriteText(host, 2,
                        "usage: verdict-cms <input> <correct_output> <contestant_output>\n");
    host::PosixHost::ExitProcess(1);
  }
  adapters::Result result = adapters::JudgeFiles(host, argv[1], argv[3]);
  if (result.outcome == adapters::Outcome::TestDataFailure) {
    // The system reports a failing checker to the jury; the contestant is not scored.
    adapters::WriteText(host, 2, result.message + "\n");
    host::PosixHost::ExitProcess(1);
  }
  bool accepted = result.outcome == adapters::Outcome::Accepted;
  adapters::WriteText(host, 1, accepted ? "1.0\n" : "0.0\n");
  adapters::WriteText(host, 2,
                      std::string(accepted ? "translate:success" : "translate:wrong") + "\n" +
                          result.message + "\n");
  host::PosixHost::ExitProcess(0);
}
