// An answer judged against test data of any size: the finding, with what the answer's first
// line shows when it is malformed, for the reasons every size shares.
#pragma once

#include "large/engine.h"
#include "large/input.h"

namespace large {

// The first line exactly "No way".
bool SaysNoWay(const AnswerLine& line);

// Judges the answer's first line. With `jury`, the jury's first line: where the answer says "No
// way" and the jury's is an orientation that connects the graph, that orientation is the
// witness, checked as any answer is (the cost of judging an orientation); otherwise, as without
// it, the theorem decides and the search finds the witness.
// `found`, for a picture: what the searches found (see Found).
[[nodiscard]] finding::Finding JudgeAtAnySize(const Graph& graph, const AnswerLine& line,
                                              const AnswerLine* jury = nullptr,
                                              Phases* phases = nullptr, Found* found = nullptr);

// The header beyond the exercise's own limits (n above MaxVertices, k outside
// 0..MaxSwitchableEdges, m above MaxEdges), where this reading takes over from the exercise's.
bool BeyondTheExercise(const Header& header);

}  // namespace large
