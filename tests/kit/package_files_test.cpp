// problem.yaml and data/testdata.yaml read as YAML in each of its forms, the older files that
// state a limit, and every value the format does not allow refused by file, key and value.
#include "kit/package_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Catches a form of YAML passed over (flow style, quotes, a comment after a tab), a key read
// from the wrong place or format, a default where the file says otherwise, and a stated limit
// taken from the wrong file.
TEST(PackageFiles, EachFormOfTheFilesIsRead) {
  struct Row {
    const char* what;
    const char* yaml;
    const char* timelimit;
    const char* ini;
    bool legacy;
    double ac_to_time_limit, time_limit_to_tle, resolution, memory, stated;
    const char* stated_from;
  };
  const Row rows[] = {
      {"block, comments",
       "name: x\nlimits:\n  time_multiplier: 2   # two\n"
       "  time_safety_margin: 3\n  memory: 256\n",
       "", "", true, 2, 3, 1, 256, 0, ""},
      {"a comment after a tab", "limits:\n  time_multiplier: 2\t# two\n", "", "", true, 2, 2, 1,
       2048, 0, ""},
      {"flow style", "limits: {time_multiplier: 3, time_safety_margin: 1.5, memory: 256}", "", "",
       true, 3, 1.5, 1, 256, 0, ""},
      {"quoted", "limits:\n  time_multiplier: '3'\n  memory: \"512\"\n", "", "", true, 3, 2, 1, 512,
       0, ""},
      {"legacy, nothing said", "name: x\n", "", "", true, 5, 2, 1, 2048, 0, ""},
      {"empty", "", "", "", true, 5, 2, 1, 2048, 0, ""},
      {"2023-07, block",
       "problem_format_version: 2023-07-draft\nlimits:\n  time_limit: 2.5\n"
       "  time_multipliers:\n    ac_to_time_limit: 3\n  time_resolution: 0.5\n",
       "8\n", "timelimit = 9\n", false, 3, 1.5, 0.5, 2048, 2.5, "problem.yaml"},
      {"2023-07, flow",
       "problem_format_version: '2023-07'\nlimits: {time_multipliers: "
       "{ac_to_time_limit: 1.5, time_limit_to_tle: 2}}\n",
       "", "", false, 1.5, 2, 1, 2048, 0, ""},
      {".timelimit", "limits:\n", "8\n", "timelimit = 9\n", true, 5, 2, 1, 2048, 8, ".timelimit"},
      {"domjudge-problem.ini", "", "", "name = 'x'\ntimelimit = '7'\n", true, 5, 2, 1, 2048, 7,
       "domjudge-problem.ini"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    kit::PackageLimits limits;
    std::string why;
    ASSERT_TRUE(kit::ReadPackageLimits(row.yaml, row.timelimit, row.ini, limits, why)) << why;
    EXPECT_EQ(limits.legacy, row.legacy);
    EXPECT_EQ(limits.ac_to_time_limit, row.ac_to_time_limit);
    EXPECT_EQ(limits.time_limit_to_tle, row.time_limit_to_tle);
    EXPECT_EQ(limits.resolution, row.resolution);
    EXPECT_EQ(limits.memory_mib, row.memory);
    EXPECT_EQ(limits.stated, row.stated);
    EXPECT_EQ(limits.stated_from, row.stated_from);
  }
}

// Catches a value the format does not allow replaced by a default or used as it is (an overflow
// that judges an accepted run too slow, a memory past all reason, a negative one), and a file
// that is not YAML taken for one that says nothing.
TEST(PackageFiles, AValueTheFormatDoesNotAllowIsRefusedByName) {
  const std::string wants = ", where the format wants a number above 0 and at most ";
  struct Row {
    const char* yaml;
    const char* timelimit;
    const char* ini;
    std::string why;
  };
  const Row rows[] = {
      {"limits:\n  time_limit: 1e9\n", "", "",
       "problem.yaml: limits.time_limit is 1e9" + wants + "3600"},
      {"limits: {memory: 1e30}\n", "", "",
       "problem.yaml: limits.memory is 1e30" + wants + "1.04858e+06"},
      {"limits:\n  memory: -1\n", "", "",
       "problem.yaml: limits.memory is -1" + wants + "1.04858e+06"},
      {"limits:\n  time_multiplier: 0\n", "", "",
       "problem.yaml: limits.time_multiplier is 0" + wants + "1000"},
      {"limits:\n  time_multiplier: .nan\n", "", "",
       "problem.yaml: limits.time_multiplier is .nan" + wants + "1000"},
      {"limits:\n  time_safety_margin: fast\n", "", "",
       "problem.yaml: limits.time_safety_margin is fast" + wants + "1000"},
      {"limits:\n  output: [1, 2]\n", "", "",
       "problem.yaml: limits.output is a list" + wants + "4096"},
      {"problem_format_version: 2023-07\nlimits:\n  time_resolution: 0\n", "", "",
       "problem.yaml: limits.time_resolution is 0" + wants + "60"},
      {"limits: 5\n", "", "", "problem.yaml: limits is not a mapping"},
      {"- a list\n", "", "", "problem.yaml is not a mapping of keys"},
      {"", "abc\n", "",
       ".timelimit: the time limit is 'abc', where the format wants seconds above "
       "0 and at most 3600"},
      {"", "", "timelimit = '-3'\n",
       "domjudge-problem.ini: the time limit is '-3', where the "
       "format wants seconds above 0 and at most 3600"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.yaml);
    kit::PackageLimits limits;
    std::string why;
    EXPECT_FALSE(kit::ReadPackageLimits(row.yaml, row.timelimit, row.ini, limits, why));
    EXPECT_EQ(why, row.why);
  }
  kit::PackageLimits limits;
  std::string why;
  EXPECT_FALSE(kit::ReadPackageLimits("limits: {memory: 256\n", "", "", limits, why));
  EXPECT_EQ(why.rfind("problem.yaml is not YAML: ", 0), 0u) << why;
}

// Catches the input validator's flags taken from the wrong file, split at each blank rather than
// at runs of them, or a list of them passed over.
TEST(PackageFiles, TheValidatorsFlagsAsEachFileSaysThem) {
  struct Row {
    const char* problem;
    const char* testdata;
    std::vector<std::string> flags;
  };
  const Row rows[] = {
      {"input_validator_flags: --a --b\n", "input_validator_flags: --lf   --x\n", {"--lf", "--x"}},
      {"input_validator_flags: --a --b\n", "", {"--a", "--b"}},
      {"", "input_validator_flags: [--lf, '--n 3']\n", {"--lf", "--n 3"}},
      {"name: x\n", "# nothing\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.testdata);
    std::vector<std::string> flags;
    std::string why;
    ASSERT_TRUE(kit::ReadValidatorFlags(row.problem, row.testdata, flags, why)) << why;
    EXPECT_EQ(flags, row.flags);
  }
  std::vector<std::string> flags;
  std::string why;
  EXPECT_FALSE(kit::ReadValidatorFlags("", "input_validator_flags: {a: 1}\n", flags, why));
  EXPECT_EQ(why,
            "data/testdata.yaml: input_validator_flags is a mapping, where the format wants a "
            "string");
}

}  // namespace
