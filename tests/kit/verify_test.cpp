// The package's own judge: its time rule on a table of times with the rounding edges, the growth
// fit on times made to grow, the package's limits as each file states them, and a small package
// judged whole, with an accepted, a wrong, a slow and a crashing submission and a broken test.
#include "kit/verify.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <tuple>

#include "host/posix_host.h"
#include "support/failing_calls.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

// Catches a limit rounded otherwise than the format's verifier rounds it: up, in both formats,
// to a whole second in the legacy one (never to the nearest), at least one step, in the same
// floating-point steps (1.1 * 3 is a hair above 3.3 there, and goes up to 4); the least limit
// is one step (half a second at a resolution of 0.5).
TEST(VerifyTimeRule, EachFormatRoundsAsTheVerifierDoes) {
  kit::PackageLimits legacy;  // time_multiplier 5
  kit::PackageLimits legacy_22 = legacy;
  legacy_22.ac_to_time_limit = 2.2;
  kit::PackageLimits legacy_3 = legacy;
  legacy_3.ac_to_time_limit = 3;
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
      {&legacy, 0.25, 2},    {&legacy, 0.2, 1},   {&legacy, 0.5, 3},   {&legacy, 0.499, 3},
      {&legacy, 0.001, 1},   {&legacy, 1.75, 9},  {&legacy, 0.6, 3},   {&legacy_22, 0.5, 2},
      {&legacy_22, 0.45, 1}, {&legacy_3, 1.1, 4}, {&current, 0.25, 1}, {&current, 0.5, 1},
      {&current, 0.51, 2},   {&current, 2.5, 5},  {&halves, 0.6, 1.5}, {&halves, 0.75, 1.5},
      {&halves, 0.76, 2},    {&halves, 0.1, 0.5},
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(kit::DerivedTimeLimit(row.slowest, *row.limits), row.limit)
        << row.slowest << " times " << row.limits->ac_to_time_limit
        << (row.limits->legacy ? " legacy" : " 2023-07");
  }
  // The bounds: an accepted run within limit / ac_to_time_limit, a slow one past limit times
  // time_limit_to_tle, the margin's seconds and ratio both taken to that bound.
  kit::TimeMargin inside = kit::MarginOf("accepted", 0.4, 2, legacy);
  EXPECT_TRUE(inside.sure);
  EXPECT_NEAR(inside.seconds, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(inside.ratio, 1);
  kit::TimeMargin fast = kit::MarginOf("accepted", 0.1, 2, legacy);
  EXPECT_DOUBLE_EQ(fast.bound, 0.4);
  EXPECT_NEAR(fast.seconds, 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(fast.ratio, 4);
  EXPECT_FALSE(kit::MarginOf("accepted", 0.41, 2, legacy).sure);
  kit::TimeMargin slow = kit::MarginOf("time_limit_exceeded", 14, 10, current);
  EXPECT_FALSE(slow.sure);
  EXPECT_DOUBLE_EQ(slow.seconds, -1);
  EXPECT_NEAR(slow.ratio, 14.0 / 15, 1e-12);
  EXPECT_TRUE(kit::MarginOf("time_limit_exceeded", 15.5, 10, current).sure);
  // A sure TLE needs more than the bound, a sure AC no more than it.
  EXPECT_FALSE(kit::MarginOf("time_limit_exceeded", 15, 10, current).sure);
  EXPECT_TRUE(kit::MarginOf("accepted", 5, 10, current).sure);
}

// Catches a fit that does not find the exponent of times made to grow, or finds one in noise.
TEST(VerifyTimeRule, TheGrowthOfTimesMadeToGrow) {
  std::vector<std::pair<double, double>> linear, square;
  for (double size : {1e3, 1e4, 1e5, 1e6}) {
    linear.push_back({size, 3e-6 * size});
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
  // Two runs make a line whatever they are; times that follow something else than the size
  // (here k, high on the small test and low on the large) make no fit that holds.
  EXPECT_FALSE(kit::FitGrowth({{1e3, 0.5}, {1e6, 1.0}}, 0.03, exponent));
  EXPECT_FALSE(kit::FitGrowth({{1e3, 0.9}, {1e4, 0.1}, {1e5, 1.2}, {1e6, 0.2}}, 0.03, exponent));
}

// The boxes of a chart's texts, as wide as 0.62 em a byte (more than any letter of a
// sans-serif face takes), each (left, top, right, bottom); upright ones (rotated a quarter
// turn back) hang below their anchor.
std::vector<std::array<double, 4>> TextBoxes(const std::string& svg) {
  std::vector<std::array<double, 4>> boxes;
  std::regex text_element("<text([^>]*)>([^<]*)</text>");
  auto attribute = [](const std::string& attributes, const std::string& name, double otherwise) {
    std::smatch found;
    std::regex pattern(" " + name + "=\"([-0-9.]+)\"");
    return std::regex_search(attributes, found, pattern) ? std::stod(found[1]) : otherwise;
  };
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text_element);
       it != std::sregex_iterator(); ++it) {
    std::string attributes = (*it)[1];
    std::string content = std::regex_replace(std::string((*it)[2]), std::regex("&[a-z]+;"), "x");
    double x = attribute(attributes, "x", 0), y = attribute(attributes, "y", 0);
    double size = attribute(attributes, "font-size", 12);
    double width = 0.62 * size * static_cast<double>(content.size());
    std::string anchor = attributes.find("text-anchor=\"end\"") != std::string::npos      ? "end"
                         : attributes.find("text-anchor=\"middle\"") != std::string::npos ? "middle"
                                                                                          : "start";
    double from = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
    if (attributes.find("rotate(-90") != std::string::npos) {
      boxes.push_back({x - size, y, x + size / 4, y + width});
    } else {
      boxes.push_back({from, y - size, from + width, y + size / 4});
    }
  }
  return boxes;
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
  // Only `sources` (a path under submissions/, a C source) as its submissions, and only its two
  // valid tests.
  void Replace(const std::vector<std::pair<std::string, std::string>>& sources) const {
    for (const auto& entry : std::filesystem::directory_iterator(root + "/submissions")) {
      for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
        std::filesystem::remove(file.path());
      }
    }
    std::filesystem::remove(root + "/data/secret/3-broken.in");
    std::filesystem::remove(root + "/data/secret/3-broken.ans");
    for (const auto& [name, source] : sources) Write("submissions/" + name, source);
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
  ProgramResult judged = RunProgram(Build + "/verdict-verify",
                                    {"-j", "4", "--all", "--picture", picture, package.root}, "");
  // The broken test alone makes it fail: every submission got the verdict its folder claims.
  EXPECT_EQ(judged.status, 1) << judged.output << judged.errors;
  EXPECT_NE(judged.errors.find("test secret/3-broken: the input validator says"), std::string::npos)
      << judged.errors;
  EXPECT_NE(judged.errors.find(
                "submission accepted/notes.txt skipped: no language the format knows (.txt)"),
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
  // No two of its texts meet and none passes its edges.
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  const double width = std::stod(size[1]), height = std::stod(size[2]);
  std::vector<std::array<double, 4>> boxes = TextBoxes(svg);
  EXPECT_GT(boxes.size(), 10u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& a = boxes[i];
    EXPECT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] <= width && a[3] <= height) << "text " << i;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& b = boxes[j];
      bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
      EXPECT_TRUE(apart) << "texts " << i << " and " << j << ": (" << a[0] << ", " << a[1] << ", "
                         << a[2] << ", " << a[3] << ") and (" << b[0] << ", " << b[1] << ", "
                         << b[2] << ", " << b[3] << ")";
    }
  }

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

