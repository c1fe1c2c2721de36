// A stress run: a candidate solution on generated tests, each answer judged by the library,
// until the first that fails, which is kept and can be made smaller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace kit {

struct StressOptions {
  std::vector<std::string> kinds;  // the generator's kinds; empty: the exercise's kinds
  std::vector<long long> sizes;    // n, in turn; empty: the seed chooses
  int count = 100;                 // tests in all
  int time_limit_ms = 2000;
  int jobs = 1;                         // tests run at once
  bool shrink = false;                  // after a failure, look for a smaller one of its kind
  std::string keep = "stress-failure";  // the folder a failure is kept in
  std::vector<std::string> solution;    // the command, program first
  std::string generator = "verdict-generate";  // how the reproducing command names it
};

// Test number i (from 0) of a run: the kinds in turn, then the sizes, then the seeds counted
// up from 1, so that a run is the same every time and the first failure in this order is the
// one reported whatever the number of jobs.
struct StressTest {
  std::string kind;
  std::uint64_t seed = 0;
  long long n = -1;
};
StressTest StressTestNumber(const StressOptions& options, int i);

enum class StressEnding : std::uint8_t { AllAccepted, FailureFound, CannotRun };

// Runs the stress run on `host`, reporting progress and the failure on its standard error (a
// line updated in place when that is a terminal, plain lines otherwise).
StressEnding RunStress(host::Host& host, const StressOptions& options);

}  // namespace kit
