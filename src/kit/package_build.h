// A problem package of the ICPC format made from a plan: each test made (by the kit's
// generator, from a hand-made file, or by the setter's own generator), checked by the package's
// input validator, answered by the reference solution, that answer checked by the output
// validator, and the rest of the package copied beside them. Only what changed is made again.
#pragma once
#include <string>
#include <vector>

#include "host/host.h"
#include "host/programs.h"

namespace kit {

struct PackageBuildOptions {
  std::string plan;  // the plan file; its folder holds problem.yaml and the package's parts
  std::string out;   // the package folder written
  // The folder that holds input_validators/ and output_validators/; empty: the plan's.
  std::string validators;
  // The reference solution's command, reading a test on standard input; empty: the first
  // source in submissions/accepted/, built as the format builds it.
  std::vector<std::string> solution;
  bool full = false;  // the plan's "full:" lines too
  int jobs = 1;
  bool contain = true;  // each program run in the host's sandbox, where there is one
};

// The exit statuses beside 0 (the package made) and 2 (a usage error).
constexpr int PlanRefused = 1;    // a line of the plan, or a test or answer it makes, is refused
constexpr int CannotBuild = 3;    // no problem.yaml, validator or solution; an unknown test
constexpr int BuilderFailed = 4;  // its own failure: a file not written, a process, a thread

// Makes the package, saying what it made on standard output and each refusal on standard error
// with the plan's line; one of the statuses above. problem.yaml is written last, so a package
// whose making failed or stopped is never one that looks complete.
int RunPackageBuild(host::Host& host, host::Programs& programs, const PackageBuildOptions& options);

}  // namespace kit
