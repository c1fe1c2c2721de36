// The stress run against the problem packages' own submissions: every wrong one caught within
// its budget, the right ones passing, a solution that hangs stopped, and the failure reported
// the same whatever the number of jobs.
#include "kit/stress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "frame/memory_files.h"
#include "host/posix_host.h"
#include "large/engine.h"
#include "large/input.h"
#include "support/failing_calls.h"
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
    kit::StressTest test = kit::StressCandidate(options, i);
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
      EXPECT_NE(ran.errors.find("again: " + Build + "/tests/" + c.submission + " < "),
                std::string::npos)
          << ran.errors;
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
  EXPECT_NE(shrunk.errors.find("; made smaller in "), std::string::npos) << shrunk.errors;
  std::ifstream kept(folder.path() + "/kept/test.in");
  long long n = 0;
  kept >> n;
  // Two vertices joined by two switchable edges are the whole fault.
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 2) << shrunk.errors;
  ProgramResult no_way =
      Stress(folder, {"--count", "20", "--shrink"}, Build + "/tests/submission_always_no_way");
  EXPECT_EQ(no_way.status, 1);
  std::ifstream smallest(folder.path() + "/kept/test.in");
  long long vertices = 0;
  smallest >> vertices;
  EXPECT_EQ(vertices, 1) << no_way.errors;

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

namespace {

// The whole of a file, as the stress run kept it.
std::string ReadText(const std::string& path) {
  return testing_support::ReadFile(path);
}

// Catches a run that says "no failure" over tests it never ran: the count counts the tests
// that ran, a kind that refuses a size says so, and a run that makes fewer than asked fails.
TEST(Stress, ARunThatTestsLessThanAskedFails) {
  testing_support::TempFolder folder;
  const std::string right = Build + "/tests/large_submission_linear";
  ProgramResult none = Stress(folder, {"--kinds", "single-vertex", "--sizes", "5"}, right);
  EXPECT_EQ(none.status, 3) << none.errors;
  EXPECT_NE(none.errors.find("verdict-stress: single-vertex at n = 5: no test (single-vertex: n "
                             "in 1..1)"),
            std::string::npos)
      << none.errors;
  EXPECT_NE(none.errors.find("stress: 0 tests in "), std::string::npos);
  ProgramResult filled = Stress(
      folder, {"--kinds", "ring,hidden", "--sizes", "300", "--count", "20", "-j", "1"}, right);
  EXPECT_EQ(filled.status, 0) << filled.errors;
  EXPECT_NE(filled.errors.find("stress: 20 tests in "), std::string::npos) << filled.errors;
  EXPECT_NE(filled.errors.find("ring at n = 300: no test"), std::string::npos);
  for (const char* flag : {"--count", "-j"}) {
    ProgramResult huge = Stress(folder, {flag, "100000000"}, right);
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.errors.find("takes a whole number from 1 to"), std::string::npos);
  }
}

