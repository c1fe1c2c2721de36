// The test data validator: each rule of the exercise's format, both line ends, the place of
// the first fault, and both exit-code conventions.
#include "kit/validator.h"

#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace {

using kit::ValidateTestData;
using kit::ValidatorOptions;

struct Case {
  const char* name;
  std::string bytes;  // with "\n" for each line end: the table is made CR LF for the default
  bool valid;
  std::string message = "";  // for an invalid one
  bool simple = false;
  std::string after_line_end = "";  // what a line-end message adds after the convention
};

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Catches a rule the validator misses or a fault named at the wrong place, with either line
// end; the CR LF table is the same files with their line ends doubled.
TEST(ValidateTestData, EachRuleInBothLineEnds) {
  const Case cases[] = {
      {"well_formed", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", true},
      {"no_switchable", "2 2 0\n1 2\n2 1\n", true},
      {"only_switchable", "2 1 1\n1 2\n", true},
      {"single_vertex", "1 0 0\n", true},
      {"largest_n", "210 0 0\n", true},
      {"largest_k",
       [] {
         std::string text = "3 16 16\n";
         for (int i = 0; i < 16; ++i) text += "1 2\n";
         return text;
       }(),
       true},
      {"self_loop_and_repeat_allowed", "2 4 1\n1 1\n1 2\n1 2\n2 2\n", true},
      {"self_loop_refused_when_simple", "2 2 1\n1 2\n2 2\n", false,
       "line 3, column 3: expected no self-loop", true},
      {"repeated_arc_refused_when_simple", "2 3 1\n1 2\n1 2\n1 2\n", false,
       "line 3, column 3: expected an arc not listed before", true},
      {"opposite_arcs_kept_when_simple", "2 2 0\n1 2\n2 1\n", true, "", true},
      {"edge_beside_arc_refused_when_simple", "2 2 1\n1 2\n2 1\n", false,
       "line 3, column 3: expected a switchable edge between ends no other link joins", true},
      {"empty_file", "", false, "line 1, column 1: expected a number: n"},
      {"sign", "+4 0 0\n", false, "line 1, column 1: expected a number: n"},
      {"leading_zero", "04 0 0\n", false, "line 1, column 1: expected n without a leading zero"},
      {"hexadecimal", "$4 0 0\n", false, "line 1, column 1: expected a number: n"},
      {"two_blanks", "4  0 0\n", false, "line 1, column 3: expected a number: m"},
      {"tab", "4\t0 0\n", false, "line 1, column 2: expected a blank after n"},
      {"trailing_blank", "1 0 0 \n", false, "line 1, column 6: expected the line end", false,
       ", not a blank"},
      {"byte_order_mark",
       "\xEF\xBB\xBF"
       "1 0 0\n",
       false, "line 1, column 1: expected a number: n, not a byte order mark"},
      {"m_above_16_bits_seven_digits", "3 1000000 0\n", false,
       "line 1, column 3: expected m of at most 5 digits"},
      {"end_between_n_and_210", "3 1 0\n1 200\n", false, "line 2, column 3: expected v in 1..n"},
      {"n_zero", "0 0 0\n", false, "line 1, column 1: expected n in 1..210"},
      {"n_above", "211 0 0\n", false, "line 1, column 1: expected n in 1..210"},
      {"k_above", "3 17 17\n", false, "line 1, column 6: expected k in 0..16"},
      {"k_above_m", "3 1 2\n", false, "line 1, column 5: expected k of at most m"},
      {"m_above_16_bits", "3 32768 0\n", false, "line 1, column 3: expected m of at most 32767"},
      {"end_above_n", "3 1 0\n1 4\n", false, "line 2, column 3: expected v in 1..n"},
      {"end_zero", "3 1 1\n0 2\n", false, "line 2, column 1: expected a in 1..n"},
      {"record_cut", "3 2 0\n1 2\n3\n", false, "line 3, column 2: expected a blank after u"},
      {"third_number", "3 1 0\n1 2 3\n", false, "line 2, column 4: expected the line end", false,
       ", not a blank"},
      {"line_missing", "3 2 0\n1 2\n", false, "line 3, column 1: expected a number: u"},
      {"empty_line_after", "2 1 0\n1 2\n\n", false,
       "line 3, column 1: expected the end of the file"},
      {"marker_after", "2 1 0\n1 2\n\x1a", false, "line 3, column 1: expected the end of the file"},
      {"no_last_line_end", "2 1 0\n1 2", false, "line 2, column 4: expected the line end"},
  };
  for (bool lf : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lf ? " LF" : " CR LF"));
      ValidatorOptions options;
      options.lf = lf;
      options.simple = c.simple;
      kit::Validation v = ValidateTestData(lf ? c.bytes : WithCrLf(c.bytes), options);
      EXPECT_EQ(v.valid, c.valid) << v.Message();
      if (!c.valid) {
        std::string expected = c.message;
        if (expected.ends_with("the line end")) {
          expected += (lf ? " LF" : " CR LF") + c.after_line_end;
        }
        // The hint on a refusal by the exercise's limits is checked on its own, below.
        std::string message = v.Message();
        EXPECT_EQ(message.substr(0, message.size() - v.hint.size()), expected);
      }
    }
  }
  // A line end of the other convention is a fault of its own.
  EXPECT_FALSE(ValidateTestData("1 0 0\n", {}).valid);
  EXPECT_EQ(ValidateTestData("1 0 0\r\n", {.lf = true}).Message(),
            "line 1, column 6: expected the line end LF, not CR LF");
  EXPECT_EQ(ValidateTestData("1 0 0\n", {}).Message(),
            "line 1, column 6: expected the line end CR LF, not LF alone");
}

