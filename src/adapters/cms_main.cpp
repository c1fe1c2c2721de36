// verdict-cms: the judgement as a checker of the open olympiad contest system.
//   verdict-cms <input> <correct_output> <contestant_output>
// The correct output is not needed.
#include <string>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "host/code.h"
#include "host/system_host.h"

namespace {

constexpr char Name[] = "verdict-cms";
constexpr char Usage[] = "<input> <correct_output> <contestant_output>";
constexpr char Help[] =
    "Judges contestant_output against the test data in input, as a checker of the olympiad\n"
    "contest system (correct_output is not read).\n"
    "exit status: 0 with the score (1.0 or 0.0) on standard output and the messages on standard\n"
    "error; 1 without a score: broken test data, an output that cannot be read, a break\n";

// A failing checker fails the evaluation, which the system retries and then shows to the
// admins; the contestant is not scored.
[[noreturn]] void Fail(host::Host& host, const std::string& message) {
  frame::SayOnErrors(host, message + "\n");
  host::SystemHost::ExitProcess(1);
}

// In static storage: see JudgeState.
constinit adapters::JudgeState judging;
}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  if (argc < 4) Fail(host, std::string("usage: ") + Name + " " + Usage);
  // Every file is named here: an empty name is the system's mistake, never standard input.
  if (argv[3][0] == '\0') Fail(host, "the output file has an empty name");
  adapters::Result result = adapters::JudgeFiles(host, judging, argv[1], argv[3], nullptr, argv[2]);
  if (result.outcome == adapters::Outcome::JudgeFailure) Fail(host, result.message);
  bool accepted = result.outcome == adapters::Outcome::Accepted;
  // The first line is the contestant's message, the stock one; the reason is for the admins,
  // on the one later line the system reads. Written before the score: a failing checker's
  // evaluation is not scored, so nothing goes to standard output until the run is sure to
  // succeed.
  std::string lines = std::string(accepted ? "translate:success" : "translate:wrong") +
                      "\nADMIN_MESSAGE: " + result.message + "\n";
  if (!frame::WriteText(host, 2, lines)) host::SystemHost::ExitProcess(1);
  // A score that did not reach the system is no score: fail rather than exit 0 without one.
  if (host::IoCode code = frame::WriteTextCode(host, 1, accepted ? "1.0\n" : "0.0\n")) {
    Fail(host, std::string("cannot write the score to standard output: ") +
                   host::DescribeCode(code) + " (code " + std::to_string(code) +
                   ") (the reason was: " + result.message + ")");
  }
  host::SystemHost::ExitProcess(0);
}
