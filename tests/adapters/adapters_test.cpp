// The three judge adapters as the judging systems run them: every outcome in each program's
// forms, whose fault each failure is, their own output failing, a break, long paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "adapters/adapter.h"
#include "adapters/drawing.h"
#include "large/input.h"
#include "support/fake_host.h"
#include "support/judging.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using adapters::Outcome;
using testing_support::OutputTo;
using testing_support::ProgramOptions;
using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

using testing_support::ReadFile;

struct Files {
  testing_support::TempFolder folder;
  std::string square = folder.Write("square lf.dat", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n");
  std::string square_crlf =
      folder.Write("square.dat", "4 5 2\r\n1 2\r\n2 3\r\n3 4\r\n4 1\r\n1 3\r\n");
  std::string bridge = folder.Write("bridge.dat", "3 3 1\n1 2\n2 1\n2 3\n");
  std::string malformed = folder.Write("malformed.dat", "4 5 2x\n");
  std::string refused = folder.Write("refused.dat", "211 2 0\n1 2\n");
  std::string truncated = folder.Write("truncated.dat", "3 3 1\n1 2\n");
  std::string no_vertex = folder.Write("no vertex.dat", "0 0 0\n");
  std::string fewer_edges = folder.Write("fewer edges.dat", "3 1 2\n1 2\n2 3\n");
  // A CR LF header and LF records: read with the host's line convention, they are whole.
  std::string mixed_ends = folder.Write("mixed.dat", "2 2 0\r\n1 2\n2 1\n");
  std::string missing = folder.path() + "/missing.dat";
};

struct Case {
  const char* name;
  std::string Files::*data;
  std::string output;  // the contestant's bytes; "<missing>" for no file at all
  Outcome outcome;
  std::string reason;
};

const Case Cases[] = {
    {"orientation_accepted", &Files::square, "00\n", Outcome::Accepted,
     "the orientation makes the graph strongly connected"},
    {"orientation_accepted_crlf", &Files::square_crlf, "00\r\n", Outcome::Accepted,
     "the orientation makes the graph strongly connected"},
    {"byte_order_mark_skipped", &Files::square,
     "\xEF\xBB\xBF"
     "00\n",
     Outcome::Accepted, "the orientation makes the graph strongly connected"},
    {"orientation_rejected", &Files::square, "10\n", Outcome::WrongAnswer,
     "with this orientation vertex 2 cannot reach vertex 1"},
    {"no_way_wrong", &Files::square, "No way\n", Outcome::WrongAnswer,
     "\"No way\" is wrong: the orientation 00 makes the graph strongly connected"},
    {"no_way_right", &Files::bridge, "No way\n", Outcome::Accepted,
     "\"No way\" is right: switchable edge 1 (between 2 and 3) is a bridge, needed in both "
     "directions"},
    {"too_short_is_malformed", &Files::square, "0\n", Outcome::PresentationError,
     "the first line of the output has 1 byte, fewer than the 2 switchable edges"},
    {"near_miss_no_way_is_malformed", &Files::bridge, "no way\n", Outcome::PresentationError,
     "the first line is \"no way\", not exactly \"No way\""},
    {"output_missing", &Files::square, "<missing>", Outcome::PresentationError,
     "the output file is missing: file not found (code 2) at opening '{output}'"},
    {"test_data_missing", &Files::missing, "00\n", Outcome::JudgeFailure,
     "the test data: file not found (code 2) at opening the test data '{data}'"},
    {"test_data_malformed", &Files::malformed, "00\n", Outcome::JudgeFailure,
     "the test data: malformed number (code 106) at reading the header n m k"},
    {"test_data_refused", &Files::refused, "00\n", Outcome::JudgeFailure,
     "the test data end before fixed arc 2"},
    {"test_data_truncated", &Files::truncated, "0\n", Outcome::JudgeFailure,
     "the test data end before fixed arc 2"},
    {"test_data_without_a_vertex", &Files::no_vertex, "\n", Outcome::JudgeFailure,
     "the test data have n = 0: the graph has no vertex"},
    {"test_data_with_fewer_edges_than_switchable", &Files::fewer_edges, "00\n",
     Outcome::JudgeFailure, "the test data have m = 1 edge, fewer than k = 2 switchable edges"},
    {"test_data_with_mixed_line_ends", &Files::mixed_ends, "\n", Outcome::Accepted,
     "the orientation makes the graph strongly connected"},
    {"first_line_longer_than_255_bytes", &Files::square, "00" + std::string(400, '1') + "\n",
     Outcome::Accepted, "the orientation makes the graph strongly connected"},
};

// The contestant's file for `c`, written into the fixture's folder.
std::string OutputFile(Files& files, const Case& c) {
  if (c.output == "<missing>") return files.folder.path() + "/missing.out";
  return files.folder.Write(std::string(c.name) + ".out", c.output);
}

// The reason of `c`, with the paths that a failure to open names in their places.
std::string Reason(Files& files, const Case& c) {
  std::string reason = c.reason;
  for (auto [mark, path] : {std::pair<std::string, std::string>{"{output}", OutputFile(files, c)},
                            std::pair<std::string, std::string>{"{data}", files.*c.data}}) {
    std::size_t at = reason.find(mark);
    if (at != std::string::npos) reason.replace(at, mark.size(), path);
  }
  return reason;
}

// Catches a checker-library protocol the library's hosts would misread: a wrong exit status
// or word, a result file not written or written in another form, the hosts' --testset and
// --group pairs taken as files, or a message that is not XML-escaped.
TEST(VerdictTestlib, EveryOutcomeInEveryForm) {
  struct Protocol {
    int status;
    const char* word;
    const char* outcome;
  };
  const std::map<Outcome, Protocol> protocol = {
      {Outcome::Accepted, {0, "ok", "accepted"}},
      {Outcome::WrongAnswer, {1, "wrong answer", "wrong-answer"}},
      {Outcome::PresentationError, {2, "wrong output format", "presentation-error"}},
      {Outcome::JudgeFailure, {3, "FAIL", "fail"}},
  };
  Files files;
  const std::string program = Build + "/verdict-testlib";
  const std::string result = files.folder.path() + "/result.txt";
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    const Protocol& p = protocol.at(c.outcome);
    const std::string& data = files.*c.data;
    std::string output = OutputFile(files, c);
    const std::string reason = Reason(files, c);

    for (const auto& arguments :
         {std::vector<std::string>{data, output}, std::vector<std::string>{data, output, "unused"},
          std::vector<std::string>{"--testset", "1", data, "--group", "2", output, "unused"}}) {
      ProgramResult plain = RunProgram(program, arguments, "");
      EXPECT_EQ(plain.status, p.status);
      EXPECT_EQ(plain.errors, std::string(p.word) + " " + reason + "\n");
      EXPECT_EQ(plain.output, "");
    }

    ProgramResult to_file = RunProgram(program, {data, output, "unused", result}, "");
    EXPECT_EQ(to_file.status, p.status);
    EXPECT_EQ(to_file.errors, "\nSee file to check exit message\n");
    EXPECT_EQ(ReadFile(result), reason);

    ProgramResult xml = RunProgram(program, {data, output, "unused", result, "-appes"}, "");
    EXPECT_EQ(xml.status, p.status);
    std::string escaped;
    for (char ch : reason) escaped += ch == '"' ? std::string("&quot;") : std::string(1, ch);
    EXPECT_EQ(ReadFile(result), std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") +
                                    "<result outcome = \"" + p.outcome + "\">" + escaped +
                                    "</result>\n");
  }
}

