// The judgement done the slow way, for the benchmarks only: the full byte matrix with arc
// counts, the cell-equals-1 test, two recursive depth-first passes, and "No way" checked by
// trying all 2^k orientations in counter order. It reads and writes through the same streams
// as verdict, so the figures beside it differ by the judgement alone.
#include <cstdint>

#include "host/posix_host.h"
#include "run/end_of_run.h"
#include "textio/reading.h"
#include "textio/writing.h"
#include "verdict/control_line.h"

namespace {

// Largest vertex number the arrays below can take. They are sized one larger so that vertices
// index directly from 1 to 210, leaving row and column 0 idle.
constexpr int MaxVertices = 210;

// The whole state of one judgement. Judge fills it from the test data and the answer,
// ApplyOrientation rewrites cells from bits, and the two passes share visited and count, so these
// functions must run one after another.
struct Baseline {
  run::RunContext context;
  verdict::ControlLine names;
  std::int16_t n = 0, m = 0, k = 0;
  // While the fixed arcs are read, cell[u][v] counts the arcs u -> v. ApplyOrientation later
  // stores 0 or 1 in the cells of the switchable pairs. The passes follow a cell when it equals
  // exactly 1.
  std::uint8_t cell[MaxVertices + 1][MaxVertices + 1] = {};
  // Ends of the switchable edges, used from index 1 to k. The header check keeps k at 16 or below,
  // which is why 17 slots are enough.
  std::int16_t a[17] = {}, b[17] = {};
  std::uint8_t bits[17] = {};
  std::uint8_t visited[MaxVertices + 1] = {};
  int count = 0;
};

// Static storage keeps the matrix off the stack, and constinit makes the compiler reject an
// initialiser that would need code at start-up.
constinit Baseline state;

// Marks v before looking at its row, so a vertex is entered at most once and the recursion goes at
// most n deep. StronglyConnected must clear visited and count first.
void VisitForward(int v) {
  state.visited[v] = 1;
  ++state.count;
  for (int i = 1; i <= state.n; ++i) {
    if (state.visited[i] == 0 && state.cell[v][i] == 1) VisitForward(i);
  }
}

// Scans column v instead of row v, which walks the arcs against their direction and so counts the
// vertices that can reach the start.
void VisitBackward(int v) {
  state.visited[v] = 1;
  ++state.count;
  for (int i = 1; i <= state.n; ++i) {
    if (state.visited[i] == 0 && state.cell[i][v] == 1) VisitBackward(i);
  }
}

// If vertex 1 reaches everyone and everyone reaches vertex 1, any two vertices are joined through
// it. The first count is saved in forward because the second pass reuses the same counter and
// marks.
bool StronglyConnected() {
  for (int i = 1; i <= state.n; ++i) state.visited[i] = 0;
  state.count = 0;
  VisitForward(1);
  int forward = state.count;
  for (int i = 1; i <= state.n; ++i) state.visited[i] = 0;
  state.count = 0;
  VisitBackward(1);
  return forward == state.n && state.count == state.n;
}

// Bit 0 opens a -> b and bit 1 opens b -> a. Both cells are written each time, so nothing of the
// previous orientation stays behind between steps of the search.
void ApplyOrientation() {
  for (int i = 1; i <= state.k; ++i) {
    state.cell[state.a[i]][state.b[i]] = state.bits[i] == 0 ? 1 : 0;
    state.cell[state.b[i]][state.a[i]] = state.bits[i] == 0 ? 0 : 1;
  }
}

// Adds one to bits read as a binary number whose last bit is the lowest: 0 1 1 becomes 1 0 0. When
// all bits are 1 it clears them and returns false, which ends the search.
bool NextOrientation() {
  int i = state.k;
  while (i > 0 && state.bits[i] == 1) state.bits[i--] = 0;
  if (i == 0) return false;
  state.bits[i] = 1;
  return true;
}

// Judges the claim "No way": the first strongly connected orientation refutes it and gives 'N',
// and 'Y' follows only after all 2^k have failed. With k = 0 the single test of the fixed arcs
// decides.
std::uint8_t SearchOrientations() {
  for (int i = 1; i <= state.k; ++i) state.bits[i] = 0;
  for (;;) {
    ApplyOrientation();
    if (StronglyConnected()) return 'N';
    if (!NextOrientation()) return 'Y';
  }
}

// The ends were cut to 16 bits and may be negative, so both limits are tested before they index
// cell.
bool WithinMatrix(std::int16_t v) {
  return v >= 1 && v <= MaxVertices;
}

// Reads one record; false when the run ended.
bool ReadPair(run::ErrorLocation location, std::int16_t& first, std::int16_t& second) {
  run::RunContext& context = state.context;
  first = textio::Low16(textio::ReadWholeNumber(context, context.file_stream));
  second = textio::Low16(textio::ReadWholeNumber(context, context.file_stream));
  textio::SkipToNextLine(context, context.file_stream);
  // The stream's error is looked at before the numbers are, so a failed read is reported as itself
  // and not as data out of limits.
  if (!run::CheckIoError(context, location)) return false;
  if (WithinMatrix(first) && WithinMatrix(second)) return true;
  run::EndRun(context, textio::Code::TestDataOutOfLimits, location);
  return false;
}

// Returns false as soon as a step has ended the run, so that main reports a normal end only after
// the verdict has been written.
bool Judge() {
  using run::ErrorLocation;
  run::RunContext& context = state.context;
  if (!verdict::ReadControlLine(context, state.names)) return false;

  textio::BindStream(context.file_stream, state.names.test_data_name);
  textio::OpenForReading(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::TestDataOpen)) return false;
  state.n = textio::Low16(textio::ReadWholeNumber(context, context.file_stream));
  state.m = textio::Low16(textio::ReadWholeNumber(context, context.file_stream));
  state.k = textio::Low16(textio::ReadWholeNumber(context, context.file_stream));
  textio::SkipToNextLine(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::TestDataHeader)) return false;
  // This must come before the loops below, which index a, b and bits by k.
  if (state.n > MaxVertices || state.k < 0 || state.k > 16) {
    run::EndRun(context, textio::Code::TestDataOutOfLimits, ErrorLocation::TestDataHeaderLimits);
    return false;
  }
  // m - k is computed as an int and then narrowed to 16 bits, the same width as the header's
  // numbers.
  for (int i = 0; i < static_cast<std::int16_t>(state.m - state.k); ++i) {
    std::int16_t u, v;
    if (!ReadPair(ErrorLocation::FixedArcRecord, u, v)) return false;
    ++state.cell[u][v];
  }
  for (int i = 1; i <= state.k; ++i) {
    if (!ReadPair(ErrorLocation::SwitchableEdgeRecord, state.a[i], state.b[i])) return false;
  }
  // The same stream object serves the answer next, so it is closed and checked before it is bound
  // again.
  textio::CloseStream(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::TestDataClose)) return false;

  textio::BindStream(context.file_stream, state.names.answer_name);
  textio::OpenForReading(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::AnswerOpen)) return false;
  textio::ByteString line;
  textio::ReadLine(context, context.file_stream, line, 255);
  textio::SkipToNextLine(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::AnswerRead)) return false;
  textio::CloseStream(context, context.file_stream);
  if (!run::CheckIoError(context, ErrorLocation::AnswerClose)) return false;

  // 'N' is already the verdict for a line that is too short or has a character other than 0 and 1
  // among the first k.
  std::uint8_t letter = 'N';
  bool line_end = false;
  if (line == "No way") {
    letter = SearchOrientations();
  } else if (line.length >= state.k) {
    // Only the first k characters are examined and longer lines are accepted. With k = 0 an empty
    // line passes and the fixed arcs alone are judged.
    bool well_formed = true;
    for (int i = 1; i <= state.k && well_formed; ++i) {
      well_formed = line.bytes[i - 1] == '0' || line.bytes[i - 1] == '1';
    }
    if (well_formed) {
      for (int i = 1; i <= state.k; ++i) state.bits[i] = line.bytes[i - 1] - '0';
      ApplyOrientation();
      letter = StronglyConnected() ? 'Y' : 'N';
      line_end = true;
    }
  }
  // A line end follows the letter only when a string of bits was judged. After a "No way" answer
  // or a malformed one the letter stands alone.
  textio::WriteLetter(context, context.standard_output, letter, 0);
  if (line_end) {
    textio::WriteLineEnd(context, context.standard_output);
  } else {
    textio::EndWrite(context, context.standard_output);
  }
  return run::CheckIoError(context, ErrorLocation::VerdictWrite);
}

}  // namespace

int main() {
  host::PosixHost host;
  run::StartUp(state.context, host);
  if (Judge()) run::EndRun(state.context, textio::Code::None, run::ErrorLocation::None);
  host::PosixHost::ExitProcess(state.context.outcome.ExitStatus());
}
