// The answer's first line judged at any size: "No way", k bits, or the first fault of a line
// that is neither.
#include "large/judgement.h"

#include <algorithm>
#include <cstring>

#include "verdict/exercise.h"

namespace large {

bool BeyondTheExercise(const Header& header) {
  return header.n > verdict::MaxVertices || header.k < 0 ||
         header.k > verdict::MaxSwitchableEdges || header.m > verdict::MaxEdges;
}

bool SaysNoWay(const AnswerLine& line) {
  static constexpr char NoWay[] = "No way";
  return line.whole && line.bytes.size() == 6 && std::memcmp(line.bytes.data(), NoWay, 6) == 0;
}

namespace {

// The first of the line's k bytes that is neither 0 nor 1, or k; the line has k bytes.
std::uint32_t FirstNotABit(const AnswerLine& line, std::uint32_t k) {
  for (std::uint32_t i = 0; i < k; ++i) {
    if (line.bytes[i] != '0' && line.bytes[i] != '1') return i;
  }
  return k;
}

}  // namespace

finding::Finding JudgeAtAnySize(const Graph& graph, const AnswerLine& line, const AnswerLine* jury,
                                Phases* phases, Found* found) {
  if (SaysNoWay(line)) {
    if (jury != nullptr && jury->length >= graph.k && FirstNotABit(*jury, graph.k) == graph.k) {
      finding::Finding checked = JudgeOrientation(graph, jury->bytes.data(), phases);
      if (checked.kind == FindingKind::Connects) {
        checked.kind = FindingKind::Connectable;
        checked.witness.assign(jury->bytes.begin(), jury->bytes.begin() + graph.k);
        checked.witness_from = finding::WitnessFrom::Jury;
        return checked;
      }
    }
    return DecideNoWay(graph, nullptr, phases, found);
  }
  finding::Finding finding;
  finding.n = graph.n;
  finding.k = graph.k;
  finding.line_length = line.length;
  std::size_t kept = std::min(line.bytes.size(), finding::KeptAnswerBytes);
  if (line.length < graph.k) {
    finding.kind = FindingKind::TooShort;
    finding.answer_start.assign(reinterpret_cast<const char*>(line.bytes.data()), kept);
    return finding;
  }
  std::uint32_t not_a_bit = FirstNotABit(line, graph.k);
  if (not_a_bit < graph.k) {
    finding.kind = FindingKind::NotABit;
    finding.byte_index = not_a_bit;
    finding.byte_value = line.bytes[not_a_bit];
    finding.answer_start.assign(reinterpret_cast<const char*>(line.bytes.data()), kept);
    return finding;
  }
  return JudgeOrientation(graph, line.bytes.data(), phases, found);
}

}  // namespace large
