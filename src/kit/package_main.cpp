// verdict-package: a problem package of the ICPC format made from a plan of its tests.
#include <cstdlib>
#include <string>

#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"
#include "kit/package_build.h"
#include "kit/package_runs.h"

namespace {

// Turns the command line into the PackageBuildOptions that RunPackageBuild works from and ends the
// process through ExitProcess. The words are read once, left to right: options by name, then the
// first plain word as the plan and the second as the package folder. A word that fits nowhere is
// refused before a program is started or a file written. The one host object serves both as the
// files' host and as the runner of programs.
constexpr const char* Name = "verdict-package";
constexpr const char* Usage =
    "[-j N] [--solution COMMAND] [--validators FOLDER] [--full] [--no-sandbox] PLAN PACKAGE";
// The exit statuses told here repeat PlanRefused, CannotBuild and BuilderFailed of
// package_build.h, so a change there has to be made in this text too.
constexpr const char* Help =
    "Makes the problem package folder PACKAGE from the plan PLAN, whose folder holds\n"
    "problem.yaml and the package's parts (problem_statement/, submissions/, the validators'\n"
    "folders, tests/ for hand-made tests). Each line of the plan is a test (or one of every\n"
    "kind): made by the kit's generator, copied from a file, or written by the setter's own\n"
    "generator (run twice: it must give the same bytes), checked by the input validator with\n"
    "the package's flags, answered by the reference solution (--solution COMMAND, reading the\n"
    "test on standard input; default: the first source of submissions/accepted/, built as the\n"
    "format builds it) and that answer checked by the output validator. N tests at once (-j,\n"
    "default: the processors it was given). --validators takes input_validators/ and\n"
    "output_validators/ from FOLDER; --full makes the plan's full: lines too. A test whose\n"
    "line, generator, solution and validators are as when it was made is kept as it is.\n"
    "Every program it starts runs in a sandbox (bubblewrap) where the system has one.\n"
    "\n"
    "Plan lines ([full:] [sample: | secret: | secret/GROUP:] [name=NAME] ENTRY):\n"
    "  each-kind SEED [n] [k] [m]          a test of each of the exercise's kinds\n"
    "  each-kind-any-size SEED [n] [k] [m] a test of each kind for any size\n"
    "  KIND SEED [n] [k] [m]               a test of one kind (verdict-generate --kinds)\n"
    "  file PATH                           a hand-made test (a bare name: tests/NAME)\n"
    "  run NAME COMMAND [ARG]...           the setter's generator, run in the plan's folder\n"
    "\n"
    "Exit status: 0 the package made, 1 the plan refused (a line, a test the input validator\n"
    "refuses, an answer the output validator refuses, a generator that fails or is not\n"
    "deterministic), 2 a usage error, 3 the package cannot be made (no problem.yaml, validator\n"
    "or solution; a test in PACKAGE that no line makes), 4 its own failure, 128 + N stopped by\n"
    "signal N.\n";

}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  kit::PackageBuildOptions options;
  // Set before the words are read, so that a -j among them replaces it.
  options.jobs = program.DefaultJobs(kit::DefaultPackageJobs);
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // An option with a value needs a word after it: a -j that ends the line matches no branch and
    // is refused as an unexpected argument.
    if (word == "-j" && i + 1 < argc) {
      options.jobs = program.Jobs(argv[++i]);
    } else if (word == "--solution" && i + 1 < argc) {
      // Split at blanks, as the stress run splits a generator's command; a setter who needs
      // quoting gives a script.
      std::string text = argv[++i], part;
      // The blank added at the end closes the last word. "python3  sol.py" gives "python3" and
      // "sol.py": the second of two blanks finds part empty and adds nothing.
      for (char c : text + " ") {
        if (c != ' ' && c != '\t') {
          part += c;
        } else if (!part.empty()) {
          options.solution.push_back(part);
          part.clear();
        }
      }
      // Blanks alone leave the list empty. The next step reads solution[0], so it counts on
      // RefuseArguments not coming back.
      if (options.solution.empty()) program.RefuseArguments("--solution takes a command");
      // Named as from here, since the tests are made from the plan's folder.
      if (options.solution[0].find('/') != std::string::npos) {
        // Only the command itself is changed: "./sol" becomes absolute, while "python3", having no
        // slash, and the arguments after it stay as typed.
        options.solution[0] = host.AbsolutePath(options.solution[0]);
      }
    } else if (word == "--validators" && i + 1 < argc) {
      options.validators = argv[++i];
    } else if (word == "--full") {
      options.full = true;
    } else if (word == "--no-sandbox") {
      options.contain = false;
    } else if (!word.empty() && word[0] != '-' && options.plan.empty()) {
      options.plan = word;
    } else if (!word.empty() && word[0] != '-' && options.out.empty()) {
      options.out = word;
    } else {
      program.RefuseArguments("unexpected argument '" + word + "'");
    }
  }
  // The package folder is filled only once the plan is, so this one test finds either of them
  // missing.
  if (options.out.empty()) program.RefuseArguments("the plan or the package folder is missing");
  while (options.out.size() > 1 && options.out.back() == '/') options.out.pop_back();
  // Asked for before the making begins, so that it is in force when the first program is started.
  host.StopRunsOnSignals();
  host::SystemHost::ExitProcess(frame::WithinMemory(
      host, Name, "the making", 3, [&] { return kit::RunPackageBuild(host, host, options); }));
}