namespace {

// The start of every C submission below: its answer, right on both tests of the small package.
const std::string CHead =
    "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <unistd.h>\n"
    "#include <sys/prctl.h>\n#include <sys/wait.h>\n"
    "static void answer(void) { int n, m, k; if (scanf(\"%d %d %d\", &n, &m, &k) != 3) exit(1);"
    " puts(k == 0 ? \"\" : \"0\"); fflush(stdout); }\n";

// The processes now whose name is `name`.
int ProcessesNamed(const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream comm(entry.path() / "comm");
    std::string seen;
    if (std::getline(comm, seen) && seen == name) ++count;
  }
  return count;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Catches a run bounded as its first process only: a child's memory let through, and a child
// that keeps the output open judged by how many runs go at once.
TEST(VerifyContainment, TheWholeTreeIsJudgedAtAnyNumberOfJobs) {
  SmallPackage package;
  package.Write("problem.yaml", "name: small\nlimits:\n  time_multiplier: 2\n  memory: 256\n");
  package.Replace(
      {{"accepted/lingers.c",
        CHead +
            "int main(void) { answer(); if (fork() == 0) { sleep(30); _exit(0); } return 0; }\n"},
       {"run_time_error/child_memory.c",
        CHead +
            "int main(void) { pid_t child = fork(); if (child == 0) { size_t size = "
            "(size_t)1 << 30; volatile char* block = malloc(size); for (size_t i = 0; block && i < "
            "size; i += 4096) block[i] = 1; sleep(1); _exit(0); } waitpid(child, 0, 0); "
            "answer(); return 0; }\n"}});
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(jobs);
    ProgramResult judged = RunProgram(Build + "/verdict-verify", {"-j", jobs, package.root}, "");
    EXPECT_EQ(judged.status, 0) << judged.output << judged.errors;
    EXPECT_TRUE(Contains(judged.output, "| accepted/lingers.c | AC | AC |")) << judged.output;
    EXPECT_TRUE(Contains(judged.output, "| run_time_error/child_memory.c | RTE | RTE |"))
        << judged.output;
  }
}

