// Why a verdict was given, in one line, for programs that show the reason to people.
#pragma once

#include <cstddef>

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

// Says what `finding`, judged with full evidence on `answer_line` against `data`, shows, in
// the words of the judging systems, where the solver's file is "the output": a malformed line
// its first fault (or, for a line meant as "No way", that it is not exactly that); a rejected
// orientation the vertex it cuts off; an accepted "No way" its proof (a vertex that cannot be
// reached, or cannot reach vertex 1, even with every switchable edge two-way, or a switchable
// edge that is a bridge); a rejected "No way" an orientation that connects. Formats only.
Reason Explain(const TestData& data, const textio::ByteString& answer_line, const Finding& finding);

// A first line that a person meant as "No way" but wrote otherwise (the same letters in any
// case, blanks anywhere), and the reason that quotes it: for judgements of any size.
bool MeantAsNoWay(const textio::ByteString& line);
Reason NotExactlyNoWay(const textio::ByteString& line);

// Why test data were refused with 201 at `location`, from the reader's account of it
// (`data.refusal`): the limit and the number that broke it, or the record the data end before.
Reason DescribeRefusal(const TestData& data, run::ErrorLocation location);

// What makes a header that the exercise's program accepts senseless as test data a judge sets:
// no vertex, or fewer edges than switchable ones. Empty when it makes sense.
Reason DescribeSenselessHeader(const TestData& data);

}  // namespace verdict
