// An answer judged against test data of any size, with its reason in the words the exercise's
// own judgement uses, kept short whatever the size.
#pragma once

#include <cstdint>
#include <string>

#include "large/engine.h"
#include "large/input.h"

namespace large {

enum class Ending : std::uint8_t {
  Accepted,
  WrongAnswer,   // a well-formed answer that is wrong
  Malformed,     // a first line that is neither k bytes of 0 and 1 at its start nor "No way"
  Inconsistent,  // the judge contradicts itself: no verdict can be given
};

// At most this many bits of an orientation are quoted in a reason.
inline constexpr std::size_t QuotedBits = 64;

struct Judged {
  Ending ending = Ending::Accepted;
  std::string reason;   // one line of printable ASCII, a few hundred bytes at most
  std::string witness;  // for a wrong "No way" with k > QuotedBits: the whole orientation
  Finding finding;      // what the searches found, for a picture of it
};

[[nodiscard]] Judged JudgeAnswer(const Graph& graph, const AnswerLine& line);

// The header beyond the exercise's own limits (n above MaxVertices, k outside
// 0..MaxSwitchableEdges, m above MaxEdges), where this reading takes over from the exercise's.
bool BeyondTheExercise(const Header& header);

}  // namespace large
