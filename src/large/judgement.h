// An answer judged against test data of any size: the finding, with what the answer's first
// line shows when it is malformed, for the reasons every size shares.
#pragma once

#include "large/engine.h"
#include "large/input.h"

namespace large {

[[nodiscard]] Finding JudgeAnswer(const Graph& graph, const AnswerLine& line);

// The header beyond the exercise's own limits (n above MaxVertices, k outside
// 0..MaxSwitchableEdges, m above MaxEdges), where this reading takes over from the exercise's.
bool BeyondTheExercise(const Header& header);

}  // namespace large