// Catches a submission that can plant a test in the package, leave a file where it was run
// from, or read the answers; and a run without the sandbox that does not say so.
TEST(VerifyContainment, ASubmissionChangesAndReadsNothingItWasNotGiven) {
  SmallPackage package;
  testing_support::TempFolder here;
  std::string planted = package.root + "/data/secret/zz-planted.in";
  package.Replace(
      {{"accepted/planter.c", CHead + "int main(void) { FILE* f = fopen(\"" + planted +
                                  "\", \"w\"); if (f) { fputs(\"1 0 0\\n\", f); fclose(f); } f = "
                                  "fopen(\"planted-here\", \"w\"); if (f) fclose(f); if (fopen(\"" +
                                  package.root +
                                  "/data/secret/2-closing.ans\", \"r\")) puts(\"No way\"); else "
                                  "answer(); return 0; }\n"}});
  testing_support::ProgramOptions options;
  options.directory = here.path();
  ProgramResult contained = RunProgram(Build + "/verdict-verify", {package.root}, "", options);
  if (Contains(contained.errors, "runs are not isolated")) {
    GTEST_SKIP() << "no sandbox here: " << contained.errors;
  }
  EXPECT_EQ(contained.status, 0) << contained.output << contained.errors;
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_FALSE(std::filesystem::exists(here.path() + "/planted-here"));
  // Without it, the run says so, and the submission does what it likes.
  ProgramResult plain =
      RunProgram(Build + "/verdict-verify", {"--no-sandbox", package.root}, "", options);
  EXPECT_EQ(plain.status, 1);
  EXPECT_TRUE(Contains(plain.errors,
                       "verdict-verify: runs are not isolated: turned off (--no-sandbox); a "
                       "submission can read and change what this user can\n"))
      << plain.errors;
  EXPECT_TRUE(Contains(plain.output, "| accepted/planter.c | AC | WA"));
  EXPECT_TRUE(std::filesystem::exists(planted));
  EXPECT_TRUE(std::filesystem::exists(here.path() + "/planted-here"));
}

// Catches a stop signal that leaves the verifier's runs or its folder behind, that is taken for
// a verdict, or that is not acted on until the runs end by themselves.
TEST(VerifyContainment, AStopSignalEndsEveryRunAndRemovesItsFolder) {
  SmallPackage package;
  package.Write(".timelimit", "30\n");
  const std::string name = "vhang" + std::to_string(getpid() % 100000);
  package.Replace({{"accepted/hangs.c",
                    CHead + "int main(void) { prctl(PR_SET_NAME, \"" + name +
                        "\"); if (fork() == 0) { setsid(); if (fork() == 0) sleep(60); _exit(0); "
                        "} sleep(60); answer(); return 0; }\n"}});
  for (int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    testing_support::TempFolder temporary;
    testing_support::ProgramOptions options;
    options.environment = {{"TMPDIR", temporary.path()}};
    std::chrono::steady_clock::time_point signalled;
    options.while_running = [&](pid_t verifier) {
      for (int tries = 0; tries < 600 && ProcessesNamed(name) < 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      signalled = std::chrono::steady_clock::now();
      kill(verifier, signal_number);
    };
    ProgramResult stopped = RunProgram(Build + "/verdict-verify", {package.root}, "", options);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(3));
    EXPECT_EQ(stopped.status, 128 + signal_number) << stopped.errors;
    EXPECT_TRUE(Contains(stopped.errors, "verdict-verify: stopped by signal " +
                                             std::to_string(signal_number) +
                                             "; every run ended, nothing verified"))
        << stopped.errors;
    EXPECT_EQ(stopped.output, "");
    EXPECT_EQ(ProcessesNamed(name), 0);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  }
}

// Catches runs placed outside the processors the verifier was given (every processor of the
// machine, or none pinned), and a default number of jobs taken from the machine.
TEST(VerifyContainment, EveryRunStaysOnTheProcessorsGiven) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  std::vector<int> mine;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &mask)) mine.push_back(cpu);
  }
  if (mine.size() < 3) GTEST_SKIP() << "fewer than three processors";
  const int a = mine[mine.size() - 2], b = mine.back();
  SmallPackage package;
  // Right only on one processor of the two it was given.
  package.Replace(
      {{"accepted/pinned.c",
        CHead +
            "int main(void) { char line[256]; FILE* f = fopen(\"/proc/self/status\", \"r\"); "
            "int inside = 0; while (f && fgets(line, sizeof line, f)) if (!strcmp(line, "
            "\"Cpus_allowed_list:\\t" +
            std::to_string(a) + "\\n\") || !strcmp(line, \"Cpus_allowed_list:\\t" +
            std::to_string(b) +
            "\\n\")) inside = 1; if (inside) answer(); else puts(\"No way\"); return 0; }\n"}});
  testing_support::ProgramOptions options;
  options.processors = {a, b};
  for (std::vector<std::string> flags : {std::vector<std::string>{"-j", "2"}, {}}) {
    flags.push_back(package.root);
    ProgramResult judged = RunProgram(Build + "/verdict-verify", flags, "", options);
    EXPECT_EQ(judged.status, 0) << judged.output << judged.errors;
  }
}

// Catches the verifier's own failure to run a program (no pipe, no process, a wait or a read
// that fails) charged to the package: a test refused, a submission judged.
TEST(VerifyContainment, ItsOwnFailuresAreItsOwn) {
  SmallPackage package;
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  host::PosixHost files;
  host::PosixHost failing(host::NameEncoding::Bytes, testing_support::FailingCalls);
  kit::VerifyOptions options;
  options.package = package.root;
  options.contain = false;
  using testing_support::FailingCall;
  const std::pair<FailingCall, int> faults[] = {{FailingCall::Pipe, EMFILE},
                                                {FailingCall::Fork, EAGAIN},
                                                {FailingCall::Poll, ENOMEM},
                                                {FailingCall::Read, EIO}};
  for (auto [call, error] : faults) {
    SCOPED_TRACE(error);
    testing_support::failing_call = call;
    testing_support::failing_errno = error;
    EXPECT_EQ(kit::RunVerify(files, failing, options), kit::VerifierFailed);
  }
  testing_support::failing_call = FailingCall::None;
  EXPECT_EQ(kit::RunVerify(files, failing, options), 0);
}

}  // namespace

