// Strong connectivity by two breadth-first passes over bit sets, one along the rows and one
// along the columns: a vertex costs four word operations, and nothing recurses, so the depth
// of the graph never touches the stack.
#include "verdict/connectivity.h"

#include <bit>
#include <cassert>

namespace verdict {
namespace {

// True when every vertex of `all` is reached from vertex 1 along `adjacency`.
bool ReachesAll(const VertexSet* adjacency, const VertexSet& all) {
  VertexSet reached;
  reached.Add(1);
  VertexSet frontier = reached;
  for (;;) {
    VertexSet next;
    for (int w = 0; w < VertexSetWords; ++w) {
      for (std::uint64_t bits = frontier.words[w]; bits != 0; bits &= bits - 1) {
        const VertexSet& heads = adjacency[64 * w + std::countr_zero(bits)];
        for (int x = 0; x < VertexSetWords; ++x) next.words[x] |= heads.words[x];
      }
    }
    bool grew = false;
    for (int x = 0; x < VertexSetWords; ++x) {
      next.words[x] &= all.words[x] & ~reached.words[x];
      reached.words[x] |= next.words[x];
      grew |= next.words[x] != 0;
    }
    if (!grew) return reached == all;
    frontier = next;
  }
}

}  // namespace

bool StronglyConnected(const ArcMatrix& arcs, std::int16_t n) {
  assert(n <= MaxVertices && "the test data reader refuses larger graphs");
  if (n < 1) return false;
  VertexSet all = VertexSet::FirstVertices(n);
  return ReachesAll(arcs.rows, all) && ReachesAll(arcs.columns, all);
}

}  // namespace verdict
