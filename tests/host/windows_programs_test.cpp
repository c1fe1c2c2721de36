// The Windows programs under Wine against the POSIX ones on the same end-to-end table: the
// same standard output bytes and exit status. Runs when VERDICT_WINDOWS_BUILD names a build of
// the windows preset and Wine is installed (CI does both); skipped otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramOptions;
using testing_support::ProgramResult;
using testing_support::RunProgram;

const char* WindowsBuild() {
  return std::getenv("VERDICT_WINDOWS_BUILD");
}

// The program `name` of the Windows build, run under Wine.
ProgramResult RunUnderWine(const std::string& name, const std::vector<std::string>& arguments,
                           const std::string& input) {
  std::vector<std::string> wine_arguments{std::string(WindowsBuild()) + "/" + name + ".exe"};
  wine_arguments.insert(wine_arguments.end(), arguments.begin(), arguments.end());
  ProgramOptions options;
  options.by_search = true;
  return RunProgram("wine", wine_arguments, input, options);
}

ProgramResult RunNative(const std::string& name, const std::vector<std::string>& arguments,
                        const std::string& input) {
  return RunProgram(std::string(VERDICT_BUILD_DIR) + "/" + name, arguments, input);
}

class WindowsPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsBuild() == nullptr) GTEST_SKIP() << "VERDICT_WINDOWS_BUILD is not set";
    setenv("LANG", "C.UTF-8", 1);  // so that Wine passes non-ASCII arguments on as they are
  }
  testing_support::TempFolder temp_;
};

// Catches a Windows program that differs from the POSIX one on any row of the end-to-end
// table: verdicts, every refusal and its place, the host's failures, one standard input.
TEST_F(WindowsPrograms, VerdictGivesTheSameBytesAndStatus) {
  const std::string& f = temp_.path();
  std::string square = temp_.Write("square.dat", "4 5 2\r\n1 2\r\n2 3\r\n3 4\r\n4 1\r\n1 3\r\n");
  std::string bridge = temp_.Write("bridge.dat", "3 3 1\r\n1 2\r\n2 1\r\n2 3\r\n");
  std::string yes = temp_.Write("yes.ans", "00\r\n"), no = temp_.Write("no.ans", "10\r\n");
  std::string no_way = temp_.Write("noway.ans", "No way\r\n");
  const std::vector<std::string> controls = {
      square + " " + yes + "\r\n",
      square + " " + no + "\r\n",
      square + " " + no_way + "\r\n",
      bridge + " " + no_way + "\r\n",
      square + " " + temp_.Write("short.ans", "0\r\n") + "\r\n",
      temp_.Write("n.dat", "211 0 0\r\n") + " " + yes + "\r\n",
      temp_.Write("cut.dat", "4 5") + " " + yes + "\r\n",
      temp_.Write("arc.dat", "3 1 0\r\n0 1\r\n") + " " + yes + "\r\n",
      temp_.Write("edge.dat", "3 1 1\r\n1 300\r\n") + " " + yes + "\r\n",
      temp_.Write("num.dat", "3 1x 0\r\n") + " " + yes + "\r\n",
      temp_.Write("lf.dat", "3 2 1\n1 2\n2 3\n") + " " + yes + "\r\n",
      f + "/missing.dat " + yes + "\r\n",
      f + "/no/missing.dat " + yes + "\r\n",
      square + " " + f + "\r\n",
      yes + "\r\n4 5 2\r\n1 2\r\n2 3\r\n3 4\r\n4 1\r\n1 3\r\n",
      "\r\n3 3 1\r\n1 2\r\n2 1\r\n2 3\r\nNo way\r\n",
  };
  for (const std::string& control : controls) {
    SCOPED_TRACE(control);
    ProgramResult native = RunNative("verdict", {}, control);
    ProgramResult windows = RunUnderWine("verdict", {}, control);
    EXPECT_EQ(windows.output, native.output);
    EXPECT_EQ(windows.status, native.status);
  }
}

// Catches an adapter or a problem setter's program that judges differently on Windows, or a
// path with non-ASCII letters that does not open there.
TEST_F(WindowsPrograms, AdaptersAndToolsGiveTheSameEndings) {
  std::string data = temp_.Write("données carré.dat", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n");
  std::string yes = temp_.Write("oui.ans", "00\n"), no = temp_.Write("non.ans", "10\n");
  std::string feedback = temp_.path() + "/feedback";
  std::filesystem::create_directories(feedback);
  // Beyond the exercise's limits: the engine for any size, its blocks read through each host.
  std::string ring = "70000 70000 70000\n";
  for (int v = 1; v <= 70000; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 70000 + 1) + "\n";
  std::string large = temp_.Write("grand anneau.dat", ring);
  std::string zeros = temp_.Write("zéros.ans", std::string(70000, '0') + "\n");
  std::string cut = temp_.Write("coupé.dat", ring.substr(0, ring.size() / 2));
  struct Run {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
  };
  const Run runs[] = {
      {"verdict-testlib", {data, yes}, ""},
      {"verdict-testlib", {data, no, "x"}, ""},
      {"verdict-testlib", {temp_.path() + "/missing.dat", yes}, ""},
      {"verdict-testlib", {large, zeros}, ""},
      {"verdict-testlib", {cut, zeros}, ""},
      {"verdict-cms", {large, "x", zeros}, ""},
      {"verdict-cms", {data, "x", yes}, ""},
      {"verdict-cms", {data, "x", no}, ""},
      {"verdict-icpc", {data, "x", feedback}, "00\n"},
      {"verdict-icpc", {data, "x", feedback}, "No way\n"},
      {"verdict-validate", {}, "2 1 0\r\n1 2\r\n"},
      {"verdict-validate", {}, "2 1 0\n1 2\n"},
      {"verdict-solve", {data, "--lf"}, ""},
      {"verdict-generate", {"only-one", "3", "30", "8"}, ""},
  };
  for (const Run& row : runs) {
    SCOPED_TRACE(row.name + " " + (row.arguments.empty() ? "" : row.arguments.back()));
    ProgramResult native = RunNative(row.name, row.arguments, row.input);
    ProgramResult windows = RunUnderWine(row.name, row.arguments, row.input);
    EXPECT_EQ(windows.status, native.status) << windows.errors;
    EXPECT_EQ(windows.output, native.output);
    EXPECT_EQ(windows.errors, native.errors);
  }
}

// Catches a stress run that cannot start, feed or time a solution on Windows: the reference
// solver, built for Windows, passes every test; a solution that is not there cannot be run.
TEST_F(WindowsPrograms, TheStressRunStartsAndJudgesSolutions) {
  if (WindowsBuild() == nullptr) GTEST_SKIP() << "VERDICT_WINDOWS_BUILD is not set";
  std::string solver = std::string(WindowsBuild()) + "/verdict-solve.exe";
  std::string keep = temp_.path() + "/kept";
  ProgramResult passed = RunUnderWine(
      "verdict-stress", {"--count", "15", "-j", "2", "--keep", keep, "--", solver}, "");
  EXPECT_EQ(passed.status, 0) << passed.errors;
  EXPECT_NE(passed.errors.find("; no failure"), std::string::npos) << passed.errors;
  ProgramResult missing = RunUnderWine(
      "verdict-stress", {"--count", "2", "--keep", keep, "--", temp_.path() + "/none.exe"}, "");
  EXPECT_EQ(missing.status, 2);
}

}  // namespace
