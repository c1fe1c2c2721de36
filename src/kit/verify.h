// The package's own judge: every submission of a problem package of the ICPC format run on
// every test with the package's limits, judged by the package's output validator, its verdict
// held against the folder it is filed in, and the time limit the times imply held against the
// one the package states.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/programs.h"

namespace kit {

// The time rules and limits of a package, from problem.yaml (its `limits:`), `.timelimit` and
// `domjudge-problem.ini`.
struct PackageLimits {
  // The legacy format (time_multiplier, time_safety_margin: a limit in whole seconds) or the
  // 2023-07 one (time_multipliers: ac_to_time_limit, time_limit_to_tle; time_resolution).
  bool legacy = true;
  double ac_to_time_limit = 5;   // legacy time_multiplier
  double time_limit_to_tle = 2;  // legacy time_safety_margin
  double resolution = 1;
  double stated = 0;        // the stated time limit in seconds; 0 when the package states none
  std::string stated_from;  // where it is stated
  double memory_mib = 2048;
  double output_mib = 8;
  // What the validators may use, for each run of one (the format's validation_* keys).
  double validation_seconds = 60;
  double validation_memory_mib = 2048;
  double validation_output_mib = 8;
};

// The time limit the format's verifier derives from the slowest accepted run: the slowest times
// ac_to_time_limit (legacy: time_multiplier) rounded up to a multiple of time_resolution
// (legacy: one second), at least one of them: max(1, ceil(slowest * m / r)) * r.
double DerivedTimeLimit(double slowest_accepted, const PackageLimits& limits);

// What each submission needs of the limit, and how far from it it stays, on one basis: its
// bound. An accepted one must stay within limit / ac_to_time_limit, a time-limit-exceeded one
// must pass limit * time_limit_to_tle somewhere.
struct TimeMargin {
  double bound = 0;    // its bound in seconds
  double seconds = 0;  // how far on its side of the bound it stays (negative: on the other)
  double ratio = 0;    // accepted: bound / its slowest; time-limit-exceeded: its slowest / bound
  bool sure = false;   // on its side
};
TimeMargin MarginOf(const std::string& expected, double slowest, double limit,
                    const PackageLimits& limits);

// Whether `name` matches `pattern`: '*' any run of characters (a '/' too), '?' any one.
bool GlobMatches(const std::string& pattern, const std::string& name);

// The exponent e of the fit time = c * size^e, least squares over the logarithms; 0 when fewer
// than two distinct sizes with positive times are given.
double GrowthExponent(const std::vector<std::pair<double, double>>& size_and_seconds);

// The growth of a submission's times with the tests' size, over `points` (size, time): its
// start, the time of its fastest run, taken off each time; only runs of twice that or more (and
// 20 ms or more); and only over three runs or more on sizes four times apart or more, since
// nearer ones say nothing. False when these leave no fit, or the fit does not hold (the sizes
// explain less than nine tenths of the times' spread on the logarithms' scale).
bool FitGrowth(const std::vector<std::pair<double, double>>& points, double start,
               double& exponent);

struct VerifyOptions {
  std::string package;
  int jobs = 1;
  bool contain = true;  // each program run in the host's sandbox, where there is one
  // Every submission on every test; otherwise a submission's tests after its first known
  // failure are not run, as the format's verifier stops it once its verdict is settled.
  bool whole_matrix = false;
  bool print_matrix = false;   // each run's verdict and time on standard output too
  double candidate_limit = 0;  // a time limit to try, in seconds, in place of the package's
  // Only the submissions ("folder/name", or the name alone) and tests ("secret/01-ring", or a
  // folder of them: "secret") that one of these matches ('*' any run of characters, '?' one);
  // empty: all.
  std::vector<std::string> submissions;
  std::vector<std::string> tests;
  bool json = false;
  std::string picture;  // an SVG of the times written here; empty: none
  std::string html;     // one self-contained page of the whole report written here; empty: none
};

// The exit statuses of a verification beside 0 (every test valid, every claim holds), 1 (not
// so) and 2 (a usage error).
constexpr int CannotVerify = 3;    // no validator, no test, no compiler for any submission
constexpr int VerifierFailed = 4;  // the verifier's own failure: a pipe, a process, a thread
// A stop signal ends it with 128 + the signal's number, as a shell reports it.

// Runs the whole verification, reporting on the host's standard output (the table, or JSON)
// and standard error (progress and problems); one of the statuses above.
int RunVerify(host::Host& host, host::Programs& programs, const VerifyOptions& options);

}  // namespace kit
