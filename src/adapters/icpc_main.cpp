// verdict-icpc: the judgement as an output validator of the ICPC problem package format.
//   verdict-icpc <input> <answer_file> <feedback_dir> [flags] < team_output
// With the flag `picture` (in the problem's validator_flags), a picture of the test data and the
// team's answer goes to judgeimage.svg in the feedback folder, where Graphviz's dot is there,
// after the verdict and judgemessage.txt are written.
#include <string>

#include "adapters/adapter.h"
#include "adapters/drawing.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"

namespace {

constexpr char Name[] = "verdict-icpc";
constexpr char Usage[] = "<input> <answer_file> <feedback_dir> [flags] < team_output";
constexpr char Help[] =
    "Judges the team output on standard input against the test data in input, as an output\n"
    "validator of the ICPC problem package format (answer_file is not read); the message goes\n"
    "to judgemessage.txt in feedback_dir.\n"
    "flags: picture  also judgeimage.svg, through Graphviz's dot (10 s, 16 MiB at most)\n"
    "exit status: 42 accepted; 43 wrong answer; 1 judge error (broken test data, an output\n"
    "that cannot be read, a feedback file that cannot be written, a break)\n";

// The validator interface's exit codes; any other status is a judge error.
enum ExitStatus {
  Accepted = adapters::IcpcAccepted,
  Rejected = adapters::IcpcRejected,
  JudgeError = 1
};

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

// In static storage: see JudgeState.
constinit adapters::JudgeState judging;
}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  if (argc < 4) {
    frame::SayOnErrors(host, std::string("usage: ") + Name + " " + Usage + "\n");
    host::SystemHost::ExitProcess(JudgeError);
  }
  // The flags are the problem's validator_flags, which the setter wrote for this validator: a
  // word it does not know is a wiring slip (the team output given as a fifth word, where it
  // belongs on standard input, is the usual one), and judging on would judge something else.
  bool picture = false;
  for (int i = 4; i < argc; ++i) {
    if (std::string(argv[i]) != "picture") {
      frame::Complain(host, Name,
                      "unknown flag '" + std::string(argv[i]) +
                          "' (the only flag is picture; the team output goes on standard input)",
                      JudgeError);
      host::SystemHost::ExitProcess(JudgeError);
    }
    picture = true;
  }
  std::string folder = argv[3];
  if (folder.empty() || folder.back() != '/') folder += '/';
  // With a picture the judgement keeps what it read, and the picture is made of exactly those
  // bytes afterwards: it can neither change nor delay the verdict.
  adapters::KeptFiles kept;
  adapters::Result result =
      adapters::JudgeFiles(host, judging, argv[1], "", picture ? &kept : nullptr, argv[2]);
  // A witness too long for the message goes whole into a file of the feedback folder, which the
  // format lets a validator fill, and the message says where it is. The files are the
  // validator's own: a link planted at one of their names is refused, never written through.
  if (!result.witness.empty()) {
    std::string witness = folder + "witness.txt";
    bool link = false;
    host::IoCode code = frame::WriteFile(host, witness.c_str(), result.witness + "\n",
                                         host::LinkRule::Refuse, &link);
    result.message += code == 0 ? "; all of it in witness.txt in the feedback folder"
                                : "; the whole orientation could not be written: " +
                                      frame::CannotWrite(witness, code, link);
  }
  std::string path = folder + "judgemessage.txt";
  // The message goes to the jury's file alone: the judge daemon appends standard error to it,
  // so writing it there too would show it twice. Only when the file cannot be written does
  // standard error carry it.
  bool link = false;
  if (host::IoCode code = frame::WriteFile(host, path.c_str(), result.message + "\n",
                                           host::LinkRule::Refuse, &link)) {
    frame::Complain(
        host, Name,
        frame::CannotWrite(path, code, link) + " (the verdict was: " + result.message + ")",
        JudgeError);
    host::SystemHost::ExitProcess(JudgeError);
  }
  if (picture && result.outcome != adapters::Outcome::JudgeFailure) {
    std::string dot;
    std::string svg;
    std::string why;
    std::string image = folder + "judgeimage.svg";
    if (adapters::DrawKept(kept, true, result.message, dot, why) &&
        adapters::RenderSvg(host, dot, svg, why)) {
      bool image_link = false;
      if (host::IoCode code =
              frame::WriteFile(host, image.c_str(), svg, host::LinkRule::Refuse, &image_link)) {
        why = frame::CannotWrite(image, code, image_link);
      }
    }
    // One line on standard error, which the judge daemon adds to the jury's message.
    if (!why.empty()) frame::Complain(host, Name, "no picture: " + why, 0);
  }
  host::SystemHost::ExitProcess(StatusOf(result.outcome));
}
