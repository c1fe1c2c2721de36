// Whole judgements in-process: the answer forms with their exact bytes, and a fault at every
// host request of a run.
#include "verdict/run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/run_helpers.h"

namespace {

using testing_support::CrLf;
using testing_support::FakeHost;
using testing_support::Fault;
using testing_support::FaultKind;
using testing_support::Report;
using testing_support::RequestKind;

const std::string Example = CrLf({"4 5 2", "1 2", "2 3", "3 4", "4 1", "1 3"});
// Only the orientation 11 connects it: the fixed path 1->2->3 needs a way back.
const std::string OnlyOnesConnect = CrLf({"3 3 2", "1 2", "3 2", "1 3"});
const std::string Bridge = CrLf({"3 3 1", "1 2", "2 1", "2 3"});
const std::string NoOrientationEdges = CrLf({"2 0 0"});

struct Case {
  const char* name;
  std::string test_data;
  std::string answer;
  std::string output;
  int status = 0;
};

// Catches a wrong letter, a line end on the wrong path, or a malformed answer taken for good.
TEST(RunJudgement, AnswerFormsGiveTheirExactBytes) {
  const Case cases[] = {
      {"orientation_connects_Y_crlf", Example, "00\r\n", "Y\r\n"},
      {"orientation_fails_N_crlf", Example, "10\r\n", "N\r\n"},
      {"orientation_with_trailing_bytes_Y_crlf", Example, "00 extra\r\n", "Y\r\n"},
      {"orientation_then_lone_lf_Y_crlf", Example, "00\nmore", "Y\r\n"},
      {"orientation_without_line_end_Y_crlf", Example, "00", "Y\r\n"},
      {"too_short_N", Example, "0\r\n", "N"},
      {"bad_byte_N", Example, "0x\r\n", "N"},
      {"empty_answer_file_N", Example, "", "N"},
      {"no_way_wrong_N", Example, "No way\r\n", "N"},
      {"no_way_wrong_only_ones_connect_N", OnlyOnesConnect, "No way\r\n", "N"},
      {"no_way_right_bridge_Y", Bridge, "No way\r\n", "Y"},
      {"no_way_then_lone_lf_is_malformed_N", Bridge, "No way\nx\r\n", "N"},
      {"no_way_lower_case_is_malformed_N", Bridge, "no way\r\n", "N"},
      {"no_way_two_blanks_is_malformed_N", Bridge, "No  way\r\n", "N"},
      {"no_way_trailing_blank_is_malformed_N", Bridge, "No way \r\n", "N"},
      {"no_way_at_end_of_file_marker_Y", Bridge, "No way\x1a", "Y"},
      {"k0_empty_line_judges_fixed_graph_N_crlf", NoOrientationEdges, "", "N\r\n"},
      {"k0_any_line_judges_fixed_graph_Y_crlf", CrLf({"2 2 0", "1 2", "2 1"}), "whatever", "Y\r\n"},
      {"k0_no_way_right_Y", NoOrientationEdges, "No way", "Y"},
      {"k0_no_way_wrong_N", CrLf({"1 0 0"}), "No way", "N"},
      {"n0_no_way_right_Y", CrLf({"0 0 0"}), "No way", "Y"},
      {"n0_orientation_N_crlf", CrLf({"0 0 0"}), "", "N\r\n"},
      {"arc_to_a_vertex_above_n_counts_for_nothing_Y_crlf", CrLf({"2 3 0", "1 2", "2 1", "1 200"}),
       "", "Y\r\n"},
      {"path_through_a_vertex_above_n_counts_for_nothing_N_crlf",
       CrLf({"2 3 0", "1 200", "200 2", "2 1"}), "", "N\r\n"},
      {"missing_answer_file_2", Example, "<missing>", Report(2, 0x70), 2},
      {"malformed_test_data_106", CrLf({"4 5 two"}), "00", Report(106, 0x30), 106},
      {"lone_lf_test_data_refused_201", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", "00", Report(201, 0x48),
       201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    host.standard_input = "data.txt answer.txt\r\n";
    host.files["data.txt"] = c.test_data;
    if (c.answer != "<missing>") host.files["answer.txt"] = c.answer;
    run::RunOutcome outcome = testing_support::Judge(host);
    EXPECT_EQ(host.output, c.output);
    EXPECT_EQ(outcome.ExitStatus(), c.status);
    EXPECT_TRUE(host.open_handles.empty() || c.status != 0);
    EXPECT_TRUE(host.break_restored);
  }
}

// Catches the names being used the wrong way round, or standard input being read through the
// control line's buffer when a name is empty.
TEST(RunJudgement, EmptyNamesReadStandardInput) {
  FakeHost host;
  host.standard_input = "answer.txt\r\n" + Bridge;
  host.standard_input_breaks = {12};  // the control line arrives in a read of its own
  host.files["answer.txt"] = "No way\r\n";
  EXPECT_EQ(testing_support::Judge(host).ExitStatus(), 0);
  EXPECT_EQ(host.output, "Y");

  FakeHost both;  // no names at all: the test data, then the answer, from standard input
  both.standard_input = "\r\n" + CrLf({"2 2 0", "1 2", "2 1"}) + "junk";
  both.standard_input_breaks = {2};
  both.max_read = 0;
  EXPECT_EQ(testing_support::Judge(both).ExitStatus(), 0);
  // The answer is the line "junk" after the last record: with k = 0 any line is judged.
  EXPECT_EQ(both.output, "Y\r\n");
}

// Catches a verdict that depends on how the host splits the reads of standard input: the
// control line, the test data and the answer in one stream give the same outcome for every
// split point and for one byte a read.
TEST(RunJudgement, OneStandardInputGivesOneOutcomeForEverySplit) {
  const Case cases[] = {
      {"one_word_control_line_then_test_data_Y_crlf", "a\r\n" + Example, "00\r\n", "Y\r\n"},
      {"one_word_control_line_then_test_data_N_crlf", "a\r\n" + Example, "10\r\n", "N\r\n"},
      {"empty_control_line_test_data_and_answer_Y_crlf", "\r\n" + Example + "00\r\n", "", "Y\r\n"},
      {"empty_control_line_no_way_right_Y", "\r\n" + Bridge + "No way\r\n", "", "Y"},
      {"empty_control_line_no_way_wrong_N", "\r\n" + OnlyOnesConnect + "No way", "", "N"},
      {"control_line_at_end_of_file_marker_refused_201", "a\x1a" + Example, "00", Report(201, 0x38),
       201},
      {"marker_after_the_control_line_refused_201", "a\r\n\x1a" + Example, "00", Report(201, 0x38),
       201},
      {"marker_after_an_empty_control_line_refused_201", "\r\n\x1a" + Example + "00", "",
       Report(201, 0x38), 201},
      {"marker_after_the_test_data_answer_empty_N",
       "\r\n" + Example +
           "\x1a"
           "00",
       "", "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& input = c.test_data;
    auto judge = [&](std::vector<std::size_t> breaks, std::size_t max_read) {
      FakeHost host;
      host.standard_input = input;
      host.standard_input_breaks = std::move(breaks);
      host.max_read = max_read;
      host.files["a"] = c.answer;
      run::RunOutcome outcome = testing_support::Judge(host);
      EXPECT_EQ(host.output, c.output);
      EXPECT_EQ(outcome.ExitStatus(), c.status);
      for (std::size_t size : host.standard_input_read_sizes)
        EXPECT_LE(size, textio::StreamBufferSize);
    };
    judge({}, 1);
    for (std::size_t at = 0; at <= input.size(); ++at) {
      SCOPED_TRACE(at);
      judge({at}, 0);
    }
  }
}

struct Scenario {
  const char* name;
  host::DeviceKind output_kind;
  std::string standard_input;
  std::vector<std::size_t> breaks;
  std::map<std::string, std::string> files;
  std::string clean_output;
  int clean_status;
};

// The line of `content` that holds byte `position` (0-based), its line end included.
int LineOf(const std::string& content, std::size_t position) {
  int line = 0;
  for (std::size_t i = 0; i < position && i < content.size(); ++i) {
    if (content[i] == '\n') ++line;
  }
  return line;
}

// Where the failure of the request the fault hit must be reported: at the check after the
// statement that made the request. A read belongs to the statement whose line holds the first
// byte it would have delivered.
int ExpectedLocation(const FakeHost& host, const Scenario& s) {
  const std::string& target = host.faulted_target;
  switch (host.faulted_kind) {
    case RequestKind::Open:
      return target == "d" ? 0x20 : 0x70;
    case RequestKind::Close:
      return target == "d" ? 0x60 : 0x90;
    case RequestKind::Write:
      return s.output_kind == host::DeviceKind::Character ? 0xA0 : 0xB0;
    case RequestKind::Read:
      break;
  }
  if (target == "a") return 0x80;
  const std::string& content = target == "<stdin>" ? s.standard_input : s.files.at(target);
  int line = LineOf(content, host.faulted_position);
  int header = 0;
  if (target == "<stdin>") {
    if (line == 0) return 0x10;
    header = 1;  // the test data follow the control line
  }
  std::size_t start = header == 0 ? 0 : content.find('\n') + 1;
  std::istringstream numbers(content.substr(start));
  int n = 0, m = 0, k = 0;
  numbers >> n >> m >> k;
  int record = line - header;
  if (record == 0) return 0x30;
  return record <= m - k ? 0x40 : 0x50;
}

// Catches any fault that crashes the run, yields a verdict after a failed check, loses bytes
// written before it, or reports a code other than the failed request's or at another place
// than the check after the statement that made the request: each request of each scenario
// fails in turn, once with each kind of fault.
TEST(RunJudgement, AFaultAtEveryRequest) {
  const Scenario scenarios[] = {
      {"orientation_accepted_to_file",
       host::DeviceKind::File,
       "d a\r\n",
       {},
       {{"d", Example}, {"a", "00\r\n"}},
       "Y\r\n",
       0},
      {"orientation_accepted_to_device",
       host::DeviceKind::Character,
       "d a\r\n",
       {},
       {{"d", Example}, {"a", "00\r\n"}},
       "Y\r\n",
       0},
      {"no_way_on_data_from_stdin",
       host::DeviceKind::File,
       "a\r\n" + Bridge,
       {3},
       {{"a", "No way\r\n"}},
       "Y",
       0},
      {"refusal",
       host::DeviceKind::Character,
       "d a\r\n",
       {},
       {{"d", "3 1 0\r\n0 1\r\n"}, {"a", "0"}},
       Report(201, 0x48),
       201},
  };
  struct FaultType {
    FaultKind kind;
    host::IoCode code;
  };
  using host::Code;
  const FaultType faults[] = {
      {FaultKind::Fail, Code::FileNotFound},
      {FaultKind::Fail, Code::PathNotFound},
      {FaultKind::Fail, Code::TooManyOpenFiles},
      {FaultKind::Fail, Code::AccessDenied},
      {FaultKind::Fail, Code::InvalidHandle},
      {FaultKind::Fail, Code::DiskWriteShort},
      {FaultKind::Fail, Code::DriveNotReady},
      {FaultKind::Fail, Code::WriteFault},
      {FaultKind::Fail, Code::ReadFault},
      {FaultKind::Fail, Code::GeneralFailure},
      {FaultKind::ShortTransfer, 0},
      {FaultKind::EmptyRead, 0},
      {FaultKind::UserBreak, 0},
  };
  int combinations = 0;
  for (const Scenario& s : scenarios) {
    for (const FaultType& f : faults) {
      for (int request = 1;; ++request) {
        SCOPED_TRACE(::testing::Message() << s.name << " request " << request << " fault "
                                          << static_cast<int>(f.kind) << "/" << f.code);
        FakeHost host;
        host.standard_output_kind = s.output_kind;
        host.standard_input = s.standard_input;
        host.standard_input_breaks = s.breaks;
        host.files = s.files;
        host.fault = Fault{request, f.kind, f.code};
        run::RunOutcome outcome = testing_support::Judge(host);
        if (!host.fault_hit) {
          EXPECT_EQ(host.output, s.clean_output);
          EXPECT_EQ(outcome.ExitStatus(), s.clean_status);
          break;
        }
        ++combinations;
        const std::string& out = host.output;
        std::string before = out.substr(0, host.output_before_fault);
        EXPECT_EQ(s.clean_output.compare(0, before.size(), before), 0) << "bytes before";
        int status = outcome.ExitStatus();
        if (f.kind == FaultKind::UserBreak) {
          EXPECT_EQ(status, 255);
          EXPECT_EQ(host.report_bytes, "");
        } else if (f.kind == FaultKind::Fail) {
          EXPECT_EQ(status, f.code);
          EXPECT_EQ(host.report_bytes, Report(f.code, ExpectedLocation(host, s)))
              << "the fault hit " << host.faulted_target << " at " << host.faulted_position;
        }
        if (!host.report_bytes.empty()) {
          // A report is the last thing written, and carries the status.
          ASSERT_EQ(host.report_bytes.size(), 33u);
          EXPECT_EQ(out.substr(out.size() - 33), host.report_bytes);
          EXPECT_EQ(host.report_bytes.substr(0, 18),
                    "Runtime error " + Report(status, 0).substr(14, 3) + " ");
          EXPECT_NE(status, 0);
        } else if (status != 255) {
          // No report: a verdict, whole, with status 0.
          // A device that took fewer bytes than asked for has done all it will.
          EXPECT_EQ(status, 0);
          bool whole = out == "Y" || out == "N" || out == "Y\r\n" || out == "N\r\n";
          bool device_short = f.kind == FaultKind::ShortTransfer &&
                              s.output_kind == host::DeviceKind::Character &&
                              s.clean_output.compare(0, out.size(), out) == 0;
          EXPECT_TRUE(whole || device_short) << out;
        }
        EXPECT_TRUE(host.break_restored);
      }
    }
  }
  RecordProperty("combinations", combinations);
  EXPECT_GT(combinations, 150);
}

}  // namespace
