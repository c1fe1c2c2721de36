// verdict-testlib: the judgement behind the checker protocol of the widely used contest
// checker library. verdict-testlib <input> <output> <answer>; the third file is not needed.
#include <string>

#include "adapters/adapter.h"
#include "host/posix_host.h"

namespace {

// The checker library's exit codes.
enum ExitStatus { Accepted = 0, WrongAnswer = 1, PresentationError = 2, JudgeFailure = 3 };

}  // namespace

int main(int argc, char** argv) {
  host::PosixHost host;
  if (argc < 3) {
    adapters::WriteText(host, 2, "FAIL usage: verdict-testlib <input> <output> [<answer>]\n");
    host::PosixHost::ExitProcess(JudgeFailure);
  }
  adapters::Result result = adapters::JudgeFiles(host, argv[1], argv[2]);
  const char* word = "FAIL";
  int status = JudgeFailure;
  switch (result.outcome) {
    case adapters::Outcome::Accepted:
      word = "ok";
      status = Accepted;
      break;
    case adapters::Outcome::Rejected:
      word = "wrong answer";
      status = WrongAnswer;
      break;
    case adapters::Outcome::AnswerUnreadable:
      word = "wrong output format";
      status = PresentationError;
      break;
    case adapters::Outcome::TestDataFailure:
      break;
  }
  adapters::WriteText(host, 2, std::string(word) + " " + result.message + "\n");
  host::PosixHost::ExitProcess(status);
}
