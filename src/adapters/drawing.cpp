#include "adapters/drawing.h"

#include <map>
#include <new>

#include "frame/memory_files.h"
#include "large/input.h"
#include "picture/picture.h"

namespace adapters {

bool DrawKept(const KeptFiles& kept, bool with_answer, const std::string& legend, std::string& dot,
              std::string& why) {
  if (kept.read_large) {
    try {
      dot = picture::Draw(kept.graph, with_answer ? &kept.line : nullptr, legend, &kept.finding);
    } catch (const std::bad_alloc&) {
      why = "the picture needs more memory than this machine gives (n = " +
            std::to_string(kept.graph.n) + ")";
      return false;
    }
    return true;
  }
  if (!kept.whole) {
    why = "the test data are larger than a picture keeps (" +
          std::to_string(MaxKeptTestData >> 20) + " MiB)";
    return false;
  }
  frame::MemoryFiles files({{"test data", &kept.test_data}}, &kept.output);
  large::Graph graph;
  large::AnswerLine line;
  large::ReadFailure failure;
  try {
    if (!large::ReadTestData(files, "test data", graph, failure) ||
        (with_answer && !large::ReadAnswerLine(files, "", graph.k, line, failure))) {
      why = failure.message;
      return false;
    }
    dot = picture::Draw(graph, with_answer ? &line : nullptr, legend);
  } catch (const std::bad_alloc&) {
    why = "the picture needs more memory than this machine gives (n = " + std::to_string(graph.n) +
          ")";
    return false;
  }
  return true;
}

bool RenderSvg(host::Host& host, const std::string& dot, std::string& svg, std::string& why) {
  host::ProgramLimits limits;
  limits.time_limit_ms = DotTimeLimitMs;
  limits.output_limit = MaxSvgBytes;
  host::ProgramRun run = host.RunCaptured({"dot", "-Tsvg"}, dot, limits);
  if (!run.started) {
    why = "Graphviz's dot cannot be started here (" + run.why_not_started +
          "; Debian: apt-get install graphviz)";
  } else if (run.timed_out) {
    why = "Graphviz's dot took more than " + std::to_string(DotTimeLimitMs / 1000) + " s";
  } else if (run.output_overflow) {
    why = "Graphviz's picture is larger than " + std::to_string(MaxSvgBytes >> 20) + " MiB";
  } else if (run.status != 0) {
    why = "Graphviz's dot failed with status " + std::to_string(run.status);
  } else {
    svg = std::move(run.output);
    return true;
  }
  return false;
}

}  // namespace adapters
