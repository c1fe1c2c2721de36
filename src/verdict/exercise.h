// The exercise's limits, named once: every check, message and generator range derives from
// these.
#pragma once

namespace verdict {

// Vertices 1..MaxVertices: the arc matrix's side, and the largest end a record may have.
inline constexpr int MaxVertices = 210;
// Switchable edges 0..MaxSwitchableEdges: an orientation is one bit each.
inline constexpr int MaxSwitchableEdges = 16;
// The largest m whose m - k the checker's 16-bit arithmetic still gets right.
inline constexpr int MaxEdges = 32767;

}  // namespace verdict