namespace {

// Catches a validator left to hang for minutes, a time-out reported as the validator's word,
// and a validator's bytes copied raw to the terminal.
TEST(VerifyContainment, ValidatorsAreBoundedAndTheirWordsShownAsText) {
  SmallPackage package;
  package.Write("problem.yaml", "name: small\nlimits:\n  validation_time: 1\n");
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  package.Write("input_validators/v/run",
                "#!/bin/sh\nread line\ncase \"$line\" in\n\"3 3 0\") sleep 30 ;;\n*) printf "
                "'bad\\000byte\\033[31m\\n'; exit 43 ;;\nesac\n");
  auto start = std::chrono::steady_clock::now();
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(judged.status, 3) << judged.errors;
  EXPECT_TRUE(
      Contains(judged.errors, "test secret/1-ring: the input validator timed out after 1.00 s\n"))
      << judged.errors;
  EXPECT_TRUE(Contains(judged.errors,
                       "test secret/2-closing: the input validator says bad\\x00byte\\x1b[31m\n"))
      << judged.errors;
}

}  // namespace

namespace {

// Catches a verdict that the derived limit would change left unsaid where the package states
// another limit (the judging systems differ on which of the two they take).
TEST(Verify, AVerdictTheDerivedLimitWouldChangeIsNamed) {
  SmallPackage package;
  package.Write(".timelimit", "3\n");
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"},
                   {"time_limit_exceeded/slow.c",
                    CHead + "#include <time.h>\nint main(void) { volatile unsigned long spin = 0; "
                            "while (clock() < 1.5 * CLOCKS_PER_SEC) ++spin; answer(); return 0; "
                            "}\n"}});
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "");
  EXPECT_EQ(judged.status, 1) << judged.output << judged.errors;
  EXPECT_TRUE(Contains(judged.output,
                       "- the stated limit 3.00 s differs from the 1.00 s the rule "
                       "derives\n- time_limit_exceeded/slow.c: AC with the stated "
                       "limit, TLE (on secret/1-ring) with the derived 1.00 s\n"))
      << judged.output;
}

}  // namespace

namespace {

// The system's programs, with one folder's listing failing partway.
class ListingFails : public host::Programs {
 public:
  ListingFails(host::Programs& real, std::string folder) : real_(real), folder_(folder) {}
  host::ProgramRun RunCaptured(const std::vector<std::string>& arguments, const std::string& input,
                               const host::ProgramLimits& limits) override {
    return real_.RunCaptured(arguments, input, limits);
  }
  bool CanContain(std::string& why_not) override { return real_.CanContain(why_not); }
  std::vector<int> Processors() override { return real_.Processors(); }
  void StopRunsOnSignals() override {}
  int StopSignal() override { return real_.StopSignal(); }
  bool MakeFolder(const char* path) override { return real_.MakeFolder(path); }
  bool RemoveFile(const char* path) override { return real_.RemoveFile(path); }
  bool CopyRegularFile(const char* from, const char* to) override {
    return real_.CopyRegularFile(from, to);
  }
  bool ListFolder(const char* path, std::vector<Entry>& entries) override {
    bool listed = real_.ListFolder(path, entries);
    if (folder_ != path) return listed;
    entries.resize(entries.size() / 2);  // what came before the failure
    return false;
  }
  bool MakeTemporaryFolder(std::string& path) override { return real_.MakeTemporaryFolder(path); }
  bool RemoveTree(const char* path) override { return real_.RemoveTree(path); }
  std::string QuoteForShell(const std::string& word) override { return real_.QuoteForShell(word); }
  std::string AbsolutePath(const std::string& path) override { return real_.AbsolutePath(path); }
  int TerminalColumns(int handle) override { return real_.TerminalColumns(handle); }

 private:
  host::Programs& real_;
  std::string folder_;
};

// Catches a success it did not earn: a clean package that does not pass, a report lost on a
// full disk that passes all the same, and a folder that cannot be listed to its end judged as
// if it had ended there.
TEST(Verify, NeverASuccessItDidNotEarn) {
  SmallPackage package;
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"},
                   {"wrong_answer/no_way.c", CHead + "int main(void) { puts(\"No way\"); }\n"}});
  ProgramResult clean = RunProgram(Build + "/verdict-verify", {package.root}, "");
  EXPECT_EQ(clean.status, 0) << clean.output << clean.errors;
  EXPECT_TRUE(Contains(clean.output, "every claim holds"));
  testing_support::ProgramOptions full;
  full.output = testing_support::OutputTo::DevFull;
  for (std::vector<std::string> flags : {std::vector<std::string>{}, {"--json"}}) {
    flags.push_back(package.root);
    ProgramResult lost = RunProgram(Build + "/verdict-verify", flags, "", full);
    EXPECT_EQ(lost.status, kit::VerifierFailed) << lost.errors;
    EXPECT_TRUE(Contains(lost.errors, "its report cannot be written to standard output"))
        << lost.errors;
  }
  host::PosixHost system;
  kit::VerifyOptions options;
  options.package = package.root;
  options.contain = false;
  for (const char* folder : {"/data/secret", "/submissions", "/submissions/accepted"}) {
    SCOPED_TRACE(folder);
    ListingFails listing(system, package.root + folder);
    EXPECT_EQ(kit::RunVerify(system, listing, options), kit::CannotVerify);
  }
}

