// The stress run against the problem packages' own submissions: every wrong one caught within
// its budget, the right ones passing, a solution that hangs stopped, and the failure reported
// the same whatever the number of jobs.
#include "kit/stress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

ProgramResult Stress(const testing_support::TempFolder& folder, std::vector<std::string> flags,
                     const std::string& solution, const std::string& argument = "") {
  flags.insert(flags.begin(), {"--keep", folder.path() + "/kept"});
  flags.push_back("--");
  flags.push_back(solution);
  if (!argument.empty()) flags.push_back(argument);
  return RunProgram(Build + "/verdict-stress", flags, "");
}

// Catches an order that depends on anything but the test's number.
TEST(Stress, TestsComeInKindSizeSeedOrder) {
  kit::StressOptions options;
  options.kinds = {"ring", "bridge"};
  options.sizes = {10, 20};
  const char* kinds[] = {"ring", "bridge", "ring", "bridge", "ring"};
  const long long sizes[] = {10, 10, 20, 20, 10};
  const std::uint64_t seeds[] = {1, 1, 1, 1, 2};
  for (int i = 0; i < 5; ++i) {
    kit::StressTest test = kit::StressTestNumber(options, i);
    EXPECT_EQ(test.kind, kinds[i]);
    EXPECT_EQ(test.n, sizes[i]);
    EXPECT_EQ(test.seed, seeds[i]);
  }
}

// Catches a wrong submission that gets through, a right one failed, or a failure that is not
// kept with the command that makes it again.
TEST(Stress, WrongSubmissionsAreCaughtAndRightOnesPass) {
  struct Case {
    std::string submission;
    std::vector<std::string> flags;
    int status;
  };
  const Case cases[] = {
      {"submission_polynomial", {"--count", "90"}, 0},
      {"submission_always_no_way", {"--count", "60"}, 1},
      {"submission_all_a_to_b", {"--count", "60"}, 1},
      {"submission_counts_listings_mod_256", {"--count", "60"}, 1},
      {"large_submission_linear",
       {"--kinds", "hidden,split,pendant,deep-path,traps", "--sizes", "300,5000", "--count", "30"},
       0},
      {"large_submission_always_no_way", {"--kinds", "hidden,traps", "--count", "10"}, 1},
      {"large_submission_parallel_streets_as_one",
       {"--kinds", "hidden,traps", "--sizes", "300", "--count", "20"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.submission);
    testing_support::TempFolder folder;
    ProgramResult ran = Stress(folder, c.flags, Build + "/tests/" + c.submission);
    EXPECT_EQ(ran.status, c.status) << ran.errors;
    if (c.status == 1) {
      EXPECT_NE(ran.errors.find(") fails: "), std::string::npos) << ran.errors;
      EXPECT_NE(ran.errors.find("again: verdict-generate "), std::string::npos);
      EXPECT_TRUE(std::filesystem::exists(folder.path() + "/kept/test.in"));
      EXPECT_TRUE(std::filesystem::exists(folder.path() + "/kept/answer.out"));
    }
  }
}

// Catches a first failure that depends on how many tests ran at once, a hanging solution that
// is not stopped, and a shrink that keeps a larger test than it found.
TEST(Stress, TheFirstFailureIsTheSameAtAnyParallelism) {
  testing_support::TempFolder folder;
  std::string wrong = Build + "/tests/submission_all_a_to_b";
  ProgramResult one = Stress(folder, {"--count", "60", "-j", "1"}, wrong);
  ProgramResult many = Stress(folder, {"--count", "60", "-j", "8"}, wrong);
  auto failure = [](const std::string& errors) {
    std::size_t at = errors.find("verdict-stress: test ");
    return at == std::string::npos ? std::string() : errors.substr(at, errors.find('\n', at) - at);
  };
  EXPECT_NE(failure(one.errors), "");
  EXPECT_EQ(failure(one.errors), failure(many.errors));

  auto start = std::chrono::steady_clock::now();
  ProgramResult hung = Stress(folder, {"--count", "4", "--time-limit", "0.3"}, "/bin/sleep", "100");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(hung.status, 1);
  EXPECT_NE(hung.errors.find("no answer within 300 ms"), std::string::npos) << hung.errors;

  ProgramResult shrunk =
      Stress(folder, {"--kinds", "traps", "--sizes", "4000", "--count", "2", "--shrink"},
             Build + "/tests/large_submission_parallel_streets_as_one");
  EXPECT_EQ(shrunk.status, 1);
  EXPECT_NE(shrunk.errors.find("the smallest found"), std::string::npos) << shrunk.errors;
  EXPECT_EQ(shrunk.errors.find("n = 4000"), std::string::npos) << shrunk.errors;

  ProgramResult nothing = Stress(folder, {"--count", "2"}, "/nonexistent/solution");
  EXPECT_EQ(nothing.status, 2);
}

}  // namespace

namespace {

// Catches a kept failure written through a link planted in its folder, and an old test left
// beside the new one: the folder is emptied of the old test first.
TEST(Stress, AKeptFailureReplacesTheOldOneAndNeverFollowsALink) {
  testing_support::TempFolder folder;
  std::string kept = folder.path() + "/kept";
  std::filesystem::create_directory(kept);
  std::string precious = folder.Write("precious", "keep\n");
  ASSERT_EQ(symlink(precious.c_str(), (kept + "/test.in").c_str()), 0);
  std::ofstream(kept + "/answer.out") << "old answer\n";
  ProgramResult ran = Stress(folder, {"--count", "30"}, Build + "/tests/submission_all_a_to_b");
  EXPECT_EQ(ran.status, 1) << ran.errors;
  std::ifstream in(precious);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "keep\n");
  EXPECT_FALSE(std::filesystem::is_symlink(kept + "/test.in"));
  std::ifstream answer(kept + "/answer.out");
  std::string answered((std::istreambuf_iterator<char>(answer)), {});
  EXPECT_NE(answered, "old answer\n");
}

}  // namespace
