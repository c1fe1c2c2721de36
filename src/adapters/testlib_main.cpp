// verdict-testlib: the judgement behind the checker protocol of the widely used contest
// checker library, as its checkers behave:
//   verdict-testlib <input> <output> [<answer> [<result_file> [-appes|-APPES]]]
// with the hosts' --testset and --group pairs removed wherever they stand. The jury's answer
// is not needed.
#include <cstring>
#include <string>
#include <vector>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"
#include "textio/markup.h"

namespace {

constexpr char Name[] = "verdict-testlib";
constexpr char Usage[] =
    "[--testset X] [--group Y] <input> <output> [<answer> [<result_file> [-appes|-APPES]]]";
constexpr char Help[] =
    "Judges output against the test data in input, as a checker of the contest checker library\n"
    "(answer is not read; --testset and --group pairs, which hosts insert, are passed over).\n"
    "With result_file the message goes there, with -appes as the library's XML.\n"
    "exit status: 0 ok; 1 wrong answer; 2 wrong output format (the output missing or\n"
    "malformed); 3 FAIL (broken test data, an output that cannot be read, a break, wrong\n"
    "arguments, a result file that cannot be written)\n";

// The checker library's exit codes, in its default build.
enum ExitStatus { Accepted = 0, WrongAnswer = 1, PresentationError = 2, JudgeFailure = 3 };

struct Protocol {
  const char* word;     // before the message on standard error
  const char* outcome;  // the result element's outcome in the XML form
  ExitStatus status;
};

Protocol ProtocolOf(adapters::Outcome outcome) {
  switch (outcome) {
    case adapters::Outcome::Accepted:
      return {"ok", "accepted", Accepted};
    case adapters::Outcome::WrongAnswer:
      return {"wrong answer", "wrong-answer", WrongAnswer};
    case adapters::Outcome::PresentationError:
      return {"wrong output format", "presentation-error", PresentationError};
    case adapters::Outcome::JudgeFailure:
      break;
  }
  return {"FAIL", "fail", JudgeFailure};
}

// The message as XML text: control bytes shown as '.', then the markup bytes escaped as every
// XML text of the project is.
std::string XmlEscaped(const std::string& message) {
  std::string shown = message;
  for (char& c : shown) {
    if (c >= 0 && c <= 31) c = '.';
  }
  return textio::MarkupEscaped(shown);
}

// The one way the program ends: the outcome in the library's own terms, on standard error or,
// with a result file, in it (plainly, or as the XML the library writes with -appes).
[[noreturn]] void Quit(host::Host& host, adapters::Outcome outcome, const std::string& message,
                       const char* result_file = nullptr, bool appes = false) {
  Protocol protocol = ProtocolOf(outcome);
  if (result_file == nullptr) {
    bool written = frame::WriteText(host, 2, std::string(protocol.word) + " " + message + "\n");
    host::SystemHost::ExitProcess(written ? protocol.status : JudgeFailure);
  }
  std::string content = message;
  if (appes) {
    content = std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"") +
              protocol.outcome + "\">" + XmlEscaped(message) + "</result>\n";
  }
  // The host names the result file and reads it: written through whatever stands there.
  if (host::IoCode code = frame::WriteFile(host, result_file, content, host::LinkRule::Follow)) {
    Quit(host, adapters::Outcome::JudgeFailure,
         frame::CannotWrite(result_file, code) + " (the verdict was: " + protocol.word + " " +
             message + ")");
  }
  // The result file holds the verdict, which is what the host reads: the pointer to it on
  // standard error is a courtesy, and a failure to write it does not take the verdict back.
  frame::SayOnErrors(host, "\nSee file to check exit message\n");
  host::SystemHost::ExitProcess(protocol.status);
}

// In static storage: see JudgeState.
constinit adapters::JudgeState judging;
}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  // Hosts of the library insert these pairs, and the library takes them out wherever they
  // stand before it looks at the files.
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--testset") == 0 || std::strcmp(argv[i], "--group") == 0) {
      if (++i == argc) {
        Quit(host, adapters::Outcome::JudgeFailure,
             std::string("expected a value after ") + argv[i - 1]);
      }
      continue;
    }
    files.push_back(argv[i]);
  }
  bool appes = files.size() == 5;
  if (files.size() < 2 || files.size() > 5 ||
      (appes && std::strcmp(files[4], "-appes") != 0 && std::strcmp(files[4], "-APPES") != 0)) {
    Quit(host, adapters::Outcome::JudgeFailure, std::string("usage: ") + Name + " " + Usage);
  }
  const char* result_file = files.size() >= 4 ? files[3] : nullptr;
  // Every file is named here: an empty name is the host's mistake, never standard input.
  if (files[1][0] == '\0') {
    Quit(host, adapters::Outcome::JudgeFailure, "the output file has an empty name", result_file,
         appes);
  }
  // The jury's answer, where given, can show a wrong "No way" at the cost of a check.
  const char* jury = files.size() >= 3 ? files[2] : nullptr;
  adapters::Result result = adapters::JudgeFiles(host, judging, files[0], files[1], nullptr, jury);
  Quit(host, result.outcome, result.message, result_file, appes);
}
