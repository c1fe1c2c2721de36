// The control line: the one line of standard input that names the two files of a run.
#pragma once

#include "run/run_context.h"
#include "textio/byte_string.h"

namespace verdict {

struct ControlLine {
  textio::ByteString test_data_name;  // empty: the test data are read from standard input
  textio::ByteString answer_name;     // empty: the answer is read from standard input
};

// Splits a line at its blanks (byte 32 only: a tab is part of a name). No words: both names
// empty. One word: it names the answer, and the test data come from standard input. More: the
// first word names the test data, the rest, joined by single blanks, the answer.
ControlLine SplitControlLine(const textio::ByteString& line);

// Reads the control line from standard_input (its first 255 bytes, up to a CR or byte 26; the
// rest of the line is skipped) and splits it into `names`. False when a failed read ended the
// run.
[[nodiscard]] bool ReadControlLine(run::RunContext& context, ControlLine& names);

}  // namespace verdict
