#include "large/judgement.h"

#include <cstdio>
#include <cstring>

#include "large/format.h"
#include "textio/byte_string.h"
#include "verdict/exercise.h"
#include "verdict/reason.h"

namespace large {
namespace {

// The line's first bytes as the exercise's reasons take them (at most 255).
textio::ByteString FirstBytes(const AnswerLine& line) {
  textio::ByteString bytes;
  bytes.length = static_cast<std::uint8_t>(line.bytes.size() < textio::MaxByteStringLength
                                               ? line.bytes.size()
                                               : textio::MaxByteStringLength);
  std::memcpy(bytes.bytes, line.bytes.data(), bytes.length);
  return bytes;
}

std::string WhyNotConnected(const Finding& finding, const char* lead) {
  if (finding.cannot_reach_1) {
    return Format("%svertex %u cannot reach vertex 1", lead, finding.cut_off_vertex);
  }
  return Format("%svertex %u cannot be reached from vertex 1", lead, finding.cut_off_vertex);
}

Judged JudgeNoWay(const Graph& graph) {
  Judged judged;
  judged.finding = DecideNoWay(graph);
  const Finding& finding = judged.finding;
  switch (finding.kind) {
    case FindingKind::CutOffBothWays:
      judged.reason = WhyNotConnected(
          finding, "\"No way\" is right: even with every switchable edge usable both ways, ");
      return judged;
    case FindingKind::SwitchableBridge: {
      std::uint32_t i = graph.FixedArcs() + finding.edge;
      judged.reason = Format(
          "\"No way\" is right: switchable edge %u (between %u and %u) is a bridge, needed in "
          "both directions",
          finding.edge + 1, graph.from[i], graph.to[i]);
      return judged;
    }
    case FindingKind::Inconsistent:
      judged.ending = Ending::Inconsistent;
      judged.reason =
          "the judge contradicts itself on this graph: its orientation search found no "
          "orientation where the theorem says there is one; no verdict is given";
      return judged;
    default:
      break;
  }
  judged.ending = Ending::WrongAnswer;
  if (graph.k == 0) {
    judged.reason = "\"No way\" is wrong: the fixed arcs alone make the graph strongly connected";
    return judged;
  }
  std::string bits(finding.witness.begin(), finding.witness.end());
  if (bits.size() <= QuotedBits) {
    judged.reason =
        "\"No way\" is wrong: the orientation " + bits + " makes the graph strongly connected";
    return judged;
  }
  judged.reason = Format(
      "\"No way\" is wrong: the orientation that starts %s (%zu of its %u bits) makes the "
      "graph strongly connected",
      bits.substr(0, QuotedBits).c_str(), QuotedBits, graph.k);
  judged.witness = bits;
  return judged;
}

}  // namespace

bool BeyondTheExercise(const Header& header) {
  return header.n > verdict::MaxVertices || header.k < 0 ||
         header.k > verdict::MaxSwitchableEdges || header.m > verdict::MaxEdges;
}

Judged JudgeAnswer(const Graph& graph, const AnswerLine& line) {
  static constexpr char NoWay[] = "No way";
  Judged judged;
  if (line.whole && line.bytes.size() == 6 && std::memcmp(line.bytes.data(), NoWay, 6) == 0) {
    return JudgeNoWay(graph);
  }
  judged.ending = Ending::Malformed;
  if (line.length < graph.k) {
    textio::ByteString first = FirstBytes(line);
    judged.reason = verdict::MeantAsNoWay(first)
                        ? verdict::NotExactlyNoWay(first).text
                        : Format(
                              "the first line of the output has %llu byte%s, fewer than the "
                              "%u switchable edge%s",
                              static_cast<unsigned long long>(line.length),
                              verdict::Plural(static_cast<long long>(line.length)), graph.k,
                              verdict::Plural(graph.k));
    return judged;
  }
  for (std::uint32_t i = 0; i < graph.k; ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == '0' || byte == '1') continue;
    textio::ByteString first = FirstBytes(line);
    if (verdict::MeantAsNoWay(first)) {
      judged.reason = verdict::NotExactlyNoWay(first).text;
    } else if (byte >= 32 && byte <= 126) {
      judged.reason = Format("byte %u of the output is '%c', not 0 or 1", i + 1, byte);
    } else {
      judged.reason = Format("byte %u of the output has the value %d, not 0 or 1", i + 1, byte);
    }
    return judged;
  }
  judged.finding = JudgeOrientation(graph, line.bytes.data());
  const Finding& finding = judged.finding;
  if (finding.kind == FindingKind::Connects) {
    judged.ending = Ending::Accepted;
    judged.reason = "the orientation makes the graph strongly connected";
  } else {
    judged.ending = Ending::WrongAnswer;
    judged.reason = WhyNotConnected(finding, "with this orientation ");
  }
  return judged;
}

}  // namespace large
