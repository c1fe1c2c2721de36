// Reading the test data, one record a statement with one check after it.
#include "verdict/test_data.h"

#include "run/end_of_run.h"
#include "textio/reading.h"

namespace verdict {
namespace {

using run::ErrorLocation;

bool WithinMatrix(std::int16_t vertex) {
  return vertex >= 1 && vertex <= MaxVertices;
}

// Test data that no judgement can trust are the data's fault, never the answer's: the run
// ends as a run-time error rather than with a verdict. A record cut short by the end of the
// file reads as 0 and lands here too, so a truncated file, or one whose lines end in LF
// alone, is refused instead of being judged as if its arcs were missing.
bool RefuseTestData(run::RunContext& context, ErrorLocation location, TestData& data,
                    Refusal refusal) {
  data.refusal = refusal;
  run::EndRun(context, textio::Code::TestDataOutOfLimits, location);
  return false;
}

// Why a record is refused: cut short by the end of the data, or an end outside 1..MaxVertices.
// The ends as read, before their low 16 bits are kept: the refusal names the number as written.
Refusal RecordRefusal(std::int32_t first, std::int32_t second, bool ended, int record) {
  if (ended) return {RefusalKind::DataEnd, record, 0};
  return {RefusalKind::EndOutside, record, WithinMatrix(textio::Low16(first)) ? second : first};
}

struct Record {
  std::int16_t first;
  std::int16_t second;
};

// Reads record `number` as one statement with its check; false when the run ended.
bool ReadRecord(run::RunContext& context, ErrorLocation read, ErrorLocation limits, TestData& data,
                int number, Record& record) {
  bool present[2];
  // The record being read, for a program that says where a malformed number stands.
  data.refusal.record = number;
  std::int32_t first = textio::ReadWholeNumber(context, context.file_stream, present[0]);
  std::int32_t second = textio::ReadWholeNumber(context, context.file_stream, present[1]);
  record.first = textio::Low16(first);
  record.second = textio::Low16(second);
  textio::SkipToNextLine(context, context.file_stream);
  if (!run::CheckIoError(context, read)) return false;
  if (!WithinMatrix(record.first) || !WithinMatrix(record.second)) {
    return RefuseTestData(context, limits, data,
                          RecordRefusal(first, second, !(present[0] && present[1]), number));
  }
  return true;
}

// Reads `count` records into `store(record)`: the plain ones in bulk, each other one as its
// own statement. A plain record passes its check trivially (nothing can fail in the buffer),
// and is refused like any other when an end lies outside 1..MaxVertices. False when the run ended.
template <class Store>
bool ReadRecords(run::RunContext& context, int count, ErrorLocation read, ErrorLocation limits,
                 TestData& data, Store&& store) {
  for (int done = 0; done < count;) {
    bool refused = false;
    std::int32_t refused_ends[2] = {0, 0};
    Record record;
    done += textio::TakePlainNumberPairs(
        context, context.file_stream, count - done, [&](std::int32_t first, std::int32_t second) {
          // A record of its own in the loop, kept in registers: only a refused one is kept.
          Record plain{textio::Low16(first), textio::Low16(second)};
          refused = !WithinMatrix(plain.first) || !WithinMatrix(plain.second);
          if (refused) {
            refused_ends[0] = first;
            refused_ends[1] = second;
            return false;
          }
          store(plain);
          return true;
        });
    if (refused) {
      return RefuseTestData(context, limits, data,
                            RecordRefusal(refused_ends[0], refused_ends[1], false, done));
    }
    if (done == count) break;
    if (!ReadRecord(context, read, limits, data, done + 1, record)) return false;
    store(record);
    ++done;
  }
  return true;
}

}  // namespace

bool ReadTestData(run::RunContext& context, const textio::ByteString& name, TestData& data) {
  textio::BindStream(context.file_stream, name);
  return ReadBoundTestData(context, data);
}

bool ReadBoundTestData(run::RunContext& context, TestData& data) {
  textio::TextStream& stream = context.file_stream;
  textio::OpenForReading(context, stream);
  if (!run::CheckIoError(context, ErrorLocation::TestDataOpen)) return false;

  bool present[3];
  data.n = textio::Low16(textio::ReadWholeNumber(context, stream, present[0]));
  data.m = textio::Low16(textio::ReadWholeNumber(context, stream, present[1]));
  data.k = textio::Low16(textio::ReadWholeNumber(context, stream, present[2]));
  textio::SkipToNextLine(context, stream);
  if (!run::CheckIoError(context, ErrorLocation::TestDataHeader)) return false;
  // A header cut short is no graph without vertices: the file is empty or truncated. n below 1
  // stays when it is written: such a graph is simply never strongly connected.
  if (!(present[0] && present[1] && present[2])) {
    return RefuseTestData(context, ErrorLocation::TestDataHeaderLimits, data,
                          {RefusalKind::HeaderCutShort, 0, 0});
  }
  if (data.n > MaxVertices) {
    return RefuseTestData(context, ErrorLocation::TestDataHeaderLimits, data,
                          {RefusalKind::TooManyVertices, 0, data.n});
  }
  if (data.k < 0 || data.k > MaxSwitchableEdges) {
    return RefuseTestData(context, ErrorLocation::TestDataHeaderLimits, data,
                          {RefusalKind::EdgeCountOutside, 0, data.k});
  }

  // Many arcs go into the rows alone and the columns follow in one transposition, which costs
  // about as much as setting the column bits of a few thousand arcs one by one.
  constexpr int ManyArcs = 4096;
  auto fixed_count = static_cast<std::int16_t>(data.m - data.k);
  auto read_arcs = [&](auto&& store) {
    return ReadRecords(context, fixed_count, ErrorLocation::FixedArcRecord,
                       ErrorLocation::FixedArcLimits, data, store);
  };
  bool many = fixed_count >= ManyArcs;
  bool read =
      many ? read_arcs([&](const Record& arc) { data.fixed.AddToRow(arc.first, arc.second); })
           : read_arcs([&](const Record& arc) { data.fixed.Add(arc.first, arc.second); });
  if (!read) return false;
  if (many) data.fixed.FillColumnsFromRows();
  int edge = 0;
  if (!ReadRecords(context, data.k, ErrorLocation::SwitchableEdgeRecord,
                   ErrorLocation::SwitchableEdgeLimits, data, [&](const Record& ends) {
                     data.edges.a[edge] = ends.first;
                     data.edges.b[edge++] = ends.second;
                   })) {
    return false;
  }

  textio::CloseStream(context, stream);
  return run::CheckIoError(context, ErrorLocation::TestDataClose);
}

}  // namespace verdict
