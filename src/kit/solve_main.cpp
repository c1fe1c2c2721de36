// verdict-solve: the jury's answer to test data, read with the checker's own rules.
//   verdict-solve [--lf] [test_data]    (standard input when no file is named)
// Within the exercise's limits the answer is the judgement's own; beyond them, the one the
// engine for any size finds in linear time.
#include <cstring>
#include <string>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "frame/read_once.h"
#include "host/system_host.h"
#include "kit/solution.h"
#include "large/input.h"
#include "large/judgement.h"
#include "run/end_of_run.h"
#include "verdict/run.h"

namespace {

constexpr char Name[] = "verdict-solve";
constexpr char Usage[] = "[--lf] [test_data]";
constexpr char Help[] =
    "Writes the jury's answer to test_data (standard input when none is named): an orientation\n"
    "that connects the graph, or No way.\n"
    "  --lf  lines end in LF alone, read and written so (default: CR LF)\n"
    "exit status: 0 answered; 1 test data that cannot be read or are refused, or an answer that\n"
    "cannot be written; 2 wrong arguments\n";

constinit verdict::RunState state;

[[noreturn]] void Fail(host::Host& host, const std::string& message) {
  host::SystemHost::ExitProcess(frame::Complain(host, Name, message, 1));
}

}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  bool lf = false;
  const char* path = "";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) {
      lf = true;
    } else if (path[0] == '\0' && argv[i][0] != '\0' && argv[i][0] != '-') {
      path = argv[i];
    } else {
      host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
    }
  }
  host::SystemHost::ExitProcess(frame::WithinMemory(host, Name, "the search", 1, [&] {
    // The test data read once, standard input too: the header's look and the reading it chooses
    // take the same bytes.
    frame::ReadOnce data(host, path, frame::ReadOnce::Readers::LookThenRead,
                         large::MostWithoutDigit);
    auto endless = [&](const std::string& message) {
      return data.Endless() ? std::string(large::EndlessReason) : message;
    };
    large::Header header;
    large::ReadFailure peek_failure;
    if (!large::PeekHeader(data, path, header, peek_failure))
      Fail(host, endless(peek_failure.message));
    data.Rewind();
    if (header.read && large::BeyondTheExercise(header)) {
      large::Graph graph;
      large::ReadFailure failure;
      if (!large::ReadTestData(data, path, graph, failure)) Fail(host, endless(failure.message));
      std::string answer = kit::JuryAnswer(graph) + (lf ? "\n" : "\r\n");
      if (!frame::WriteText(host, 1, answer)) Fail(host, "cannot write the answer");
      return 0;
    }
    // The run's own output is kept apart from the answer, as in the adapters.
    adapters::Result failure;
    if (!adapters::ReadTestDataFrom(data, path, lf, state, failure)) {
      std::string hint;
      // Read without --lf, a file whose lines end in LF alone is one line: its header is read,
      // and the first record is missing.
      const verdict::Refusal& refusal = state.data.refusal;
      if (!lf && refusal.kind == verdict::RefusalKind::DataEnd && refusal.record == 1) {
        hint = " (if its lines end with LF alone, read them with --lf)";
      }
      Fail(host, endless(failure.message) + hint);
    }
    std::string answer = kit::JuryAnswer(state.data, state.arcs) + (lf ? "\n" : "\r\n");
    if (!frame::WriteText(host, 1, answer)) Fail(host, "cannot write the answer");
    return 0;
  }));
}
