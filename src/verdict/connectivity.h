// The strong connectivity test, and the bridges of the graph with directions forgotten.
#pragma once

#include <cstdint>

#include "verdict/arc_matrix.h"

namespace verdict {

// True when n is at least 1 and, over the vertices 1..n, every vertex is reached from vertex 1
// and reaches it. Arcs to or from vertices above n count for nothing. n at most 210.
bool StronglyConnected(const ArcMatrix& arcs, std::int16_t n);

struct VertexPair {
  std::int16_t u;
  std::int16_t v;
};

// The bridges of the simple undirected graph on 1..n that joins u and v wherever an arc runs
// between them either way (self-loops ignored), among the vertices connected to vertex 1: the
// pairs whose one link, removed, would cut that graph apart. Writes them to `bridges` (room
// for MaxVertices) and returns how many there are.
int FindBridges(const ArcMatrix& arcs, std::int16_t n, VertexPair* bridges);

}  // namespace verdict
