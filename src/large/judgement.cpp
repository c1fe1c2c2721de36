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

Finding JudgeAnswer(const Graph& graph, const AnswerLine& line, const AnswerLine* jury,
                    Phases* phases) {
  if (SaysNoWay(line)) {
    if (jury != nullptr && jury->length >= graph.k &&
        std::all_of(jury->bytes.begin(), jury->bytes.begin() + graph.k,
                    [](std::uint8_t bit) { return bit == '0' || bit == '1'; })) {
      Finding checked = JudgeOrientation(graph, jury->bytes.data(), phases);
      if (checked.kind == FindingKind::Connects) {
        checked.kind = FindingKind::Connectable;
        checked.witness.assign(jury->bytes.begin(), jury->bytes.begin() + graph.k);
        checked.witness_from = finding::WitnessFrom::Jury;
        return checked;
      }
    }
    return DecideNoWay(graph, FindOrientation, phases);
  }
  Finding finding;
  finding.n = graph.n;
  finding.k = graph.k;
  finding.line_length = line.length;
  std::size_t kept = std::min(line.bytes.size(), finding::KeptAnswerBytes);
  if (line.length < graph.k) {
    finding.kind = FindingKind::TooShort;
    finding.answer_start.assign(reinterpret_cast<const char*>(line.bytes.data()), kept);
    return finding;
  }
  for (std::uint32_t i = 0; i < graph.k; ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == '0' || byte == '1') continue;
    finding.kind = FindingKind::NotABit;
    finding.byte_index = i;
    finding.byte_value = byte;
    finding.answer_start.assign(reinterpret_cast<const char*>(line.bytes.data()), kept);
    return finding;
  }
  return JudgeOrientation(graph, line.bytes.data(), phases);
}

}  // namespace large
