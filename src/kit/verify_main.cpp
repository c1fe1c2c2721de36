// verdict-verify: a problem package of the ICPC format judged as a judging system judges it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"
#include "kit/package_runs.h"
#include "kit/verify.h"

namespace {

// Handed both to Program and, at the end of main, to WithinMemory, so both work with one spelling
// of the name.
constexpr const char* Name = "verdict-verify";
constexpr const char* Usage =
    "[-j N] [-t SECONDS] [-s SUBMISSION]... [--tests TEST]... [--all] [--matrix] [--json] "
    "[--picture FILE.svg] [--html FILE.html] [--no-sandbox] PACKAGE";
// The options and exit statuses are spelled out by hand here, so a change to the parsing in main,
// such as a new flag, has to be repeated in this text and in Usage.
constexpr const char* Help =
    "Checks every test of the package folder (its input validator with the flags of\n"
    "data/testdata.yaml, its output validator on each answer), builds the C and C++\n"
    "submissions once, runs each on every test with the package's limits, N at once (-j,\n"
    "default: the processors it was given, each run pinned to one), judges each output with the\n"
    "package's output validator, and prints one table: each submission's verdict against the\n"
    "folder it is filed in, its slowest test and time, its peak memory and its margin; then the\n"
    "time limit the format's rule derives from the slowest accepted run beside the stated one,\n"
    "every submission whose verdict the margins could change, and the growth of each one's time\n"
    "with the tests' size. --json prints the same as JSON; --picture writes an SVG of the times;\n"
    "--html one page of it all (the table, every run in a matrix, the chart, every problem).\n"
    "-t tries a time limit in place of the package's; -s and --tests take only the submissions\n"
    "(folder/name or name) and tests (a name or a folder of them) that a pattern matches ('*',\n"
    "'?'; each may be given again). A submission's tests after its first failure are not run\n"
    "unless --all asks for every run; --matrix prints each run's verdict and time too.\n"
    "Every program it starts runs in a sandbox (bubblewrap) where the system has one: the files\n"
    "read-only, the package hidden from the submissions, no network, nothing left running;\n"
    "--no-sandbox runs them as this user instead, and either way a missing sandbox is said.\n"
    "\n"
    "Exit status: 0 every test valid and every claim holds, 1 not so, 2 a usage error,\n"
    "3 the package cannot be verified, 4 the verifier itself failed, 128 + N stopped by\n"
    "signal N (interrupt, termination, hang-up), every run ended and its folder removed.\n";

}  // namespace

// Fills one VerifyOptions from the command line in a single pass, then hands it to kit::RunVerify,
// whose result goes through WithinMemory to ExitProcess as the last act of main.
int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  kit::VerifyOptions options;
  // Set before the loop so that a -j on the command line replaces it.
  options.jobs = program.DefaultJobs(kit::DefaultPackageJobs);
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // An option that takes a value matches only when a word follows it. A trailing "-j" falls
    // through every branch to the refusal at the end. The following word is taken whatever it
    // looks like: "-s --all" makes "--all" a pattern.
    if (word == "-j" && i + 1 < argc) {
      options.jobs = program.Jobs(argv[++i]);
    } else if (word == "-t" && i + 1 < argc) {
      char* end = nullptr;
      double seconds = std::strtod(argv[++i], &end);
      // "2.5s" leaves end at the 's' and is refused. An empty word parses as 0, and the negated
      // comparison turns away NaN along with zero and negatives.
      if (*end != '\0' || !(seconds > 0) || seconds > 3600)
        program.RefuseArguments("-t takes seconds, up to 3600");
      options.candidate_limit = seconds;
    } else if (word == "-s" && i + 1 < argc) {
      // Patterns add up over repeated options, while for -t, --picture and --html the last one
      // given wins.
      options.submissions.emplace_back(argv[++i]);
    } else if (word == "--tests" && i + 1 < argc) {
      options.tests.emplace_back(argv[++i]);
    } else if (word == "--all") {
      options.whole_matrix = true;
    } else if (word == "--matrix") {
      options.print_matrix = true;
    } else if (word == "--no-sandbox") {
      options.contain = false;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--picture" && i + 1 < argc) {
      options.picture = argv[++i];
    } else if (word == "--html" && i + 1 < argc) {
      options.html = argv[++i];
    } else if (options.package.empty() && !word.empty() && word[0] != '-') {
      // Only the first plain word lands here: once package is set, a second one reaches the
      // refusal below, as does an empty word.
      options.package = word;
    } else {
      program.RefuseArguments("unexpected argument '" + word + "'");
    }
  }
  // Past this check package is not empty, so back() in the trimming below is valid. "pkg//"
  // becomes "pkg", while "/" stays whole.
  if (options.package.empty()) program.RefuseArguments("the package folder is missing");
  while (options.package.size() > 1 && options.package.back() == '/') options.package.pop_back();
  // Comes before RunVerify so that the handling is in place when the first program starts.
  host.StopRunsOnSignals();
  host::SystemHost::ExitProcess(frame::WithinMemory(
      host, Name, "the verification", 3, [&] { return kit::RunVerify(host, host, options); }));
}