// Catches a solution's processes left running, in its group or in a session of their own, and
// a solution that floods its output or its memory held or let run.
TEST(Stress, NothingIsLeftBehindAndNothingGrowsWithoutBound) {
  testing_support::TempFolder folder;
  auto run = [&](std::vector<std::string> flags, const std::string& script) {
    flags.insert(flags.begin(), {"--keep", folder.path() + "/kept"});
    for (const char* word : {"--", "/bin/sh", "-c"}) flags.push_back(word);
    flags.push_back(script);
    return RunProgram(Build + "/verdict-stress", flags, "");
  };
  // Sleepers whose length marks them as this run's of this test (its process number in it, so
  // that another run of it at the same time is not taken for one left behind): one in the
  // solution's group, one in a session of its own, one left by a child that is gone.
  const std::string marker = "39" + std::to_string(getpid());
  const std::string sleep = "sleep " + marker;
  ProgramResult forks =
      run({"--count", "6", "-j", "2"},
          sleep + " & setsid " + sleep + " & (" + sleep + " &); cat >/dev/null; echo 'No way'");
  EXPECT_NE(forks.status, 2) << forks.errors;
  // The pattern's bracket keeps the search from finding its own command line.
  ProgramResult left =
      RunProgram("/bin/sh", {"-c", "pgrep -f 'sleep [3]" + marker.substr(1) + "' || true"}, "");
  EXPECT_EQ(left.output, "") << "left running: " << left.output;

  ProgramResult flood = run({"--count", "2"}, "cat >/dev/null; yes 0");
  EXPECT_EQ(flood.status, 1);
  EXPECT_NE(flood.errors.find("fails: output longer than "), std::string::npos) << flood.errors;
  EXPECT_LT(ReadText(folder.path() + "/kept/answer.out").size(), 100000u);

  ProgramResult greedy = run({"--count", "2", "--memory-limit", "16"},
                             "cat >/dev/null; x=$(head -c 100000000 /dev/zero | tr '\\0' a); "
                             "echo \"$x\"");
  EXPECT_EQ(greedy.status, 1);
  EXPECT_NE(greedy.errors.find("fails: the solution went over its memory limit of 16 MiB"),
            std::string::npos)
      << greedy.errors;
}

// Catches a shrink that keeps a failure of another kind than the one found: a solution that
// writes a malformed answer on a test of four vertices or more, and a wrong "No way" below, is
// kept for its malformed answer, on the least test that gives one, and the command printed
// reads that test.
TEST(Stress, TheFailureFoundIsTheKindKept) {
  testing_support::TempFolder folder;
  std::string script =
      "read n rest; cat >/dev/null; if [ \"$n\" -ge 4 ]; then echo x; else echo 'No way'; fi";
  ProgramResult ran = RunProgram(Build + "/verdict-stress",
                                 {"--keep", folder.path() + "/kept", "--kinds", "ring", "--count",
                                  "3", "--shrink", "--", "/bin/sh", "-c", script},
                                 "");
  ASSERT_EQ(ran.status, 1) << ran.errors;
  EXPECT_NE(ran.errors.find("fails: malformed output"), std::string::npos) << ran.errors;
  std::string kept = ReadText(folder.path() + "/kept/test.in");
  EXPECT_EQ(kept.rfind("4 ", 0), 0u) << kept;
  std::size_t at = ran.errors.find("again: ");
  ASSERT_NE(at, std::string::npos);
  std::string again = ran.errors.substr(at + 7, ran.errors.find('\n', at) - at - 7);
  EXPECT_NE(again.find(folder.path() + "/kept/test.in"), std::string::npos) << again;
}

// Catches a reproducing command that does not run as printed: one that runs only from the
// folder it was printed in (the solution and the kept test named as they were given, relative
// to it), a word not quoted, an answer not judged, or anything in it that can overwrite the
// kept test.
TEST(Stress, TheCommandPrintedRunsAsItIsFromAnotherFolder) {
  testing_support::TempFolder folder;
  std::string solution = folder.path() + "/no way sol";
  std::filesystem::copy_file(Build + "/tests/submission_always_no_way", solution);
  std::filesystem::permissions(solution, std::filesystem::perms::owner_all);
  testing_support::ProgramOptions here;
  here.directory = folder.path();
  ProgramResult ran =
      RunProgram(Build + "/verdict-stress",
                 {"--keep", "my fail", "--count", "10", "--", "./no way sol"}, "", here);
  ASSERT_EQ(ran.status, 1) << ran.errors;
  std::size_t at = ran.errors.find("again: ");
  ASSERT_NE(at, std::string::npos);
  std::string again = ran.errors.substr(at + 7, ran.errors.find('\n', at) - at - 7);
  std::string kept = ReadText(folder.path() + "/my fail/test.in");
  ProgramResult replayed = RunProgram("/bin/sh", {"-c", "cd / && " + again}, "");
  EXPECT_EQ(replayed.status, 1) << again << "\n" << replayed.errors;
  EXPECT_EQ(replayed.errors.rfind("wrong answer", 0), 0u) << again << "\n" << replayed.errors;
  EXPECT_EQ(ReadText(folder.path() + "/my fail/test.in"), kept);
}

}  // namespace