// Catches a package walk without bound: a test that is a named pipe (its read waits for ever),
// a link to a device (read until memory runs out), and links that lead back to their folder
// (the walk endless, or each test counted many times); and a file named ".in" alone taken for
// a test.
TEST(Verify, ThePackageWalkIsBounded) {
  SmallPackage package;
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  std::string secret = package.root + "/data/secret";
  ASSERT_EQ(mkfifo((secret + "/4-pipe.in").c_str(), 0644), 0);
  package.Write("data/secret/4-pipe.ans", "\n");
  std::filesystem::create_symlink("/dev/zero", secret + "/5-zero.in");
  package.Write("data/secret/5-zero.ans", "\n");
  std::filesystem::create_symlink(".", secret + "/again");
  std::filesystem::create_symlink("..", secret + "/up");
  package.Write("data/secret/.in", "3 3 0\n1 2\n2 3\n3 1\n");  // a name without a test
  auto start = std::chrono::steady_clock::now();
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(judged.status, 1) << judged.errors;
  EXPECT_TRUE(Contains(judged.errors, "test secret/4-pipe: its input is not a regular file"))
      << judged.errors;
  EXPECT_TRUE(Contains(judged.errors, "test secret/5-zero: its input is not a regular file"))
      << judged.errors;
  EXPECT_TRUE(Contains(judged.output, "4 tests (2 valid)")) << judged.output;
}

}  // namespace

