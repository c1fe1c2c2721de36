// The adapters and the validator as one C++ source each, as judges that build their checkers
// from source take them: each compiled alone in a clean folder at the project's warning level,
// without a warning, and giving the same bytes and statuses as the programs the build made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramOptions;
using testing_support::ProgramResult;
using testing_support::RunProgram;

const std::string Build = VERDICT_BUILD_DIR;

using testing_support::ReadFile;

// Compiles `name`.cpp from the build's source folder in a folder of its own; the program.
std::string CompileAlone(const testing_support::TempFolder& folder, const std::string& name) {
  fs::path clean = fs::path(folder.path()) / ("clean-" + name);
  fs::create_directories(clean);
  fs::copy_file(fs::path(Build) / "source" / (name + ".cpp"), clean / (name + ".cpp"));
  EXPECT_EQ(ReadFile(clean / (name + ".cpp")).find("#include \""), std::string::npos)
      << "a project include left in";
  ProgramOptions options;
  options.by_search = true;
  options.directory = clean.string();
  ProgramResult compiled =
      RunProgram("g++",
                 {"-std=c++20", "-O2", "-Wall", "-Wextra", "-Wpedantic", "-Wshadow", "-Wconversion",
                  "-Wno-sign-conversion", "-Wold-style-cast", "-Wnull-dereference", "-Werror", "-o",
                  name, name + ".cpp"},
                 "", options);
  EXPECT_EQ(compiled.status, 0) << compiled.errors;
  EXPECT_EQ(compiled.errors, "");
  return (clean / name).string();
}

// Catches a source that is not whole (a header or a layer left out), that needs the project's
// tree, that warns, or that judges otherwise than the program built from the tree.
TEST(Amalgamation, EachSourceAloneIsTheProgram) {
  testing_support::TempFolder folder;
  std::string square = folder.Write("square.dat", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n");
  std::string bridge = folder.Write("bridge.dat", "3 3 1\n1 2\n2 1\n2 3\n");
  std::string ring = "300 300 300\n";
  for (int v = 1; v <= 300; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 300 + 1) + "\n";
  std::string large = folder.Write("ring.dat", ring);
  std::string cut = folder.Write("cut.dat", ring.substr(0, 200));
  std::vector<std::string> outputs;
  for (const char* content : {"00\n", "10\n", "No way\n", "0x\n", "no way\n"}) {
    outputs.push_back(folder.Write("out" + std::to_string(outputs.size()), content));
  }
  std::string zeros = folder.Write("zeros", std::string(300, '0') + "\n");
  std::string feedback = folder.path() + "/feedback/";
  fs::create_directories(feedback);
  struct Run {
    std::vector<std::string> arguments;
    std::string input;
  };
  const std::pair<std::string, std::vector<Run>> programs[] = {
      {"verdict-testlib",
       {{{square, outputs[0]}, ""},
        {{square, outputs[1]}, ""},
        {{bridge, outputs[2]}, ""},
        {{square, outputs[3]}, ""},
        {{large, zeros}, ""},
        {{large, outputs[2]}, ""},
        {{cut, zeros}, ""},
        {{square, folder.path() + "/missing"}, ""},
        {{"--version"}, ""}}},
      {"verdict-icpc",
       {{{square, "x", feedback}, "00\n"},
        {{square, "x", feedback}, "No way\n"},
        {{large, "x", feedback}, "No way\n"},
        {{cut, "x", feedback}, ""}}},
      {"verdict-cms",
       {{{square, "x", outputs[0]}, ""},
        {{bridge, "x", outputs[4]}, ""},
        {{large, "x", zeros}, ""}}},
      {"verdict-validate",
       {{{}, "2 1 0\r\n1 2\r\n"},
        {{}, "2 1 0\n1 2\n"},
        {{"--max-n", "1000"}, "300 1 0\r\n1 300\r\n"}}},
  };
  for (const auto& [name, runs] : programs) {
    SCOPED_TRACE(name);
    std::string alone = CompileAlone(folder, name);
    for (const Run& run : runs) {
      SCOPED_TRACE(run.arguments.empty() ? run.input : run.arguments.back());
      ProgramResult built = RunProgram(Build + "/" + name, run.arguments, run.input);
      std::string built_feedback = ReadFile(feedback + "judgemessage.txt");
      ProgramResult compiled = RunProgram(alone, run.arguments, run.input);
      EXPECT_EQ(compiled.status, built.status);
      EXPECT_EQ(compiled.output, built.output);
      EXPECT_EQ(compiled.errors, built.errors);
      EXPECT_EQ(ReadFile(feedback + "judgemessage.txt"), built_feedback);
    }
  }
}

// Catches a validator folder that a judging machine of another architecture cannot use: with
// a 'run' that does not run there, 'build' makes one from the source beside it, which judges.
TEST(Amalgamation, TheValidatorFolderBuildsItsProgramWhereTheOneShippedCannotRun) {
  testing_support::TempFolder folder;
  fs::path copy = fs::path(folder.path()) / "verdict";
  fs::copy(fs::path(Build) / "output_validators/verdict", copy);
  fs::remove(copy / "run");
  std::ofstream(copy / "run") << "\x7f"
                                 "ELF of another machine";
  fs::permissions(copy / "run", fs::perms::owner_all);
  ProgramOptions options;
  options.directory = copy.string();
  ProgramResult built = RunProgram((copy / "build").string(), {}, "", options);
  ASSERT_EQ(built.status, 0) << built.errors;
  std::string square = folder.Write("square.dat", "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n");
  std::string feedback = folder.path() + "/";
  EXPECT_EQ(RunProgram((copy / "run").string(), {square, "x", feedback}, "00\n").status, 42);
  EXPECT_EQ(ReadFile(feedback + "judgemessage.txt"),
            "the orientation makes the graph strongly connected\n");
}

}  // namespace

namespace {

// Catches a source that a compiler set to an older standard answers with pages of errors about
// std::span: it stops at its first lines and says what it needs, with g++ and clang++ alike.
TEST(Amalgamation, AnOlderStandardStopsAtTheFirstLineThatSaysWhy) {
  for (const char* compiler : {"g++", "clang++"}) {
    ProgramOptions options;
    options.by_search = true;
    ProgramResult compiled =
        RunProgram(compiler, {"-std=c++17", "-fsyntax-only", Build + "/source/verdict-testlib.cpp"},
                   "", options);
    EXPECT_NE(compiled.status, 0);
    EXPECT_NE(compiled.errors.find("verdict-testlib needs C++20: compile it with -std=c++20"),
              std::string::npos)
        << compiled.errors;
    EXPECT_EQ(compiled.errors.find("span"), std::string::npos) << compiled.errors;
  }
}

}  // namespace
