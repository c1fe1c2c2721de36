// The jury's answer, from the judgement's own search.
#include "kit/solution.h"

#include "verdict/judgement.h"

namespace kit {

std::string JuryAnswer(const verdict::TestData& data, verdict::ArcMatrix& arcs) {
  verdict::Finding finding = verdict::DecideNoWay(data, arcs, verdict::Evidence::Full);
  if (finding.kind != verdict::FindingKind::Connectable) {
    return std::string(verdict::NoWayAnswer);
  }
  std::string bits;
  for (int i = 0; i < data.k; ++i) {
    bits += finding.witness[i] == verdict::EdgeDirection::BToA ? '1' : '0';
  }
  return bits;
}

}  // namespace kit
