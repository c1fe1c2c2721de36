// The package made from a plan: the plan's lines read or refused by line, a small problem of a
// setter's own made into a package that the package judge passes, only what changed made
// again, and each refusal named with its line and no package left that looks complete.
#include "kit/package_build.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/plan.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

using testing_support::ReadFile;

// Catches a line read otherwise than it says (its folder, its number, its name, its maker), a
// "full:" line made without being asked for, and each refusal without its line.
TEST(Plan, EachLineReadOrRefusedWithItsLine) {
  kit::Plan plan;
  std::string why;
  ASSERT_TRUE(
      kit::ReadPlan("# a comment\n"
                    "sample: name=1 file ../../examples/square.dat\n"
                    "\n"
                    "random 3 210 16 32767\n"
                    "  file   smallest.in  \n"
                    "secret/big: run wide ./gen.sh 7\n"
                    "full: ring 4 100\n"
                    "each-kind 2\n",
                    false, plan, why))
      << why;
  EXPECT_TRUE(plan.leaves_out_full);
  ASSERT_GT(plan.tests.size(), 5u);
  const kit::PlannedTest& sample = plan.tests[0];
  EXPECT_EQ(sample.Path(), "sample/1");
  EXPECT_EQ(sample.source, kit::PlanSource::File);
  EXPECT_EQ(sample.line, 2);
  EXPECT_EQ(plan.tests[1].Path(), "secret/01-random");
  EXPECT_EQ(plan.tests[1].n, 210);
  EXPECT_EQ(plan.tests[1].m, 32767);
  EXPECT_EQ(plan.tests[2].Path(), "secret/02-smallest");
  EXPECT_EQ(plan.tests[2].entry, "file smallest.in");
  EXPECT_EQ(plan.tests[3].Path(), "secret/big/01-wide");
  EXPECT_EQ(plan.tests[3].command, (std::vector<std::string>{"./gen.sh", "7"}));
  // each-kind: every kind of the exercise, numbered on after the others in its folder.
  EXPECT_EQ(plan.tests[4].Path(), "secret/03-random");
  EXPECT_EQ(plan.tests[4].line, 8);
  ASSERT_TRUE(kit::ReadPlan("full: ring 4 100\n", true, plan, why)) << why;
  ASSERT_EQ(plan.tests.size(), 1u);
  EXPECT_FALSE(plan.leaves_out_full);

  struct Row {
    const char* plan;
    const char* why;
  };
  const Row refused[] = {
      {"ring 1\nhexagon 2\n", "line 2: 'hexagon' is no kind"},
      {"ring x\n", "line 1: the seed 'x' is not a whole number"},
      {"ring 1 -5\n", "line 1: '-5' is not a whole number"},
      {"ring 1 5 0 0 9\n", "line 1: a kind takes a seed and at most n, k and m"},
      {"random 1 99999999\n", "line 1: random: "},
      {"name=x ring 1\nname=x ring 2\n", "line 2: data/secret/x is named by line 1 already"},
      {"ring 1 10\n\nring 1 10\n", "line 3: it makes the test line 1 makes already"},
      {"each-kind 2\nring 2\n", "line 2: it makes the test line 1 makes already"},
      {"file a.in\nfile b c\n", "line 2: file takes one path"},
      {"run gen\n", "line 1: run takes a name and the generator's command"},
      {"run ../x ./gen\n", "line 1: '../x' is no test's name"},
      {"secret/../x: ring 1\n", "line 1: 'secret/../x:' is no group's name"},
      {"name=x each-kind 1\n", "line 1: name= names one test"},
      {"sample: full:\n", "line 1: no test is named after 'full:'"},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.plan);
    EXPECT_FALSE(kit::ReadPlan(row.plan, true, plan, why));
    EXPECT_EQ(why.rfind(row.why, 0), 0u) << why;
  }
}

// A problem of a setter's own: its problem.yaml, the project's validators behind scripts, a
// reference solution in submissions/accepted, a hand-made test and a generator of its own.
struct SetterProblem {
  testing_support::TempFolder folder;
  std::string root, out;

