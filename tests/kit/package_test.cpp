// The problem package the build writes, as the package tools check it: every test valid,
// every jury answer accepted, each accepted submission right everywhere, each wrong one
// caught somewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramOptions;
using testing_support::ProgramResult;
using testing_support::RunProgram;

const fs::path Package = fs::path(VERDICT_BUILD_DIR) / "switchableedges";
const fs::path LargePackage = fs::path(VERDICT_BUILD_DIR) / "switchablelarge";

using testing_support::ReadFile;

std::vector<fs::path> Inputs(const fs::path& package = Package) {
  std::vector<fs::path> inputs;
  for (const char* group : {"sample", "secret"}) {
    for (const auto& entry : fs::directory_iterator(package / "data" / group)) {
      if (entry.path().extension() == ".in") inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// The package's output validator on `output` for the test `input`: its exit status.
int Judge(const fs::path& input, const std::string& output, const fs::path& feedback,
          const fs::path& package = Package) {
  ProgramOptions options;
  options.by_search = true;
  return RunProgram((package / "output_validators/verdict/run").string(),
                    {input.string(), (fs::path(input).replace_extension(".ans")).string(),
                     feedback.string() + "/"},
                    output, options)
      .status;
}

// Catches a package that the tools would refuse: files missing, a test its own input
// validator rejects, or a jury answer its own output validator rejects.
TEST(ProblemPackage, EveryTestValidAndEveryAnswerAccepted) {
  EXPECT_NE(ReadFile(Package / "problem.yaml").find("validation: custom"), std::string::npos);
  EXPECT_TRUE(fs::exists(Package / "problem_statement/problem.en.tex"));
  ProgramOptions options;
  options.by_search = true;
  options.directory = Package.string();
  for (const char* folder : {"input_validators/verdict", "output_validators/verdict"}) {
    EXPECT_EQ(RunProgram((Package / folder / "build").string(), {}, "", options).status, 0);
  }
  std::vector<fs::path> inputs = Inputs();
  EXPECT_GE(inputs.size(), 32u);  // 2 samples and at least 30 secret tests
  fs::path feedback = fs::temp_directory_path() / ("verdict-feedback-" + std::to_string(getpid()));
  fs::create_directories(feedback);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    ProgramResult valid =
        RunProgram((Package / "input_validators/verdict/run").string(), {}, ReadFile(input));
    EXPECT_EQ(valid.status, 42) << valid.errors;
    fs::path answer = fs::path(input).replace_extension(".ans");
    EXPECT_EQ(Judge(input, ReadFile(answer), feedback), 42)
        << ReadFile(feedback / "judgemessage.txt");
  }
  fs::remove_all(feedback);
}

// Catches a package the tools refuse or time wrongly: a folder name outside the short names
// they take, a limit missing where one of them reads it, or the statement saying another.
TEST(ProblemPackage, NameAndLimitsAreWhereEachSystemReadsThem) {
  EXPECT_TRUE(std::regex_match(Package.filename().string(), std::regex("[a-z0-9]+")));
  EXPECT_EQ(ReadFile(Package / ".timelimit"), "8\n");
  EXPECT_EQ(ReadFile(Package / "domjudge-problem.ini"), "timelimit = 8\n");
  std::string yaml = ReadFile(Package / "problem.yaml");
  for (const char* line : {"\n  memory: 256\n", "\nlicense: ", "\nrights_owner: ", "\nuuid: "}) {
    EXPECT_NE(yaml.find(line), std::string::npos) << line;
  }
  EXPECT_NE(ReadFile(Package / "problem_statement/problem.en.tex")
                .find("Time limit: 8 seconds. Memory limit: 256 MiB."),
            std::string::npos);
}

// Catches test data that miss what the statement allows, or answers in a form the tools warn
// of: a test at every stated limit at once, few tests without switchable edges, and jury
// answers with LF line ends.
TEST(ProblemPackage, TestsReachTheLimitsAndAnswersEndInLf) {
  int at_limits = 0;
  int without_switchable = 0;
  for (const fs::path& input : Inputs()) {
    std::istringstream header(ReadFile(input));
    long n = 0, m = 0, k = 0;
    header >> n >> m >> k;
    at_limits += n == 210 && m == 32767 && k == 16;
    without_switchable += k == 0;
    EXPECT_EQ(ReadFile(fs::path(input).replace_extension(".ans")).find('\r'), std::string::npos)
        << input.filename();
  }
  EXPECT_GE(at_limits, 1);
  EXPECT_LE(without_switchable, 3);
}

// Catches a submission folder that says the wrong thing: an accepted solution rejected on some
// test, or a wrong one that no test catches.
TEST(ProblemPackage, SubmissionsAreWhereTheyBelong) {
  struct Submission {
    const char* name;
    bool accepted;
  };
  const Submission submissions[] = {
      {"polynomial", true},
      {"brute_force", true},
      {"always_no_way", false},
      {"all_a_to_b", false},
      {"counts_listings_mod_256", false},
  };
  fs::path feedback = fs::temp_directory_path() / ("verdict-feedback-" + std::to_string(getpid()));
  fs::create_directories(feedback);
  for (const Submission& s : submissions) {
    SCOPED_TRACE(s.name);
    int rejected = 0;
    for (const fs::path& input : Inputs()) {
      std::string program = std::string(VERDICT_BUILD_DIR) + "/tests/submission_" + s.name;
      ProgramResult ran = RunProgram(program, {}, ReadFile(input));
      ASSERT_EQ(ran.status, 0) << input;
      int verdict = Judge(input, ran.output, feedback);
      ASSERT_TRUE(verdict == 42 || verdict == 43) << input << ": " << verdict;
      if (s.accepted) {
        EXPECT_EQ(verdict, 42) << input << ": " << ran.output;
      }
      rejected += verdict == 43 ? 1 : 0;
    }
    if (!s.accepted) {
      EXPECT_GT(rejected, 0);
    }
  }
  fs::remove_all(feedback);
}

// Catches a large package the tools would refuse or time wrongly: its name, its limits where
// each system reads them, its input validator's flags, a test its own validator refuses with
// those flags, or a jury answer its output validator rejects.
TEST(LargeProblemPackage, NameLimitsTestsAndAnswers) {
  const fs::path& package = LargePackage;
  EXPECT_TRUE(std::regex_match(package.filename().string(), std::regex("[a-z0-9]+")));
  EXPECT_EQ(ReadFile(package / ".timelimit"), "10\n");
  EXPECT_EQ(ReadFile(package / "domjudge-problem.ini"), "timelimit = 10\n");
  EXPECT_NE(ReadFile(package / "problem.yaml").find("\n  memory: 1024\n"), std::string::npos);
  // Built without the tests at its limits, the package says it is a sample, where every tool
  // reads first; with them, it says nothing of the kind.
  bool full = fs::exists(package / "data/secret") && [&] {
    for (const auto& entry : fs::directory_iterator(package / "data/secret")) {
      if (fs::file_size(entry.path()) > 40000000) return true;
    }
    return false;
  }();
  EXPECT_EQ(ReadFile(package / "problem.yaml").rfind("# A SAMPLE, NOT FOR UPLOAD", 0) == 0, !full);
  EXPECT_NE(ReadFile(package / "problem_statement/problem.en.tex")
                .find("Time limit: 10 seconds. Memory limit: 1024 MiB."),
            std::string::npos);
  const std::string flags = "--max-n 1000000 --max-m 4000000 --max-k 4000000";
  EXPECT_EQ(ReadFile(package / "data/testdata.yaml"), "input_validator_flags: " + flags + "\n");
  std::vector<fs::path> inputs = Inputs(package);
  EXPECT_GE(inputs.size(), 18u);
  fs::path feedback = fs::temp_directory_path() / ("verdict-large-" + std::to_string(getpid()));
  fs::create_directories(feedback);
  bool beyond_the_exercise = false;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    ProgramResult valid = RunProgram(
        (package / "input_validators/verdict/run").string(),
        {"--max-n", "1000000", "--max-m", "4000000", "--max-k", "4000000"}, ReadFile(input));
    EXPECT_EQ(valid.status, 42) << valid.errors;
    std::istringstream header(ReadFile(input));
    long n = 0;
    header >> n;
    beyond_the_exercise |= n > 210;
    fs::path answer = fs::path(input).replace_extension(".ans");
    EXPECT_EQ(Judge(input, ReadFile(answer), feedback, package), 42)
        << ReadFile(feedback / "judgemessage.txt");
  }
  EXPECT_TRUE(beyond_the_exercise);
  fs::remove_all(feedback);
}

// Catches a large package's submission in the wrong folder: the linear one rejected somewhere,
// a wrong one (always "No way"; parallel streets taken for one) accepted everywhere, or the
// slow one wrong where it has the time to finish.
TEST(LargeProblemPackage, SubmissionsAreWhereTheyBelong) {
  struct Submission {
    const char* name;
    bool accepted;
    std::uintmax_t largest_input;  // run only on tests up to this size
  };
  const Submission submissions[] = {
      {"linear", true, ~std::uintmax_t{0}},
      {"one_at_a_time", true, 200000},
      {"always_no_way", false, ~std::uintmax_t{0}},
      {"parallel_streets_as_one", false, ~std::uintmax_t{0}},
  };
  fs::path feedback = fs::temp_directory_path() / ("verdict-large-" + std::to_string(getpid()));
  fs::create_directories(feedback);
  for (const Submission& s : submissions) {
    SCOPED_TRACE(s.name);
    int rejected = 0;
    for (const fs::path& input : Inputs(LargePackage)) {
      if (fs::file_size(input) > s.largest_input) continue;
      std::string program = std::string(VERDICT_BUILD_DIR) + "/tests/large_submission_" + s.name;
      ProgramResult ran = RunProgram(program, {}, ReadFile(input));
      ASSERT_EQ(ran.status, 0) << input;
      int verdict = Judge(input, ran.output, feedback, LargePackage);
      ASSERT_TRUE(verdict == 42 || verdict == 43) << input << ": " << verdict;
      if (s.accepted) {
        EXPECT_EQ(verdict, 42) << input;
      }
      rejected += verdict == 43 ? 1 : 0;
    }
    if (!s.accepted) {
      EXPECT_GT(rejected, 0);
    }
  }
  fs::remove_all(feedback);
}

}  // namespace
