// verdict-stress: a candidate solution on generated tests, until the first wrong answer,
// crash, time-out or malformed output.
//   verdict-stress [--kinds K,...] [--sizes N,...] [--generator 'CMD {seed}'] [--count N]
//                  [--time-limit S]
//                  [--memory-limit MIB] [-j N] [--shrink] [--keep FOLDER] -- SOLUTION [ARGS]
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"
#include "kit/generator.h"
#include "kit/stress.h"

namespace {

// Turns a command line into a kit::StressOptions, has kit::RunStress do the work and gives its
// ending back as the exit status. Defaults go into the options first, flags up to "--" then
// overwrite them, and whatever follows "--" becomes the solution's command. Checks that concern
// several flags come after the last one is read, so the flags may stand in whatever order. The
// parsing counts on RefuseArguments not returning: the lines after a refusal use the value as if
// it were good.
constexpr char Name[] = "verdict-stress";
constexpr char Usage[] =
    "[--kinds K,...] [--sizes N,...] [--generator 'CMD {seed}'] [--count N] [--time-limit S] "
    "[--memory-limit MIB] [-j N] [--shrink] [--keep FOLDER] [--no-sandbox] -- SOLUTION [ARGS]";
constexpr char Help[] =
    "Runs SOLUTION on generated tests, judges each answer, stops at the first failure.\n"
    "  --kinds K,...       the generator's kinds, in turn (default: the exercise's kinds)\n"
    "  --sizes N,...       n, in turn (default: the seed chooses)\n"
    "  --generator 'CMD {seed}'  a generator of your own in place of the kinds: its words\n"
    "                      (apart by blanks), {seed} replaced by each test's seed from 1;\n"
    "                      bounded (60 s, 4 GiB, 1 GiB written) and contained as SOLUTION\n"
    "  --count N           tests that run, 1 to 1000000 (default 100)\n"
    "  --time-limit S      seconds a test may take (default 2)\n"
    "  --memory-limit MIB  resident memory a solution and all it starts may use (default 256)\n"
    "  -j N                tests at once, 1 to 256 (default: one a processor it was given)\n"
    "  --shrink            make the failing test smaller\n"
    "  --keep FOLDER       where the failure is kept (default stress-failure)\n"
    "  --no-sandbox        run the solution as this user, not in a sandbox (bubblewrap)\n"
    "exit status: 0 all accepted; 1 a failure found; 2 wrong arguments, or a solution that\n"
    "cannot be started; 3 fewer tests than asked could be made; 4 the stress run itself\n"
    "failed; 128 + N stopped by signal N, every run ended, a failure found kept\n";

// A whole decimal number in 1..max, or -1.
long long Whole(const char* text, long long max) {
  // The first byte must be a digit because strtoull itself skips blanks and takes a sign: "-1"
  // would come back as a huge number.
  if (text == nullptr || *text < '0' || *text > '9') return -1;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  // A number too large for strtoull comes back as its largest value, which is above max, so errno
  // need not be looked at. "12x" stops at the x and is refused.
  if (*end != '\0' || value < 1 || value > static_cast<unsigned long long>(max)) return -1;
  return static_cast<long long>(value);
}

// Keeps empty items: "5,,7" gives "5", "" and "7", and an empty list gives one empty item. A stray
// comma in --sizes is thus refused by Whole, not passed over.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
    items.push_back(list.substr(start, comma - start));
  }
  items.push_back(list.substr(start));
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  kit::StressOptions options;
  // Set before the flags are read, so that -j replaces it.
  options.jobs = program.DefaultJobs(kit::MaxStressJobs);
  // The generator beside this program, named as this program was, so that the command printed
  // to make a failure again runs from the folder it was printed in.
  std::string self = argv[0];
  // Either separator counts, and slash + 1 keeps it: "./bin/verdict-stress" gives
  // "./bin/verdict-generate", while a bare name gives a bare name.
  std::size_t slash = self.find_last_of("/\\");
  options.generator = slash == std::string::npos ? "verdict-generate"
                                                 : self.substr(0, slash + 1) + "verdict-generate";
#ifndef _WIN32
  // The console of Windows has no name for standard input to give the adapter: there the
  // command runs the solution alone.
  options.judge = slash == std::string::npos ? "verdict-testlib"
                                             : self.substr(0, slash + 1) + "verdict-testlib";
