// The reasons behind verdicts: the finding of the judgement, put in words.
#include "verdict/reason.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "verdict/exercise.h"

namespace verdict {
namespace {

[[gnu::format(printf, 2, 3)]] void Say(Reason& reason, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(reason.text, sizeof reason.text, format, arguments);
  va_end(arguments);
}

// Why the graph is not strongly connected, from the vertex the finding names.
void SayWhyNotConnected(Reason& reason, const TestData& data, const Finding& finding,
                        const char* lead) {
  if (finding.cut_off_vertex == 0) {
    Say(reason, "%sthe graph has no vertex (n = %d)", lead, data.n);
  } else if (finding.cannot_reach_1) {
    Say(reason, "%svertex %d cannot reach vertex 1", lead, finding.cut_off_vertex);
  } else {
    Say(reason, "%svertex %d cannot be reached from vertex 1", lead, finding.cut_off_vertex);
  }
}

// A first line that a person meant as "No way" but wrote otherwise: the same letters in any
// case, blanks anywhere, maybe more after them.
bool LooksLikeNoWay(const textio::ByteString& line) {
  constexpr std::string_view Letters = "noway";
  std::size_t matched = 0;
  for (std::size_t i = 0; i < line.length && matched < Letters.size(); ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == ' ') continue;
    if ((byte | 0x20) != Letters[matched]) return false;
    ++matched;
  }
  return matched == Letters.size();
}

// The near miss, quoted: printable bytes as they are, others as '?', at most 40 of them.
void SayNotExactlyNoWay(Reason& reason, const textio::ByteString& line) {
  constexpr std::size_t MaxQuoted = 40;
  char quoted[MaxQuoted + 4] = {};
  std::size_t length = line.length < MaxQuoted ? line.length : MaxQuoted;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t byte = line.bytes[i];
    quoted[i] = byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '?';
  }
  if (line.length > MaxQuoted) std::memcpy(quoted + MaxQuoted, "...", 4);
  Say(reason, "the first line is \"%s\", not exactly \"No way\"", quoted);
}

}  // namespace

Reason Explain(const TestData& data, const textio::ByteString& answer_line,
               const Finding& finding) {
  Reason reason{};
  switch (finding.kind) {
    case FindingKind::TooShort:
      if (LooksLikeNoWay(answer_line)) {
        SayNotExactlyNoWay(reason, answer_line);
        break;
      }
      Say(reason, "the first line of the output has %d byte%s, fewer than the %d switchable edge%s",
          answer_line.length, Plural(answer_line.length), data.k, Plural(data.k));
      break;
    case FindingKind::NotABit: {
      if (LooksLikeNoWay(answer_line)) {
        SayNotExactlyNoWay(reason, answer_line);
        break;
      }
      std::uint8_t byte = answer_line.bytes[finding.index];
      if (byte >= 32 && byte <= 126) {
        Say(reason, "byte %d of the output is '%c', not 0 or 1", finding.index + 1, byte);
      } else {
        Say(reason, "byte %d of the output has the value %d, not 0 or 1", finding.index + 1, byte);
      }
      break;
    }
    case FindingKind::Connects:
      Say(reason, "the orientation makes the graph strongly connected");
      break;
    case FindingKind::DoesNotConnect:
      SayWhyNotConnected(reason, data, finding, "with this orientation ");
      break;
    case FindingKind::CutOffBothWays:
      SayWhyNotConnected(reason, data, finding,
                         "\"No way\" is right: even with every switchable edge usable both "
                         "ways, ");
      break;
    case FindingKind::SwitchableBridge: {
      int i = finding.index;
      Say(reason,
          "\"No way\" is right: switchable edge %d (between %d and %d) is a bridge, needed in "
          "both directions",
          i + 1, data.edges.a[i], data.edges.b[i]);
      break;
    }
    case FindingKind::Connectable: {
      if (data.k == 0) {
        Say(reason, "\"No way\" is wrong: the fixed arcs alone make the graph strongly connected");
        break;
      }
      char bits[MaxSwitchableEdges + 1];
      for (int i = 0; i < data.k; ++i) {
        bits[i] = finding.witness[i] == EdgeDirection::AToB ? '0' : '1';
      }
      bits[data.k] = '\0';
      Say(reason, "\"No way\" is wrong: the orientation %s makes the graph strongly connected",
          bits);
      break;
    }
  }
  return reason;
}

Reason DescribeRefusal(const TestData& data, run::ErrorLocation location) {
  const Refusal& refusal = data.refusal;
  const char* record =
      location == run::ErrorLocation::SwitchableEdgeLimits ? "switchable edge" : "fixed arc";
  Reason reason{};
  switch (refusal.kind) {
    case RefusalKind::HeaderCutShort:
      Say(reason, "the test data end before the header n m k is complete");
      return reason;
    case RefusalKind::TooManyVertices:
      Say(reason, "the test data have n = %d vertices, more than %d", refusal.value, MaxVertices);
      return reason;
    case RefusalKind::EdgeCountOutside:
      Say(reason, "the test data have k = %d switchable edge%s, outside 0..%d", refusal.value,
          Plural(refusal.value), MaxSwitchableEdges);
      return reason;
    case RefusalKind::DataEnd:
      Say(reason, "the test data end before %s %d", record, refusal.record);
      return reason;
    case RefusalKind::EndOutside:
      Say(reason, "the test data: %s %d has the end %d, outside 1..%d", record, refusal.record,
          refusal.value, MaxVertices);
      return reason;
    case RefusalKind::None:
      break;
  }
  Say(reason, "the test data are outside the exercise's limits");
  return reason;
}

bool MeantAsNoWay(const textio::ByteString& line) {
  return LooksLikeNoWay(line);
}

Reason NotExactlyNoWay(const textio::ByteString& line) {
  Reason reason{};
  SayNotExactlyNoWay(reason, line);
  return reason;
}

Reason DescribeSenselessHeader(const TestData& data) {
  Reason reason{};
  if (data.n < 1) {
    Say(reason, "the test data have n = %d: the graph has no vertex", data.n);
  } else if (data.m < data.k) {
    Say(reason, "the test data have m = %d edge%s, fewer than k = %d switchable edge%s", data.m,
        Plural(data.m), data.k, Plural(data.k));
  }
  return reason;
}

}  // namespace verdict