  SetterProblem() : root(folder.path() + "/mine"), out(folder.path() + "/package") {
    for (const char* sub :
         {"", "/tests", "/input_validators", "/input_validators/v", "/output_validators",
          "/output_validators/v", "/submissions", "/submissions/accepted", "/problem_statement"}) {
      fs::create_directory(root + sub);
    }
    Write("problem.yaml", "name: mine\nlimits:\n  time_multiplier: 2\n");
    Write("problem_statement/problem.en.tex", "\\problemname{Mine}\n");
    Program("input_validators/v/run", "exec '" + Build + "/verdict-validate' \"$@\"");
    Program("output_validators/v/run", "exec '" + Build + "/verdict-icpc' \"$@\"");
    // The reference solution: every orientation tried, built as a submission is.
    Write("submissions/accepted/solve.cpp", R"(#include <cstdio>
#include <vector>
int n, m, k;
std::vector<int> a, b;
bool Reaches(unsigned bits, bool back) {
  std::vector<char> seen(n + 1, 0);
  std::vector<int> stack{1};
  seen[1] = 1;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    for (int i = 0; i < m; ++i) {
      int from = a[i], to = b[i];
      if (i >= m - k && (bits >> (i - (m - k)) & 1)) std::swap(from, to);
      if (back) std::swap(from, to);
      if (from == v && !seen[to]) seen[to] = 1, stack.push_back(to);
    }
  }
  for (int v = 1; v <= n; ++v) if (!seen[v]) return false;
  return true;
}
int main() {
  if (std::scanf("%d %d %d", &n, &m, &k) != 3) return 1;
  a.resize(m), b.resize(m);
  for (int i = 0; i < m; ++i) std::scanf("%d %d", &a[i], &b[i]);
  for (unsigned bits = 0; bits < (1u << k); ++bits) {
    if (!Reaches(bits, false) || !Reaches(bits, true)) continue;
    for (int i = 0; i < k; ++i) std::putchar(bits >> i & 1 ? '1' : '0');
    std::puts("");
    return 0;
  }
  std::puts("No way");
}
)");
    Write("tests/triangle.in", "3 3 1\r\n1 2\r\n2 3\r\n3 1\r\n");
    // A ring of $1 vertices, its last link switchable.
    Program("gen.sh",
            "n=$1; printf '%s %s 1\\r\\n' $n $n; i=1; while [ $i -lt $n ]; do "
            "printf '%s %s\\r\\n' $i $((i + 1)); i=$((i + 1)); done; printf '%s 1\\r\\n' $n");
    Write("tests.plan",
          "sample: file tests/triangle.in\n"
          "ring 3 20\n"
          "file triangle.in\n"
          "run ring ./gen.sh 6\n"
          "secret/group: run ring ./gen.sh 9\n");
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
  }
  void Program(const std::string& name, const std::string& body) const {
    Write(name, "#!/bin/sh\n" + body + "\n");
    chmod((root + "/" + name).c_str(), 0755);
  }
  ProgramResult Make(std::vector<std::string> arguments = {}) const {
    arguments.push_back(root + "/tests.plan");
    arguments.push_back(out);
    return RunProgram(Build + "/verdict-package", arguments, "");
  }
};

