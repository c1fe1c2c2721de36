// The judgement from file paths, for programs that adapt it to today's judging systems: what
// they all share, whose fault each ending is included.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "host/host.h"
#include "large/engine.h"
#include "large/input.h"
#include "verdict/run.h"

namespace adapters {

// The ICPC problem package format's validator statuses, for its input and output validators
// alike; any other status is a judge error. Named here once, for the adapter that speaks the
// interface and the package judge that listens to it.
inline constexpr int IcpcAccepted = 42;
inline constexpr int IcpcRejected = 43;

// How a judgement ends, in the terms every judging system has. Blame follows the source: only
// the contestant's output, its absence or its content, is ever the contestant's business.
enum class Outcome {
  Accepted,
  WrongAnswer,        // a well-formed output that is wrong
  PresentationError,  // the output is missing, or its first line is neither k bits nor "No way"
  JudgeFailure,       // the test data, an output that exists but cannot be read, a user break
};

struct Result {
  Result(Outcome ending = Outcome::JudgeFailure, std::string reason = {})
      : outcome(ending), message(std::move(reason)) {}

  Outcome outcome;
  std::string message;  // one line, printable ASCII, at most about 240 bytes
  // A witness too long for the message (a wrong "No way" with many switchable edges): the
  // whole orientation, which the message quotes the start of. Empty otherwise.
  std::string witness;
};

// The bytes a judgement read, for a second look at exactly what was judged (a picture of it).
struct KeptFiles {
  // Beyond the exercise's limits: the graph and the first line as the engine read them, and
  // what it found; within them, the bytes read, to be read again at no cost to speak of.
  bool read_large = false;
  large::Graph graph;
  large::AnswerLine line;
  finding::Finding finding;
  // What the judgement's searches found, so that its picture need not search again.
  large::Found found;
  std::string test_data;  // the test data, all of them when `whole`
  std::string output;     // the output, as far as the judgement read it
  bool whole = false;
};
// The most of the test data a judgement keeps for a second look.
inline constexpr std::size_t MaxKeptTestData = std::size_t{1} << 28;

// What one judgement needs besides its host: the exercise's run state, which must start zeroed
// and is cleared for each judgement after the first. A program keeps one in static storage (a
// run state allocated on the heap could fail under a small address-space limit, and the
// process would die instead of reporting); callers that judge side by side give each
// judgement running at once its own.
struct JudgeState {
  verdict::RunState run;
  bool used = false;
};

// Judges the contestant's output at `output_path` (standard input when empty) against the test
// data at `test_data_path`, reading both with the host's line convention: a lone LF ends a line
// as CR LF does, and every other text rule stays. A UTF-8 byte order mark at the start of the
// output is skipped. Paths are passed as they are, blanks and all. Each file is opened and read
// once. With `kept`, the bytes read are kept there too. With `jury_path`, the jury's answer:
// beyond the exercise's limits, an output that says "No way" where the jury's first line is an
// orientation that connects the graph is wrong by that orientation, checked, and the reason
// names it as the jury's; within them, and where the jury's file is no such orientation (or
// cannot be read), the judgement's own search finds the witness. The jury's file is never
// blamed and never needed.
Result JudgeFiles(host::Host& host, JudgeState& state, const char* test_data_path,
                  const char* output_path, KeptFiles* kept = nullptr,
                  const char* jury_path = nullptr);

// The same of test data and an output held in memory: no host, no file, nothing shared, so
// that judgements on states of their own run side by side.
Result JudgeBytes(JudgeState& state, const std::string& test_data, const std::string& output);

// Reads the test data at `path` (standard input when empty) into `state`, which must be
// zero-filled (a program's static one is); with `lf` a lone LF ends a line as CR LF does. False,
// with the judge failure that says why in `failure`, when they cannot be read or are refused.
bool ReadTestDataFrom(host::Host& host, const char* path, bool lf, verdict::RunState& state,
                      Result& failure);

}  // namespace adapters