namespace {

// Catches a report that hides what failed (a wrong submission's first failing test and how many
// it fails, a false claim of a passing one, the problems missing from the JSON), runs past a
// settled verdict, and a subset or a candidate limit not taken.
TEST(Verify, EveryProblemIsNamedAndASettledVerdictStopsItsRuns) {
  SmallPackage package;
  package.Replace(
      {{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"},
       {"wrong_answer/once.c",
        CHead + "int main(void) { int n, m, k; if (scanf(\"%d %d %d\", &n, &m, &k) != 3) return 1; "
                "puts(k == 1 ? \"No way\" : \"\"); return 0; }\n"},
       {"wrong_answer/no_way.c", CHead + "int main(void) { puts(\"No way\"); return 0; }\n"},
       {"wrong_answer/right_anyway.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {"-j", "1", package.root}, "");
  EXPECT_EQ(judged.status, 1) << judged.errors;
  for (const char* part :
       {"| wrong_answer/once.c | WA | WA | secret/2-closing (1 of 2 run) |",
        "| wrong_answer/no_way.c | WA | WA | secret/1-ring (1 of 1 run) |",
        "| wrong_answer/right_anyway.c | WA | AC | - |",
        "- wrong_answer/right_anyway.c: AC: it passed every test it ran (2), where its folder "
        "wrong_answer/ says WA\n"}) {
    EXPECT_TRUE(Contains(judged.output, part)) << part << "\n" << judged.output;
  }
  ProgramResult whole =
      RunProgram(Build + "/verdict-verify", {"-j", "1", "--all", "--json", package.root}, "");
  EXPECT_TRUE(Contains(whole.output,
                       "\"problems\": [{\"kind\": \"claim\", \"name\": "
                       "\"wrong_answer/right_anyway.c\", \"why\": \"AC: it passed "
                       "every test it ran (2), where its folder wrong_answer/ says "
                       "WA\"}]"))
      << whole.output;
  EXPECT_FALSE(Contains(whole.output, "\"skipped\": true")) << whole.output;

  ProgramResult subset =
      RunProgram(Build + "/verdict-verify",
                 {"-t", "5", "-s", "wrong_answer/o*", "--tests", "secret/2-*", package.root}, "");
  EXPECT_EQ(subset.status, 0) << subset.output << subset.errors;
  EXPECT_TRUE(Contains(subset.output, "time limit 5.00 s (stated in -t)")) << subset.output;
  EXPECT_TRUE(Contains(subset.output, "1 tests (1 valid), 1 submissions run; every claim holds"))
      << subset.output;
  ProgramResult group = RunProgram(Build + "/verdict-verify",
                                   {"-s", "right.c", "--tests", "secret", package.root}, "");
  EXPECT_TRUE(Contains(group.output, "2 tests (2 valid), 1 submissions run")) << group.output;
}

// Catches a pattern that matches too much or too little.
TEST(Verify, PatternsMatchAsAShellsDo) {
  const std::tuple<const char*, const char*, bool> rows[] = {
      {"*", "secret/01-ring", true},
      {"secret/*", "secret/01-ring", true},
      {"secret/0?-ring", "secret/01-ring", true},
      {"secret/0?-ring", "secret/011-ring", false},
      {"*.cpp", "accepted/a.cpp", true},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},
      {"", "", true},
      {"?", "", false},
      {"ring", "secret/01-ring", false},
  };
  for (auto [pattern, name, matches] : rows) {
    EXPECT_EQ(kit::GlobMatches(pattern, name), matches) << pattern << " " << name;
  }
}

}  // namespace

namespace {

// Catches a sandbox that works only from some folders: started in /tmp, the folder a
// submission's own /tmp replaces, every run failed to start.
TEST(VerifyContainment, ItRunsFromAnyFolder) {
  SmallPackage package;
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  for (const char* folder : {"/tmp", "/", "/proc"}) {
    testing_support::ProgramOptions from;
    from.directory = folder;
    ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "", from);
    EXPECT_EQ(judged.status, 0) << folder << "\n" << judged.output << judged.errors;
  }
}

// Catches a sample build judged as if it were the package to upload.
TEST(Verify, ASampleBuildIsNamedAsOne) {
  SmallPackage package;
  package.Write("problem.yaml", "# A SAMPLE, NOT FOR UPLOAD: some tests left out.\nname: small\n");
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"}});
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {"--json", package.root}, "");
  EXPECT_EQ(judged.status, 0) << judged.errors;
  EXPECT_TRUE(Contains(judged.output, "\"sample\": true")) << judged.output;
}

}  // namespace

namespace {

// Catches a validator's ending read as something else: an output validator's status other
// than 42 or 43 taken for WA, a validator that refuses everything letting tests through, a
// submission that does not compile or a validator's build that fails passing unsaid.
TEST(Verify, EachValidatorsEndingIsReadAsTheFormatMeansIt) {
  struct Row {
    const char* what;
    const char* file;    // under the package
    std::string script;  // its text (a shell script), made executable
    int status;
    const char* says;  // on standard error, or in the table
  };
  const Row rows[] = {
      {"an output validator that fails everything", "output_validators/v/run",
       "#!/bin/sh\nexit 1\n", 3,
       "the output validator does not accept its answer (JE: the output validator ended with "
       "status 1)"},
      {"an output validator that fails a submission's output", "output_validators/v/run",
       "#!/bin/sh\ncmp -s - \"$2\" && exit 42\nexit 7\n", 1, "| accepted/right.c | AC | JE |"},
      {"an input validator that refuses everything", "input_validators/v/run",
       "#!/bin/sh\nexit 1\n", 3, "verdict-verify: no test is valid"},
      {"a validator's build that fails", "input_validators/v/build", "#!/bin/sh\nexit 1\n", 3,
       "input_validators/v/build failed with status 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SmallPackage package;
    // Its output is not the answer file byte for byte, so that a validator that compares the
    // two tells a submission's run from the answer's own check.
    package.Replace(
        {{"accepted/right.c", CHead + "int main(void) { answer(); puts(\"\"); return 0; }\n"}});
    package.Write(row.file, row.script);
    chmod((package.root + "/" + row.file).c_str(), 0755);
    ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "");
    EXPECT_EQ(judged.status, row.status) << judged.output << judged.errors;
    EXPECT_TRUE(Contains(judged.errors + judged.output, row.says))
        << judged.output << judged.errors;
  }
  SmallPackage broken;
  broken.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"},
                  {"wrong_answer/broken.c", "int main(void) { return undefined; }\n"}});
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {broken.root}, "");
  EXPECT_EQ(judged.status, 1) << judged.output << judged.errors;
  EXPECT_TRUE(Contains(judged.output,
                       "submission wrong_answer/broken.c skipped: it does not "
                       "compile: "))
      << judged.output;
}

}  // namespace

namespace {

// Catches a submission in another language than C or C++ passed over, run otherwise than the
// format's lines run it, or built into the package itself; and a language the judge does not
// run taken for one it does.
TEST(Verify, PythonAndJavaRunWithTheFormatsLines) {
  SmallPackage package;
  const std::string python = "n, m, k = map(int, input().split())\nprint('' if k == 0 else '0')\n";
  package.Replace({
      {"accepted/right.py", python},
      {"wrong_answer/no_way.py3", "print('No way')\n"},
      {"accepted/old.py", "#!/usr/bin/env python2\n" + python},
      {"accepted/fast.rs", "fn main() {}\n"},
      {"accepted/Right.java",
       "import java.util.Scanner;\npublic class Right { public static void main(String[] a) {\n"
       "  Scanner in = new Scanner(System.in); in.nextInt(); in.nextInt();\n"
       "  System.out.println(in.nextInt() == 0 ? \"\" : \"0\"); } }\n"},
  });
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {"--all", package.root}, "");
  EXPECT_EQ(judged.status, 1) << judged.output << judged.errors;
  for (const char* said :
       {"| accepted/right.py | AC | AC |", "| wrong_answer/no_way.py3 | WA | WA |",
        "accepted/old.py skipped: Python 2: not built here",
        "accepted/fast.rs skipped: Rust: not built here"}) {
    EXPECT_TRUE(Contains(judged.output, said)) << said << "\n" << judged.output;
  }
  // The format's javac line asks for Java 21: an older javac refuses it, in its own words.
  EXPECT_TRUE(Contains(judged.output, "| accepted/Right.java | AC | AC |") ||
              Contains(judged.output, "accepted/Right.java skipped: it does not compile"))
      << judged.output;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(package.root)) {
    EXPECT_NE(entry.path().filename(), "__pycache__") << entry.path();
    EXPECT_NE(entry.path().extension(), ".class") << entry.path();
  }
}

}  // namespace

