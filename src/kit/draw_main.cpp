// verdict-draw: a picture of test data, and of an answer, in Graphviz's DOT language.
//   verdict-draw [--svg] <test_data> [<answer>]
// The DOT text goes to standard output; with --svg, the SVG that Graphviz's dot makes of it.
#include <cstring>
#include <string>
#include <vector>

#include "adapters/adapter.h"
#include "adapters/drawing.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "frame/replay.h"
#include "host/system_host.h"

namespace {

constexpr char Name[] = "verdict-draw";
constexpr char Usage[] = "[--svg] <test_data> [<answer>]";
constexpr char Help[] =
    "Writes the graph of test_data, and the answer's orientation, in Graphviz's DOT language,\n"
    "the judgement's finding marked; above 200 vertices the part around it.\n"
    "  --svg  SVG through Graphviz's dot instead (10 s, 16 MiB at most)\n"
    "exit status: 0 written; 1 a file that cannot be read or is not test data, dot missing or\n"
    "failing; 2 wrong arguments\n";

// In static storage: see JudgeState.
constinit adapters::JudgeState judging;
}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  bool svg_wanted = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--svg") == 0) {
      svg_wanted = true;
    } else if (argv[i][0] != '-' && argv[i][0] != '\0' && files.size() < 2) {
      files.push_back(argv[i]);
    } else {
      host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
    }
  }
  if (files.empty()) host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
  host::SystemHost::ExitProcess(frame::WithinMemory(host, Name, "the picture", 1, [&] {
    // The picture is of exactly what the judgement read, and its legend is the judgement's
    // reason; without an answer, the judgement of "No way" says what the graph allows.
    static const std::string no_way = "No way\n";
    frame::ReplayedInput answer(host, no_way);
    adapters::KeptFiles kept;
    bool with_answer = files.size() == 2;
    adapters::Result result =
        adapters::JudgeFiles(answer, judging, files[0], with_answer ? files[1] : "", &kept);
    if (result.outcome == adapters::Outcome::JudgeFailure) {
      return frame::Complain(host, Name, result.message, 1);
    }
    std::string legend = result.message;
    if (!with_answer && result.outcome != adapters::Outcome::Accepted) {
      legend = "an orientation makes the graph strongly connected (\"No way\" would be wrong)";
    }
    std::string dot;
    std::string why;
    if (!adapters::DrawKept(kept, with_answer, legend, dot, why)) {
      return frame::Complain(host, Name, why, 1);
    }
    std::string svg;
    if (svg_wanted && !adapters::RenderSvg(host, dot, svg, why)) {
      return frame::Complain(host, Name, "--svg: " + why, 1);
    }
    if (!frame::WriteText(host, 1, svg_wanted ? svg : dot)) {
      return frame::Complain(host, Name, "cannot write the picture to standard output", 1);
    }
    return 0;
  }));
}
