// The reasons behind verdicts.
#include "verdict/reason.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

#include "verdict/connectivity.h"

namespace verdict {
namespace {

[[gnu::format(printf, 2, 3)]] void Say(Judgement& judgement, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(judgement.reason, sizeof judgement.reason, format, arguments);
  va_end(arguments);
}

// Why the graph as data.arcs holds it is not strongly connected.
void SayWhyNotConnected(Judgement& judgement, const TestData& data, const char* lead) {
  if (data.n < 1) {
    Say(judgement, "%sthe graph has no vertex (n = %d)", lead, data.n);
    return;
  }
  if (int v = FirstUnreached(data.arcs, data.n, false); v != 0) {
    Say(judgement, "%svertex %d cannot be reached from vertex 1", lead, v);
    return;
  }
  int v = FirstUnreached(data.arcs, data.n, true);
  Say(judgement, "%svertex %d cannot reach vertex 1", lead, v);
}

void ExplainNoWay(Judgement& judgement, TestData& data) {
  Orientation orientation;
  orientation.fill(EdgeDirection::BothWays);
  ApplyOrientation(data, orientation);
  if (!StronglyConnected(data.arcs, data.n)) {
    SayWhyNotConnected(judgement, data,
                       "\"No way\" is right: even with every switchable edge usable both ways, ");
    return;
  }
  if (int i = SwitchableBridge(data); i >= 0) {
    Say(judgement,
        "\"No way\" is right: switchable edge %d (between %d and %d) is a bridge, needed in "
        "both directions",
        i + 1, data.edges.a[i], data.edges.b[i]);
    return;
  }
  bool found = FindConnectingOrientation(data, orientation);
  assert(found && "a graph without a switchable bridge has a connecting orientation");
  (void)found;
  if (data.k == 0) {
    Say(judgement, "\"No way\" is wrong: the fixed arcs alone make the graph strongly connected");
    return;
  }
  char bits[MaxSwitchableEdges + 1];
  for (int i = 0; i < data.k; ++i) bits[i] = orientation[i] == EdgeDirection::AToB ? '0' : '1';
  bits[data.k] = '\0';
  Say(judgement, "\"No way\" is wrong: the orientation %s makes the graph strongly connected",
      bits);
}

void ExplainOrientation(Judgement& judgement, TestData& data, const textio::ByteString& line) {
  if (line.length < data.k) {
    Say(judgement, "the answer has %d byte%s, fewer than the %d switchable edges", line.length,
        line.length == 1 ? "" : "s", data.k);
    return;
  }
  for (int i = 0; i < data.k; ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == '0' || byte == '1') continue;
    if (byte >= 32 && byte <= 126) {
      Say(judgement, "byte %d of the answer is '%c', not 0 or 1", i + 1, byte);
    } else {
      Say(judgement, "byte %d of the answer has the value %d, not 0 or 1", i + 1, byte);
    }
    return;
  }
  if (judgement.verdict.letter == 'Y') {
    Say(judgement, "the orientation makes the graph strongly connected");
    return;
  }
  SayWhyNotConnected(judgement, data, "with this orientation ");
}

}  // namespace

Judgement JudgeWithReason(TestData& data, const textio::ByteString& answer_line) {
  Judgement judgement{};
  judgement.verdict = JudgeAnswerLine(data, answer_line);
  // JudgeAnswerLine left the judged orientation applied, which the orientation's reason reads.
  if (answer_line.View() == "No way") {
    ExplainNoWay(judgement, data);
  } else {
    ExplainOrientation(judgement, data, answer_line);
  }
  return judgement;
}

}  // namespace verdict
