// The package's own judge: its time rule on a table of times with the rounding edges, the growth
// fit on times made to grow, the package's limits as each file states them, and a small package
// judged whole, with an accepted, a wrong, a slow and a crashing submission and a broken test.
#include "kit/verify.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

// Catches a limit rounded as neither format says: the legacy one to the nearest second (a half
// up, at least 1), the 2023-07 one up to its resolution.
TEST(VerifyTimeRule, EachFormatRoundsAsItSays) {
  kit::PackageLimits legacy;  // time_multiplier 5
  kit::PackageLimits current;
  current.legacy = false;
  current.ac_to_time_limit = 2;
  current.time_limit_to_tle = 1.5;
  kit::PackageLimits halves = current;
  halves.resolution = 0.5;
  struct Row {
    const kit::PackageLimits* limits;
    double slowest;
    double limit;
  };
  const Row rows[] = {
      {&legacy, 0.25, 1}, {&legacy, 0.5, 3},   {&legacy, 0.499, 2},  {&legacy, 0.001, 1},
      {&legacy, 1.75, 9}, {&current, 0.25, 1}, {&current, 0.5, 1},   {&current, 0.51, 2},
      {&current, 2.5, 5}, {&halves, 0.6, 1.5}, {&halves, 0.75, 1.5}, {&halves, 0.76, 2},
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(kit::DerivedTimeLimit(row.slowest, *row.limits), row.limit)
        << row.slowest << (row.limits->legacy ? " legacy" : " 2023-07");
  }
  // The bounds: an accepted run within limit / ac_to_time_limit, a slow one past limit times
  // time_limit_to_tle.
  kit::TimeMargin inside = kit::MarginOf("accepted", 0.4, 2, legacy);
  EXPECT_TRUE(inside.sure);
  EXPECT_NEAR(inside.seconds, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(inside.ratio, 5);
  EXPECT_FALSE(kit::MarginOf("accepted", 0.41, 2, legacy).sure);
  kit::TimeMargin slow = kit::MarginOf("time_limit_exceeded", 14, 10, current);
  EXPECT_FALSE(slow.sure);
  EXPECT_DOUBLE_EQ(slow.seconds, -1);
  EXPECT_TRUE(kit::MarginOf("time_limit_exceeded", 15.5, 10, current).sure);
}

// Catches a fit that does not find the exponent of times made to grow, or finds one in noise.
TEST(VerifyTimeRule, TheGrowthOfTimesMadeToGrow) {
  std::vector<std::pair<double, double>> linear, square;
  for (double size : {1e3, 1e4, 1e5, 1e6}) {
    linear.push_back({size, 3e-7 * size});
    square.push_back({size, 1e-11 * size * size});
  }
  EXPECT_NEAR(kit::GrowthExponent(linear), 1.0, 1e-9);
  EXPECT_NEAR(kit::GrowthExponent(square), 2.0, 1e-9);
  EXPECT_EQ(kit::GrowthExponent({{100, 1}, {100, 2}}), 0);
  EXPECT_EQ(kit::GrowthExponent({{100, 1}}), 0);
  // The process's start, 30 ms a run, is taken off; runs near it and sizes near each other say
  // nothing.
  std::vector<std::pair<double, double>> started;
  for (auto [size, seconds] : linear) started.push_back({size, seconds + 0.03});
  started.push_back({10, 0.03});
  double exponent = 0;
  ASSERT_TRUE(kit::FitGrowth(started, 0.03, exponent));
  EXPECT_NEAR(exponent, 1.0, 1e-9);
  EXPECT_FALSE(kit::FitGrowth({{5000, 0.4}, {6000, 1.2}}, 0.03, exponent));
  EXPECT_FALSE(kit::FitGrowth({{5000, 0.04}, {500000, 0.05}}, 0.03, exponent));
}

// Catches a limit read from the wrong key or file, or a stated one missed.
TEST(VerifyTimeRule, ThePackagesLimitsAsEachFileStatesThem) {
  kit::PackageLimits legacy = kit::ReadPackageLimits(
      "name: x\nlimits:\n  time_multiplier: 2   # two\n  time_safety_margin: 3\n  memory: 256\n",
      "", "");
  EXPECT_TRUE(legacy.legacy);
  EXPECT_EQ(legacy.ac_to_time_limit, 2);
  EXPECT_EQ(legacy.time_limit_to_tle, 3);
  EXPECT_EQ(legacy.memory_mib, 256);
  EXPECT_EQ(legacy.stated, 0);
  kit::PackageLimits current = kit::ReadPackageLimits(
      "problem_format_version: 2023-07-draft\nlimits:\n  time_limit: 2.5\n  time_multipliers:\n"
      "    ac_to_time_limit: 3\n  time_resolution: 0.5\n",
      "8\n", "timelimit = 9\n");
  EXPECT_FALSE(current.legacy);
  EXPECT_EQ(current.ac_to_time_limit, 3);
  EXPECT_EQ(current.time_limit_to_tle, 1.5);
  EXPECT_EQ(current.resolution, 0.5);
  EXPECT_EQ(current.stated, 2.5);
  EXPECT_EQ(current.stated_from, "problem.yaml");
  EXPECT_EQ(kit::ReadPackageLimits("limits:\n", "8\n", "timelimit = 9\n").stated_from,
            ".timelimit");
  kit::PackageLimits ini = kit::ReadPackageLimits("", "", "name = 'x'\ntimelimit = '7'\n");
  EXPECT_EQ(ini.stated, 7);
  EXPECT_EQ(ini.stated_from, "domjudge-problem.ini");
}

// A small package of the exercise, its validators the project's own programs.
struct SmallPackage {
  testing_support::TempFolder folder;
  std::string root;

  SmallPackage() : root(folder.path() + "/small") {
    for (const char* sub : {"", "/data", "/data/secret", "/input_validators", "/input_validators/v",
                            "/output_validators", "/output_validators/v", "/submissions",
                            "/submissions/accepted", "/submissions/wrong_answer",
                            "/submissions/time_limit_exceeded", "/submissions/run_time_error"}) {
      std::filesystem::create_directory(root + sub);
    }
    Write("problem.yaml", "name: small\nlimits:\n  time_multiplier: 2\n  time_safety_margin: 2\n");
    Write(".timelimit", "1\n");
    // Lines end with LF alone here, which the validator takes only with its flag.
    Write("data/testdata.yaml", "input_validator_flags: --lf\n");
    Write("data/secret/1-ring.in", "3 3 0\n1 2\n2 3\n3 1\n");
    Write("data/secret/1-ring.ans", "\n");
    Write("data/secret/2-closing.in", "3 3 1\n1 2\n2 3\n3 1\n");
    Write("data/secret/2-closing.ans", "0\n");
    Write("data/secret/3-broken.in", "3 5 1\n1 2\n");
    Write("data/secret/3-broken.ans", "No way\n");
    Program("input_validators/v/run", Build + "/verdict-validate");
    Program("output_validators/v/run", Build + "/verdict-icpc");
    const std::string answer =
        "#include <cstdio>\nint main() { int n, m, k; if (std::scanf(\"%d %d %d\", &n, &m, &k) "
        "!= 3) return 1; ";
    Write("submissions/accepted/right.cpp", answer + "std::puts(k == 0 ? \"\" : \"0\"); }\n");
    Write("submissions/wrong_answer/no_way.cpp", answer + "std::puts(\"No way\"); }\n");
    Write("submissions/time_limit_exceeded/spins.cpp",
          "#include <cstdio>\n#include <ctime>\nint main() { int n, m, k; std::scanf(\"%d %d %d\", "
          "&n, &m, &k); volatile unsigned long spin = 0; while (k == 1 && std::clock() < 4 * "
          "CLOCKS_PER_SEC) ++spin; std::puts(k == 0 ? \"\" : \"0\"); }\n");
    Write("submissions/run_time_error/crashes.c",
          "#include <stdlib.h>\nint main(void) { abort(); }\n");
    Write("submissions/accepted/notes.txt", "not a program\n");
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
  }
  void Program(const std::string& name, const std::string& target) const {
    Write(name, "#!/bin/sh\nexec '" + target + "' \"$@\"\n");
    chmod((root + "/" + name).c_str(), 0755);
  }
};

// Catches a package judged otherwise than a judging system judges it: a verdict taken from the
// folder rather than the runs, a slow run not stopped or not timed out, a crash or a broken test
// taken for a pass, a skipped file not named, and a misfiled submission let through.
TEST(Verify, ASmallPackageJudgedWhole) {
  SmallPackage package;
  testing_support::TempFolder out;
  std::string picture = out.path() + "/times.svg";
  ProgramResult judged =
      RunProgram(Build + "/verdict-verify", {"-j", "4", "--picture", picture, package.root}, "");
  // The broken test alone makes it fail: every submission got the verdict its folder claims.
  EXPECT_EQ(judged.status, 1) << judged.output << judged.errors;
  EXPECT_NE(judged.errors.find("test secret/3-broken: the input validator says"), std::string::npos)
      << judged.errors;
  EXPECT_NE(judged.errors.find("submission accepted/notes.txt skipped: no C or C++ source"),
            std::string::npos)
      << judged.errors;
  for (const char* row :
       {"| accepted/right.cpp | AC | AC |", "| wrong_answer/no_way.cpp | WA | WA |",
        "| time_limit_exceeded/spins.cpp | TLE | TLE |",
        "| run_time_error/crashes.c | RTE | RTE |"}) {
    EXPECT_NE(judged.output.find(row), std::string::npos) << row << "\n" << judged.output;
  }
  EXPECT_NE(judged.output.find("time limit 1.00 s (stated in .timelimit)"), std::string::npos)
      << judged.output;
  EXPECT_NE(judged.output.find("3 tests (2 valid)"), std::string::npos) << judged.output;
  // The slow run stopped at its cap (the limit times the margin, and half a second), not at 4 s.
  EXPECT_EQ(judged.output.find("spins.cpp: slowest"), std::string::npos) << judged.output;
  std::ifstream svg_file(picture);
  std::string svg((std::istreambuf_iterator<char>(svg_file)), {});
  std::size_t runs = 0;
  for (std::size_t at = 0; (at = svg.find("class=\"run\"", at)) != std::string::npos; ++at) ++runs;
  EXPECT_EQ(runs, 4u * 2u);  // four submissions built, two valid tests
  EXPECT_NE(svg.find("time limit 1.00 s"), std::string::npos);
  EXPECT_NE(svg.find("too slow must pass 2.00 s"), std::string::npos);

  // A wrong submission filed as accepted is caught, with the test that shows it.
  package.Write("submissions/accepted/misfiled.cpp",
                "#include <cstdio>\nint main() { std::puts(\"No way\"); }\n");
  std::filesystem::remove(package.root + "/data/secret/3-broken.in");
  ProgramResult misfiled = RunProgram(Build + "/verdict-verify", {"--json", package.root}, "");
  EXPECT_EQ(misfiled.status, 1) << misfiled.errors;
  EXPECT_NE(misfiled.output.find("\"submission\": \"accepted/misfiled.cpp\", \"expected\": \"AC\", "
                                 "\"verdict\": \"WA\", \"first_test\": \"secret/1-ring\", "
                                 "\"as_claimed\": false"),
            std::string::npos)
      << misfiled.output;
}

}  // namespace
