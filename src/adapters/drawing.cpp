// The pictures of kept files: the graph drawn from the bytes judged, and dot run within bounds.
#include "adapters/drawing.h"

#include <map>
#include <new>

#include "frame/memory_files.h"
#include "large/input.h"
#include "picture/picture.h"

namespace adapters {

bool DrawKept(const KeptFiles& kept, bool with_answer, const std::string& legend, std::string& dot,
              std::string& why) {
  if (!kept.read_large && !kept.whole) {
    why = "the test data are larger than a picture keeps (" +
          std::to_string(MaxKeptTestData >> 20) + " MiB)";
    return false;
  }
  // Beyond the exercise's limits the judgement's own graph and finding; within them its bytes,
  // read again at the cost of a small file.
  large::Graph read;
  large::AnswerLine line;
  const large::Graph& graph = kept.read_large ? kept.graph : read;
  try {
    if (!kept.read_large) {
      frame::MemoryFiles files({{"test data", &kept.test_data}}, &kept.output);
      large::ReadFailure failure;
      if (!large::ReadTestData(files, "test data", read, failure) ||
          (with_answer && !large::ReadAnswerAtAnySize(files, "", read.k, line, failure))) {
        why = failure.message;
        return false;
      }
    }
    const large::AnswerLine* drawn = !with_answer ? nullptr : kept.read_large ? &kept.line : &line;
    dot = picture::Draw(graph, drawn, legend, kept.read_large ? &kept.finding : nullptr,
                        kept.read_large && !kept.found.reach.empty() ? &kept.found : nullptr);
  } catch (const std::bad_alloc&) {
    why = "the picture needs more memory than this machine gives (n = " + std::to_string(graph.n) +
          ")";
    return false;
  }
  return true;
}

bool RenderSvg(host::Programs& programs, const std::string& dot, std::string& svg,
               std::string& why) {
  host::ProgramLimits limits;
  limits.time_limit_ms = DotTimeLimitMs;
  limits.output_limit = MaxSvgBytes;
  limits.memory_limit_bytes = DotMemoryBytes;
  // Not sandboxed: Graphviz is the machine's own program, given only the graph on its input,
  // and the judging systems that run the adapters contain them already. Its whole tree is
  // bounded all the same.
  host::ProgramRun run = programs.RunCaptured({"dot", "-Tsvg"}, dot, limits);
  if (!run.fault.empty()) {
    why = "Graphviz's dot could not be run to its end (" + run.fault + ")";
  } else if (run.interrupted) {
    why = "Graphviz's dot was stopped by a signal";
  } else if (!run.started) {
    why = "Graphviz's dot cannot be started here (" + run.why_not_started +
          "; Debian: apt-get install graphviz)";
  } else if (run.timed_out) {
    why = "Graphviz's dot took more than " + std::to_string(DotTimeLimitMs / 1000) + " s";
  } else if (run.output_overflow) {
    why = "Graphviz's picture is larger than " + std::to_string(MaxSvgBytes >> 20) + " MiB";
  } else if (run.memory_exceeded) {
    why = "Graphviz's dot needed more than " + std::to_string(DotMemoryBytes >> 20) + " MiB";
  } else if (run.status != 0) {
    why = "Graphviz's dot failed with status " + std::to_string(run.status);
  } else {
    svg = std::move(run.output);
    return true;
  }
  return false;
}

}  // namespace adapters
