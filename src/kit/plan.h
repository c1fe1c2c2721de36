// A package's plan of tests: one line a test (or one of every kind), read into the tests it
// makes, each with its place in the package, before anything is made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// How a planned test's input is had.
enum class PlanSource : std::uint8_t {
  Kind,     // the kit's generator: a kind, a seed, sizes
  File,     // a hand-made file
  Command,  // the setter's own generator: a command whose standard output is the test
};

struct PlannedTest {
  int line = 0;        // in the plan, from 1
  std::string entry;   // the line as written, its blanks made single
  std::string folder;  // under data/: "sample", "secret" or "secret/GROUP"
  std::string name;    // the file's name without ".in": "03-random"
  PlanSource source = PlanSource::Kind;
  std::string kind;  // Kind
  std::uint64_t seed = 0;
  long long n = -1, k = -1, m = -1;
  std::string file;                  // File: as the plan names it (a bare name: tests/NAME)
  std::vector<std::string> command;  // Command: its words
  // What makes the test, without where it goes: two lines that say the same make the same test.
  std::string Maker() const;
  std::string Path() const { return folder + "/" + name; }
};

struct Plan {
  std::vector<PlannedTest> tests;  // in the plan's order, those left out not among them
  bool leaves_out_full = false;    // a "full:" line was left out: the package is a sample of it
};

// The lines of `text`, each without its LF (a last one without an LF too).
std::vector<std::string> TextLines(const std::string& text);

// The tests of the plan `text`. Each line, after blanks, is empty, a comment (#...), or
//   [full:] [sample: | secret: | secret/GROUP:] [name=NAME] ENTRY
// with ENTRY one of
//   each-kind SEED [n] [k] [m]           a test of each of the exercise's kinds, in their order
//   each-kind-any-size SEED [n] [k] [m]  the same of the kinds for any size
//   KIND SEED [n] [k] [m]                a test of one kind
//   file PATH                            a hand-made test (a bare name: tests/NAME)
//   run NAME COMMAND [ARG]...            the setter's generator; its standard output the test
// Tests are numbered in each folder in the plan's order, "NN-NAME" (the kind, the file's name
// without its ending, or the run's NAME), unless name= gives the whole name. A "full:" line
// is read only when `full` is asked for. False, with why ("line N: ..."), for a line that is
// none of these, a kind or size the generator refuses, and a plan that names one test twice or
// makes one test twice.
bool ReadPlan(const std::string& text, bool full, Plan& plan, std::string& why);

}  // namespace kit
