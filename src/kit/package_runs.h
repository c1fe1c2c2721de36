// What the package's programs share: the runs of its validators, its submissions and the
// setter's own generators and solution, each bounded and contained as its kind must be, and the
// package's own files read with care.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/programs.h"
#include "kit/verify.h"

namespace kit {

// The most jobs the package's programs run at once by default: one a processor up to this.
inline constexpr std::size_t DefaultPackageJobs = 64;

// Seconds as a report writes them: two places below 10 s, one above.
std::string Seconds(double seconds);
// A file's bytes, at most `most` of them; false when it cannot be read (nothing by that name
// included: `absent` then says so).
bool ReadFile(host::Host& host, const std::string& path, std::size_t most, std::string& text,
              bool* absent = nullptr);
// A file the package may leave out: false only when it is there and cannot be read.
bool ReadOptional(host::Host& host, const std::string& path, std::size_t most, std::string& text);
bool Exists(host::Host& host, const std::string& path);

// How a submission is built and run: the format's own lines (its languages.yaml, read at
// problemtools commit 01ac1bc), and where the format's interpreter may be missing, the lines
// of the usual one in its place.
struct BuildLines {
  std::vector<std::string> build;
  std::vector<std::string> run;
  std::vector<std::string> build_instead;
  std::vector<std::string> run_instead;
};

struct Language {
  std::string name;
  BuildLines (*lines)(const std::string& source, const std::string& folder,
                      const PackageLimits& limits) = nullptr;  // none: not built here
  bool copied = false;  // its build writes beside the source: it is built from a copy
};

// A one-file submission's language, by its name's ending as the format detects it: a .py file
// is Python 2 only with a python2 line at its head.
Language LanguageOf(const std::string& name, const std::string& first_line);

// What the runs of one verification share: the programs' host, how each kind is contained,
// and the first failure of the verifier itself, which ends the verification as its own.
struct Runner {
  explicit Runner(host::Programs& host_programs) : programs(host_programs) {}
  host::Programs& programs;
  bool contain = true;
  std::string package;  // resolved as given: hidden from the submissions
  std::string work;     // the builds and feedback folders: hidden from the submissions too
  std::mutex fault_mutex;
  std::string fault;

  // Notes `run`'s fault, if it has one, and tells whether it had.
  bool Faulted(const host::ProgramRun& run, const std::string& what) {
    if (run.fault.empty()) return false;
    std::lock_guard<std::mutex> lock(fault_mutex);
    if (fault.empty()) fault = what + ": " + run.fault;
    return true;
  }
  void Fault(const std::string& what) {
    std::lock_guard<std::mutex> lock(fault_mutex);
    if (fault.empty()) fault = what;
  }
  bool Failed() {
    std::lock_guard<std::mutex> lock(fault_mutex);
    return !fault.empty();
  }
  // The package's own programs and the compilers: everything readable (the system's /tmp too,
  // where a validator's script may find what it runs), nothing writable but `writable` and a
  // temporary folder of its own.
  host::Containment Trusted(std::vector<std::string> writable = {}) const {
    host::Containment containment;
    containment.wanted = contain;
    containment.writable = std::move(writable);
    return containment;
  }
  // A submission: neither the package nor the other builds nor the system's /tmp, only its own
  // binary, in a folder of its own.
  host::Containment Untrusted() const {
    host::Containment containment;
    containment.wanted = contain;
    containment.hidden = {package, work};  // its binary, its one argument, is shown again
    containment.own_tmp = true;
    containment.own_folder = true;
    return containment;
  }
};

// Runs `count` jobs on `jobs` workers, worker w pinned to the w-th processor this process was
// given where there are enough, each on its own processor; none is taken once a stop signal
// came or the runner has failed (a job that runs out of memory fails it). False when no worker
// could be made.
bool OnWorkers(Runner& runner, int jobs, std::size_t count,
               const std::function<void(std::size_t, int)>& job);

// A folder program of the package format: its `build` run in its folder first, where it has
// one; then `run`. Empty, with why not, when it cannot be had.
std::string PrepareProgram(host::Host& host, Runner& runner, const std::string& folder,
                           const PackageLimits& package_limits, std::string& why);

// A program's message as one line of text: control bytes and NUL shown as escapes, never
// written to the terminal as they came.
std::string Printable(const std::string& bytes);

// What a validator may use on one run, from the package's validation limits.
host::ProgramLimits ValidatorLimits(const PackageLimits& limits);

// A one-file source built in `folder` (made here) by its language's lines, as the format builds
// a submission; `work` is writable to the build. An interpreted or Java source is copied into
// the folder first, so that what its build writes lands there, never beside the source.
// `reading` is held while the host reads.
struct Built {
  std::vector<std::string> run_line;
  bool built = false;
  std::string why_not;  // where it is not built
  std::string note;     // how its build or run differs from the format's own lines
};
Built BuildSource(host::Host& host, Runner& runner, const std::string& source,
                  const std::string& name, const std::string& folder, const std::string& work,
                  const PackageLimits& limits, std::mutex& reading);

// Why the input validator `validator` (with `flags`) refuses the test data `input`; empty when
// it accepts them (status 42). Empty too when the run itself failed or was interrupted: the
// runner then holds the fault.
std::string InputRefusal(Runner& runner, const std::string& validator,
                         const std::vector<std::string>& flags, const std::string& input,
                         const std::string& test, const PackageLimits& limits);

// The output validator's word on `output` for the test `input` with the jury's `answer`, through
// the feedback folder `folder` (made and removed here).
struct OutputJudgement {
  enum Word { Accepted, Rejected, Failed } word = Failed;
  std::string detail;  // why it failed, where it did
};
OutputJudgement JudgeOutput(Runner& runner, const std::string& validator, const std::string& input,
                            const std::string& answer, const std::string& output,
                            const std::string& folder, const PackageLimits& limits);

}  // namespace kit
