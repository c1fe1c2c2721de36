// The reasons behind refusals of test data, and the finding of an answer as every size shares it.
#include "verdict/reason.h"

#include <cstdarg>
#include <cstdio>

#include "verdict/exercise.h"

namespace verdict {
namespace {

// Formats into reason.text and cuts the line at 200 bytes, because vsnprintf counts the
// terminating zero within the size it is given. The format attribute has the compiler check each
// call's arguments against its format string.
[[gnu::format(printf, 2, 3)]] void Say(Reason& reason, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(reason.text, sizeof reason.text, format, arguments);
  va_end(arguments);
}

}  // namespace

finding::Finding Shared(const TestData& data, const textio::ByteString& answer_line,
                        const ExerciseFinding& finding) {
  finding::Finding shared;
  shared.kind = finding.kind;
  // The reader accepts a header with n below 1, so n can be negative here: cast directly, -5 would
  // become 4294967291. k needs no such clamp, as the reader refuses it outside 0..16.
  shared.n = static_cast<std::uint32_t>(data.n < 0 ? 0 : data.n);
  shared.k = static_cast<std::uint32_t>(data.k);
  shared.answer_start.assign(reinterpret_cast<const char*>(answer_line.bytes), answer_line.length);
  shared.line_length = answer_line.length;
  // The index is -1 unless the kind sets it, so the kind must be tested before it is used as a
  // subscript.
  if (finding.kind == FindingKind::NotABit) {
    shared.byte_index = static_cast<std::uint32_t>(finding.index);
    shared.byte_value = answer_line.bytes[finding.index];
  }
  if (finding.kind == FindingKind::SwitchableBridge) {
    shared.edge = static_cast<std::uint32_t>(finding.index);
    shared.edge_a = static_cast<std::uint32_t>(data.edges.a[finding.index]);
    shared.edge_b = static_cast<std::uint32_t>(data.edges.b[finding.index]);
  }
  shared.cut_off_vertex = static_cast<std::uint32_t>(finding.cut_off_vertex);
  shared.cannot_reach_1 = finding.cannot_reach_1;
  // Only the first k entries belong to edges, and for other kinds the witness may be mere
  // defaults, which would read as a row of zeros. Edge 0 gives the first character.
  if (finding.kind == FindingKind::Connectable) {
    for (int i = 0; i < data.k; ++i) {
      shared.witness.push_back(finding.witness[i] == EdgeDirection::AToB ? '0' : '1');
    }
  }
  return shared;
}

Reason DescribeRefusal(const TestData& data, run::ErrorLocation location) {
  const Refusal& refusal = data.refusal;
  // Only the record refusals below use this word; for a header refusal it is set but not read.
  const char* record =
      location == run::ErrorLocation::SwitchableEdgeLimits ? "switchable edge" : "fixed arc";
  Reason reason{};
  switch (refusal.kind) {
    case RefusalKind::HeaderCutShort:
      Say(reason, "the test data end before the header n m k is complete");
      return reason;
    case RefusalKind::TooManyVertices:
      Say(reason, "the test data have n = %d vertices, more than %d", refusal.value, MaxVertices);
      return reason;
    case RefusalKind::EdgeCountOutside:
      Say(reason, "the test data have k = %d switchable edge%s, outside 0..%d", refusal.value,
          Plural(refusal.value), MaxSwitchableEdges);
      return reason;
    case RefusalKind::DataEnd:
      Say(reason, "the test data end before %s %d", record, refusal.record);
      return reason;
    case RefusalKind::EndOutside:
      finding::ExplainRefusal(
          {finding::RefusalKind::EndOutside, record, refusal.record, refusal.value, MaxVertices},
          reason.text, sizeof reason.text);
      return reason;
    // Leaves the switch for the general sentence below, so the reason is never empty.
    case RefusalKind::None:
      break;
  }
  Say(reason, "the test data are outside the exercise's limits");
  return reason;
}

Reason DescribeSenselessHeader(const TestData& data) {
  // Zero-filled, so a header that passes both tests returns an empty text.
  Reason reason{};
  if (data.n < 1) {
    finding::ExplainRefusal({finding::RefusalKind::NoVertex, "", 0, data.n, 0}, reason.text,
                            sizeof reason.text);
  } else if (data.m < data.k) {
    // With m = 1 and k = 2 the reader's fixed arc count is -1, so it reads no fixed arcs and goes
    // straight to the switchable edges.
    Say(reason, "the test data have m = %d edge%s, fewer than k = %d switchable edge%s", data.m,
        Plural(data.m), data.k, Plural(data.k));
  }
  return reason;
}

}  // namespace verdict