namespace {

// Catches a verification that passes over a problem of the package or reports a figure other
// than it measured: an answer its output validator refuses, a submission that does not compile,
// a picture that cannot be written; the time spent in the kernel left out of a run's time (and
// so a stated limit below the derived one not named); a run that sleeps to its cap given a
// margin it was not timed to; and a peak that is not the highest of the runs.
TEST(Verify, EveryProblemFailsItAndEveryFigureIsTheOneMeasured) {
  const std::string right = CHead + "int main(void) { answer(); return 0; }\n";
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::pair<std::string, std::string>> files;  // written over the package's
    std::vector<std::string> flags;
    int status;
    std::vector<std::string> said;  // on standard output or standard error
  };
  const Row rows[] = {
      {"an answer the output validator refuses",
       {{"accepted/right.c", right}},
       {{"data/secret/1-ring.ans", "No way\n"}},
       {},
       1,
       {"test secret/1-ring: the output validator does not accept its answer"}},
      {"a submission that does not compile",
       {{"accepted/right.c", right}, {"wrong_answer/broken.c", "int main(void) { return }\n"}},
       {},
       {},
       1,
       {"submission wrong_answer/broken.c skipped: it does not compile: "}},
      {"a picture that cannot be written",
       {{"accepted/right.c", right}},
       {},
       {"--picture", "/nonexistent/times.svg"},
       1,
       {"verdict-verify: cannot write /nonexistent/times.svg"}},
      {"time in the kernel, which makes the derived limit above the stated one",
       {{"accepted/in_kernel.c",
         CHead + "#include <time.h>\nint main(void) { while (clock() < CLOCKS_PER_SEC * 6 / 10) "
                 "getppid(); answer(); return 0; }\n"}},
       {},
       {},
       0,
       {"the stated limit 1.00 s differs from the 2.00 s the rule derives",
        "in_kernel.c: slowest 0.6"}},
      {"a run that sleeps to its cap",
       {{"accepted/right.c", right},
        {"time_limit_exceeded/sleeps.c", CHead + "int main(void) { sleep(60); return 0; }\n"}},
       {},
       {},
       0,
       {"| time_limit_exceeded/sleeps.c | TLE | TLE | secret/1-ring (2 of 2 run) | ",
        "| stopped at 2.00 s | ", " MiB | past it (stopped there) |"}},
      {"a peak on one test alone",
       {{"accepted/greedy.c",
         CHead + "int main(void) { int n, m, k; if (scanf(\"%d %d %d\", &n, &m, &k) != 3) "
                 "return 1; if (k == 0) { char* block = malloc(100 << 20); for (int i = 0; i < "
                 "100 << 20; i += 4096) block[i] = 1; usleep(100000); } puts(k == 0 ? \"\" : "
                 "\"0\"); return 0; }\n"}},
       {},
       {"--all"},
       0,
       {"| accepted/greedy.c | AC | AC | - | "}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SmallPackage package;
    package.Replace(row.sources);
    for (const auto& [name, bytes] : row.files) package.Write(name, bytes);
    std::vector<std::string> arguments = row.flags;
    arguments.push_back(package.root);
    ProgramResult judged = RunProgram(Build + "/verdict-verify", arguments, "");
    EXPECT_EQ(judged.status, row.status) << judged.output << judged.errors;
    for (const std::string& part : row.said) {
      EXPECT_TRUE(Contains(judged.output + judged.errors, part)) << part << "\n"
                                                                 << judged.output << judged.errors;
    }
    EXPECT_FALSE(Contains(judged.output, "sleeps.c: slowest")) << judged.output;
    if (std::string(row.what) == "a peak on one test alone") {
      // The table's peak is the 100 MiB run's, not the other's few.
      std::size_t at = judged.output.find("| accepted/greedy.c |");
      ASSERT_NE(at, std::string::npos);
      std::string line = judged.output.substr(at, judged.output.find('\n', at) - at);
      std::size_t mib = line.find(" MiB |");
      ASSERT_NE(mib, std::string::npos) << line;
      std::size_t start = line.rfind("| ", mib) + 2;
      EXPECT_GE(std::stoi(line.substr(start, mib - start)), 95) << line;
    }
  }
}

}  // namespace

