// The control line: its blanks, its split, and what of standard input it takes.
#include "verdict/control_line.h"

#include <gtest/gtest.h>

#include "support/run_helpers.h"
#include "textio/reading.h"

namespace {

using textio::ByteString;

// Catches a split at the wrong blank, a blank left at an end, a tab taken for a blank.
TEST(SplitControlLine, WordsToNames) {
  struct Case {
    std::string line, test_data, answer;
  };
  const Case cases[] = {
      {"data.txt answer.txt", "data.txt", "answer.txt"},
      {"   data.txt    answer.txt   ", "data.txt", "answer.txt"},
      {"answer.txt", "", "answer.txt"},
      {"  answer.txt  ", "", "answer.txt"},
      {"a b c", "a", "b c"},
      {"a  b   c  d ", "a", "b c d"},
      {"", "", ""},
      {"     ", "", ""},
      {"a\tb", "", "a\tb"},
      {"a\nb c", "a\nb", "c"},
      {std::string("x\0y z", 5), std::string("x\0y", 3), "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    verdict::ControlLine names = verdict::SplitControlLine(ByteString::From(c.line));
    EXPECT_EQ(names.test_data_name.View(), c.test_data);
    EXPECT_EQ(names.answer_name.View(), c.answer);
  }
}

// Catches a control line that takes more than its line, or stops at a lone LF.
TEST(ReadControlLine, TakesOneLineOfStandardInput) {
  struct Case {
    std::string input, test_data, answer, rest;
  };
  const Case cases[] = {
      {"d a\r\nnext", "d", "a", "next"},
      {"d a", "d", "a", ""},
      {"d a\x1a"
       "rest",
       "d", "a", ""},
      {"d a\nb\r\nnext", "d", "a\nb", "next"},
      {"", "", "", ""},
      {std::string(300, 'w') + "\r\nnext", "", std::string(255, 'w'), "next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing_support::FakeHost host;
    host.standard_input = c.input;
    auto context = testing_support::StartedRun(host);
    verdict::ControlLine names;
    ASSERT_TRUE(verdict::ReadControlLine(*context, names));
    EXPECT_EQ(names.test_data_name.View(), c.test_data);
    EXPECT_EQ(names.answer_name.View(), c.answer);
    ByteString rest;
    textio::ReadLine(*context, context->standard_input, rest, 255);
    EXPECT_EQ(rest.View(), c.rest);
  }
}

// Catches a failed read of standard input that does not end the run at its own location.
TEST(ReadControlLine, AFailedReadEndsTheRun) {
  testing_support::FakeHost host;
  host.fault = testing_support::Fault{1, testing_support::FaultKind::Fail, 6};
  auto context = testing_support::StartedRun(host);
  verdict::ControlLine names;
  EXPECT_FALSE(verdict::ReadControlLine(*context, names));
  EXPECT_TRUE(context->ended);
  EXPECT_EQ(context->outcome.ExitStatus(), 6);
  EXPECT_EQ(host.output, testing_support::Report(6, 0x10));
}

}  // namespace
