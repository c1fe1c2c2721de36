// Reading the test data, one record a statement with one check after it.
#include "verdict/test_data.h"

#include <algorithm>

#include "textio/end_of_run.h"
#include "textio/reading.h"

namespace verdict {
namespace {

using textio::ErrorLocation;

bool WithinMatrix(std::int16_t vertex) {
  return vertex >= 1 && vertex <= MaxVertices;
}

// Test data that no judgement can trust are the data's fault, never the answer's: the run
// ends as a run-time error rather than with a verdict. A record cut short by the end of the
// file reads as 0 and lands here too, so a truncated file, or one whose lines end in LF
// alone, is refused instead of being judged as if its arcs were missing.
bool RefuseTestData(textio::RunContext& run, ErrorLocation location) {
  textio::EndRun(run, textio::Code::TestDataOutOfLimits, location);
  return false;
}

struct Record {
  std::int16_t first;
  std::int16_t second;
};

// Reads one record as one statement with its check; false when the run ended. Inline in the
// loops over tens of thousands of records.
[[gnu::always_inline]] inline bool ReadRecord(textio::RunContext& run, ErrorLocation read,
                                              ErrorLocation limits, Record& record) {
  std::int32_t first;
  std::int32_t second;
  textio::ReadNumberPair(run, run.FileStream, first, second);
  if (!textio::CheckIoError(run, read)) return false;
  record.first = textio::Low16(first);
  record.second = textio::Low16(second);
  if (!WithinMatrix(record.first) || !WithinMatrix(record.second)) {
    return RefuseTestData(run, limits);
  }
  return true;
}

}  // namespace

bool ReadTestData(textio::RunContext& run, const textio::ByteString& name, TestData& data) {
  textio::TextStream& stream = run.FileStream;
  textio::BindStream(stream, name);
  textio::OpenForReading(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::TestDataOpen)) return false;

  data.n = textio::Low16(textio::ReadWholeNumber(run, stream));
  data.m = textio::Low16(textio::ReadWholeNumber(run, stream));
  data.k = textio::Low16(textio::ReadWholeNumber(run, stream));
  textio::SkipToNextLine(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::TestDataHeader)) return false;
  // n below 1 stays: such a graph is simply never strongly connected.
  if (data.n > MaxVertices || data.k < 0 || data.k > MaxSwitchableEdges) {
    return RefuseTestData(run, ErrorLocation::TestDataHeaderLimits);
  }

  auto fixed_count = static_cast<std::int16_t>(data.m - data.k);
  Record record;
  for (std::int16_t i = 0; i < fixed_count; ++i) {
    if (!ReadRecord(run, ErrorLocation::FixedArcRecord, ErrorLocation::FixedArcLimits, record)) {
      return false;
    }
    data.fixed.Add(record.first, record.second);
  }
  for (std::int16_t i = 0; i < data.k; ++i) {
    if (!ReadRecord(run, ErrorLocation::SwitchableEdgeRecord, ErrorLocation::SwitchableEdgeLimits,
                    record)) {
      return false;
    }
    data.edges.a[i] = record.first;
    data.edges.b[i] = record.second;
  }

  textio::CloseStream(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::TestDataClose)) return false;
  // Only rows and columns 1..n are ever read, the rest start out as zero.
  std::size_t used = data.n < 1 ? 0 : static_cast<std::size_t>(data.n);
  std::copy_n(data.fixed.rows, used, data.arcs.rows);
  std::copy_n(data.fixed.columns, used, data.arcs.columns);
  return true;
}

}  // namespace verdict
