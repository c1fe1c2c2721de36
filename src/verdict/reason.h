// Why test data were refused, in one line, and the finding on an answer in the form every size
// shares, for programs that show the reason to people.
#pragma once

#include <cstddef>

#include "finding/finding.h"
#include "run/error_location.h"
#include "textio/byte_string.h"
#include "verdict/judgement.h"
#include "verdict/test_data.h"

namespace verdict {

inline constexpr std::size_t MaxReasonLength = 200;

// The plural ending for a count in a reason: "1 byte", "2 bytes".
inline const char* Plural(long long count) {
  return count == 1 ? "" : "s";
}

// One line of printable ASCII, at most 200 bytes, the same for the same input.
struct Reason {
  char text[MaxReasonLength + 1];
};

// The judgement's finding on `answer_line` against `data`, gathered with full evidence, as the
// finding that every size shares and explains.
finding::Finding Shared(const TestData& data, const textio::ByteString& answer_line,
                        const ExerciseFinding& finding);

// Why test data were refused with 201 at `location`, from the reader's account of it
// (`data.refusal`): the limit and the number that broke it, or the record the data end before.
Reason DescribeRefusal(const TestData& data, run::ErrorLocation location);

// What makes a header that the exercise's program accepts senseless as test data a judge sets:
// no vertex, or fewer edges than switchable ones. Empty when it makes sense.
Reason DescribeSenselessHeader(const TestData& data);

}  // namespace verdict