// Catches a result file that cannot be written passing for a verdict, and arguments the
// library refuses accepted.
TEST(VerdictTestlib, UnwritableResultFileAndBadArgumentsFail) {
  Files files;
  std::string output = files.folder.Write("a.out", "00\n");
  const std::string program = Build + "/verdict-testlib";
  ProgramResult unwritable =
      RunProgram(program, {files.square, output, "x", files.folder.path() + "/no/result"}, "");
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_EQ(unwritable.errors, "FAIL cannot write " + files.folder.path() +
                                   "/no/result: path not found (code 3) (the verdict was: ok the "
                                   "orientation makes the graph strongly connected)\n");
  // With the result file written, standard error that cannot take the pointer to it takes
  // nothing from the verdict: the host reads the file.
  ProgramOptions no_errors;
  no_errors.errors_to_full = true;
  std::string result = files.folder.path() + "/result";
  ProgramResult written =
      RunProgram(program, {files.square, output, "x", result, "-appes"}, "", no_errors);
  EXPECT_EQ(written.status, 0);
  EXPECT_NE(ReadFile(result).find("outcome = \"accepted\""), std::string::npos);
  // A result file that takes nothing is no verdict.
  ProgramResult full = RunProgram(program, {files.square, output, "x", "/dev/full"}, "");
  EXPECT_EQ(full.status, 3);
  EXPECT_NE(full.errors.find("FAIL cannot write /dev/full: disk full (code 101)"),
            std::string::npos)
      << full.errors;
  for (const auto& arguments : {std::vector<std::string>{files.square},
                                std::vector<std::string>{files.square, output, "x", "r", "-xml"},
                                std::vector<std::string>{files.square, output, "--group"}}) {
    ProgramResult bad = RunProgram(program, arguments, "");
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.errors.rfind("FAIL ", 0), 0u) << bad.errors;
  }
}

// Catches a judge-side fault charged to the contestant: only nothing by the output's name (no
// such file, no such folder) is a missing output; a name the host cannot take (too long, a
// loop of links) and an empty name, where every file is named, are the judge's.
TEST(Adapters, OnlyAnOutputThatIsNotThereIsMissing) {
  Files files;
  std::string loop = files.folder.path() + "/loop";
  std::filesystem::create_symlink(loop, loop);
  struct Path {
    const char* name;
    std::string output;
    int status;  // verdict-testlib's
    std::string errors;
  };
  // The path named as given, cut where it is long.
  const std::string cut = (files.folder.path() + "/" + std::string(5000, 'x')).substr(0, 120);
  const Path paths[] = {
      {"missing_folder", files.folder.path() + "/none/a.out", 2,
       "wrong output format the output file is missing: path not found (code 3) at opening '" +
           files.folder.path() + "/none/a.out'\n"},
      {"name_too_long", files.folder.path() + "/" + std::string(5000, 'x'), 3,
       "FAIL the output cannot be opened: path not found (code 3) at opening '" + cut + "...'\n"},
      {"loop_of_links", loop + "/a.out", 3,
       "FAIL the output cannot be opened: path not found (code 3) at opening '" + loop +
           "/a.out'\n"},
      {"empty_name", "", 3, "FAIL the output file has an empty name\n"},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    ProgramResult testlib = RunProgram(Build + "/verdict-testlib", {files.square, p.output}, "");
    EXPECT_EQ(testlib.status, p.status);
    EXPECT_EQ(testlib.errors, p.errors);
    ProgramResult cms = RunProgram(Build + "/verdict-cms", {files.square, "-", p.output}, "");
    EXPECT_EQ(cms.status, p.status == 3 ? 1 : 0);
    EXPECT_EQ(cms.output, p.status == 3 ? "" : "0.0\n");
  }
  ProgramResult data = RunProgram(Build + "/verdict-testlib", {"", files.square}, "2 2 0\n");
  EXPECT_EQ(data.status, 3);
  EXPECT_EQ(data.errors, "FAIL the test data file has an empty name\n");
}

// Catches LF records misread where one straddles the end of a 32 KiB refill: the bytes after
// a refill's end are never digits of a record.
TEST(Adapters, LfRecordsAcrossARefillBoundary) {
  // "2 m 0" LF, then "1 2" LF records, the last one "2 1" starting 3 bytes before 32,768.
  const int records = (32765 - 9) / 4 + 1;
  std::string data = "2 " + std::to_string(records) + " 0\n";
  ASSERT_EQ(data.size(), 9u);
  for (int i = 1; i < records; ++i) data += "1 2\n";
  ASSERT_EQ(data.size(), 32765u);
  data += "2 1\n";
  for (const char* answer : {"\n", ""}) {
    testing_support::FakeHost host;
    host.files["d"] = data;
    host.files["a"] = answer;
    adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
    EXPECT_EQ(result.outcome, Outcome::Accepted) << result.message;
  }
}

// Catches an adapter that reads the whole of a huge first line although its first bytes
// decide: an output of a megabyte without a line end is read one refill deep.
TEST(Adapters, AHugeFirstLineIsNotReadToItsEnd) {
  testing_support::FakeHost host;
  host.files["d"] = "2 2 1\n1 2\n1 2\n";
  host.files["a"] = std::string(1 << 20, '1');
  adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
  EXPECT_EQ(result.outcome, Outcome::Accepted) << result.message;
  EXPECT_LE(host.read_sizes.size(), 4u);
}

