// Judging from file paths: the run's streams and checks, with its output kept from the
// program's own standard output, and every ending told apart by whose fault it is.
#include "adapters/adapter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "finding/finding.h"
#include "frame/memory_files.h"
#include "frame/quiet_host.h"
#include "frame/read_once.h"
#include "host/forwarding_host.h"
#include "host/system_host.h"
#include "large/input.h"
#include "large/judgement.h"
#include "run/end_of_run.h"
#include "textio/text_stream.h"
#include "verdict/judgement.h"
#include "verdict/reason.h"
#include "verdict/run.h"

#ifndef VERDICT_VERSION
#define VERDICT_VERSION "unknown"
#endif

namespace adapters {
namespace {

using run::ErrorLocation;

// A fresh, zero-filled run state: the one a judge state starts with, or a cleared one.
verdict::RunState& FreshState(JudgeState& state) {
  if (state.used) std::memset(static_cast<void*>(&state.run), 0, sizeof state.run);
  state.used = true;
  return state.run;
}

std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

const char* DescribeOutputPlace(ErrorLocation location) {
  switch (location) {
    case ErrorLocation::AnswerOpen:
      return "opening the output";
    case ErrorLocation::AnswerRead:
      return "reading the output";
    default:
      return "closing the output";
  }
}

// " 'PATH'", the file a failure to open names, in printable bytes and cut to a length a one-line
// message can carry; nothing for standard input.
std::string Named(const char* path) {
  constexpr std::size_t Shown = 120;
  std::string name;
  std::size_t length = std::strlen(path);
  if (length == 0) return name;
  for (std::size_t i = 0; i < length && i < Shown; ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    name += c >= 32 && c <= 126 ? static_cast<char>(c) : '?';
  }
  if (length > Shown) name += "...";
  return " '" + name + "'";
}

Result TestDataFailure(const run::RunOutcome& outcome, const verdict::TestData& data,
                       const char* path) {
  if (outcome.end == run::RunEnd::UserBreak) {
    return {Outcome::JudgeFailure, run::UserBreakReason};
  }
  if (outcome.code == host::Code::TestDataOutOfLimits) {
    return {Outcome::JudgeFailure, verdict::DescribeRefusal(data, outcome.location).text};
  }
  std::string place = run::DescribeLocation(outcome.location);
  // A record's own failure (a malformed number) names the record, as a refusal does.
  bool in_record = outcome.location == ErrorLocation::FixedArcRecord ||
                   outcome.location == ErrorLocation::SwitchableEdgeRecord;
  if (in_record && data.refusal.record > 0) {
    place =
        Format("reading %s %d",
               outcome.location == ErrorLocation::FixedArcRecord ? "fixed arc" : "switchable edge",
               data.refusal.record);
  }
  std::string message = Format("the test data: %s (code %d) at %s",
                               host::DescribeCode(outcome.code), outcome.code, place.c_str());
  if (outcome.location == ErrorLocation::TestDataOpen) message += Named(path);
  return {Outcome::JudgeFailure, message};
}

// An output that is not there is the contestant's; one that is there but cannot be read is the
// system's trouble (a full handle table, a device error, permissions), never the contestant's,
// and so is a name the host cannot take (too long, a loop of links): only "nothing by that
// name" is a missing output.
Result OutputFailure(const run::RunOutcome& outcome, bool name_absent, const char* path) {
  if (outcome.end == run::RunEnd::UserBreak) {
    return {Outcome::JudgeFailure, run::UserBreakReason};
  }
  bool missing =
      outcome.location == ErrorLocation::AnswerOpen && name_absent &&
      (outcome.code == host::Code::FileNotFound || outcome.code == host::Code::PathNotFound);
  if (missing) {
    return {Outcome::PresentationError,
            Format("the output file is missing: %s (code %d) at opening",
                   host::DescribeCode(outcome.code), outcome.code) +
                Named(path)};
  }
  if (outcome.location == ErrorLocation::AnswerOpen) {
    return {Outcome::JudgeFailure, Format("the output cannot be opened: %s (code %d) at opening",
                                          host::DescribeCode(outcome.code), outcome.code) +
                                       Named(path)};
  }
  return {Outcome::JudgeFailure,
          Format("the output cannot be read: %s (code %d) at %s", host::DescribeCode(outcome.code),
                 outcome.code, DescribeOutputPlace(outcome.location))};
}

// The exercise's own program judges a header with no vertex, or with fewer edges than
// switchable ones, as a graph never strongly connected; a judging system's checker sees broken
// test data there, which no contestant can be judged against.
bool HeaderMakesSense(const verdict::TestData& data, Result& failure) {
  verdict::Reason senseless = verdict::DescribeSenselessHeader(data);
  if (senseless.text[0] == '\0') return true;
  failure = {Outcome::JudgeFailure, senseless.text};
  return false;
}

// The outcome of a judgement that found `found`, at any size, with its reason.
Result Judged(const finding::Finding& found) {
  Outcome outcome = Outcome::JudgeFailure;
  switch (finding::EndingOf(found.kind)) {
    case finding::Ending::Accepted:
      outcome = Outcome::Accepted;
      break;
    case finding::Ending::WrongAnswer:
      outcome = Outcome::WrongAnswer;
      break;
    case finding::Ending::Malformed:
      outcome = Outcome::PresentationError;
      break;
    case finding::Ending::Inconsistent:
      break;
  }
  Result result{outcome, finding::Explain(found)};
  result.witness = finding::WitnessBeyondReason(found);
  return result;
}

// Editors put a UTF-8 byte order mark before the text; the checker library skips it, and so do
// the adapters (verdict itself keeps to its bytes).
void SkipByteOrderMark(textio::ByteString& line) {
  constexpr std::uint8_t Mark[] = {0xEF, 0xBB, 0xBF};
  if (line.length < sizeof Mark || std::memcmp(line.bytes, Mark, sizeof Mark) != 0) return;
  line.length = static_cast<std::uint8_t>(line.length - sizeof Mark);
  std::memmove(line.bytes, line.bytes + sizeof Mark, line.length);
}

// Starts a run on `quiet` and reads the test data at `path` into `run_state`, which must be
// zero-filled; an empty path is standard input only where `from_standard_input` allows it.
// False, with the judge failure in `failure`, when they cannot be used, and the run has then
// ended; otherwise it goes on for the caller to read more or end.
bool StartWithTestData(host::Host& quiet, const char* path, bool from_standard_input, bool lf,
                       verdict::RunState& run_state, Result& failure) {
  run::RunContext& context = run_state.context;
  run::StartUp(context, quiet);
  if (path[0] == '\0' && !from_standard_input) {
    run::EndRun(context, host::Code::None, ErrorLocation::None);
    failure = {Outcome::JudgeFailure, "the test data file has an empty name"};
    return false;
  }
  textio::BindStreamToPath(context.file_stream, path);
  context.file_stream.line_feed_ends_line = lf;
  if (!verdict::ReadBoundTestData(context, run_state.data)) {
    failure = TestDataFailure(context.outcome, run_state.data, path);
    return false;
  }
  if (HeaderMakesSense(run_state.data, failure)) return true;
  run::EndRun(context, host::Code::None, ErrorLocation::None);
  return false;
}

// Test data beyond the exercise's limits, judged by the engine built for any size; the user break
// is taken over for the judgement as in the exercise's own run.
Result JudgeLargeFiles(host::Host& quiet, const char* test_data_path, const char* output_path,
                       const char* jury_path, KeptFiles* kept) {
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(quiet, test_data_path, graph, failure)) {
    return {Outcome::JudgeFailure,
            failure.message + (failure.open_code != 0 ? Named(test_data_path) : "")};
  }
  large::AnswerLine line;
  if (!large::ReadAnswerAtAnySize(quiet, output_path, graph.k, line, failure)) {
    // The same rule of blame as the exercise's own reading: only nothing by that name is the
    // contestant's missing output.
    if (failure.open_code != 0) {
      run::RunOutcome opening;
      opening.end = run::RunEnd::RunTimeError;
      opening.code = failure.open_code;
      opening.location = ErrorLocation::AnswerOpen;
      return OutputFailure(opening, failure.absent, output_path);
    }
    return {Outcome::JudgeFailure, failure.message};
  }
  // The jury's first line, for a "No way" only: an orientation there that connects the graph
  // decides at the cost of a check. The jury's file is the judge's own and never needed: one
  // that cannot be read is passed over, but for a break, which ends the judgement.
  large::AnswerLine jury;
  bool jury_read = false;
  if (large::SaysNoWay(line) && jury_path != nullptr && jury_path[0] != '\0') {
    large::ReadFailure unread;
    jury_read = large::ReadAnswerAtAnySize(quiet, jury_path, graph.k, jury, unread);
    if (!jury_read && unread.message == run::UserBreakReason) {
      return {Outcome::JudgeFailure, run::UserBreakReason};
    }
  }
  finding::Finding found;
  try {
    found = large::JudgeAtAnySize(graph, line, jury_read ? &jury : nullptr, nullptr,
                                  kept != nullptr ? &kept->found : nullptr);
  } catch (const std::bad_alloc&) {
    // The data were read; the arrays of the search did not fit in what the process may have.
    return {Outcome::JudgeFailure,
            "the judgement needs more memory than this judge has (n = " + std::to_string(graph.n) +
                ", m = " + std::to_string(graph.m) + ")"};
  }
  Result result = Judged(found);
  if (kept != nullptr) {
    kept->read_large = true;
    kept->graph = std::move(graph);
    kept->line = std::move(line);
    kept->finding = std::move(found);
  }
  return result;
}

// The exercise's own reading and judgement, for test data within its limits.
Result JudgeExerciseFiles(host::Host& quiet, JudgeState& state, const char* test_data_path,
                          const char* output_path) {
  verdict::RunState& run_state = FreshState(state);
  run::RunContext& context = run_state.context;
  Result result;
  if (!StartWithTestData(quiet, test_data_path, false, true, run_state, result)) return result;

  textio::BindStreamToPath(context.file_stream, output_path);
  context.file_stream.line_feed_ends_line = true;
  textio::ByteString line;
  // Only the first line's first bytes can change the verdict: the rest of the output, however
  // large, is not read.
  if (!verdict::ReadAnswerLine(context, line, verdict::RestOfAnswer::Unread)) {
    return OutputFailure(context.outcome, context.file_stream.name_absent, output_path);
  }
  // The judgement is done with the files: a break from now on is the next program's.
  run::EndRun(context, host::Code::None, ErrorLocation::None);
  SkipByteOrderMark(line);
  verdict::ExerciseFinding finding =
      verdict::JudgeAnswerLine(run_state.data, line, run_state.arcs, verdict::Evidence::Full);
  return Judged(verdict::Shared(run_state.data, line, finding));
}

// The test data read once: the header's look and the reading that it chooses take the same
// bytes from one open, and the output is read through the same host.
Result JudgeOnce(frame::ReadOnce& data, JudgeState& state, const char* test_data_path,
                 const char* output_path, const char* jury_path, KeptFiles* kept) {
  if (test_data_path[0] == '\0') {
    return JudgeExerciseFiles(data, state, test_data_path, output_path);
  }
  // The header read at full width decides which reading the files get: the exercise's own
  // within its limits, so that every such file is judged exactly as it always was.
  large::Header header;
  large::ReadFailure failure;
  data.TakeOverUserBreak();
  bool peeked = large::PeekHeader(data, test_data_path, header, failure);
  data.Rewind();
  if (!peeked || (header.read && large::BeyondTheExercise(header))) {
    Result result =
        peeked ? JudgeLargeFiles(data, test_data_path, output_path, jury_path, kept)
               : Result{Outcome::JudgeFailure,
                        failure.message + (failure.open_code != 0 ? Named(test_data_path) : "")};
    data.RestoreUserBreak();
    return result;
  }
  data.RestoreUserBreak();
  // Small enough to keep and read again for a picture.
  if (kept != nullptr) data.KeepAll(MaxKeptTestData);
  return JudgeExerciseFiles(data, state, test_data_path, output_path);
}

// Two slips that make test data unreadable from their first bytes, each named where a judge
// failure on the test data leaves an operator to guess: the files given in the wrong order
// (an answer where the test data belong: a first line of bits alone, or "No way"), and a text
// editor's byte order mark before the header. Whose fault it is stays as it is.
std::string LikelyCause(const std::string& start, const char* path) {
  if (start.size() >= 3 && static_cast<unsigned char>(start[0]) == 0xEF &&
      static_cast<unsigned char>(start[1]) == 0xBB &&
      static_cast<unsigned char>(start[2]) == 0xBF) {
    return "; the test data file" + Named(path) +
           " starts with a byte order mark (an editor's UTF-8 mark), which test data may not hold";
  }
  std::size_t end = start.find_first_of("\r\n");
  if (end == std::string::npos) end = start.size();
  std::string first = start.substr(0, end);
  bool bits = !first.empty() && first.find_first_not_of("01") == std::string::npos;
  if (bits || first == "No way") {
    return "; the test data file" + Named(path) + " looks like an answer (its first line is " +
           (bits ? "bits alone" : "\"No way\"") + "): the files may be given in the wrong order";
  }
  return "";
}

}  // namespace

