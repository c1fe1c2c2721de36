// The judgement from file paths, for programs that adapt it to today's judging systems.
#pragma once

#include <string>

#include "host/host.h"

namespace adapters {

enum class Outcome {
  Accepted,
  Rejected,
  AnswerUnreadable,  // the solver's output could not be opened or read
  TestDataFailure,   // the jury's test data are missing, malformed or outside the limits
};

struct Result {
  Outcome outcome;
  std::string message;  // one line, printable ASCII, at most about 200 bytes
};

// Judges the answer at `answer_path` (standard input when empty) against the test data at
// `test_data_path`, reading both with the host's line convention: a lone LF ends a line as CR
// LF does, and every other text rule stays. Paths are passed as they are, blanks and all.
Result JudgeFiles(host::Host& host, const char* test_data_path, const char* answer_path);

// Writes `text` to the handle, all of it or as much as the host takes; false on failure.
bool WriteText(host::Host& host, int handle, const std::string& text);

// Creates the file `path` and writes `text` into it; false on failure.
bool WriteFile(host::Host& host, const char* path, const std::string& text);

}  // namespace adapters