// Catches an output-validator folder that the package tools cannot run as it stands: 'build'
// first, then 'run' started as execvp starts it, from another working folder, with a feedback
// folder whose name ends in '/'; and a message that reaches the jury twice or not at all.
TEST(VerdictIcpc, TheValidatorFolderAsThePackageToolsRunIt) {
  const std::map<Outcome, int> status = {{Outcome::Accepted, 42},
                                         {Outcome::WrongAnswer, 43},
                                         {Outcome::PresentationError, 43},
                                         {Outcome::JudgeFailure, 1}};
  Files files;
  // The folder as a problem setter copies it into a package.
  std::string package = files.folder.path() + "/package/output_validators/verdict";
  std::filesystem::create_directories(std::filesystem::path(package).parent_path());
  std::filesystem::copy(Build + "/output_validators/verdict", package,
                        std::filesystem::copy_options::recursive);
  std::string elsewhere = files.folder.path() + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  ProgramOptions options;
  options.directory = elsewhere;
  options.by_search = true;
  ProgramResult build = RunProgram(package + "/build", {}, "", options);
  ASSERT_EQ(build.status, 0) << build.errors;

  std::string feedback = files.folder.path() + "/feedback/";
  std::filesystem::create_directories(feedback);
  for (const Case& c : Cases) {
    if (c.output == "<missing>") continue;  // the team's output is standard input
    SCOPED_TRACE(c.name);
    std::filesystem::remove(feedback + "judgemessage.txt");
    ProgramResult ran =
        RunProgram(package + "/run", {files.*c.data, "unused", feedback}, c.output, options);
    EXPECT_EQ(ran.status, status.at(c.outcome));
    EXPECT_EQ(ReadFile(feedback + "judgemessage.txt"), Reason(files, c) + "\n");
    EXPECT_EQ(ran.errors, "");  // the daemon appends it to the message: once is enough
    EXPECT_EQ(ran.output, "");
  }
  // The team output wired in as a fifth word, standard input left empty: a judge error that
  // names the word, never WA for an empty output.
  std::filesystem::remove(feedback + "judgemessage.txt");
  ProgramResult wired =
      RunProgram(package + "/run", {files.square, "unused", feedback, files.square}, "", options);
  EXPECT_EQ(wired.status, 1);
  EXPECT_NE(wired.errors.find("unknown flag '" + files.square + "'"), std::string::npos)
      << wired.errors;
  EXPECT_FALSE(std::filesystem::exists(feedback + "judgemessage.txt"));
}

// Catches a score or a message the olympiad system would not read: the score alone on standard
// output, the stock message first on standard error and the reason on the one later line it
// reads; broken test data a failing checker, never a score.
TEST(VerdictCms, ScoreAndLines) {
  Files files;
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    ProgramResult cms =
        RunProgram(Build + "/verdict-cms", {files.*c.data, "unused", OutputFile(files, c)}, "");
    if (c.outcome == Outcome::JudgeFailure) {
      EXPECT_EQ(cms.status, 1);
      EXPECT_EQ(cms.output, "");
      EXPECT_EQ(cms.errors, Reason(files, c) + "\n");
      continue;
    }
    bool accepted = c.outcome == Outcome::Accepted;
    EXPECT_EQ(cms.status, 0);
    EXPECT_EQ(cms.output, accepted ? "1.0\n" : "0.0\n");
    EXPECT_EQ(cms.errors, std::string(accepted ? "translate:success" : "translate:wrong") +
                              "\nADMIN_MESSAGE: " + Reason(files, c) + "\n");
  }
}

// Catches an adapter whose own output was lost but which still reports a verdict: the score
// of the olympiad checker must reach standard output; the other two do not use it.
TEST(Adapters, TheirOwnOutputFailing) {
  Files files;
  std::string output = files.folder.Write("a.out", "00\n");
  std::string feedback = files.folder.path() + "/feedback";
  std::filesystem::create_directories(feedback);
  for (OutputTo to : {OutputTo::DevFull, OutputTo::Closed}) {
    SCOPED_TRACE(static_cast<int>(to));
    ProgramOptions options;
    options.output = to;
    EXPECT_EQ(RunProgram(Build + "/verdict-testlib", {files.square, output}, "", options).status,
              0);
    EXPECT_EQ(
        RunProgram(Build + "/verdict-icpc", {files.square, "x", feedback}, "00\n", options).status,
        42);
    ProgramResult cms =
        RunProgram(Build + "/verdict-cms", {files.square, "x", output}, "", options);
    EXPECT_NE(cms.status, 0);
    EXPECT_NE(cms.errors.find(to == OutputTo::DevFull
                                  ? "\ncannot write the score to standard output: disk full "
                                    "(code 101) (the reason was: "
                                  : "\ncannot write the score to standard output: invalid "
                                    "handle (code 6) (the reason was: "),
              std::string::npos)
        << cms.errors;
  }
  // Standard error failing: the olympiad checker fails before it writes any score.
  ProgramOptions no_errors;
  no_errors.errors_to_full = true;
  ProgramResult cms =
      RunProgram(Build + "/verdict-cms", {files.square, "x", output}, "", no_errors);
  EXPECT_EQ(cms.status, 1);
  EXPECT_EQ(cms.output, "");
  ProgramResult icpc = RunProgram(Build + "/verdict-icpc",
                                  {files.square, "x", files.folder.path() + "/none"}, "00\n");
  EXPECT_EQ(icpc.status, 1);
  EXPECT_EQ(icpc.errors, "verdict-icpc: cannot write " + files.folder.path() +
                             "/none/judgemessage.txt: path not found (code 3) (the verdict was: "
                             "the orientation makes the graph strongly connected)\n");
}

// Catches a user break during the judgement that is taken for a verdict, or that is still
// pending afterwards and swallows the adapter's own report of it.
TEST(Adapters, ABreakDuringTheRunIsAJudgeFailureTheyReport) {
  Files files;
  std::string never = files.folder.path() + "/never";
  ASSERT_EQ(mkfifo(never.c_str(), 0600), 0);  // no writer ever comes: the open waits
  std::string feedback = files.folder.path() + "/feedback";
  std::filesystem::create_directories(feedback);
  const std::string interrupted = "the judgement was interrupted by a user break";
  ProgramOptions options;
  options.interrupt_after_ms = 300;
  ProgramResult testlib =
      RunProgram(Build + "/verdict-testlib", {files.square, never}, "", options);
  EXPECT_EQ(testlib.status, 3);
  EXPECT_EQ(testlib.errors, "FAIL " + interrupted + "\n");
  ProgramResult icpc = RunProgram(Build + "/verdict-icpc", {never, "x", feedback}, "", options);
  EXPECT_EQ(icpc.status, 1);
  EXPECT_EQ(ReadFile(feedback + "/judgemessage.txt"), interrupted + "\n");
  ProgramResult cms = RunProgram(Build + "/verdict-cms", {files.square, "x", never}, "", options);
  EXPECT_EQ(cms.status, 1);
  EXPECT_EQ(cms.errors, interrupted + "\n");
}