// Catches the validator answering in the wrong convention, or saying nothing about a fault.
TEST(VerdictValidate, ExitCodesOfBothInterfaces) {
  const std::string program = std::string(VERDICT_BUILD_DIR) + "/verdict-validate";
  struct Run {
    std::vector<std::string> flags;
    std::string input;
    int status;
  };
  const Run runs[] = {
      {{}, "2 1 0\r\n1 2\r\n", 42},
      {{}, "2 1 0\n1 2\n", 43},
      {{"--lf"}, "2 1 0\n1 2\n", 42},
      {{"--testlib"}, "2 1 0\r\n1 2\r\n", 0},
      {{"--testlib"}, "2 1 0\n1 2\n", 3},
      {{"--simple", "--lf"}, "1 1 0\n1 1\n", 43},
      {{"--unknown"}, "2 1 0\r\n1 2\r\n", 2},
      // The limits of a version of another size, as input_validator_flags pass them.
      {{"--max-n", "300"}, "300 1 0\r\n1 300\r\n", 42},
      {{"--max-n", "300"}, "301 1 0\r\n1 300\r\n", 43},
      {{"--max-k", "20", "--max-m", "40"}, "2 40 20\r\n" + std::string(40 * 5, ' '), 43},
      {{"--max-m", "4000000000"}, "2 1 0\r\n1 2\r\n", 2},
      {{"--max-n"}, "2 1 0\r\n1 2\r\n", 2},
  };
  for (const Run& row : runs) {
    SCOPED_TRACE(row.input);
    testing_support::ProgramResult r = testing_support::RunProgram(program, row.flags, row.input);
    EXPECT_EQ(r.status, row.status);
    if (row.status == 43 || row.status == 3) {
      EXPECT_EQ(r.errors.rfind("line ", 0), 0u) << r.errors;
    } else if (row.status != 2) {
      EXPECT_EQ(r.errors, "");
    }
  }
}

// Catches limits that are not the ones asked for, at each side of each, and numbers of more
// digits than the largest limit allows read as if they were in range.
TEST(ValidateTestData, LimitsOfAnotherSize) {
  kit::ValidatorOptions large;
  large.max_n = 1000000;
  large.max_m = 4000000;
  large.max_k = 4000000;
  struct Limited {
    std::string bytes;
    std::string message;  // empty: valid
  };
  const Limited cases[] = {
      {"1000000 2 2\r\n1 1000000\r\n1000000 1\r\n", ""},
      {"1000001 0 0\r\n", "line 1, column 1: expected n in 1..1000000"},
      {"5 4000001 0\r\n", "line 1, column 3: expected m of at most 4000000"},
      {"5 3 3\r\n1 2\r\n2 3\r\n3 1\r\n", ""},
      {"5 3 4\r\n", "line 1, column 5: expected k of at most m"},
      {"5 1 0\r\n1 123456789\r\n", "line 2, column 3: expected v of at most 7 digits"},
  };
  for (const Limited& c : cases) {
    SCOPED_TRACE(c.bytes);
    kit::Validation v = kit::ValidateTestData(c.bytes, large);
    EXPECT_EQ(v.valid, c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(v.Message(), c.message);
    }
  }
  // Without flags, the exercise's own limits, and where one of them refuses, how to check a
  // larger version; a fault that no limit makes has no such hint.
  const std::string hint =
      " (the exercise's limits: n <= 210, m <= 32767, k <= 16; a larger version is checked with "
      "--max-n N --max-m M --max-k K)";
  EXPECT_EQ(kit::ValidateTestData(std::string("211 0 0\r\n"), {}).Message(),
            "line 1, column 1: expected n in 1..210" + hint);
  EXPECT_EQ(kit::ValidateTestData(std::string("5 40 17\r\n"), {}).Message(),
            "line 1, column 6: expected k in 0..16" + hint);
  EXPECT_EQ(kit::ValidateTestData(std::string("5 3 4\r\n"), {}).Message(),
            "line 1, column 5: expected k of at most m");
}

}  // namespace
