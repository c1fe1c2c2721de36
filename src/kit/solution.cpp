// The jury's answer, from the judgement's own search.
#include "kit/solution.h"

#include "large/engine.h"
#include "verdict/judgement.h"

namespace kit {

std::string JuryAnswer(const verdict::TestData& data, verdict::ArcMatrix& arcs) {
  verdict::ExerciseFinding finding = verdict::DecideNoWay(data, arcs, verdict::Evidence::Full);
  if (finding.kind != verdict::FindingKind::Connectable) {
    return std::string(verdict::NoWayAnswer);
  }
  std::string bits;
  for (int i = 0; i < data.k; ++i) {
    // One character for each of the k switchable edges, in the witness's order: '1' where it runs
    // BToA, '0' otherwise.
    bits += finding.witness[i] == verdict::EdgeDirection::BToA ? '1' : '0';
  }
  return bits;
}

std::string JuryAnswer(const large::Graph& graph) {
  std::vector<std::uint8_t> bits;
  if (!large::FindOrientation(graph, bits)) return "No way";
  // The engine's bits are already the characters '0' and '1', so they are copied unchanged.
  return std::string(bits.begin(), bits.end());
}

}  // namespace kit
