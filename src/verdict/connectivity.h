// The strong connectivity test, and the connected parts of the graph with directions forgotten.
#pragma once

#include <cstdint>

#include "verdict/arc_matrix.h"

namespace verdict {

// True when n is at least 1 and, over the vertices 1..n, every vertex is reached from vertex 1
// and reaches it. Arcs to or from vertices above n count for nothing. n at most MaxVertices.
bool StronglyConnected(const ArcMatrix& arcs, std::int16_t n);

// The lowest vertex of 1..n that vertex 1 does not reach (`backward` false) or that does not
// reach vertex 1 (`backward` true); 0 when there is none. For explaining a verdict, not for
// deciding one: StronglyConnected is the fast test.
int FirstUnreached(const ArcMatrix& arcs, std::int16_t n, bool backward);

struct VertexPair {
  std::int16_t u;
  std::int16_t v;
};

// Labels the connected parts of the undirected graph on 1..n that joins u and v wherever an
// arc runs between them either way, less the links between the `cut` pairs (each pair's ends
// in 1..n). Vertices in one part get the same label in `part[vertex - 1]`, labels 0, 1, ...
// in order of their lowest vertex; returns the number of parts.
int LabelParts(const ArcMatrix& arcs, std::int16_t n, const VertexPair* cut, int cut_count,
               std::uint8_t* part);

}  // namespace verdict