Result JudgeFiles(host::Host& host, JudgeState& state, const char* test_data_path,
                  const char* output_path, KeptFiles* kept, const char* jury_path) {
  // One chain whatever the caller asks: the test data read once over the output, read once over
  // the quiet host. The output's bytes are kept only for a caller that asks, and its reading is
  // otherwise the host's own; only the test data's format bounds a run without a digit.
  frame::QuietHost quiet(host);
  frame::ReadOnce output(quiet, output_path, frame::ReadOnce::Readers::OneKept, 0);
  if (kept != nullptr) output.KeepAll(SIZE_MAX);
  frame::ReadOnce data(output, test_data_path, frame::ReadOnce::Readers::LookThenRead,
                       large::MostWithoutDigit);
  Result result;
  try {
    result = JudgeOnce(data, state, test_data_path, output_path, jury_path, kept);
  } catch (const std::bad_alloc&) {
    // Whatever of the judgement did not fit in what the process may have: a judge failure
    // that says so, never an abort and never a verdict.
    result = {Outcome::JudgeFailure, "the judgement needs more memory than this judge has"};
  }
  // A run that ended on a failure leaves its file open, as a process that exits may; a caller
  // that judges on gets it back.
  if (state.used) textio::ReleaseAfterEnd(state.run.context, state.run.context.file_stream);
  if (data.Endless()) {
    result = {Outcome::JudgeFailure,
              std::string(large::EndlessReason) + " (an endless source, or a file of blanks)"};
  } else if (result.outcome == Outcome::JudgeFailure &&
             result.message.starts_with("the test data")) {
    result.message += LikelyCause(data.Start(), test_data_path);
  }
  if (kept != nullptr) {
    kept->test_data = data.TakeKept();
    kept->output = output.TakeKept();
    kept->whole = (kept->read_large || data.KeptWhole()) && !data.Endless();
  }
  return result;
}

Result JudgeBytes(JudgeState& state, const std::string& test_data, const std::string& output) {
  // Names of the judgement's own, never seen by a caller: what a failure to read them would
  // name, and none can fail.
  frame::MemoryFiles files({{"test data", &test_data}, {"output", &output}});
  return JudgeFiles(files, state, "test data", "output");
}

bool ReadTestDataFrom(host::Host& host, const char* path, bool lf, verdict::RunState& run_state,
                      Result& failure) {
  frame::QuietHost quiet(host);
  if (!StartWithTestData(quiet, path, true, lf, run_state, failure)) {
    textio::ReleaseAfterEnd(run_state.context, run_state.context.file_stream);
    return false;
  }
  run::EndRun(run_state.context, host::Code::None, ErrorLocation::None);
  return true;
}

}  // namespace adapters
