// The jury's answer to test data: what a reference solution of the exercise writes.
#pragma once

#include <string>

#include "large/input.h"
#include "verdict/arc_matrix.h"
#include "verdict/test_data.h"

namespace kit {

// The first line of the jury's answer: the k bits of an orientation that makes the graph
// strongly connected (the one the judgement's search finds), or "No way". `arcs` is scratch.
std::string JuryAnswer(const verdict::TestData& data, verdict::ArcMatrix& arcs);

// The same for test data of any size, in time linear in the graph: the orientation that
// large::FindOrientation finds, or "No way" when it does not connect the graph, in which case
// none does.
std::string JuryAnswer(const large::Graph& graph);

}  // namespace kit