#endif
  // Declared outside the loop because its end matters: it is left at "--", or at argc where there
  // is none.
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    std::string flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (flag == "--shrink") {
      options.shrink = true;
      continue;
    }
    if (flag == "--no-sandbox") {
      options.contain = false;
      continue;
    }
    // The switches without a value have gone on to the next argument by now, so every flag that
    // gets here takes one. The step after this moves to the value, and the loop's own step past
    // it.
    if (value == nullptr) program.RefuseArguments(flag + " needs a value");
    ++i;
    if (flag == "--generator") {
      // Words apart by blanks; a generator that needs quoting is given as a script.
      options.generator_command.clear();
      std::string word;
      // The terminator is handled as a blank is, so the last word is stored by the same branch.
      // Empty words are dropped: two blanks in a row part words as one does.
      for (const char* c = value;; ++c) {
        if (*c == '\0' || *c == ' ' || *c == '\t') {
          if (!word.empty()) options.generator_command.push_back(word);
          word.clear();
          if (*c == '\0') break;
        } else {
          word += *c;
        }
      }
      // A value of blanks alone leaves no words, and an empty command would read as no --generator
      // at all.
      if (options.generator_command.empty()) program.RefuseArguments("--generator needs a command");
    } else if (flag == "--kinds") {
      options.kinds = Split(value);
      for (const std::string& kind : options.kinds) {
        bool known = false;
        for (const kit::GeneratorKind& k : kit::GeneratorKinds()) known |= k.name == kind;
        if (!known) program.RefuseArguments("unknown kind " + kind);
      }
    } else if (flag == "--sizes") {
      // Sizes are added to those already given, so a second --sizes extends the list, where a
      // second --kinds replaces its own.
      for (const std::string& size : Split(value)) {
        long long n = Whole(size.c_str(), 100000000);
        if (n < 0) program.RefuseArguments("a size is a whole number from 1: " + size);
        options.sizes.push_back(n);
      }
    } else if (flag == "--count" || flag == "-j") {
      // Both maxima fit an int, so the cast below loses nothing.
      long long most = flag == "-j" ? kit::MaxStressJobs : kit::MaxStressCount;
      long long number = Whole(value, most);
      if (number < 0)
        program.RefuseArguments(flag + " takes a whole number from 1 to " + std::to_string(most));
      (flag == "-j" ? options.jobs : options.count) = static_cast<int>(number);
    } else if (flag == "--memory-limit") {
      // At most 1048576 MiB, which the shift turns into 2^40 bytes, well within 64 bits; 256
      // becomes 268435456.
      long long mib = Whole(value, 1 << 20);
      if (mib < 0) program.RefuseArguments("--memory-limit takes MiB, a whole number from 1");
      options.memory_limit_bytes = static_cast<std::uint64_t>(mib) << 20;
    } else if (flag == "--time-limit") {
      char* end = nullptr;
      double seconds = std::strtod(value, &end);
      // Written as !(seconds > 0) so that a NaN, which strtod accepts, is refused too. The upper
      // bound keeps the milliseconds within an int: 3600 s is 3600000.
      if (*end != '\0' || !(seconds > 0) || seconds > 3600)
        program.RefuseArguments("--time-limit takes seconds");
      options.time_limit_ms = static_cast<int>(seconds * 1000);
    } else if (flag == "--keep") {
      options.keep = value;
    } else {
      program.RefuseArguments("unknown flag " + flag);
    }
  }
  // Steps over "--" and takes the rest untouched, even words that look like flags. Without a "--"
  // the index is already past the end, so the solution stays empty and is refused next.
  for (++i; i < argc; ++i) options.solution.emplace_back(argv[i]);
  if (options.solution.empty()) program.RefuseArguments("no solution after --");
  if (!options.generator_command.empty() && (!options.kinds.empty() || !options.sizes.empty())) {
    program.RefuseArguments(
        "--generator makes its own tests: --kinds and --sizes are the kit's generator's");
  }
  // Comes before the run, whose Stopped ending relies on StopSignal to name the signal.
  host.StopRunsOnSignals();
  host::SystemHost::ExitProcess(frame::WithinMemory(host, Name, "the stress run", 2, [&] {
    // The one host object serves as both the host and the starter of programs.
    switch (kit::RunStress(host, host, options)) {
      case kit::StressEnding::AllAccepted:
        return 0;
      case kit::StressEnding::FailureFound:
        return 1;
      case kit::StressEnding::TooFewTests:
        return 3;
      case kit::StressEnding::ToolFailed:
        return 4;
      case kit::StressEnding::Stopped:
        // For example, SIGINT is signal 2 and gives 130.
        return 128 + host.StopSignal();
      // Falls to the 2 below, the status that wrong arguments have as well.
      case kit::StressEnding::CannotRun:
        break;
    }
    return 2;
  }));
}
