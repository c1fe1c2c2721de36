// Reading the test data, one record a statement with one check after it.
#include "verdict/test_data.h"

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
[[noreturn]] void RefuseTestData(textio::RunContext& run, ErrorLocation location) {
  textio::EndRun(run, textio::Code::TestDataOutOfLimits, location);
}

struct Record {
  std::int16_t first;
  std::int16_t second;
};

Record ReadRecord(textio::RunContext& run, ErrorLocation read, ErrorLocation limits) {
  Record record;
  record.first = textio::Low16(textio::ReadWholeNumber(run, run.FileStream));
  record.second = textio::Low16(textio::ReadWholeNumber(run, run.FileStream));
  textio::SkipToNextLine(run, run.FileStream);
  textio::CheckIoError(run, read);
  if (!WithinMatrix(record.first) || !WithinMatrix(record.second)) RefuseTestData(run, limits);
  return record;
}

}  // namespace

void ReadTestData(textio::RunContext& run, const textio::ByteString& name, TestData& data) {
  textio::TextStream& stream = run.FileStream;
  textio::BindStream(stream, name);
  textio::OpenForReading(run, stream);
  textio::CheckIoError(run, ErrorLocation::TestDataOpen);

  data.n = textio::Low16(textio::ReadWholeNumber(run, stream));
  data.m = textio::Low16(textio::ReadWholeNumber(run, stream));
  data.k = textio::Low16(textio::ReadWholeNumber(run, stream));
  textio::SkipToNextLine(run, stream);
  textio::CheckIoError(run, ErrorLocation::TestDataHeader);
  // n below 1 stays: such a graph is simply never strongly connected.
  if (data.n > MaxVertices || data.k < 0 || data.k > MaxSwitchableEdges) {
    RefuseTestData(run, ErrorLocation::TestDataHeaderLimits);
  }

  auto fixed_count = static_cast<std::int16_t>(data.m - data.k);
  for (std::int16_t i = 0; i < fixed_count; ++i) {
    Record arc = ReadRecord(run, ErrorLocation::FixedArcRecord, ErrorLocation::FixedArcLimits);
    data.fixed.Add(arc.first, arc.second);
  }
  for (std::int16_t i = 0; i < data.k; ++i) {
    Record edge =
        ReadRecord(run, ErrorLocation::SwitchableEdgeRecord, ErrorLocation::SwitchableEdgeLimits);
    data.edges.a[i] = edge.first;
    data.edges.b[i] = edge.second;
  }

  textio::CloseStream(run, stream);
  textio::CheckIoError(run, ErrorLocation::TestDataClose);
  data.arcs = data.fixed;
}

}  // namespace verdict