// Catches a package that is not what its plan says: a test in the wrong place, an answer not
// the solution's, a part of the package not copied, a making that says it made what it did not,
// and a package the package judge would not pass.
TEST(PackageBuild, APlanMadeIntoAPackageThatVerifies) {
  SetterProblem problem;
  ProgramResult made = problem.Make({"-j", "3"});
  ASSERT_EQ(made.status, 0) << made.errors << made.output;
  EXPECT_NE(made.output.find(": 5 tests: 5 made, 0 as they were"), std::string::npos)
      << made.output;
  EXPECT_NE(made.errors.find("answers by submissions/accepted/solve.cpp"), std::string::npos);
  const std::string& out = problem.out;
  for (const char* part :
       {"problem.yaml", "problem_statement/problem.en.tex", "submissions/accepted/solve.cpp",
        "input_validators/v/run", "output_validators/v/run", "data/sample/01-triangle.in",
        "data/secret/01-ring.in", "data/secret/02-triangle.in", "data/secret/03-ring.in",
        "data/secret/group/01-ring.in"}) {
    EXPECT_TRUE(fs::exists(out + "/" + part)) << part;
  }
  EXPECT_EQ(ReadFile(out + "/data/secret/02-triangle.in"), "3 3 1\r\n1 2\r\n2 3\r\n3 1\r\n");
  EXPECT_EQ(ReadFile(out + "/data/secret/02-triangle.ans"), "0\n");  // LF, as the tools want
  EXPECT_EQ(ReadFile(out + "/data/secret/03-ring.in").rfind("6 6 1\r\n1 2\r\n", 0), 0u);
  EXPECT_EQ(ReadFile(out + "/data/secret/group/01-ring.in").rfind("9 9 1\r\n", 0), 0u);
  EXPECT_EQ(fs::status(out + "/input_validators/v/run").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  ProgramResult verified = RunProgram(Build + "/verdict-verify", {"-j", "3", out}, "");
  EXPECT_EQ(verified.status, 0) << verified.errors << verified.output;
}

// Catches a making again that makes everything (or nothing) again: after one line's change only
// its test is made, after a generator's change only the tests it writes, after a file is spoiled
// by hand only that test, and a test whose line is gone goes with it.
TEST(PackageBuild, OnlyWhatChangedIsMadeAgain) {
  SetterProblem problem;
  ASSERT_EQ(problem.Make().status, 0);
  auto made_lines = [](const std::string& output) {
    std::vector<std::string> made;
    std::size_t at = 0;
    while ((at = output.find("made data/", at)) != std::string::npos) {
      std::size_t end = output.find('\n', at);
      made.push_back(output.substr(at + 10, end - at - 10));
      at = end;
    }
    return made;
  };
  ProgramResult again = problem.Make();
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_TRUE(made_lines(again.output).empty()) << again.output;
  EXPECT_NE(again.output.find("5 tests: 0 made, 5 as they were"), std::string::npos);

  problem.Write("tests.plan",
                "sample: file tests/triangle.in\nring 4 20\nfile triangle.in\nrun ring ./gen.sh "
                "6\nsecret/group: run ring ./gen.sh 9\n");
  again = problem.Make();
  EXPECT_EQ(made_lines(again.output), (std::vector<std::string>{"secret/01-ring"})) << again.output;

  problem.Program("gen.sh", "n=$1; printf '%s 0 0\\r\\n' 1");
  again = problem.Make();
  EXPECT_EQ(made_lines(again.output),
            (std::vector<std::string>{"secret/03-ring", "secret/group/01-ring"}))
      << again.output << again.errors;
  EXPECT_EQ(ReadFile(problem.out + "/data/secret/03-ring.in"), "1 0 0\r\n");

  problem.Write("tests/triangle.in", "3 3 1\r\n1 2\r\n2 3\r\n1 3\r\n");
  std::ofstream(problem.out + "/data/secret/01-ring.ans", std::ios::binary) << "spoiled\n";
  again = problem.Make();
  EXPECT_EQ(
      made_lines(again.output),
      (std::vector<std::string>{"sample/01-triangle", "secret/01-ring", "secret/02-triangle"}))
      << again.output;

  problem.Write("tests.plan", "ring 4 20\n");
  again = problem.Make();
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_FALSE(fs::exists(problem.out + "/data/secret/03-ring.in"));
  EXPECT_FALSE(fs::exists(problem.out + "/data/sample/01-triangle.ans"));
  EXPECT_TRUE(fs::exists(problem.out + "/data/secret/01-ring.ans"));
}

// Catches a refusal taken for a test (a generator that fails, writes nothing or writes
// otherwise each time; a test the input validator refuses; an answer the output validator does
// not accept) or said without the plan's line, and a package left that looks complete.
TEST(PackageBuild, EachRefusalNamesItsLineAndLeavesNoPackage) {
  struct Row {
    const char* plan;
    const char* generator;  // gen.sh's body, where the row gives one
    std::vector<std::string> arguments;
    int status;
    const char* said;
  };
  const Row rows[] = {
      {"ring 1 5\nrun g ./gen.sh\n",
       "exit 1",
       {},
       1,
       "line 2 (data/secret/02-g): the generator ended with status 1"},
      {"run g ./gen.sh\n",
       "exit 0",
       {},
       1,
       "line 1 (data/secret/01-g): the generator wrote nothing"},
      {"run g ./gen.sh\n",
       "date +%N",
       {},
       1,
       "line 1 (data/secret/01-g): the generator is not deterministic: two runs differ from byte"},
      {"run g ./gen.sh\n",
       "printf '3 5 1\\r\\n1 2\\r\\n'",
       {},
       1,
       "line 1 (data/secret/01-g): the input validator says"},
      {"ring 1 5\nname=01-ring ring 2 5\n",
       nullptr,
       {},
       1,
       "line 2: data/secret/01-ring is named by line 1 already"},
      {"ring 1 5\n",
       nullptr,
       {"--solution", "/bin/echo No way"},
       1,
       "line 1 (data/secret/01-ring): the output validator does not accept the solution's answer "
       "(WA)"},
      {"ring 1 5\n",
       nullptr,
       {"--solution", "/bin/false"},
       1,
       "line 1 (data/secret/01-ring): the solution ended with status 1"},
      {"file nowhere.in\n", nullptr, {}, 1, "line 1 (data/secret/01-nowhere): there is no file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.plan);
    SetterProblem problem;
    problem.Write("tests.plan", row.plan);
    if (row.generator != nullptr) problem.Program("gen.sh", row.generator);
    ProgramResult made = problem.Make(row.arguments);
    EXPECT_EQ(made.status, row.status) << made.errors;
    EXPECT_NE(made.errors.find(row.said), std::string::npos) << made.errors;
    EXPECT_FALSE(fs::exists(problem.out + "/problem.yaml"));
  }
  // A test in the package that no line makes is the setter's, neither kept nor removed; the
  // package is never written over the plan's own folder.
  SetterProblem problem;
  ASSERT_EQ(problem.Make().status, 0);
  std::ofstream(problem.out + "/data/secret/mine.in") << "1 0 0\r\n";
  ProgramResult made = problem.Make();
  EXPECT_EQ(made.status, kit::CannotBuild);
  EXPECT_NE(made.errors.find("data/secret/mine.in is made by no line of the plan"),
            std::string::npos)
      << made.errors;
  EXPECT_TRUE(fs::exists(problem.out + "/data/secret/mine.in"));
  made = RunProgram(Build + "/verdict-package",
                    {problem.root + "/tests.plan", problem.root + "/sub/.."}, "");
  EXPECT_EQ(made.status, kit::CannotBuild);
  EXPECT_NE(made.errors.find("never over the setter's files"), std::string::npos) << made.errors;
  EXPECT_TRUE(fs::exists(problem.root + "/submissions/accepted/solve.cpp"));
}

// Catches a worker that finds no memory aborting the whole making: held to 150 MiB of address
// space, a test of a million vertices is the maker's own failure, said, with no package left.
TEST(PackageBuild, NoMemoryForATestIsItsOwnFailure) {
  VERDICT_SKIP_UNDER_ADDRESS_SANITIZER();
  SetterProblem problem;
  problem.Write("tests.plan", "hidden 7 1000000\n");
  ProgramResult made = RunProgram(
      "/bin/sh",
      {"-c", "ulimit -v 153600 && exec \"$0\" \"$@\"", Build + "/verdict-package", "--no-sandbox",
       "--solution", Build + "/verdict-solve", problem.root + "/tests.plan", problem.out},
      "");
  EXPECT_EQ(made.status, kit::BuilderFailed) << made.errors;
  EXPECT_NE(made.errors.find("not enough memory"), std::string::npos) << made.errors;
  EXPECT_FALSE(fs::exists(problem.out + "/problem.yaml"));
}

}  // namespace
