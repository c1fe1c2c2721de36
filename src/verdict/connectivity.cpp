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
  auto reached_all = [&] { return ((r0 ^ a0) | (r1 ^ a1) | (r2 ^ a2) | (r3 ^ a3)) == 0; };
  // Whether all are reached is asked every eighth vertex only: a dense graph expands at most
  // seven vertices more than it needs, a long cycle saves the test at each of its vertices.
  for (unsigned expanded = 1;; ++expanded) {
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
      return reached_all();  // nothing left to expand
    }
    const std::uint64_t* heads = adjacency[v].words.data();
    r0 |= heads[0] & a0;
    r1 |= heads[1] & a1;
    r2 |= heads[2] & a2;
    r3 |= heads[3] & a3;
    if (expanded % 8 == 0 && reached_all()) return true;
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

int FirstUnreached(const ArcMatrix& arcs, std::int16_t n, bool backward) {
  if (n < 1) return 1;  // no vertex at all: vertex 1 itself is missing
  const VertexSet all = VertexSet::FirstVertices(n);
  const VertexSet* adjacency = backward ? arcs.columns : arcs.rows;
  VertexSet reached;
  reached.Add(1);
  VertexSet pending = reached;
  for (;;) {
    int v = 0;
    for (int w = 0; w < VertexSetWords && v == 0; ++w) {
      if (pending.words[w] != 0) v = 64 * w + std::countr_zero(pending.words[w]) + 1;
    }
    if (v == 0) break;
    pending.Remove(v);
    for (int w = 0; w < VertexSetWords; ++w) {
      std::uint64_t fresh = adjacency[v - 1].words[w] & all.words[w] & ~reached.words[w];
      reached.words[w] |= fresh;
      pending.words[w] |= fresh;
    }
  }
  for (int v = 1; v <= n; ++v) {
    if (!reached.Contains(v)) return v;
  }
  return 0;
}

int LabelParts(const ArcMatrix& arcs, std::int16_t n, const VertexPair* cut, int cut_count,
               std::uint8_t* part) {
  assert(n <= MaxVertices && "the test data reader refuses larger graphs");
  if (n < 1) return 0;
  // Few vertices lose links to the cut, so their losses are gathered when they are reached.
  VertexSet losing;
  for (int i = 0; i < cut_count; ++i) {
    losing.Add(cut[i].u);
    losing.Add(cut[i].v);
  }
  const VertexSet all = VertexSet::FirstVertices(n);
  std::uint64_t u0 = all.words[0], u1 = all.words[1], u2 = all.words[2], u3 = all.words[3];
  std::uint64_t p0 = 0, p1 = 0, p2 = 0, p3 = 0;  // reached in this part, not yet expanded
  int parts = 0;
  for (;;) {
    int v;
    if (p0 != 0) {
      v = std::countr_zero(p0);
      p0 &= p0 - 1;
    } else if (p1 != 0) {
      v = 64 + std::countr_zero(p1);
      p1 &= p1 - 1;
    } else if (p2 != 0) {
      v = 128 + std::countr_zero(p2);
      p2 &= p2 - 1;
    } else if (p3 != 0) {
      v = 192 + std::countr_zero(p3);
      p3 &= p3 - 1;
    } else {
      // This part is done: the next one starts at the lowest vertex not yet labelled.
      if (u0 != 0) {
        v = std::countr_zero(u0);
      } else if (u1 != 0) {
        v = 64 + std::countr_zero(u1);
      } else if (u2 != 0) {
        v = 128 + std::countr_zero(u2);
      } else if (u3 != 0) {
        v = 192 + std::countr_zero(u3);
      } else {
        return parts;
      }
      ++parts;
      std::uint64_t bit = std::uint64_t{1} << (v % 64);
      u0 &= v / 64 == 0 ? ~bit : ~std::uint64_t{0};
      u1 &= v / 64 == 1 ? ~bit : ~std::uint64_t{0};
      u2 &= v / 64 == 2 ? ~bit : ~std::uint64_t{0};
      u3 &= v / 64 == 3 ? ~bit : ~std::uint64_t{0};
    }
    part[v] = static_cast<std::uint8_t>(parts - 1);
    const std::uint64_t* out = arcs.rows[v].words.data();
    const std::uint64_t* in = arcs.columns[v].words.data();
    std::uint64_t n0 = (out[0] | in[0]) & u0, n1 = (out[1] | in[1]) & u1,
                  n2 = (out[2] | in[2]) & u2, n3 = (out[3] | in[3]) & u3;
    if (losing.Contains(v + 1)) {
      VertexSet lost;
      for (int i = 0; i < cut_count; ++i) {
        if (cut[i].u == v + 1) lost.Add(cut[i].v);
        if (cut[i].v == v + 1) lost.Add(cut[i].u);
      }
      n0 &= ~lost.words[0];
      n1 &= ~lost.words[1];
      n2 &= ~lost.words[2];
      n3 &= ~lost.words[3];
    }
    u0 &= ~n0, u1 &= ~n1, u2 &= ~n2, u3 &= ~n3;
    p0 |= n0, p1 |= n1, p2 |= n2, p3 |= n3;
  }
}

}  // namespace verdict
