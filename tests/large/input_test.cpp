// Test data beyond the exercise's limits, read as a problem setter means them: the boundary on
// both sides of each limit, every refusal and where it lies, both line conventions, a byte
// order mark, answers longer than any line the exercise reads, and a header that announces far
// more than its file holds.
#include "large/input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "adapters/adapter.h"
#include "support/fake_host.h"
#include "support/judging.h"

namespace {

using adapters::Outcome;
using testing_support::FakeHost;

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// A ring 1 -> 2 -> ... -> n -> 1 of switchable edges listed from v to v + 1: "0" bits connect.
std::string SwitchableRing(int n) {
  std::string data = std::to_string(n) + " " + std::to_string(n) + " " + std::to_string(n) + "\n";
  for (int v = 1; v <= n; ++v) data += std::to_string(v) + " " + std::to_string(v % n + 1) + "\n";
  return data;
}

// The same ring of fixed arcs on 211 vertices, just past the exercise's n, with the record from
// `v` written as `record` (its line end included) and a header line `header`.
std::string FixedRing(int v, const std::string& record, const std::string& header = "211 211 0\n") {
  std::string data = header;
  for (int u = 1; u <= 211; ++u) {
    data += u == v ? record : std::to_string(u) + " " + std::to_string(u % 211 + 1) + "\n";
  }
  return data;
}

struct Row {
  const char* name;
  std::string data;
  std::string output;
  Outcome outcome;
  std::string reason;
};

// Catches a boundary drawn elsewhere than n 210, k 16, m 32,767 (a file within them read any
// other way than the exercise reads it), a 16-bit wrap beyond them, a refusal that names the
// wrong record or no place, a line convention or a byte order mark misread, and a cut at 255
// bytes of the answer.
TEST(LargeReading, EachFileAsAProblemSetterMeansIt) {
  // Within the limits, ends up to 210 count for nothing, as the exercise has it; one record
  // more and m is beyond them, where every end must lie in 1..n.
  std::string at_m_limit = "2 32767 0\n1 2\n2 1\n" + Repeat("1 200\n", 32765);
  std::string past_m_limit = "2 32768 0\n1 2\n2 1\n" + Repeat("1 200\n", 32766);
  const Row rows[] = {
      {"m_at_the_limit_is_the_exercise's", at_m_limit, "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {"m_past_the_limit_has_every_end_in_range", past_m_limit, "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 3 has the end 200, outside 1..2"},
      {"m_past_16_bits_is_not_wrapped", "2 65538 0\n1 2\n2 1\n", "\n", Outcome::JudgeFailure,
       "the test data end before fixed arc 3"},
      {"n_at_the_limit_is_the_exercise's", "210 1 0\n1 211\n", "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 1 has the end 211, outside 1..210"},
      {"n_past_the_limit", "211 1 0\n1 211\n", "\n", Outcome::WrongAnswer,
       "with this orientation vertex 2 cannot be reached from vertex 1"},
      {"k_at_the_limit_is_the_exercise's", SwitchableRing(16), std::string(16, '0') + "\n",
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"k_past_the_limit", SwitchableRing(17), std::string(17, '0') + "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {"crlf_lines", "300 300 300\r\n" + SwitchableRing(300).substr(12), std::string(300, '0'),
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"byte_order_mark_skipped", SwitchableRing(300), "\xEF\xBB\xBF" + std::string(300, '1'),
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"answer_longer_than_255_bytes", SwitchableRing(300),
       std::string(279, '0') + "x" + std::string(30, '0') + "\n", Outcome::PresentationError,
       "byte 280 of the output is 'x', not 0 or 1"},
      {"answer_short", SwitchableRing(300), std::string(299, '0') + "\r\n",
       Outcome::PresentationError,
       "the first line of the output has 299 bytes, fewer than the 300 switchable edges"},
      {"answer_wrong", SwitchableRing(300), "1" + std::string(299, '0'), Outcome::WrongAnswer,
       "with this orientation vertex 2 cannot be reached from vertex 1"},
      {"no_way_near_miss", SwitchableRing(300), "no way\n", Outcome::PresentationError,
       "the first line is \"no way\", not exactly \"No way\""},
      {"no_way_wrong_quotes_the_start", SwitchableRing(300), "No way\n", Outcome::WrongAnswer,
       "\"No way\" is wrong: the orientation that starts " + std::string(64, '0') +
           " (64 of its 300 bits) makes the graph strongly connected"},
      {"no_way_right_cut_off", "300 2 1\n1 2\n2 3\n", "No way", Outcome::Accepted,
       "\"No way\" is right: even with every switchable edge usable both ways, vertex 4 cannot "
       "be reached from vertex 1"},
      // A ring of fixed arcs on 1..210, and vertex 211 joined by one switchable edge alone.
      {"no_way_right_switchable_bridge",
       "211 212 1\n" + SwitchableRing(210).substr(12) + "211 211\n211 1\n", "No way\n",
       Outcome::Accepted,
       "\"No way\" is right: switchable edge 1 (between 211 and 1) is a bridge, needed in both "
       "directions"},
      // Refusals: each says what and where.
      {"cut_in_the_header", "300 5", "", Outcome::JudgeFailure,
       "the test data end before the header n m k is complete"},
      {"cut_in_the_fixed_arcs", "300 5 2\n1 2\n2 3\n", "", Outcome::JudgeFailure,
       "the test data end before fixed arc 3"},
      {"cut_in_the_switchable_edges", "300 5 2\n1 2\n2 3\n3 1\n1 2\n", "", Outcome::JudgeFailure,
       "the test data end before switchable edge 2"},
      {"byte_26_ends_the_data",
       "300 2 0\n1 2\x1a"
       "2 1\n",
       "", Outcome::JudgeFailure, "the test data end before fixed arc 2"},
      {"a_byte_that_is_no_number", "300 2 0\n1 2\n2 x\n", "", Outcome::JudgeFailure,
       "the test data: fixed arc 2 holds 'x' where a number should be"},
      {"a_number_too_long", "300 2 0\n1 2\n2 1234567890123456789\n", "", Outcome::JudgeFailure,
       "the test data: fixed arc 2 holds a number of more than 18 digits, or written in more "
       "than 32 bytes"},
      // The exercise's text rules at any size: the rest of a line after the header and after a
      // record is passed over, every byte 0 to 32 but 26 separates, zeros before a number count
      // for nothing; each file judged as the graph it writes.
      {"the_rest_of_a_record_line_passed_over", FixedRing(6, "6 7 8\n"), "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {"words_after_a_record", FixedRing(6, "6 7 f\r\n", "211 211 0 9\r\n"), "\n",
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"every_blank_separates", FixedRing(6, "\v6\f7\x01\n"), "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {"zeros_before_a_number", FixedRing(6, "00000000000000000000000000006 7\n"), "\n",
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"a_number_of_exactly_32_bytes", FixedRing(6, std::string(31, '0') + "6 7\n"), "\n",
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"a_number_of_more_than_32_bytes", FixedRing(6, std::string(32, '0') + "6 7\n"), "\n",
       Outcome::JudgeFailure,
       "the test data: fixed arc 6 holds a number of more than 18 digits, or written in more "
       "than 32 bytes"},
      {"a_sign_before_a_number", FixedRing(6, "+6 7\n"), "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {"a_colon_is_no_digit", FixedRing(6, "6 7:\n"), "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 6 holds ':' where a number should be"},
      {"two_numbers_joined_by_a_sign", FixedRing(5, "5 6+6 7\n"), "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 5 holds '+' where a number should be"},
      {"a_tab_separates", FixedRing(6, "6\t7\n"), "\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      // The answer's line at any size: byte 26 ends it, every one of the k bytes is checked, a
      // line of a byte order mark alone is empty.
      {"no_way_ended_by_byte_26", "300 2 1\n1 2\n2 3\n", "No way\x1a", Outcome::Accepted,
       "\"No way\" is right: even with every switchable edge usable both ways, vertex 4 cannot "
       "be reached from vertex 1"},
      {"the_last_answer_byte_checked", FixedRing(5, "5 6\n", "211 213 2\n") + "1 3\n2 4\n", "0x\n",
       Outcome::PresentationError, "byte 2 of the output is 'x', not 0 or 1"},
      {"a_line_of_a_byte_order_mark_alone", SwitchableRing(300), "\xEF\xBB\xBF\n",
       Outcome::PresentationError,
       "the first line of the output has 0 bytes, fewer than the 300 switchable edges"},
      {"k_below_zero", "300 5 -1\n", "", Outcome::JudgeFailure,
       "the test data have k = -1 switchable edges, outside 0..m = 5"},
      // Just inside the exercise's limits the exercise reads it, an end past n (within its
      // matrix) judged, never refused as the reading at any size would.
      {"k_16_is_the_exercise_s", "5 17 16\n1 7\n" + Repeat("1 2\n", 16), "No way\n",
       Outcome::Accepted,
       "\"No way\" is right: even with every switchable edge usable both ways, vertex 3 cannot "
       "be reached from vertex 1"},
      {"n_210_is_the_exercise_s", "210 2 0\n1 2 3\n2 1\n", "\n", Outcome::WrongAnswer,
       "with this orientation vertex 3 cannot be reached from vertex 1"},
      // Far enough into the file that the quick reading of a record is the one that refuses.
      {"an_end_of_zero_far_in", FixedRing(100, "0 101\n"), "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 100 has the end 0, outside 1..211"},
      {"an_end_past_n_far_in", FixedRing(100, "100 212\n"), "\n", Outcome::JudgeFailure,
       "the test data: fixed arc 100 has the end 212, outside 1..211"},
      {"the_rest_of_a_record_line_passed_over_far_in", FixedRing(100, "100 101 8 words 9\n"), "\n",
       Outcome::Accepted, "the orientation makes the graph strongly connected"},
      {"an_end_of_zero", "300 2 1\n1 2\n0 1\n", "", Outcome::JudgeFailure,
       "the test data: switchable edge 1 has the end 0, outside 1..300"},
      {"k_above_m", "300 5 20\n", "", Outcome::JudgeFailure,
       "the test data have k = 20 switchable edges, outside 0..m = 5"},
      {"no_vertex", "0 20 17\n", "", Outcome::JudgeFailure,
       "the test data have n = 0: the graph has no vertex"},
      {"n_beyond_31_bits", "5000000000 1 0\n1 1\n", "", Outcome::JudgeFailure,
       "the test data have n = 5000000000 vertices, more than 2147483647, the most this judge "
       "takes"},
      {"a_header_announcing_far_more", "5 2000000000 0\n" + Repeat("1 2\n", 9), "",
       Outcome::JudgeFailure, "the test data end before fixed arc 10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeHost host;
    host.files["d"] = row.data;
    host.files["a"] = row.output;
    adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
    EXPECT_EQ(result.message, row.reason);
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_TRUE(host.break_restored);
    // The same files in reads of any few bytes, and the output from standard input split
    // inside its first bytes (a byte order mark across two reads): the same ending.
    for (std::size_t most : {1u, 2u, 3u, 5u, 8u}) {
      FakeHost split;
      split.files["d"] = row.data;
      split.standard_input = row.output;
      split.max_read = most;
      split.standard_input_breaks = {1, 2};
      adapters::Result again = adapters::JudgeFiles(split, testing_support::Judging(), "d", "");
      EXPECT_EQ(again.message, row.reason) << "in reads of " << most;
    }
  }
}

// Catches a large output's absence charged to the judge, or a failure to read it to the
// contestant, and a host failure while the header is looked at lost.
TEST(LargeReading, HostFailuresKeepTheirBlame) {
  FakeHost host;
  host.files["d"] = SwitchableRing(300);
  adapters::Result missing = adapters::JudgeFiles(host, testing_support::Judging(), "d", "nothing");
  EXPECT_EQ(missing.outcome, Outcome::PresentationError);
  EXPECT_EQ(missing.message,
            "the output file is missing: file not found (code 2) at opening 'nothing'");

  FakeHost failing;
  failing.files["d"] = SwitchableRing(300);
  failing.files["a"] = std::string(300, '0');
  failing.fault = testing_support::Fault{1, testing_support::FaultKind::Fail, 161,
                                         testing_support::RequestKind::Read};
  adapters::Result peek = adapters::JudgeFiles(failing, testing_support::Judging(), "d", "a");
  EXPECT_EQ(peek.outcome, Outcome::JudgeFailure);
  EXPECT_EQ(peek.message, "the test data: read fault (code 161) at reading the header n m k");

  // Each request of the reading at any size failed in turn: the message in the words the
  // exercise's reading uses, whose blame the judging systems know.
  struct Failing {
    testing_support::RequestKind kind;
    const char* target;
    const char* message;
  };
  const Failing failings[] = {
      {testing_support::RequestKind::Read, "d",
       "the test data: read fault (code 161) at reading the test data"},
      {testing_support::RequestKind::Close, "d",
       "the test data: read fault (code 161) at closing the test data"},
      {testing_support::RequestKind::Read, "a",
       "the output cannot be read: read fault (code 161) at reading the output"},
      {testing_support::RequestKind::Close, "a",
       "the output cannot be read: read fault (code 161) at closing the output"},
  };
  for (const Failing& f : failings) {
    SCOPED_TRACE(f.message);
    bool seen = false;
    for (int request = 1; request <= 4 && !seen; ++request) {
      FakeHost scripted;
      scripted.files["d"] = SwitchableRing(300);
      scripted.files["a"] = std::string(300, '0');
      scripted.fault =
          testing_support::Fault{request, testing_support::FaultKind::Fail, 161, f.kind};
      adapters::Result result =
          adapters::JudgeFiles(scripted, testing_support::Judging(), "d", "a");
      // The first read of the test data is the look at the header's; the file is closed once.
      bool looked = request == 1 && f.kind == testing_support::RequestKind::Read;
      if (!scripted.fault_hit || scripted.faulted_target != f.target || looked) continue;
      seen = true;
      EXPECT_EQ(result.outcome, Outcome::JudgeFailure);
      EXPECT_EQ(result.message, f.message);
    }
    EXPECT_TRUE(seen);
  }
}

}  // namespace

namespace {

// Catches a record or an answer byte lost or misread where a read ends just short of or past
// the reading's 1 MiB block.
TEST(LargeReading, ReadsThatEndAroundTheBlockAreOneFile) {
  std::string data = SwitchableRing(150000);
  data.replace(data.find("\n77777 77778\n") + 1, 11, "77777\t+77778 9");
  const std::string answers[] = {std::string(150000, '0') + "\n", std::string(149999, '0') + "1\n",
                                 "No way\n"};
  for (const std::string& answer : answers) {
    FakeHost whole;
    whole.files["d"] = data;
    whole.files["a"] = answer;
    adapters::Result expected = adapters::JudgeFiles(whole, testing_support::Judging(), "d", "a");
    for (std::size_t most :
         {(std::size_t{1} << 20) - 3, (std::size_t{1} << 20) + 5, std::size_t{65537}}) {
      FakeHost split;
      split.files["d"] = data;
      split.files["a"] = answer;
      split.max_read = most;
      adapters::Result result = adapters::JudgeFiles(split, testing_support::Judging(), "d", "a");
      EXPECT_EQ(result.outcome, expected.outcome) << most;
      EXPECT_EQ(result.message, expected.message) << most;
    }
  }
}

}  // namespace

namespace {

// Catches a record misread where the common records are read eight bytes at a time: numbers of
// every width from one digit to ten, zeros before them, every separator and the bytes just
// outside the digits after them, each read as the plain reading reads it.
TEST(LargeReading, EveryWidthOfNumberReadsAsWritten) {
  const std::uint64_t n = 2147483647;
  std::mt19937 random(27);
  std::string records;
  std::vector<std::uint32_t> ends;
  const char* separators[] = {" ", "  ", "\t", " \t "};
  const char* line_ends[] = {"\n", "\r\n", " \n", "\t\r\n"};
  const int m = 4000;
  for (int i = 0; i < 2 * m; ++i) {
    int width = 1 + static_cast<int>(random() % 10);
    std::uint64_t value = 1;
    for (int d = 1; d < width; ++d) value = value * 10 + random() % 10;
    if (value > n) value = n - random() % 1000;
    std::string written = std::to_string(value);
    if (random() % 5 == 0) written = std::string(random() % 4, '0') + written;
    ends.push_back(static_cast<std::uint32_t>(value));
    records += written + (i % 2 == 0 ? separators[random() % 4] : line_ends[random() % 4]);
  }
  FakeHost host;
  host.files["d"] = std::to_string(n) + " " + std::to_string(m) + " 0\n" + records;
  large::Graph graph;
  large::ReadFailure failure;
  ASSERT_TRUE(large::ReadTestData(host, "d", graph, failure)) << failure.message;
  ASSERT_EQ(graph.from.size(), static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    ASSERT_EQ(graph.from[i], ends[2 * i]) << "record " << i + 1;
    ASSERT_EQ(graph.to[i], ends[2 * i + 1]) << "record " << i + 1;
  }
  // A byte just outside the digits after a number is no separator, at any width.
  for (const char* after : {"/", ":", "a", "\x1a"}) {
    for (const char* number : {"7", "1234567", "12345678", "123456789"}) {
      std::string data = "200000000 300 0\n" + Repeat("1 2\n", 150) + "5 " + number + after + "\n" +
                         Repeat("1 2\n", 149);
      FakeHost bad;
      bad.files["d"] = data;
      large::Graph unread;
      EXPECT_FALSE(large::ReadTestData(bad, "d", unread, failure))
          << number << " then byte " << static_cast<int>(after[0]);
    }
  }
}

}  // namespace
