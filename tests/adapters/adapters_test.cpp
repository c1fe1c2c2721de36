// The three judge adapters end to end: each kind of verdict and failure, LF and CR LF alike,
// paths with blanks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string kBuild = VERDICT_BUILD_DIR;

struct Files {
  testing_support::TempFolder folder;
  std::string square_crlf =
      folder.Write("square.dat", "4 5 2\r\n1 2\r\n2 3\r\n3 4\r\n4 1\r\n1 3\r\n");
  std::string square_lf = folder.Write("square lf.dat", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n");
  std::string bridge = folder.Write("bridge.dat", "3 3 1\n1 2\n2 1\n2 3\n");
  std::string malformed = folder.Write("malformed.dat", "4 5 2x\n");
  std::string refused = folder.Write("refused.dat", "211 0 0\n");
  std::string missing = folder.path() + "/missing.dat";
  std::string accept_crlf = folder.Write("accept.ans", "00\r\n");
  std::string accept_lf = folder.Write("accept lf.ans", "00\n");
  std::string reject = folder.Write("reject.ans", "10\n");
  std::string short_line = folder.Write("short.ans", "0\n");
  std::string no_way = folder.Write("noway.ans", "No way\n");
  std::string missing_answer = folder.path() + "/missing.ans";
};

struct Case {
  const char* name;
  std::string Files::*data;
  std::string Files::*answer;
  // testlib: status and the start of standard error.
  int testlib_status;
  const char* testlib_words;
  // icpc: status and the start of judgemessage.txt.
  int icpc_status;
  // cms: status, standard output.
  int cms_status;
  const char* cms_score;
  const char* reason;  // in every program's message
};

const Case kCases[] = {
    {"orientation_accepted_crlf", &Files::square_crlf, &Files::accept_crlf, 0, "ok ", 42, 0,
     "1.0\n", "the orientation makes the graph strongly connected"},
    {"orientation_accepted_lf", &Files::square_lf, &Files::accept_lf, 0, "ok ", 42, 0, "1.0\n",
     "the orientation makes the graph strongly connected"},
    {"orientation_rejected", &Files::square_lf, &Files::reject, 1, "wrong answer ", 43, 0, "0.0\n",
     "with this orientation vertex 2 cannot reach vertex 1"},
    {"answer_too_short", &Files::square_crlf, &Files::short_line, 1, "wrong answer ", 43, 0,
     "0.0\n", "the answer has 1 byte, fewer than the 2 switchable edges"},
    {"no_way_wrong", &Files::square_lf, &Files::no_way, 1, "wrong answer ", 43, 0, "0.0\n",
     "\"No way\" is wrong: the orientation 00 makes the graph strongly connected"},
    {"no_way_right", &Files::bridge, &Files::no_way, 0, "ok ", 42, 0, "1.0\n",
     "switchable edge 1 (between 2 and 3) is a bridge"},
    {"test_data_missing", &Files::missing, &Files::accept_lf, 3, "FAIL ", 1, 1, "",
     "test data: file not found (code 2)"},
    {"test_data_malformed", &Files::malformed, &Files::accept_lf, 3, "FAIL ", 1, 1, "",
     "test data: malformed number (code 106)"},
    {"test_data_refused", &Files::refused, &Files::accept_lf, 3, "FAIL ", 1, 1, "",
     "test data: outside the exercise's limits (code 201)"},
};

// Catches an adapter that maps a verdict or a failure onto the wrong status, blames the
// solver for the jury's data, loses the reason, or judges LF files differently.
TEST(Adapters, EachProtocolEndToEnd) {
  Files files;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string& data = files.*c.data;
    const std::string& answer = files.*c.answer;
    std::ifstream in(answer, std::ios::binary);
    std::string answer_bytes((std::istreambuf_iterator<char>(in)), {});

    ProgramResult testlib = RunProgram(kBuild + "/verdict-testlib", {data, answer, "unused"}, "");
    EXPECT_EQ(testlib.status, c.testlib_status);
    EXPECT_EQ(testlib.errors.rfind(c.testlib_words, 0), 0u) << testlib.errors;
    EXPECT_NE(testlib.errors.find(c.reason), std::string::npos) << testlib.errors;
    EXPECT_EQ(testlib.output, "");

    std::string feedback = files.folder.path() + "/feedback";
    std::system(("mkdir -p '" + feedback + "'").c_str());
    ProgramResult icpc =
        RunProgram(kBuild + "/verdict-icpc", {data, "unused", feedback}, answer_bytes);
    EXPECT_EQ(icpc.status, c.icpc_status);
    std::ifstream message_file(feedback + "/judgemessage.txt");
    std::string message((std::istreambuf_iterator<char>(message_file)), {});
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;

    ProgramResult cms = RunProgram(kBuild + "/verdict-cms", {data, "unused", answer}, "");
    EXPECT_EQ(cms.status, c.cms_status);
    EXPECT_EQ(cms.output, c.cms_score);
    EXPECT_NE(cms.errors.find(c.reason), std::string::npos) << cms.errors;
    if (c.cms_status == 0) {
      EXPECT_EQ(
          cms.errors.rfind(c.cms_score[0] == '1' ? "translate:success\n" : "translate:wrong\n", 0),
          0u);
    }
  }
}

// Catches an unreadable solver output blamed on the jury (or the other way round).
TEST(Adapters, AnUnreadableAnswerIsTheSolversFault) {
  Files files;
  ProgramResult testlib =
      RunProgram(kBuild + "/verdict-testlib", {files.square_lf, files.missing_answer, "x"}, "");
  EXPECT_EQ(testlib.status, 2);
  EXPECT_EQ(testlib.errors.rfind("wrong output format answer: file not found (code 2)", 0), 0u)
      << testlib.errors;
  ProgramResult cms =
      RunProgram(kBuild + "/verdict-cms", {files.square_lf, "x", files.missing_answer}, "");
  EXPECT_EQ(cms.status, 0);
  EXPECT_EQ(cms.output, "0.0\n");
  EXPECT_EQ(cms.errors.rfind("translate:wrong\nanswer: file not found (code 2)", 0), 0u)
      << cms.errors;
}

// Catches a path cut at 79 bytes as the control line's names are.
TEST(Adapters, LongPathsWork) {
  Files files;
  std::string deep = files.folder.path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  std::system(("mkdir -p " + deep).c_str());
  std::string data = deep + "/data with blanks.dat";
  std::ofstream(data, std::ios::binary) << "2 2 0\n1 2\n2 1\n";
  ProgramResult testlib = RunProgram(kBuild + "/verdict-testlib", {data, files.accept_lf, "x"}, "");
  EXPECT_EQ(testlib.status, 0) << testlib.errors;
}

}  // namespace
