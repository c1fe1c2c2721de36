// Connectivity over bit sets. Every search takes one vertex at a time from a set of vertices
// reached but not yet expanded, so a vertex costs a handful of word operations whatever the
// shape of the graph, a long cycle as much as a dense one; nothing recurses, so the depth of
// the graph never touches the stack.
#include "verdict/connectivity.h"

#include <bit>
#include <cassert>

namespace verdict {
namespace {

// True when every vertex of `all` is reached from vertex 1 along `adjacency`. The sets live in
// four words each, written out so that they stay in registers.
static_assert(VertexSetWords == 4, "the passes below are written for four words");
bool ReachesAll(const VertexSet* adjacency, const VertexSet& all) {
  const std::uint64_t a0 = all.words[0], a1 = all.words[1], a2 = all.words[2], a3 = all.words[3];
  std::uint64_t r0 = 1, r1 = 0, r2 = 0, r3 = 0;  // reached
  std::uint64_t e0 = 0, e1 = 0, e2 = 0, e3 = 0;  // reached and expanded
  for (;;) {
    int v;
    if (std::uint64_t p = r0 & ~e0; p != 0) {
      v = std::countr_zero(p);
      e0 |= p & -p;
    } else if (p = r1 & ~e1; p != 0) {
      v = 64 + std::countr_zero(p);
      e1 |= p & -p;
    } else if (p = r2 & ~e2; p != 0) {
      v = 128 + std::countr_zero(p);
      e2 |= p & -p;
    } else if (p = r3 & ~e3; p != 0) {
      v = 192 + std::countr_zero(p);
      e3 |= p & -p;
    } else {
      return false;  // nothing left to expand, and not everything reached
    }
    const std::uint64_t* heads = adjacency[v].words.data();
    r0 |= heads[0] & a0;
    r1 |= heads[1] & a1;
    r2 |= heads[2] & a2;
    r3 |= heads[3] & a3;
    if (((r0 ^ a0) | (r1 ^ a1) | (r2 ^ a2) | (r3 ^ a3)) == 0) return true;
  }
}

}  // namespace

bool StronglyConnected(const ArcMatrix& arcs, std::int16_t n) {
  assert(n <= MaxVertices && "the test data reader refuses larger graphs");
  if (n < 1) return false;
  if (n == 1) return true;
  VertexSet all = VertexSet::FirstVertices(n);
  return ReachesAll(arcs.rows, all) && ReachesAll(arcs.columns, all);
}

int FindBridges(const ArcMatrix& arcs, std::int16_t n, VertexPair* bridges) {
  assert(n <= MaxVertices && "the test data reader refuses larger graphs");
  if (n < 2) return 0;
  // Plain words, not VertexSets: scratch that is written before it is read need not be
  // cleared first, and a frame a vertex is cheap.
  using Words = std::uint64_t[VertexSetWords];
  const VertexSet all = VertexSet::FirstVertices(n);
  Words around[MaxVertices];  // the neighbours of each vertex, itself left out
  for (int v = 1; v <= n; ++v) {
    for (int w = 0; w < VertexSetWords; ++w) {
      around[v - 1][w] = (arcs.rows[v - 1].words[w] | arcs.columns[v - 1].words[w]) & all.words[w];
    }
    around[v - 1][(v - 1) / 64] &= ~(std::uint64_t{1} << ((v - 1) % 64));
  }
  // A depth-first search. Each frame keeps the vertices visited before it began, so that on
  // leaving it its subtree is what was visited since, and gathers the neighbours of its
  // subtree. The link from the parent is a bridge when it is the only one between the subtree
  // and the rest: the parent is the subtree's only neighbour outside it, and the child the
  // parent's only neighbour inside it.
  struct Frame {
    int vertex;
    Words visited_before;
    Words subtree_neighbours;
  };
  Frame frames[MaxVertices];
  Words visited = {1, 0, 0, 0};
  auto enter = [&](Frame& frame, int vertex) {
    frame.vertex = vertex;
    for (int w = 0; w < VertexSetWords; ++w) {
      frame.visited_before[w] = visited[w];
      frame.subtree_neighbours[w] = around[vertex - 1][w];
    }
    visited[(vertex - 1) / 64] |= std::uint64_t{1} << ((vertex - 1) % 64);
  };
  auto only = [](const Words& set, int vertex) {
    std::uint64_t other = 0;
    for (int w = 0; w < VertexSetWords; ++w) {
      other |= set[w] & ~(w == (vertex - 1) / 64 ? std::uint64_t{1} << ((vertex - 1) % 64) : 0);
    }
    return other == 0;
  };
  int depth = 1;
  int found = 0;
  frames[0].vertex = 1;
  for (int w = 0; w < VertexSetWords; ++w) {
    frames[0].visited_before[w] = 0;
    frames[0].subtree_neighbours[w] = around[0][w];
  }
  while (depth > 0) {
    Frame& frame = frames[depth - 1];
    const Words& links = around[frame.vertex - 1];
    int child = 0;
    for (int w = 0; w < VertexSetWords; ++w) {
      if (std::uint64_t fresh = links[w] & ~visited[w]; fresh != 0) {
        child = 64 * w + std::countr_zero(fresh) + 1;
        break;
      }
    }
    if (child != 0) {
      enter(frames[depth++], child);
      continue;
    }
    if (--depth == 0) break;
    Frame& parent = frames[depth - 1];
    const Words& parent_links = around[parent.vertex - 1];
    Words outside;
    Words inside;
    for (int w = 0; w < VertexSetWords; ++w) {
      std::uint64_t subtree = visited[w] & ~frame.visited_before[w];
      outside[w] = frame.subtree_neighbours[w] & ~subtree;
      inside[w] = parent_links[w] & subtree;
      parent.subtree_neighbours[w] |= frame.subtree_neighbours[w];
    }
    if (only(outside, parent.vertex) && only(inside, frame.vertex)) {
      bridges[found++] = {static_cast<std::int16_t>(parent.vertex),
                          static_cast<std::int16_t>(frame.vertex)};
    }
  }
  return found;
}

}  // namespace verdict
