// The strong connectivity test.
#pragma once

#include <cstdint>

#include "verdict/arc_matrix.h"

namespace verdict {

// True when n is at least 1 and, over the vertices 1..n, every vertex is reached from vertex 1
// and reaches it. Arcs to or from vertices above n count for nothing. n at most 210.
bool StronglyConnected(const ArcMatrix& arcs, std::int16_t n);

}  // namespace verdict
