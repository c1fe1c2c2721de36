// Connectivity over bit sets. Every search takes one vertex at a time from a set of vertices
// reached but not yet expanded, so a vertex costs a handful of word operations whatever the
// shape of the graph, a long cycle as much as a dense one; nothing recurses, so the depth of
// the graph never touches the stack.
#include "verdict/connectivity.h"

#include <bit>
#include <cassert>

namespace verdict {
namespace {

// The lowest vertex in `set`, or 0 when it is empty.
int LowestVertex(const VertexSet& set) {
  for (int w = 0; w < VertexSetWords; ++w) {
    if (set.words[w] != 0) return 64 * w + std::countr_zero(set.words[w]) + 1;
  }
  return 0;
}

// True when every vertex of `all` is reached from vertex 1 along `adjacency`.
bool ReachesAll(const VertexSet* adjacency, const VertexSet& all) {
  VertexSet reached;
  reached.Add(1);
  VertexSet pending = reached;
  for (int v; (v = LowestVertex(pending)) != 0;) {
    const VertexSet& heads = adjacency[v - 1];
    pending.words[(v - 1) / 64] &= ~(std::uint64_t{1} << ((v - 1) % 64));
    std::uint64_t grew = 0;
    for (int w = 0; w < VertexSetWords; ++w) {
      std::uint64_t fresh = heads.words[w] & all.words[w] & ~reached.words[w];
      reached.words[w] |= fresh;
      pending.words[w] |= fresh;
      grew |= fresh;
    }
    if (grew != 0 && reached == all) return true;
  }
  return false;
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
  VertexSet all = VertexSet::FirstVertices(n);
  auto neighbours = [&](int v) {
    VertexSet set;
    for (int w = 0; w < VertexSetWords; ++w) {
      set.words[w] = (arcs.rows[v - 1].words[w] | arcs.columns[v - 1].words[w]) & all.words[w];
    }
    set.words[(v - 1) / 64] &= ~(std::uint64_t{1} << ((v - 1) % 64));
    return set;
  };
  // A depth-first search. Each frame keeps the vertices visited before it began, so that on
  // leaving it the subtree is what was visited since, and the neighbours of its subtree. The
  // link from the parent is a bridge when nothing else joins the subtree to the rest.
  struct Frame {
    int vertex;
    VertexSet visited_before;
    VertexSet subtree_neighbours;
  };
  Frame frames[MaxVertices];
  int depth = 0;
  int found = 0;
  VertexSet visited;
  frames[depth++] = {1, visited, neighbours(1)};
  visited.Add(1);
  while (depth > 0) {
    Frame& frame = frames[depth - 1];
    VertexSet next;
    const VertexSet around = neighbours(frame.vertex);
    for (int w = 0; w < VertexSetWords; ++w) next.words[w] = around.words[w] & ~visited.words[w];
    if (int child = LowestVertex(next); child != 0) {
      frames[depth++] = {child, visited, neighbours(child)};
      visited.Add(child);
      continue;
    }
    --depth;
    if (depth == 0) break;
    Frame& parent = frames[depth - 1];
    VertexSet outside_links;
    VertexSet parent_links;
    const VertexSet parent_around = neighbours(parent.vertex);
    for (int w = 0; w < VertexSetWords; ++w) {
      std::uint64_t subtree = visited.words[w] & ~frame.visited_before.words[w];
      outside_links.words[w] = frame.subtree_neighbours.words[w] & ~subtree;
      parent_links.words[w] = parent_around.words[w] & subtree;
      parent.subtree_neighbours.words[w] |= frame.subtree_neighbours.words[w];
    }
    VertexSet only_parent;
    only_parent.Add(parent.vertex);
    VertexSet only_child;
    only_child.Add(frame.vertex);
    if (outside_links == only_parent && parent_links == only_child) {
      bridges[found++] = {static_cast<std::int16_t>(parent.vertex),
                          static_cast<std::int16_t>(frame.vertex)};
    }
  }
  return found;
}

}  // namespace verdict
