// verdict-draw: a picture of test data, and of an answer, in Graphviz's DOT language.
//   verdict-draw [--svg] <test_data> [<answer>]
// The DOT text goes to standard output; with --svg, the SVG that Graphviz's dot makes of it.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "host/system_host.h"
#include "large/input.h"
#include "large/judgement.h"
#include "picture/picture.h"

namespace {

constexpr char Name[] = "verdict-draw";
constexpr char Usage[] = "[--svg] <test_data> [<answer>]";

[[noreturn]] void Fail(host::Host& host, const std::string& message) {
  host::SystemHost::ExitProcess(frame::Complain(host, Name, message, 1));
}

}  // namespace

int main(int argc, char** argv) {
  // File names come as arguments: read as the host passes them, so that any path opens.
  host::SystemHost host(host::NameEncoding::Utf8);
  host::Arguments arguments(argc, argv);
  if (auto status = frame::AnswerInformationRequest(host, argc, argv, Name, Usage)) {
    host::SystemHost::ExitProcess(*status);
  }
  bool svg = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--svg") == 0) {
      svg = true;
    } else if (argv[i][0] != '-' && argv[i][0] != '\0' && files.size() < 2) {
      files.push_back(argv[i]);
    } else {
      host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
    }
  }
  if (files.empty()) host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(host, files[0], graph, failure)) Fail(host, failure.message);
  large::AnswerLine line;
  std::string reason;
  if (files.size() == 2) {
    if (!large::ReadAnswerLine(host, files[1], graph.k, line, failure)) {
      Fail(host, failure.message);
    }
    // The legend says what the judging systems would: the adapters' own reason.
    reason = adapters::JudgeFiles(host, files[0], files[1]).message;
  } else {
    large::AnswerLine no_way;
    no_way.bytes.assign({'N', 'o', ' ', 'w', 'a', 'y'});
    no_way.length = 6;
    no_way.whole = true;
    large::Judged judged = large::JudgeAnswer(graph, no_way);
    reason = judged.ending == large::Ending::Accepted
                 ? judged.reason
                 : "an orientation makes the graph strongly connected (\"No way\" would be wrong)";
  }
  std::string dot;
  try {
    dot = picture::Draw(graph, files.size() == 2 ? &line : nullptr, reason);
  } catch (const std::bad_alloc&) {
    Fail(host, "the picture needs more memory than this machine gives (n = " +
                   std::to_string(graph.n) + ")");
  }
  if (!svg) {
    if (!frame::WriteText(host, 1, dot)) Fail(host, "cannot write the picture");
    host::SystemHost::ExitProcess(0);
  }
  int status = host.RunWithInput({"dot", "-Tsvg"}, dot);
  if (status < 0) {
    Fail(host,
         "--svg needs Graphviz's dot, which cannot be started here (Debian: apt-get install "
         "graphviz)");
  }
  if (status != 0) Fail(host, "dot failed with status " + std::to_string(status));
  host::SystemHost::ExitProcess(0);
}
