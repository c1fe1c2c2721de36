// verdict-icpc: the judgement as an output validator of the ICPC problem package format.
// verdict-icpc <input> <answer_file> <feedback_dir> < team_output
#include <string>

#include "adapters/adapter.h"
#include "host/posix_host.h"

namespace {

// The validator interface's exit codes; any other status is a judge error.
enum ExitStatus { Accepted = 42, Rejected = 43, JudgeError = 1 };

}  // namespace

int main(int argc, char** argv) {
  host::PosixHost host;
  if (argc < 4) {
    adapters::WriteText(host, 2,
                        "usage: verdict-icpc <input> <answer_file> <feedback_dir> < team_output\n");
    host::PosixHost::ExitProcess(JudgeError);
  }
  // The team's output is standard input; what cannot be read there is the system's failure,
  // not the team's, so it is a judge error like broken test data.
  adapters::Result result = adapters::JudgeFiles(host, argv[1], "");
  int status = JudgeError;
  if (result.outcome == adapters::Outcome::Accepted) status = Accepted;
  if (result.outcome == adapters::Outcome::Rejected) status = Rejected;
  std::string message = result.message + "\n";
  std::string path = std::string(argv[3]) + "/judgemessage.txt";
  if (!adapters::WriteFile(host, path.c_str(), message)) {
    adapters::WriteText(host, 2, "cannot write " + path + "\n");
    host::PosixHost::ExitProcess(JudgeError);
  }
  if (status == JudgeError) adapters::WriteText(host, 2, message);
  host::PosixHost::ExitProcess(status);
}