// Catches --help and --version answered as a failure, or not at all.
TEST(Adapters, HelpAndVersion) {
  for (const char* name : {"verdict-testlib", "verdict-icpc", "verdict-cms"}) {
    SCOPED_TRACE(name);
    ProgramResult help = RunProgram(Build + "/" + name, {"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind(std::string("usage: ") + name + " <input>", 0) == 0 ||
                  help.output.rfind(std::string("usage: ") + name + " [--testset", 0) == 0,
              true)
        << help.output;
    ProgramResult version = RunProgram(Build + "/" + name, {"--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string(name) + " (verdict) " VERDICT_PROJECT_VERSION "\n");
  }
  // Every program's --help says its exit statuses, and each option it takes.
  const std::map<std::string, std::vector<std::string>> options = {
      {"verdict-testlib", {"--testset", "-appes"}},
      {"verdict-icpc", {"picture"}},
      {"verdict-cms", {}},
      {"verdict-validate", {"--lf", "--simple", "--testlib", "--max-n", "--max-m", "--max-k"}},
      {"verdict-solve", {"--lf"}},
      {"verdict-generate", {"--lf", "--kinds", "--kinds-any-size"}},
      {"verdict-draw", {"--svg"}},
      {"verdict-stress",
       {"--kinds", "--sizes", "--count", "--time-limit", "--memory-limit", "-j", "--shrink",
        "--keep"}},
  };
  for (const auto& [name, flags] : options) {
    SCOPED_TRACE(name);
    ProgramResult help = RunProgram(Build + "/" + name, {"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("exit status: "), std::string::npos) << help.output;
    for (const std::string& flag : flags) {
      EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }
  }
}

// Catches a host failure on the contestant's output charged to the contestant: only its
// absence (2 or 3 at the open) and its content are theirs; every other failure on it, and
// every one on the test data, is the judge's.
TEST(Adapters, WhoseFaultEachHostFailureIs) {
  using testing_support::FakeHost;
  using testing_support::Fault;
  using testing_support::FaultKind;
  using testing_support::RequestKind;
  struct HostFault {
    const char* name;
    RequestKind kind;
    const char* target;
    FaultKind fault;
    host::IoCode code;
    Outcome outcome;
  };
  using host::Code;
  const HostFault cases[] = {
      {"output_not_found", RequestKind::Open, "a", FaultKind::Fail, Code::FileNotFound,
       Outcome::PresentationError},
      {"output_name_not_taken", RequestKind::Open, "a", FaultKind::Fail, Code::PathNotFound,
       Outcome::JudgeFailure},
      {"output_too_many_open_files", RequestKind::Open, "a", FaultKind::Fail,
       Code::TooManyOpenFiles, Outcome::JudgeFailure},
      {"output_access_denied", RequestKind::Open, "a", FaultKind::Fail, Code::AccessDenied,
       Outcome::JudgeFailure},
      {"output_read_fault", RequestKind::Read, "a", FaultKind::Fail, Code::ReadFault,
       Outcome::JudgeFailure},
      {"output_read_invalid_handle", RequestKind::Read, "a", FaultKind::Fail, Code::InvalidHandle,
       Outcome::JudgeFailure},
      {"output_close_fails", RequestKind::Close, "a", FaultKind::Fail, Code::GeneralFailure,
       Outcome::JudgeFailure},
      {"output_break", RequestKind::Read, "a", FaultKind::UserBreak, 0, Outcome::JudgeFailure},
      {"test_data_not_found", RequestKind::Open, "d", FaultKind::Fail, Code::FileNotFound,
       Outcome::JudgeFailure},
      {"test_data_read_fault", RequestKind::Read, "d", FaultKind::Fail, Code::ReadFault,
       Outcome::JudgeFailure},
      {"test_data_break", RequestKind::Open, "d", FaultKind::UserBreak, 0, Outcome::JudgeFailure},
  };
  for (const HostFault& c : cases) {
    SCOPED_TRACE(c.name);
    bool hit = false;
    for (int request = 1; request < 10 && !hit; ++request) {
      FakeHost host;
      host.files["d"] = "2 2 0\n1 2\n2 1\n";
      host.files["a"] = "anything\n";
      host.fault = Fault{request, c.fault, c.code, c.kind};
      adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
      if (!host.fault_hit || host.faulted_target != c.target) continue;
      hit = true;
      EXPECT_EQ(result.outcome, c.outcome) << result.message;
      EXPECT_TRUE(host.break_restored);
      EXPECT_EQ(host.output, "");
    }
    EXPECT_TRUE(hit);
  }
}

// Catches a path cut at 79 bytes as the control line's names are.
TEST(Adapters, LongPathsWork) {
  Files files;
  std::string deep = files.folder.path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  std::filesystem::create_directories(deep);
  std::string data = deep + "/data with blanks.dat";
  std::ofstream(data, std::ios::binary) << "2 2 0\n1 2\n2 1\n";
  std::string output = files.folder.Write("a.out", "00\n");
  ProgramResult testlib = RunProgram(Build + "/verdict-testlib", {data, output, "x"}, "");
  EXPECT_EQ(testlib.status, 0) << testlib.errors;
  // An output at a path of 4,095 bytes, the longest the system takes, is read; one of 130,000
  // is the judge's failure, said in a line of its own length, never a crash.
  std::string longest = files.folder.path();
  while (longest.size() + 201 < 4095 - 10) {
    longest += "/" + std::string(200, 'p');
    std::filesystem::create_directory(longest);
  }
  longest += "/" + std::string(4095 - longest.size() - 1, 'f');
  ASSERT_EQ(longest.size(), 4095u);
  std::ofstream(longest, std::ios::binary) << "00\n";
  ProgramResult at_the_limit = RunProgram(Build + "/verdict-testlib", {data, longest}, "");
  EXPECT_EQ(at_the_limit.status, 0) << at_the_limit.errors.substr(0, 300);
  std::string huge = files.folder.path() + "/" + std::string(130000, 'h');
  for (const char* program : {"/verdict-testlib", "/verdict-cms"}) {
    ProgramResult beyond = RunProgram(Build + program, {data, huge, huge}, "");
    EXPECT_EQ(beyond.status, std::string(program) == "/verdict-cms" ? 1 : 3);
    EXPECT_LT(beyond.errors.size(), 400u);
    EXPECT_NE(beyond.errors.find("path not found (code 3)"), std::string::npos);
  }
}

// Catches a witness too long for a message lost, or left where the judges cannot find it: the
// ICPC validator writes it whole into the feedback folder and says so.
TEST(VerdictIcpc, AWitnessTooLongForTheMessageGoesToTheFeedbackFolder) {
  Files files;
  std::string ring = "100 100 100\n";
  for (int v = 1; v <= 100; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 100 + 1) + "\n";
  std::string data = files.folder.Write("ring.dat", ring);
  std::string feedback = files.folder.path() + "/feedback/";
  std::filesystem::create_directories(feedback);
  ProgramResult ran = RunProgram(Build + "/verdict-icpc", {data, "unused", feedback}, "No way\n");
  EXPECT_EQ(ran.status, 43);
  EXPECT_EQ(ReadFile(feedback + "judgemessage.txt"),
            "\"No way\" is wrong: the orientation that starts " + std::string(64, '0') +
                " (64 of its 100 bits) makes the graph strongly connected; all of it in "
                "witness.txt in the feedback folder\n");
  EXPECT_EQ(ReadFile(feedback + "witness.txt"), std::string(100, '0') + "\n");

  // A witness that cannot be written whole (here the file-size limit stops it at 1 KiB) is
  // removed, never left half written for the jury to take as the whole.
  std::string wide = "3000 3000 3000\n";
  for (int v = 1; v <= 3000; ++v)
    wide += std::to_string(v) + " " + std::to_string(v % 3000 + 1) + "\n";
  std::string wide_data = files.folder.Write("wide.dat", wide);
  std::filesystem::remove(feedback + "witness.txt");
  ProgramResult cut = RunProgram("/bin/sh",
                                 {"-c", "ulimit -f 2; exec \"$0\" \"$@\"", Build + "/verdict-icpc",
                                  wide_data, "unused", feedback},
                                 "No way\n");
  EXPECT_EQ(cut.status, 43) << cut.errors;
  EXPECT_FALSE(std::filesystem::exists(feedback + "witness.txt"));
  EXPECT_NE(ReadFile(feedback + "judgemessage.txt")
                .find("; the whole orientation could not be written: cannot write"),
            std::string::npos);
}

// Catches memory sized from the header alone: two thousand million arcs announced over ten
// lines are refused by a checker held to 64 MiB of address space, not aborted; and an abort
// where the data truly need more than the process may have.
TEST(VerdictTestlib, AHeaderAnnouncingBillionsReservesNothingForThem) {
  VERDICT_SKIP_UNDER_ADDRESS_SANITIZER();
  Files files;
  std::string data = "5 2000000000 1000000\n";
  for (int i = 0; i < 9; ++i) data += "1 2\n";
  std::string path = files.folder.Write("huge header.dat", data);
  std::string output = files.folder.Write("out", "No way\n");
  ProgramResult ran = RunProgram("/bin/sh",
                                 {"-c", "ulimit -v 65536 && exec \"$0\" \"$1\" \"$2\"",
                                  Build + "/verdict-testlib", path, output},
                                 "");
  EXPECT_EQ(ran.status, 3);
  EXPECT_EQ(ran.errors, "FAIL the test data end before fixed arc 10\n");
  // Two thousand million vertices and one link are decided without arrays of n entries.
  std::string vertices = files.folder.Write("many vertices.dat", "2000000000 1 0\n1 1\n");
  auto limited = [&](const std::string& test_data, const std::string& limit) {
    return RunProgram("/bin/sh",
                      {"-c", "ulimit -v " + limit + " && exec \"$0\" \"$1\" \"$2\"",
                       Build + "/verdict-testlib", test_data, output},
                      "");
  };
  ProgramResult sparse = limited(vertices, "65536");
  EXPECT_EQ(sparse.status, 0);
  EXPECT_EQ(sparse.errors,
            "ok \"No way\" is right: even with every switchable edge usable both ways, vertex 2 "
            "cannot be reached from vertex 1\n");
  // Data that truly need more than the process may have: a judge failure that says so.
  std::string many = "3000001 1500000 0\n";
  for (int i = 0; i < 1500000; ++i) many += "1 2\n";
  ProgramResult big = limited(files.folder.Write("many links.dat", many), "32000");
  EXPECT_EQ(big.status, 3);
  EXPECT_EQ(
      big.errors,
      "FAIL the judgement needs more memory than this judge has (n = 3000001, m = 1500000)\n");
}

}  // namespace

namespace {

// Catches a judgement that keeps its bytes for a picture judging otherwise than one that does
// not: under a failure of every host request in turn, both end the same, verdict and message.
TEST(Adapters, KeepingWhatWasReadChangesNoEnding) {
  using testing_support::FakeHost;
  using testing_support::Fault;
  using testing_support::FaultKind;
  const std::string ring = "3 3 0\r\n1 2\r\n2 3\r\n3 1\r\n";
  const std::string large = "300 301 1\n" + [] {
    std::string records;
    for (int v = 1; v <= 300; ++v)
      records += std::to_string(v) + " " + std::to_string(v % 300 + 1) + "\n";
    return records + "1 150\n";
  }();
  for (const std::string* data : {&ring, &large}) {
    for (const char* output : {"No way\n", "0\n", "x\n"}) {
      // The output from standard input, as the ICPC validator reads it, and from a file.
      for (const char* output_path : {"", "a"}) {
        for (FaultKind kind : {FaultKind::Fail, FaultKind::EmptyRead, FaultKind::ShortTransfer,
                               FaultKind::UserBreak}) {
          for (int request = 1; request <= 12; ++request) {
            SCOPED_TRACE("request " + std::to_string(request) + ", output " + output);
            FakeHost plain;
            FakeHost keeping;
            for (FakeHost* host : {&plain, &keeping}) {
              host->files["d"] = *data;
              host->files["a"] = output;
              host->standard_input = output;
              host->max_read = 5;
              host->fault = Fault{request, kind, 161};
            }
            adapters::Result judged =
                adapters::JudgeFiles(plain, testing_support::Judging(), "d", output_path);
            adapters::KeptFiles kept;
            adapters::Result kept_judged =
                adapters::JudgeFiles(keeping, testing_support::Judging(), "d", output_path, &kept);
            EXPECT_EQ(kept_judged.outcome, judged.outcome);
            EXPECT_EQ(kept_judged.message, judged.message);
            // Whatever the ending, nothing is left open for a judge that goes on judging, but
            // a file whose close the break stopped: a break ends the judge too.
            for (FakeHost* host : {&plain, &keeping}) {
              bool close_broken = kind == FaultKind::UserBreak && host->fault_hit &&
                                  host->faulted_kind == testing_support::RequestKind::Close;
              EXPECT_TRUE(close_broken || host->open_handles.empty()) << judged.message;
            }
            if (judged.outcome != Outcome::JudgeFailure && !plain.fault_hit) {
              EXPECT_EQ(kept.test_data, *data);
            }
          }
        }
      }
    }
  }
}

// Catches test data that hang the adapters: an endless source of zeros, and a named pipe, which
// can be opened and read only once.
TEST(Adapters, EndlessAndPipedTestData) {
  Files files;
  std::string no_way = files.folder.Write("no way", "No way\n");
  ProgramResult zeros = RunProgram(Build + "/verdict-testlib", {"/dev/zero", no_way}, "");
  EXPECT_EQ(zeros.status, 3);
  EXPECT_NE(zeros.errors.find("more than 1 MiB in a row without a digit"), std::string::npos)
      << zeros.errors;
  ProgramResult solve = RunProgram("/bin/sh", {"-c", Build + "/verdict-solve < /dev/zero"}, "");
  EXPECT_EQ(solve.status, 1);
  std::string fifo = files.folder.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string feed = "cat '" + files.square + "' > '" + fifo + "' & ";
  ProgramResult testlib = RunProgram(
      "/bin/sh", {"-c", feed + Build + "/verdict-testlib '" + fifo + "' '" + no_way + "'"}, "");
  EXPECT_EQ(testlib.status, 1) << testlib.errors;
  EXPECT_NE(testlib.errors.find("\"No way\" is wrong"), std::string::npos) << testlib.errors;
  ProgramResult icpc = RunProgram("/bin/sh",
                                  {"-c", feed + Build + "/verdict-icpc '" + fifo + "' x '" +
                                             files.folder.path() + "' < '" + no_way + "'"},
                                  "");
  EXPECT_EQ(icpc.status, 43) << icpc.errors;
}

// Catches the validator's own files written through a link planted in the feedback folder, and
// a witness that was not written still pointed to.
TEST(VerdictIcpc, TheFeedbackFilesAreNeverWrittenThroughALink) {
  Files files;
  std::string feedback = files.folder.path() + "/feedback";
  std::filesystem::create_directory(feedback);
  std::string target = files.folder.Write("precious", "keep\n");
  ASSERT_EQ(symlink(target.c_str(), (feedback + "/witness.txt").c_str()), 0);
  std::string ring;
  for (int v = 1; v <= 80; ++v) ring += std::to_string(v) + " " + std::to_string(v % 80 + 1) + "\n";
  std::string data = files.folder.Write("ring.dat", "80 80 80\n" + ring);
  ProgramResult icpc = RunProgram(Build + "/verdict-icpc", {data, "x", feedback}, "No way\n");
  EXPECT_EQ(icpc.status, 43) << icpc.errors;
  EXPECT_EQ(ReadFile(target), "keep\n");
  std::string message = ReadFile(feedback + "/judgemessage.txt");
  EXPECT_NE(message.find("; the whole orientation could not be written: cannot write " + feedback +
                         "/witness.txt: a link stands at that name, not followed"),
            std::string::npos)
      << message;
  EXPECT_TRUE(std::filesystem::is_symlink(feedback + "/witness.txt"));  // not removed either
  // The message itself, too.
  std::filesystem::remove(feedback + "/judgemessage.txt");
  ASSERT_EQ(symlink(target.c_str(), (feedback + "/judgemessage.txt").c_str()), 0);
  icpc = RunProgram(Build + "/verdict-icpc", {data, "x", feedback}, "No way\n");
  EXPECT_EQ(icpc.status, 1);
  EXPECT_NE(icpc.errors.find("judgemessage.txt: a link stands at that name, not followed"),
            std::string::npos)
      << icpc.errors;
  EXPECT_EQ(ReadFile(target), "keep\n");
}

// Catches a judgement that a caller's keeping of the files changes (the picture's): test data
// with a run of blanks just within the bound and just past it, and an output of two megabytes
// of blanks after its first line, judged alike whether the files are kept or not.
TEST(Adapters, KeepingTheFilesChangesNoJudgement) {
  const std::size_t bound = large::MostWithoutDigit;
  const std::pair<std::string, std::string> cases[] = {
      {"3 3 0" + std::string(bound - 1, ' ') + "\r\n1 2\r\n2 3\r\n3 1\r\n", "\n"},
      {"3 3 0" + std::string(bound + 1, ' ') + "\r\n1 2\r\n2 3\r\n3 1\r\n", "\n"},
      {"3 3 1\r\n1 2\r\n2 3\r\n3 1\r\n", "0\n" + std::string(2 << 20, ' ')},
      {"3 3 1\r\n1 2\r\n2 3\r\n3 1\r\n", "No way" + std::string(2 << 20, ' ')},
  };
  for (const auto& [data, output] : cases) {
    SCOPED_TRACE(data.size());
    testing_support::FakeHost host;
    host.files["d"] = data;
    host.files["a"] = output;
    adapters::Result plain = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
    adapters::KeptFiles kept;
    adapters::Result keeping =
        adapters::JudgeFiles(host, testing_support::Judging(), "d", "a", &kept);
    EXPECT_EQ(plain.outcome, keeping.outcome);
    EXPECT_EQ(plain.message, keeping.message);
  }
}

// Catches a large rejected orientation drawn otherwise than its judgement found it: the parts
// come from the judgement's own search (forward where vertex 1 misses vertices, backward where
// it reaches all), with their sizes and the links between them.
TEST(Adapters, ALargeCutIsDrawnFromTheJudgementsSearch) {
  auto ring = [](int n) {
    std::string text;
    for (int v = 1; v <= n; ++v) text += std::to_string(v) + " " + std::to_string(v % n + 1) + "\n";
    return text;
  };
  struct Row {
    std::string data;
    std::string answer;
    std::vector<std::string> parts;
  };
  std::string turned = ring(1000);
  turned.replace(turned.find("\n500 501\n") + 1, 7, "501 500");
  const Row rows[] = {
      // 501 -> 500 turned: vertex 1 reaches 2..500 and none of 501..1000.
      {"1000 1000 0\n" + turned,
       "\n",
       {"(the graph's 1,000 vertices as the parts vertex 1's reach makes)",
        "label=\"reached from vertex 1\\n500 vertices, 499 links inside\\nvertex 1\"",
        "label=\"cannot be reached from vertex 1\\n500 vertices, 499 links inside\\nthe lowest: "
        "vertex 501\"",
        "part1 -> part0 [label=\"2 fixed arcs\"]",
        // The search's path to the link that points back out of the cut, 500 vertices long.
        "the search's shortest path from vertex 1 to vertex 500, and the link with vertex 501, "
        "which points the other way",
        "    path1 -> path2;\n",
        "    path_more [shape=plaintext, label=\"... 476 vertices more "
        "...\"];\n",
        "    path501 -> path500 [color=red, penwidth=2, label=\"fixed arc\"];\n"}},
      // A ring of 1,000 and a vertex it reaches by a switchable edge, which reaches nothing.
      {"1001 1001 1\n" + ring(1000) + "1000 1001\n",
       "0\n",
       {"(the graph's 1,001 vertices as the parts their reach from and to vertex 1 makes)",
        "label=\"vertex 1's part: reached from it and reaching it\\n1,000 vertices, 1,000 links "
        "inside\\nvertex 1\"",
        "label=\"cannot reach vertex 1\\n1 vertex, 0 links inside\\nthe lowest: vertex 1001\"",
        "part0 -> part2 [label=\"1 switchable edge\", style=dashed]",
        "the search's shortest path to vertex 1 from vertex 1000, and the link with vertex 1001",
        "    path1000 -> path1;\n",
        "    path1000 -> path1001 [color=red, penwidth=2, style=dashed, label=\"switchable edge "
        "1\"];\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data.substr(0, 12));
    testing_support::FakeHost host;
    host.files["d"] = row.data;
    host.files["a"] = row.answer;
    adapters::KeptFiles kept;
    adapters::Result result =
        adapters::JudgeFiles(host, testing_support::Judging(), "d", "a", &kept);
    ASSERT_EQ(result.outcome, Outcome::WrongAnswer) << result.message;
    ASSERT_FALSE(kept.found.reach.empty()) << result.message;
    std::string dot, why;
    ASSERT_TRUE(adapters::DrawKept(kept, true, result.message, dot, why)) << why;
    for (const std::string& part : row.parts) {
      EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
    }
  }
  // A wrong "No way": the parts of the fixed arcs, vertex 1's as the judgement's search found it.
  std::string rings;
  for (int v = 1; v <= 300; ++v) {
    rings += std::to_string(v) + " " + std::to_string((v - 1) / 100 * 100 + v % 100 + 1) + "\n";
  }
  testing_support::FakeHost host;
  host.files["d"] = "300 304 4\n" + rings + "1 101\n150 50\n101 201\n250 120\n";
  host.files["a"] = "No way\n";
  adapters::KeptFiles kept;
  adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a", &kept);
  ASSERT_EQ(result.outcome, Outcome::WrongAnswer) << result.message;
  ASSERT_EQ(kept.found.reach.size(), 301u);
  EXPECT_EQ(std::count(kept.found.reach.begin(), kept.found.reach.end(), 1), 100);
  EXPECT_EQ(kept.found.fixed_targets.size(), 2 * 300u) << "the judgement's rows, kept";
  std::string dot, why;
  ASSERT_TRUE(adapters::DrawKept(kept, true, result.message, dot, why)) << why;
  for (const char* part : {"as the 3 parts its fixed arcs alone make strongly connected",
                           "label=\"vertex 1's part\\n100 vertices, 100 links inside\\nvertex 1\"",
                           "the lowest: vertex 101\"", "the lowest: vertex 201\""}) {
    EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
  }
}

// Catches a picture that holds up or changes the verdict, or grows with the links it draws:
// the verdict and its message come first, and a million parallel arcs are one line.
TEST(VerdictIcpc, ThePictureComesAfterTheVerdictAndIsBounded) {
  if (!std::filesystem::exists("/usr/bin/dot")) GTEST_SKIP() << "Graphviz is not installed";
  Files files;
  std::string records;
  for (int i = 0; i < 1000000; ++i) records += i % 2 == 0 ? "1 2\n" : "2 1\n";
  std::string data = files.folder.Write("parallel.dat", "2 1000000 0\n" + records);
  ProgramResult icpc =
      RunProgram(Build + "/verdict-icpc", {data, "x", files.folder.path(), "picture"}, "No way\n");
  EXPECT_EQ(icpc.status, 43) << icpc.errors;
  EXPECT_EQ(ReadFile(files.folder.path() + "/judgemessage.txt"),
            "\"No way\" is wrong: the fixed arcs alone make the graph strongly connected\n");
  std::string svg = ReadFile(files.folder.path() + "/judgeimage.svg");
  EXPECT_NE(svg.find("x500000"), std::string::npos);
  EXPECT_LT(svg.size(), 20000u);
  // Without dot the verdict stands, and one line says why there is no picture.
  ProgramResult nowhere = RunProgram("/usr/bin/env",
                                     {"PATH=/nonexistent", Build + "/verdict-icpc", files.square,
                                      "x", files.folder.path(), "picture"},
                                     "01\n");
  EXPECT_EQ(nowhere.status, 42);
  EXPECT_EQ(nowhere.errors,
            "verdict-icpc: no picture: Graphviz's dot cannot be started here (No such file or "
            "directory; Debian: apt-get install graphviz)\n");
}

}  // namespace

namespace {

// Catches a reason that names the kept 16-bit value instead of the number written, or a
// malformed number without the record it stands in (the judgement itself stays the
// exercise's); and an operator left to guess at the two slips a failure on the test data's
// first bytes comes from (the files given in the wrong order, an editor's byte order mark), or
// a hint given where neither is the cause.
TEST(Adapters, ReasonsNameTheRecordTheNumberAndTheLikelySlip) {
  struct Row {
    std::string data;
    std::string reason;
  };
  const Row rows[] = {
      {"3 3 0\r\n1 2\r\n2 99999\r\n3 1\r\n",
       "the test data: fixed arc 2 has the end 99999, outside 1..210"},
      {"3 3 0\r\n1 2\r\n2 x\r\n3 1\r\n",
       "the test data: malformed number (code 106) at reading fixed arc 2"},
      {"3 3 1\r\n1 2\r\n2 3\r\n3 -5\r\n",
       "the test data: switchable edge 1 has the end -5, outside 1..210"},
      {"3 3 1\r\n1 2\r\n2 3\r\n3 y\r\n",
       "the test data: malformed number (code 106) at reading switchable edge 1"},
      {"0101\n",
       "the test data end before the header n m k is complete; the test data file 'd' looks like "
       "an answer (its first line is bits alone): the files may be given in the wrong order"},
      {"No way\r\n",
       "the test data: malformed number (code 106) at reading the header n m k; the test data "
       "file 'd' looks like an answer (its first line is \"No way\"): the files may be given in "
       "the wrong order"},
      {"\xEF\xBB\xBF"
       "3 3 0\r\n1 2\r\n2 3\r\n3 1\r\n",
       "the test data: malformed number (code 106) at reading the header n m k; the test data "
       "file 'd' starts with a byte order mark (an editor's UTF-8 mark), which test data may not "
       "hold"},
      {"3 3\r\n", "the test data end before the header n m k is complete"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data);
    testing_support::FakeHost host;
    host.files["d"] = row.data;
    host.files["a"] = "No way\n";
    adapters::Result result = adapters::JudgeFiles(host, testing_support::Judging(), "d", "a");
    EXPECT_EQ(result.outcome, Outcome::JudgeFailure);
    EXPECT_EQ(result.message, row.reason);
  }
}

}  // namespace

namespace {

// Catches judgements that share state: eight threads, each with its own state, judge bytes in
// memory side by side, at both sizes, and each gets the verdict it gets alone.
TEST(Adapters, JudgementsOnStatesOfTheirOwnRunSideBySide) {
  std::string ring = "300 300 300\n";
  for (int v = 1; v <= 300; ++v) {
    ring += std::to_string(v) + " " + std::to_string(v % 300 + 1) + "\n";
  }
  struct Job {
    std::string data;
    std::string output;
  };
  const Job jobs[] = {
      {"4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", "00\n"},
      {"4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", "10\n"},
      {"3 3 1\n1 2\n2 1\n2 3\n", "No way\n"},
      {ring, std::string(300, '0') + "\n"},
      {ring, "No way\n"},
      {ring, "1" + std::string(299, '0') + "\n"},
  };
  std::vector<adapters::Result> alone;
  adapters::JudgeState state;
  for (const Job& job : jobs) alone.push_back(adapters::JudgeBytes(state, job.data, job.output));
  std::vector<std::string> wrong(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      auto own = std::make_unique<adapters::JudgeState>();
      for (int round = 0; round < 200; ++round) {
        std::size_t j = static_cast<std::size_t>(round + t) % std::size(jobs);
        adapters::Result result = adapters::JudgeBytes(*own, jobs[j].data, jobs[j].output);
        if (result.message != alone[j].message || result.outcome != alone[j].outcome) {
          wrong[static_cast<std::size_t>(t)] = result.message + " for " + alone[j].message;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& w : wrong) EXPECT_EQ(w, "");
  EXPECT_EQ(alone[0].outcome, Outcome::Accepted);
  EXPECT_EQ(alone[1].outcome, Outcome::WrongAnswer);
  EXPECT_EQ(alone[3].outcome, Outcome::Accepted);
}

}  // namespace

namespace {

// Catches a wrong "No way" decided by the jury's word rather than a check (a jury orientation
// that does not connect taken for a witness), a jury file that is blamed or needed (missing,
// malformed, "No way" itself), and a jury answer that changes any other verdict. Beyond the
// exercise's limits: a path 1 -> 2 -> ... -> 300, switchable edge 1 (300, 1) closing it when
// directed a to b, and edge 2 (5, 10) free; without edge 1, "No way" is right.
TEST(Adapters, TheJurysOrientationShowsAWrongNoWayOnlyOnceChecked) {
  auto path = [](bool closing) {
    std::string data = "300 " + std::to_string(299 + (closing ? 2 : 1)) + " " +
                       std::to_string(closing ? 2 : 1) + "\n";
    for (int v = 1; v < 300; ++v) data += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
    if (closing) data += "300 1\n";
    return data + "5 10\n";
  };
  const std::string closable = path(true);
  const std::string open = path(false);
  const std::string search_witness =
      "\"No way\" is wrong: the orientation 01 makes the graph strongly connected";
  struct Row {
    const std::string* data;
    const char* output;
    const char* jury;  // nullptr: no jury file at all
    Outcome outcome;
    std::string message;
  };
  const Row rows[] = {
      {&closable, "No way\n", "01\n", Outcome::WrongAnswer,
       "\"No way\" is wrong: the jury's orientation 01 makes the graph strongly connected"},
      {&closable, "No way\n", "01 and more\r\nrest", Outcome::WrongAnswer,
       "\"No way\" is wrong: the jury's orientation 01 makes the graph strongly connected"},
      // A jury orientation that does not connect, or none: the search's witness, as without.
      {&closable, "No way\n", "10\n", Outcome::WrongAnswer, search_witness},
      {&closable, "No way\n", "0x\n", Outcome::WrongAnswer, search_witness},
      {&closable, "No way\n", "0\n", Outcome::WrongAnswer, search_witness},
      {&closable, "No way\n", "No way\n", Outcome::WrongAnswer, search_witness},
      {&closable, "No way\n", "", Outcome::WrongAnswer, search_witness},
      {&closable, "No way\n", nullptr, Outcome::WrongAnswer, search_witness},
      // Every other answer judged as without the jury.
      {&closable, "01\n", "10\n", Outcome::Accepted,
       "the orientation makes the graph strongly connected"},
      {&closable, "10\n", "01\n", Outcome::WrongAnswer,
       "with this orientation vertex 2 cannot reach vertex 1"},
      {&closable, "0x\n", "01\n", Outcome::PresentationError,
       "byte 2 of the output is 'x', not 0 or 1"},
      {&open, "No way\n", "0\n", Outcome::Accepted,
       "\"No way\" is right: even with every switchable edge usable both ways, vertex 2 cannot "
       "reach vertex 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("output ") + row.output + ", jury " + (row.jury ? row.jury : "none"));
    testing_support::FakeHost host;
    host.files["d"] = *row.data;
    host.files["out"] = row.output;
    if (row.jury != nullptr) host.files["ans"] = row.jury;
    adapters::Result result =
        adapters::JudgeFiles(host, testing_support::Judging(), "d", "out", nullptr, "ans");
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.message, row.message);
    EXPECT_TRUE(host.open_handles.empty());
  }
}

}  // namespace
