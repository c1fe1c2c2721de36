// A stress run: a candidate solution on generated tests, each answer judged by the library,
// until the first that fails, which is kept and can be made smaller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/programs.h"

namespace kit {

// The most tests and jobs a run takes: more is refused rather than attempted.
inline constexpr int MaxStressCount = 1000000;
inline constexpr int MaxStressJobs = 256;

struct StressOptions {
  std::vector<std::string> kinds;  // the generator's kinds; empty: the exercise's kinds
  // A setter's own generator in place of the kit's kinds: its words, "{seed}" in any of them
  // replaced by each test's seed (1, 2, ...); run bounded and contained as the solution is.
  std::vector<std::string> generator_command;
  std::vector<long long> sizes;  // n, in turn; empty: the seed chooses
  int count = 100;               // tests in all
  int time_limit_ms = 2000;
  std::uint64_t memory_limit_bytes = std::uint64_t{256} << 20;  // the package's limit
  int jobs = 1;                                                 // tests run at once
  bool shrink = false;                  // after a failure, look for a smaller test that fails
  std::string keep = "stress-failure";  // the folder a failure is kept in
  std::vector<std::string> solution;    // the command, program first
  std::string generator = "verdict-generate";  // how the reproducing command names it
  // The adapter that judges the solution's answer in the reproducing command (reading it from
  // /dev/stdin); empty: the command runs the solution alone.
  std::string judge;
  bool contain = true;  // the solution run in the host's sandbox, where there is one
};

// A candidate test: the kinds in turn, then the sizes, then the seeds counted up from 1, so
// that a run is the same every time and the first failure in this order is the one reported
// whatever the number of jobs.
struct StressTest {
  std::string kind;
  std::uint64_t seed = 0;
  long long n = -1;
};
StressTest StressCandidate(const StressOptions& options, long long i);

// The tests a run makes, in order (candidates the generator refuses are passed over and do not
// count), and what each kind refused and why.
struct StressPlan {
  std::vector<StressTest> tests;
  std::vector<std::string> refusals;
};
StressPlan PlanStress(const StressOptions& options);

// The bounds of one run of a setter's generator: a test at the any-size limits is a few
// hundred MiB of text, and the bounds leave room for it and stop a generator that runs away
// (60 s, 4 GiB, 1 GiB written). Its containment is the caller's.
host::ProgramLimits SetterGeneratorLimits();
// A setter's generator's test for `seed`, or why there is none: it could not be started, ran
// out of time or memory, ended otherwise than with status 0, or wrote nothing.
std::string RunSetterGenerator(host::Programs& programs, const StressOptions& options,
                               std::uint64_t seed, std::string& bytes);
// Its words for `seed`.
std::vector<std::string> SetterGeneratorWords(const StressOptions& options, std::uint64_t seed);

// How a run ended. Stopped: a stop signal came (StopSignal names it), every run ended, and a
// failure found by then is kept. ToolFailed: the run's own failure (a pipe, a process), which
// says nothing of the solution. TooFewTests also where a setter's generator failed.
enum class StressEnding : std::uint8_t {
  AllAccepted,
  FailureFound,
  CannotRun,
  TooFewTests,
  Stopped,
  ToolFailed,
};

// Runs the stress run, its programs started through `programs`, reporting progress and the
// outcome on the host's standard error (a line kept to the terminal's width, redrawn in place,
// when that is a terminal; the summary alone otherwise).
StressEnding RunStress(host::Host& host, host::Programs& programs, const StressOptions& options);

// Makes the test data `data` smaller while `fails` holds of the result: whole runs of records
// dropped, then single records, then vertices (with their records, the rest numbered anew),
// then the two ends of a link made one, until none of these helps, `budget` candidates were
// tried, or `stop` (where given) says so. The candidates of a step are tried `jobs` at once
// (`fails` is then called from that many threads at once), and the first of them in order
// that fails is taken: the same test whatever `jobs`, where the budget is not reached.
// `progress`, where given, is told after each round of tries how many were tried and the
// size of the test so far. `needs_orientation`: the failure is a wrong "No way", which only a
// test with a strongly connected orientation can show, so a candidate without one is passed
// over without a run (counted as a try, so that the budget bounds the work as before).
struct Shrunk {
  std::string data;
  int tried = 0;
};
Shrunk ShrinkTestData(
    const std::string& data, const std::function<bool(const std::string&)>& fails, int budget,
    const std::function<bool()>& stop = nullptr, int jobs = 1,
    const std::function<void(int tried, const std::string& data)>& progress = nullptr,
    bool needs_orientation = false);

}  // namespace kit
