// A picture of test data and of an answer in Graphviz's DOT language: fixed arcs solid,
// switchable edges dashed (undirected, or directed as the answer directs them), and what the
// judgement found marked, with a legend that repeats the reason.
#pragma once

#include <cstddef>
#include <string>

#include "large/engine.h"
#include "large/input.h"

namespace picture {

// Above this many vertices only the part around the finding is drawn, and the legend says so.
inline constexpr std::size_t MaxDrawnVertices = 200;
// At most this many lines are drawn for the links among the drawn vertices, parallel links of
// one kind one line with their count; the legend says what is left out.
inline constexpr std::size_t MaxDrawnLines = 400;

// The DOT text of `graph`, with `line` the answer's first line (null: no answer) and `reason`
// the legend's words (the adapters' reason, or any line). `finding`, where the judgement made
// it, is what "No way" was found to be, so that it is not decided a second time; `found` what its
// searches found (large::Found): a rejected orientation's cut and the tree of the search that
// found it, or a wrong "No way"'s part of vertex 1, so that a large graph's parts and path are
// drawn without searches of their own.
std::string Draw(const large::Graph& graph, const large::AnswerLine* line,
                 const std::string& reason, const finding::Finding* finding = nullptr,
                 const large::Found* found = nullptr);

}  // namespace picture
