// verdict-icpc: the judgement as an output validator of the ICPC problem package format.
//   verdict-icpc <input> <answer_file> <feedback_dir> [flags] < team_output
// With the flag `picture` (in the problem's validator_flags), a picture of the test data and the
// team's answer goes to judgeimage.svg in the feedback folder, where Graphviz's dot is there.
#include <string>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/replay.h"
#include "host/system_host.h"
#include "large/input.h"
#include "picture/picture.h"

namespace {

constexpr char Name[] = "verdict-icpc";
constexpr char Usage[] = "<input> <answer_file> <feedback_dir> [flags] < team_output";

// The validator interface's exit codes; any other status is a judge error.
enum ExitStatus { Accepted = 42, Rejected = 43, JudgeError = 1 };

ExitStatus StatusOf(adapters::Outcome outcome) {
  switch (outcome) {
    case adapters::Outcome::Accepted:
      return Accepted;
    case adapters::Outcome::WrongAnswer:
    case adapters::Outcome::PresentationError:  // the format has no presentation error
      return Rejected;
    case adapters::Outcome::JudgeFailure:
      break;
  }
  return JudgeError;
}

}  // namespace

int main(int argc, char** argv) {
  // File names come as arguments: read as the host passes them, so that any path opens.
  host::SystemHost host(host::NameEncoding::Utf8);
  host::Arguments arguments(argc, argv);
  if (auto status = frame::AnswerInformationRequest(host, argc, argv, Name, Usage)) {
    host::SystemHost::ExitProcess(*status);
  }
  if (argc < 4) {
    frame::WriteText(host, 2, std::string("usage: ") + Name + " " + Usage + "\n");
    host::SystemHost::ExitProcess(JudgeError);
  }
  bool picture = false;
  for (int i = 4; i < argc; ++i) picture = picture || std::string(argv[i]) == "picture";
  std::string folder = argv[3];
  if (folder.empty() || folder.back() != '/') folder += '/';
  adapters::Result result;
  if (!picture) {
    result = adapters::JudgeFiles(host, argv[1], "");
  } else {
    // The team's output is read twice, for the judgement and for the picture: kept whole.
    std::string output;
    frame::ReadAll(host, 0, output);
    frame::ReplayedInput replayed(host, output);
    result = adapters::JudgeFiles(replayed, argv[1], "");
    replayed.Rewind();
    large::Graph graph;
    large::AnswerLine line;
    large::ReadFailure failure;
    if (large::ReadTestData(host, argv[1], graph, failure) &&
        large::ReadAnswerLine(replayed, "", graph.k, line, failure)) {
      std::string image = folder + "judgeimage.svg";
      int status = host.RunWithInput({"dot", "-Tsvg", "-o", image},
                                     picture::Draw(graph, &line, result.message));
      if (status != 0) result.message += " (no picture: Graphviz's dot could not make one)";
    }
  }
  // A witness too long for the message goes whole into a file of the feedback folder, which the
  // format lets a validator fill, and the message says where it is.
  if (!result.witness.empty()) {
    std::string witness = folder + "witness.txt";
    if (frame::WriteFile(host, witness.c_str(), result.witness + "\n")) {
      result.message += "; all of it in witness.txt in the feedback folder";
    }
  }
  std::string path = folder + "judgemessage.txt";
  // The message goes to the jury's file alone: the judge daemon appends standard error to it,
  // so writing it there too would show it twice. Only when the file cannot be written does
  // standard error carry it.
  if (!frame::WriteFile(host, path.c_str(), result.message + "\n")) {
    frame::WriteText(host, 2, "cannot write judgemessage.txt: " + result.message + "\n");
    host::SystemHost::ExitProcess(JudgeError);
  }
  host::SystemHost::ExitProcess(StatusOf(result.outcome));
}
