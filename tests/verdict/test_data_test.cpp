// The test data: records, 16-bit storage, what every listed arc means, and what is refused.
#include "verdict/test_data.h"

#include <gtest/gtest.h>

#include <random>

#include "support/run_helpers.h"

namespace {

using testing_support::CrLf;
using testing_support::Report;

struct Read {
  bool ended = false;
  run::RunOutcome outcome;
  std::string output;
  std::unique_ptr<verdict::TestData> data = std::make_unique<verdict::TestData>();
};

Read ReadFrom(const std::string& content) {
  testing_support::FakeHost host;
  host.files["t"] = content;
  auto context = testing_support::StartedRun(host);
  Read result;
  bool read = verdict::ReadTestData(*context, textio::ByteString::From("t"), *result.data);
  result.ended = context->ended;
  EXPECT_EQ(read, !result.ended);
  result.outcome = context->outcome;
  result.output = host.output;
  EXPECT_TRUE(host.open_handles.empty() || result.ended);
  return result;
}

int CountArcs(const verdict::ArcMatrix& m) {
  int count = 0;
  for (int u = 1; u <= verdict::MaxVertices; ++u) {
    for (int v = 1; v <= verdict::MaxVertices; ++v) count += m.Has(u, v) ? 1 : 0;
  }
  return count;
}

// Catches a record stored in the wrong cell, an edge in the wrong order, or a stray arc.
TEST(ReadTestData, TheFourVertexExample) {
  Read r = ReadFrom(CrLf({"4 5 2", "1 2", "2 3", "3 4", "4 1", "1 3"}));
  ASSERT_FALSE(r.ended);
  const verdict::TestData& d = *r.data;
  EXPECT_EQ(d.n, 4);
  EXPECT_EQ(d.m, 5);
  EXPECT_EQ(d.k, 2);
  EXPECT_TRUE(d.fixed.Has(1, 2));
  EXPECT_TRUE(d.fixed.Has(2, 3));
  EXPECT_TRUE(d.fixed.Has(3, 4));
  EXPECT_EQ(CountArcs(d.fixed), 3);
  EXPECT_TRUE(d.fixed.columns[3].Contains(3));  // column 4 holds the tail 3
  EXPECT_EQ(d.edges.a[0], 4);
  EXPECT_EQ(d.edges.b[0], 1);
  EXPECT_EQ(d.edges.a[1], 1);
  EXPECT_EQ(d.edges.b[1], 3);
}

// Catches record forms that shift the numbers of later records.
TEST(ReadTestData, RecordForms) {
  struct Case {
    const char* name;
    std::string content;
    int n, m, k, arcs;
    std::vector<std::pair<int, int>> expected_arcs;
    std::vector<std::pair<int, int>> expected_edges;
  };
  const Case cases[] = {
      {"no_fixed_arcs_when_m_minus_k_below_1",
       CrLf({"3 2 3", "1 2", "2 3", "3 1"}),
       3,
       2,
       3,
       0,
       {},
       {{1, 2}, {2, 3}, {3, 1}}},
      {"k_zero", CrLf({"2 2 0", "1 2", "2 1"}), 2, 2, 0, 2, {{1, 2}, {2, 1}}, {}},
      {"n_zero_still_reads_records", CrLf({"0 1 0", "5 6"}), 0, 1, 0, 1, {{5, 6}}, {}},
      {"third_number_and_fourth_header_number_skipped",
       CrLf({"3 2 1 99", "1 2 3", "3 1 x"}),
       3,
       2,
       1,
       1,
       {{1, 2}},
       {{3, 1}}},
      {"record_split_over_two_lines",
       CrLf({"3 2 0", "1", "2 7", "2 3"}),
       3,
       2,
       0,
       2,
       {{1, 2}, {2, 3}},
       {}},
      {"cr_only_lines", "3 2 1\r1 2\r2 3\r", 3, 2, 1, 1, {{1, 2}}, {{2, 3}}},
      {"self_loop_and_end_above_n_are_kept",
       CrLf({"2 2 0", "1 1", "2 210"}),
       2,
       2,
       0,
       2,
       {{1, 1}, {2, 210}},
       {}},
      {"lines_after_the_last_record_are_never_read",
       CrLf({"2 1 0", "1 2", "junk 12abc"}),
       2,
       1,
       0,
       1,
       {{1, 2}},
       {}},
      {"sixteen_bit_storage", CrLf({"65540 65537 0", "1 2"}), 4, 1, 0, 1, {{1, 2}}, {}},
      {"hexadecimal_numbers", CrLf({"$3 $2 $1", "$1 $2", "$3 $1"}), 3, 2, 1, 1, {{1, 2}}, {{3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = ReadFrom(c.content);
    ASSERT_FALSE(r.ended) << r.output;
    EXPECT_EQ(r.data->n, c.n);
    EXPECT_EQ(r.data->m, c.m);
    EXPECT_EQ(r.data->k, c.k);
    EXPECT_EQ(CountArcs(r.data->fixed), c.arcs);
    for (auto [u, v] : c.expected_arcs) EXPECT_TRUE(r.data->fixed.Has(u, v)) << u << ">" << v;
    for (std::size_t i = 0; i < c.expected_edges.size(); ++i) {
      EXPECT_EQ(r.data->edges.a[i], c.expected_edges[i].first);
      EXPECT_EQ(r.data->edges.b[i], c.expected_edges[i].second);
    }
  }
}

// Catches a count that cancels an arc listed twice, 256 or 257 times.
TEST(ReadTestData, AnArcListedOftenIsStillOneArc) {
  for (int times : {2, 256, 257}) {
    std::string content = "2 " + std::to_string(times) + " 0\r\n";
    for (int i = 0; i < times; ++i) content += "1 2\r\n";
    Read r = ReadFrom(content);
    ASSERT_FALSE(r.ended);
    EXPECT_TRUE(r.data->fixed.Has(1, 2)) << times;
    EXPECT_EQ(CountArcs(r.data->fixed), 1);
  }
}

// Catches out-of-limits data judged instead of refused, at the wrong place, or after storing.
TEST(ReadTestData, DataOutsideTheLimitsAreRefused) {
  struct Case {
    const char* name;
    std::string content;
    int code, location;
    int stored = 0;  // arcs of the records before the refused one
  };
  const Case cases[] = {
      {"n_above_210", CrLf({"211 0 0"}), 201, 0x38},
      {"k_above_16", CrLf({"3 17 17"}), 201, 0x38},
      {"k_negative", CrLf({"3 1 -1"}), 201, 0x38},
      {"k_negative_by_16_bit_storage", CrLf({"3 0 65535"}), 201, 0x38},
      {"empty_file", "", 201, 0x38},
      {"header_n_only", "4", 201, 0x38},
      {"header_without_k", CrLf({"4 5"}), 201, 0x38},
      {"header_k_on_a_later_line_missing", "4\r\n5\r\n", 201, 0x38},
      {"header_cut_by_end_of_file_marker", "4 5\x1a 2\r\n", 201, 0x38},
      {"only_an_end_of_file_marker", "\x1a", 201, 0x38},
      {"malformed_number_before_a_cut_header_106", "4x", 106, 0x30},
      {"header_whole_arcs_missing", "4 5 0", 201, 0x48},
      {"fixed_end_zero", CrLf({"3 1 0", "0 1"}), 201, 0x48},
      {"fixed_end_above_210", CrLf({"3 1 0", "1 211"}), 201, 0x48},
      {"fixed_end_negative", CrLf({"3 1 0", "-1 2"}), 201, 0x48},
      {"switchable_end_above_210", CrLf({"3 1 1", "1 300"}), 201, 0x58},
      {"truncated_file", "3 3 1\r\n1 2\r\n", 201, 0x48, 1},
      {"truncated_record", "3 1 0\r\n1", 201, 0x48},
      {"lone_lf_lines", "3 2 1\n1 2\n2 3\n", 201, 0x48},
      // A lone LF is an ordinary byte in the bulk path too: the first record's skip takes the
      // rest of the file.
      {"crlf_header_then_lone_lf_records", "2 2 0\r\n1 2\n2 1\n", 201, 0x48, 1},
      {"marker_between_the_numbers_of_a_record", "2 2 0\r\n1\x1a 2\r\n2 1\r\n", 201, 0x48},
      {"refused_record_before_good_ones", CrLf({"2 3 0", "0 5", "1 2", "2 1"}), 201, 0x48},
      {"sixteen_bit_count_of_fixed_arcs", CrLf({"2 -32768 1", "1 2"}), 201, 0x48, 1},
      {"end_of_file_marker_mid_file",
       "3 2 1\r\n1 2\r\n\x1a"
       "2 3\r\n",
       201, 0x58, 1},
      {"malformed_header_number", CrLf({"3 2x 1"}), 106, 0x30},
      {"malformed_arc_number", CrLf({"3 1 0", "1 +"}), 106, 0x40},
      {"malformed_edge_number", CrLf({"3 1 1", "$ 1"}), 106, 0x50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = ReadFrom(c.content);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.outcome.ExitStatus(), c.code);
    EXPECT_EQ(r.output, Report(c.code, c.location));
    EXPECT_EQ(CountArcs(r.data->fixed), c.stored);
  }
}

// Catches a refusal explained wrongly: what was refused, in which record, with which value.
TEST(ReadTestData, EachRefusalSaysWhy) {
  using verdict::RefusalKind;
  struct Case {
    const char* name;
    std::string content;
    RefusalKind kind;
    int record, value, location;
  };
  const Case cases[] = {
      {"header_cut", "4 5", RefusalKind::HeaderCutShort, 0, 0, 0x38},
      {"too_many_vertices", CrLf({"211 0 0"}), RefusalKind::TooManyVertices, 0, 211, 0x38},
      {"too_many_edges", CrLf({"3 17 17"}), RefusalKind::EdgeCountOutside, 0, 17, 0x38},
      {"fixed_arcs_end_early", CrLf({"3 3 1", "1 2"}), RefusalKind::DataEnd, 2, 0, 0x48},
      {"fixed_arc_cut_mid_record", "3 1 0\r\n1", RefusalKind::DataEnd, 1, 0, 0x48},
      {"switchable_edges_end_early", CrLf({"3 2 2", "1 2"}), RefusalKind::DataEnd, 2, 0, 0x58},
      {"plain_record_end_zero", CrLf({"3 2 0", "1 2", "0 1"}), RefusalKind::EndOutside, 2, 0, 0x48},
      {"general_record_end_above", CrLf({"3 1 0", "+1 211"}), RefusalKind::EndOutside, 1, 211,
       0x48},
      {"switchable_end_above", CrLf({"3 1 1", "1 300"}), RefusalKind::EndOutside, 1, 300, 0x58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = ReadFrom(c.content);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.output, Report(201, c.location));
    EXPECT_EQ(r.data->refusal.kind, c.kind);
    EXPECT_EQ(r.data->refusal.record, c.record);
    EXPECT_EQ(r.data->refusal.value, c.value);
  }
}

// Catches a written header taken for a cut one: n below 1 and k = 0 are judged, not refused.
TEST(ReadTestData, WrittenHeadersAreReadWhateverTheirValues) {
  struct Case {
    std::string content;
    std::int16_t n;
  };
  for (const Case& c : {Case{"4 0 0", 4}, Case{CrLf({"0 0 0"}), 0}, Case{"0\r\n0\r\n0\x1a", 0},
                        Case{CrLf({"40000 0 0"}), -25536}}) {
    SCOPED_TRACE(c.content);
    Read r = ReadFrom(c.content);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.data->n, c.n);
  }
}

// Catches a missing test data file not ending the run with 2 at the open.
TEST(ReadTestData, AMissingFileEndsTheRunAtTheOpen) {
  testing_support::FakeHost host;
  auto context = testing_support::StartedRun(host);
  auto data = std::make_unique<verdict::TestData>();
  EXPECT_FALSE(verdict::ReadTestData(*context, textio::ByteString::From("none"), *data));
  EXPECT_TRUE(context->ended);
  EXPECT_EQ(host.output, Report(2, 0x20));
}

}  // namespace

namespace {

// Catches columns that disagree with the rows, whether each arc sets its column bit or the
// columns are filled from the rows after many arcs.
TEST(ReadTestData, ColumnsAgreeWithRowsForFewAndManyArcs) {
  std::mt19937 random(4096);
  for (int arcs : {300, 5000}) {
    std::string content = "210 " + std::to_string(arcs) + " 0\r\n";
    for (int i = 0; i < arcs; ++i) {
      content +=
          std::to_string(1 + random() % 210) + " " + std::to_string(1 + random() % 210) + "\r\n";
    }
    Read r = ReadFrom(content);
    ASSERT_FALSE(r.ended);
    for (int u = 1; u <= verdict::MaxVertices; ++u) {
      for (int v = 1; v <= verdict::MaxVertices; ++v) {
        ASSERT_EQ(r.data->fixed.columns[v - 1].Contains(u), r.data->fixed.rows[u - 1].Contains(v))
            << arcs << " arcs, cell " << u << " " << v;
      }
    }
  }
}

}  // namespace
