// Why a verdict was given, in one line, for programs that show the reason to people.
#pragma once

#include <cstddef>

#include "textio/byte_string.h"
#include "verdict/judgement.h"
#include "verdict/test_data.h"

namespace verdict {

inline constexpr std::size_t MaxReasonLength = 200;

struct Judgement {
  Verdict verdict;
  // One line of printable ASCII, at most 200 bytes, the same for the same input. A rejected
  // orientation names the first fault; an accepted "No way" carries its proof (a vertex that
  // cannot be reached, or cannot reach vertex 1, even with every switchable edge two-way, or a
  // switchable edge that is a bridge); a rejected "No way" an orientation that connects.
  char reason[MaxReasonLength + 1];
};

// The verdict on an answer's first line, as JudgeAnswerLine gives it, with its reason.
Judgement JudgeWithReason(TestData& data, const textio::ByteString& answer_line);

}  // namespace verdict