namespace {

// Catches a growth fitted against another size than the tests' n + m: three tests of three
// vertices whose m grows sixteenfold, and a submission whose time grows with m alone.
TEST(Verify, TheGrowthIsFittedAgainstNPlusM) {
  SmallPackage package;
  package.Replace(
      {{"accepted/grows.c",
        CHead + "#include <time.h>\nint main(void) { int n, m, k; if (scanf(\"%d %d "
                "%d\", &n, &m, &k) != 3) return 1; while (clock() < (clock_t)m * "
                "(CLOCKS_PER_SEC / 100000)) {} puts(k == 0 ? \"\" : \"0\"); return 0; }\n"}});
  int number = 3;
  for (int m : {2500, 10000, 32000}) {
    std::string data = "3 " + std::to_string(m) + " 0\n1 2\n2 3\n3 1\n";
    for (int i = 3; i < m; ++i) data += "1 1\n";
    std::string name = "data/secret/" + std::to_string(number++) + "-grows";
    package.Write(name + ".in", data);
    package.Write(name + ".ans", "\n");
  }
  ProgramResult judged = RunProgram(Build + "/verdict-verify", {package.root}, "");
  EXPECT_EQ(judged.status, 0) << judged.output << judged.errors;
  EXPECT_TRUE(Contains(judged.output, "grows.c ~ (n + m)^")) << judged.output;
  EXPECT_TRUE(Contains(judged.output, " on grows")) << judged.output;
}

}  // namespace

namespace {

// Catches a report page that needs anything beside it, does not load cleanly, or shows a chart
// whose texts meet or run past its edges as a real browser lays them out (headless Chromium,
// where it is installed: Debian's chromium).
TEST(VerifyReport, OnePageThatABrowserShowsWhole) {
  SmallPackage package;
  package.Replace({{"accepted/right.c", CHead + "int main(void) { answer(); return 0; }\n"},
                   {"wrong_answer/no_way.c", CHead + "int main(void) { puts(\"No way\"); }\n"}});
  testing_support::TempFolder out;
  std::string page = out.path() + "/report.html";
  ProgramResult judged =
      RunProgram(Build + "/verdict-verify", {"--all", "--html", page, package.root}, "");
  ASSERT_EQ(judged.status, 0) << judged.errors;
  std::ifstream page_file(page);
  std::string html((std::istreambuf_iterator<char>(page_file)), {});
  for (const char* part : {"<td class=\"AC\"", "<td class=\"WA\"", "<svg ", "accepted/right.c",
                           "time limit 1.00 s (stated in .timelimit)"}) {
    EXPECT_TRUE(Contains(html, part)) << part;
  }
  // Nothing it loads: no source, no link, no address but the SVG namespace's.
  for (const char* outside : {"src=", "href=", "url(", "<script", "@import"}) {
    EXPECT_FALSE(Contains(html, outside)) << outside;
  }
  // The wrong submission's first wrong answer drawn as the judgement's picture, after the chart.
  if (std::filesystem::exists("/usr/bin/dot")) {
    std::size_t drawn =
        html.find("<h2>First wrong answers, drawn</h2>\n<h3>wrong_answer/no_way.c on ");
    EXPECT_NE(drawn, std::string::npos) << html.substr(html.size() - 600);
    EXPECT_NE(html.find("<svg", drawn), std::string::npos);
    EXPECT_LT(html.find("<h2>Times</h2>"), drawn);
    EXPECT_FALSE(Contains(html, "<?xml"));
  }
  if (!std::filesystem::exists("/usr/bin/chromium")) GTEST_SKIP() << "no chromium here";
  // The page as it is, and a copy with a script that measures the chart's texts and writes
  // what it found into the title.
  const std::string measure =
      "<script>window.onload = () => { const svg = document.querySelector('svg');"
      " const frame = svg.getBoundingClientRect();"
      " const boxes = [...svg.querySelectorAll('text')].map(t => t.getBoundingClientRect());"
      " let found = 'texts ' + boxes.length;"
      " boxes.forEach((a, i) => { if (a.left < frame.left - 0.5 || a.top < frame.top - 0.5 ||"
      " a.right > frame.right + 0.5 || a.bottom > frame.bottom + 0.5) found += ' cut ' + i;"
      " boxes.forEach((b, j) => { if (j > i && a.left < b.right - 0.5 && b.left < a.right - 0.5"
      " && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) found += ' meet ' + i + ',' + j; });"
      " }); document.title = found; };</script>";
  std::string measured = out.path() + "/measured.html";
  std::ofstream(measured) << std::string(html).insert(html.find("</body>"), measure);
  auto browse = [](const std::string& file, const std::vector<std::string>& flags) {
    std::vector<std::string> arguments = {"--headless=new", "--no-sandbox", "--disable-gpu",
                                          "--enable-logging=stderr", "--v=0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    arguments.push_back("file://" + file);
    return RunProgram("/usr/bin/chromium", arguments, "");
  };
  ProgramResult shown =
      browse(page, {"--screenshot=" + out.path() + "/report.png", "--window-size=1200,1600"});
  EXPECT_EQ(shown.status, 0) << shown.errors;
  EXPECT_FALSE(Contains(shown.errors, ":CONSOLE(")) << shown.errors;
  EXPECT_TRUE(std::filesystem::exists(out.path() + "/report.png"));
  ProgramResult dumped = browse(measured, {"--dump-dom"});
  std::smatch title;
  ASSERT_TRUE(std::regex_search(dumped.output, title, std::regex("<title>([^<]*)</title>")))
      << dumped.output.substr(0, 400) << dumped.errors;
  EXPECT_TRUE(std::regex_match(std::string(title[1]), std::regex("texts [0-9]+"))) << title[1];
}

}  // namespace