namespace {

// What a program writes to standard error when that is a terminal `columns` wide.
std::string ErrorsOnATerminal(const std::vector<std::string>& arguments, int columns) {
  int leader = posix_openpt(O_RDWR | O_NOCTTY);
  if (leader < 0 || grantpt(leader) != 0 || unlockpt(leader) != 0) return "no terminal";
  int follower = open(ptsname(leader), O_RDWR | O_NOCTTY);
  struct winsize size = {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = 24;
  ioctl(follower, TIOCSWINSZ, &size);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(follower, 2);
    close(leader);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(follower);
  std::string errors;
  char block[4096];
  for (long count; (count = read(leader, block, sizeof block)) > 0;) errors.append(block, count);
  close(leader);
  waitpid(child, nullptr, 0);
  return errors;
}

// Catches a progress line that grows past the terminal's width (an 80-column terminal then
// scrolls a row each redraw) or a summary printed twice.
TEST(Stress, TheProgressLineStaysOneLineOfTheTerminal) {
  testing_support::TempFolder folder;
  std::string errors =
      ErrorsOnATerminal({Build + "/verdict-stress", "--keep", folder.path() + "/kept", "--count",
                         "300", "-j", "2", "--", Build + "/tests/submission_polynomial"},
                        40);
  std::size_t summaries = 0;
  for (std::size_t at = 0; (at = errors.find("stress: 300 tests in", at)) != std::string::npos;
       ++at) {
    ++summaries;
  }
  EXPECT_EQ(summaries, 1u) << errors;
  // Every redraw: a CR, at most 39 columns, and the rest of the row cleared.
  for (std::size_t at = 0; (at = errors.find('\r', at)) != std::string::npos; ++at) {
    std::size_t end = errors.find_first_of("\r\n\x1b", at + 1);
    if (end == std::string::npos) break;
    EXPECT_LE(end - at - 1, 39u) << errors.substr(at + 1, end - at - 1);
  }
  EXPECT_NE(errors.find("\x1b[K"), std::string::npos);
}

}  // namespace

namespace {

// Catches a stress run that passes a solution that prints nothing useful, dies by a signal or
// exits with a failure after it answered (any ending but an accepted answer is a failure), and
// one that judges what a solution writes to standard error.
TEST(Stress, EveryEndingButAnAcceptedAnswerFails) {
  testing_support::TempFolder folder;
  const std::string right = "'" + Build + "/tests/submission_polynomial'";
  // Each row: the solution, as a shell script, and how the run ends ("" for every test passed).
  const std::pair<std::string, std::string> rows[] = {
      {"cat >/dev/null; echo x", "fails: malformed output: "},
      {right + " && kill -SEGV $$", "fails: the solution ended by signal 11"},
      {right + "; exit 1", "fails: the solution ended with status 1"},
      {"echo 'No way' >&2; exec " + right, ""},
      {"exec " + right, ""},
  };
  for (const auto& [script, ending] : rows) {
    SCOPED_TRACE(script);
    ProgramResult ran = RunProgram(
        Build + "/verdict-stress",
        {"--keep", folder.path() + "/kept", "--count", "3", "--", "/bin/sh", "-c", script}, "");
    EXPECT_EQ(ran.status, ending.empty() ? 0 : 1) << ran.errors;
    if (!ending.empty()) {
      EXPECT_NE(ran.errors.find(ending), std::string::npos) << ran.errors;
    }
  }
}

// Catches the jury's answer read otherwise from standard input than from a file (its first
// look at the header replayed to the reading it chooses), at both sizes.
TEST(VerdictSolve, StandardInputAndAFileGiveOneAnswer) {
  testing_support::TempFolder folder;
  for (const char* request : {"ring 3 9", "hidden 2 5000", "split 1 3000"}) {
    SCOPED_TRACE(request);
    std::string data = folder.path() + "/data.in";
    ProgramResult made = RunProgram(
        "/bin/sh", {"-c", Build + "/verdict-generate " + request + " > '" + data + "'"}, "");
    ASSERT_EQ(made.status, 0);
    ProgramResult from_file = RunProgram(Build + "/verdict-solve", {data}, "");
    ProgramResult from_input = RunProgram(Build + "/verdict-solve", {}, ReadText(data));
    EXPECT_EQ(from_file.status, 0) << from_file.errors;
    EXPECT_EQ(from_input.output, from_file.output);
    std::string answer = folder.Write("answer", from_file.output);
    ProgramResult judged = RunProgram(Build + "/verdict-testlib", {data, answer}, "");
    EXPECT_EQ(judged.status, 0) << judged.errors;
  }
}

}  // namespace

namespace {

// Catches workers that run on past the first failure: the run stops within a few tests of it,
// however many were asked for.
TEST(Stress, WorkersStopAtTheFirstFailure) {
  testing_support::TempFolder folder;
  ProgramResult ran =
      Stress(folder, {"--count", "100000", "-j", "4"}, Build + "/tests/submission_always_no_way");
  EXPECT_EQ(ran.status, 1);
  std::size_t at = ran.errors.find("stress: ");
  ASSERT_NE(at, std::string::npos) << ran.errors;
  long long ran_tests = std::stoll(ran.errors.substr(at + 8));
  EXPECT_LE(ran_tests, 40) << ran.errors;
}

}  // namespace

namespace {

const std::string Hostile = VERDICT_HOSTILE;

// Catches a candidate judged by its first process alone: a child past the memory limit let
// through, a child that keeps the output open holding each test to its time limit.
TEST(StressContainment, TheWholeTreeIsTheSolution) {
  testing_support::TempFolder folder;
  const std::string right = Build + "/tests/submission_polynomial";
  ProgramResult big =
      RunProgram(Build + "/verdict-stress",
                 {"--keep", folder.path() + "/kept", "--count", "3", "--memory-limit", "256", "--",
                  Hostile, "child-memory", "960", "--", right},
                 "");
  EXPECT_EQ(big.status, 1) << big.errors;
  EXPECT_NE(big.errors.find("the solution went over its memory limit of 256 MiB"),
            std::string::npos)
      << big.errors;
  auto start = std::chrono::steady_clock::now();
  ProgramResult lingering = RunProgram(Build + "/verdict-stress",
                                       {"--keep", folder.path() + "/kept", "--count", "8", "-j",
                                        "1", "--", Hostile, "linger", "--", right},
                                       "");
  EXPECT_EQ(lingering.status, 0) << lingering.errors;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// Catches a stop signal that leaves the solution running, is ignored, or loses the failure the
// shrink had reached, and a run that ends by it reported as a pass or as a plain failure.
TEST(StressContainment, AStopSignalEndsTheRunsAndKeepsWhatWasFound) {
  testing_support::TempFolder folder;
  std::string pid_file = folder.path() + "/escaped";
  testing_support::ProgramOptions options;
  options.while_running = [&](pid_t stress) {
    for (int tries = 0; tries < 200 && !std::filesystem::exists(pid_file); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(stress, SIGTERM);
  };
  // Without the sandbox, where nothing but the run's own bounds end what escaped its group.
  ProgramResult stopped =
      RunProgram(Build + "/verdict-stress",
                 {"--keep", folder.path() + "/kept", "--count", "2", "--no-sandbox", "--", Hostile,
                  "escape", pid_file, "--", "sleep", "30"},
                 "", options);
  EXPECT_EQ(stopped.status, 128 + SIGTERM) << stopped.errors;
  EXPECT_NE(stopped.errors.find("stopped by signal 15, no failure found by then"),
            std::string::npos)
      << stopped.errors;
  std::ifstream pid_text(pid_file);
  int pid = 0;
  ASSERT_TRUE(pid_text >> pid);
  EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH);

  // A slow wrong solution, its shrink interrupted: the smallest failing test so far is kept.
  std::filesystem::create_directory(folder.path() + "/kept");
  std::ofstream(folder.path() + "/kept/test.in") << "an older failure\n";
  testing_support::ProgramOptions shrinking;
  shrinking.interrupt_after_ms = 2500;
  ProgramResult interrupted =
      RunProgram(Build + "/verdict-stress",
                 {"--keep", folder.path() + "/kept", "--kinds", "traps", "--sizes", "300",
                  "--count", "1", "--shrink", "--", "sh", "-c",
                  "sleep 0.2; exec " + Build + "/tests/submission_always_no_way"},
                 "", shrinking);
  EXPECT_EQ(interrupted.status, 128 + SIGINT) << interrupted.errors;
  EXPECT_NE(interrupted.errors.find("(stopped by signal 2 partway)"), std::string::npos)
      << interrupted.errors;
  EXPECT_NE(interrupted.errors.find("kept in " + folder.path() + "/kept/"), std::string::npos);
  std::string kept = ReadText(folder.path() + "/kept/test.in");
  EXPECT_NE(kept, "an older failure\n");
  ProgramResult judged = RunProgram(Build + "/tests/submission_polynomial", {}, kept);
  EXPECT_NE(judged.output, "No way\n") << "the kept test is not one the solution fails";
}

// Catches the stress run's own failure to run the solution reported as the solution's: "cannot
// be started", a crash, a malformed output.
TEST(StressContainment, ItsOwnFailuresAreItsOwn) {
  testing_support::TempFolder folder;
  host::PosixHost files;
  host::PosixHost failing(host::NameEncoding::Bytes, testing_support::FailingCalls);
  kit::StressOptions options;
  options.count = 3;
  options.keep = folder.path() + "/kept";
  options.contain = false;
  options.solution = {Build + "/tests/submission_polynomial"};
  using testing_support::FailingCall;
  const std::pair<FailingCall, int> faults[] = {
      {FailingCall::Pipe, EMFILE}, {FailingCall::Fork, EAGAIN}, {FailingCall::Poll, ENOMEM}};
  for (auto [call, error] : faults) {
    SCOPED_TRACE(error);
    testing_support::failing_call = call;
    testing_support::failing_errno = error;
    EXPECT_EQ(kit::RunStress(files, failing, options), kit::StressEnding::ToolFailed);
    EXPECT_FALSE(std::filesystem::exists(options.keep));
  }
  testing_support::failing_call = FailingCall::None;
  EXPECT_EQ(kit::RunStress(files, failing, options), kit::StressEnding::AllAccepted);
}

}  // namespace

namespace {

// Catches a shrink that never tries to take vertex 1 away (the vertex every search starts
// from) or that stops short of one vertex where the failure stays with any graph.
TEST(StressShrink, TakesVertexOneAwayAndStopsAtOneVertex) {
  auto has_a_link = [](const std::string& data) {
    // A link between two different vertices: "a b" on a record line with a != b.
    std::size_t line = data.find('\n');
    while (line != std::string::npos && line + 1 < data.size()) {
      unsigned a = 0, b = 0;
      if (std::sscanf(data.c_str() + line + 1, "%u %u", &a, &b) == 2 && a != b) return true;
      line = data.find('\n', line + 1);
    }
    return false;
  };
  kit::Shrunk shrunk = kit::ShrinkTestData("3 2 0\r\n1 2\r\n2 3\r\n", has_a_link, 1000);
  EXPECT_EQ(shrunk.data, "2 1 0\r\n1 2\r\n");
  kit::Shrunk whole = kit::ShrinkTestData(
      "4 3 1\r\n1 2\r\n2 3\r\n3 4\r\n", [](const std::string&) { return true; }, 1000);
  EXPECT_EQ(whole.data, "1 0 0\r\n");
}

// Catches a shrink that walks down a large failure one vertex and one record at a time: a
// failure that needs 1,000 vertices or more, on a strongly connected graph of 3,000 with 12,000
// links, loses the extra vertices in bulk and its links down to one orientation's; and one that
// goes through every link at the first try.
TEST(StressShrink, ALargeFailureLosesItsBulkFirst) {
  std::string data = "3000 12000 3000\r\n";
  std::string fixed, switchable;
  for (int i = 0; i < 12000; ++i) {
    int v = i % 3000 + 1;
    int w = i < 3000 ? v % 3000 + 1 : (v * 7 + i) % 3000 + 1;
    (i < 9000 ? fixed : switchable) += std::to_string(v) + " " + std::to_string(w) + "\r\n";
  }
  data += fixed + switchable;
  auto many_vertices = [](const std::string& candidate) {
    unsigned n = 0, m = 0;
    std::sscanf(candidate.c_str(), "%u %u", &n, &m);
    return n >= 1000 && m >= n;
  };
  int tries_to_the_least_n = -1;
  kit::Shrunk shrunk = kit::ShrinkTestData(data, many_vertices, 100000, nullptr, 4,
                                           [&](int tried, const std::string& now) {
                                             unsigned n = 0;
                                             std::sscanf(now.c_str(), "%u", &n);
                                             if (n == 1000 && tries_to_the_least_n < 0)
                                               tries_to_the_least_n = tried;
                                           });
  unsigned n = 0, m = 0;
  std::sscanf(shrunk.data.c_str(), "%u %u", &n, &m);
  EXPECT_EQ(n, 1000u);
  EXPECT_EQ(m, 1000u);
  // The bulk goes in a few rounds of tries; one vertex at a time it would take 2,000.
  EXPECT_GE(tries_to_the_least_n, 0);
  EXPECT_LT(tries_to_the_least_n, 200);
  // A wrong "No way" is only ever tried on tests with an orientation: those without are passed
  // over untried, so a ring's records, each needed, cost no runs.
  std::string ring = "3000 3000 0\r\n";
  for (int v = 1; v <= 3000; ++v) {
    ring += std::to_string(v) + " " + std::to_string(v % 3000 + 1) + "\r\n";
  }
  int runs = 0, without = 0;
  auto wants_an_orientation = [&](const std::string& candidate) {
    ++runs;
    frame::MemoryFiles files({{"t", &candidate}});
    large::Graph graph;
    large::ReadFailure failure;
    std::vector<std::uint8_t> bits;
    if (!large::ReadTestData(files, "t", graph, failure) || !large::FindOrientation(graph, bits)) {
      ++without;
    }
    return many_vertices(candidate);
  };
  kit::Shrunk ringed =
      kit::ShrinkTestData(ring, wants_an_orientation, 2000, nullptr, 4, nullptr, true);
  EXPECT_EQ(without, 0);
  EXPECT_LT(runs, ringed.tried / 4) << ringed.tried;
  // A failure that wants only the size is at its least records at the first try: one ring.
  std::string first;
  kit::ShrinkTestData(data, many_vertices, 1, nullptr, 1,
                      [&](int, const std::string& now) { first = now; });
  EXPECT_EQ(first.substr(0, first.find('\r')), "3000 3000 0");
}

// Catches a shrink whose result depends on how many tries run at once, or that takes a later
// candidate of a round for the first: a failure that needs a vertex numbered 40 or more and a
// link to it from vertex 1, on a ring of 60 vertices, shrunk one try at a time and eight at a
// time to the same test.
TEST(StressShrink, TheSameTestAtAnyNumberOfTriesAtOnce) {
  std::string ring = "60 60 0\r\n";
  for (int v = 1; v <= 60; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 60 + 1) + "\r\n";
  auto needs_a_high_vertex = [](const std::string& data) {
    unsigned n = 0;
    std::sscanf(data.c_str(), "%u", &n);
    if (n < 40) return false;
    for (std::size_t line = data.find('\n'); line != std::string::npos && line + 1 < data.size();
         line = data.find('\n', line + 1)) {
      unsigned a = 0, b = 0;
      if (std::sscanf(data.c_str() + line + 1, "%u %u", &a, &b) == 2 && a == 1 && b >= 40) {
        return true;
      }
    }
    return false;
  };
  std::string cross = ring + "";
  cross.replace(0, cross.find('\r'), "60 61 0");
  cross += "1 45\r\n";
  kit::Shrunk one = kit::ShrinkTestData(cross, needs_a_high_vertex, 100000);
  std::atomic<int> calls{0};
  kit::Shrunk eight = kit::ShrinkTestData(
      cross,
      [&](const std::string& data) {
        ++calls;
        return needs_a_high_vertex(data);
      },
      100000, nullptr, 8);
  EXPECT_EQ(eight.data, one.data);
  EXPECT_EQ(one.data, "40 1 0\r\n1 40\r\n");
  EXPECT_EQ(calls.load(), eight.tried);
}

}  // namespace

namespace {

// Catches a setter's generator passed over, its seed not given, a failure on its test not
// found, kept or made smaller, and a generator that cannot make a failure again (one that
// writes nothing, or another test each time for one seed) let through as if it had tested.
TEST(Stress, ASettersOwnGeneratorMakesTheTests) {
  testing_support::TempFolder folder;
  // A ring of 3 + seed % 4 vertices, and a chord: strongly connected whatever the seed.
  std::string ring = folder.Write(
      "gen.sh",
      "#!/bin/sh\nn=$((3 + $1 % 4)); printf '%d %d 0\\r\\n' $n $((n + 1));"
      " i=1; while [ $i -le $n ]; do printf '%d %d\\r\\n' $i $((i % n + 1)); i=$((i + 1)); done;"
      " printf '1 2\\r\\n'\n");
  std::string nothing = folder.Write("nothing.sh", "#!/bin/sh\nexit 0\n");
  std::string random =
      folder.Write("random.sh",
                   "#!/bin/sh\nprintf '3 3 0\\r\\n1 2\\r\\n2 3\\r\\n3 1\\r\\n'; od -An -N4 -tu4 "
                   "/dev/urandom\n");
  for (const std::string& script : {ring, nothing, random}) {
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  ProgramResult right = Stress(folder, {"--generator", ring + " {seed}", "--count", "8"},
                               Build + "/tests/submission_polynomial");
  EXPECT_EQ(right.status, 0) << right.errors;
  EXPECT_NE(right.errors.find("stress: 8 tests in"), std::string::npos) << right.errors;
  ProgramResult wrong =
      Stress(folder, {"--generator", ring + " {seed}", "--count", "8", "--shrink"},
             Build + "/tests/submission_always_no_way");
  EXPECT_EQ(wrong.status, 1) << wrong.errors;
  EXPECT_NE(wrong.errors.find("test 1 (the generator, seed 1, n = 4, m = 5, k = 0; made smaller"),
            std::string::npos)
      << wrong.errors;
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/kept/test.in"));
  for (const std::string& bad : {nothing, random}) {
    SCOPED_TRACE(bad);
    ProgramResult refused = Stress(folder, {"--generator", bad + " {seed}", "--count", "4"},
                                   Build + "/tests/submission_polynomial");
    EXPECT_EQ(refused.status, 3) << refused.errors;
    EXPECT_NE(refused.errors.find(bad == nothing ? "the generator gives no test (seed 1: it "
                                                   "wrote nothing)"
                                                 : "it wrote two different tests for one seed"),
              std::string::npos)
        << refused.errors;
  }
}

}  // namespace
