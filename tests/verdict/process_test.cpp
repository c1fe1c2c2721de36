// The built program as a whole process on the real host: examples, worst cases, standard
// handles of every kind, a user break and a reader that went away.
#include "support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/run_helpers.h"
#include "support/temp_folder.h"

namespace {

using testing_support::OutputTo;
using testing_support::ProcessOptions;
using testing_support::ProcessResult;
using testing_support::Report;
using testing_support::RunVerdictProcess;

class VerdictProcess : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return temp_.Write(name, bytes);
  }
  ProcessResult Run(const std::string& control, OutputTo output = OutputTo::File) {
    ProcessOptions options;
    options.input = control;
    options.output = output;
    options.directory = VERDICT_EXAMPLES "/..";
    return RunVerdictProcess(options);
  }
  testing_support::TempFolder temp_;
  const std::string& folder_ = temp_.path();
};

std::string ExampleControl(const char* name) {
  std::ifstream in(std::string(VERDICT_EXAMPLES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Catches an example whose documented verdict the program does not give, byte for byte.
TEST_F(VerdictProcess, BundledExamples) {
  struct Case {
    const char* control;
    std::string output;
  };
  for (const Case& c : {Case{"accepted.ctl", "Y\r\n"}, Case{"rejected.ctl", "N\r\n"},
                        Case{"wrong-no-way.ctl", "N"}, Case{"right-no-way.ctl", "Y"}}) {
    SCOPED_TRACE(c.control);
    for (OutputTo to : {OutputTo::File, OutputTo::Pipe}) {
      ProcessResult r = Run(ExampleControl(c.control), to);
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.output, c.output);
    }
  }
}

// Catches a search that tries every orientation (it would take seconds) or decides wrongly on
// the largest graphs: a bridge among 16 switchable edges, and a cycle that only the all-ones
// orientation, the last in counter order, closes.
TEST_F(VerdictProcess, SixteenSwitchableEdgesOn210Vertices) {
  std::string bridge = "210 225 16\r\n";
  for (int v = 1; v <= 209; ++v)
    bridge += std::to_string(v) + " " + std::to_string(v % 209 + 1) + "\r\n";
  for (int i = 1; i <= 15; ++i) bridge += std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
  bridge += "209 210\r\n";

  std::string ones = "210 210 16\r\n";
  std::string edges;
  for (int v = 1; v <= 210; ++v) {
    int next = v % 210 + 1;
    if (v % 13 == 0 && v <= 208) {
      edges += std::to_string(next) + " " + std::to_string(v) + "\r\n";  // bit 1: v -> next
    } else {
      ones += std::to_string(v) + " " + std::to_string(next) + "\r\n";
    }
  }
  ones += edges;

  std::string no_way = Write("no-way", "No way\r\n");
  std::string all_ones = Write("all-ones", std::string(16, '1') + "\r\n");
  std::string one_zero = Write("one-zero", std::string(15, '1') + "0\r\n");
  struct Case {
    std::string data, answer, output;
  };
  const Case cases[] = {
      {Write("bridge", bridge), no_way, "Y"},
      {Write("ones", ones), no_way, "N"},
      {folder_ + "/ones", all_ones, "Y\r\n"},
      {folder_ + "/ones", one_zero, "N\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + " " + c.answer);
    ProcessResult r = Run(c.data + " " + c.answer + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, c.output);
  }
}

// Catches a failure on the real host mapped to the wrong code, reported in the wrong place, or
// ending the process by a signal.
TEST_F(VerdictProcess, HostFailuresEndWithTheirCodes) {
  std::string data = Write("data", "2 2 0\r\n1 2\r\n2 1\r\n");
  std::string answer = Write("answer", "\r\n");
  struct Case {
    const char* name;
    std::string control;
    OutputTo output;
    int status;
    std::string output_bytes;
  };
  const Case cases[] = {
      {"missing_file_2", folder_ + "/none " + answer, OutputTo::File, 2, Report(2, 0x20)},
      {"missing_folder_3", folder_ + "/no/none " + answer, OutputTo::File, 3, Report(3, 0x20)},
      {"directory_5", data + " " + folder_, OutputTo::File, 5, Report(5, 0x70)},
      {"dev_null_0", data + " " + answer, OutputTo::DevNull, 0, ""},
      {"dev_full_101_at_the_verdict", data + " " + answer, OutputTo::DevFull, 101, ""},
      {"reader_gone_5_at_the_final_write", data + " " + answer, OutputTo::ReaderGone, 5, ""},
      {"output_closed_6_at_the_final_write", data + " " + answer, OutputTo::Closed, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = Run(c.control + "\r\n", c.output);
    EXPECT_TRUE(r.exited) << "signal " << r.status;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, c.output_bytes);
  }
}

// Catches a closed standard input that crashes instead of failing the control line's read.
TEST_F(VerdictProcess, StandardInputClosed) {
  ProcessOptions options;
  options.output = OutputTo::File;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 6);
  EXPECT_EQ(r.output, Report(6, 0x10));
}

// Catches a user break that is ignored while the control line is awaited, or that reports.
TEST_F(VerdictProcess, UserBreakWhileWaitingForTheControlLine) {
  ProcessOptions options;
  options.input = "";
  options.hold_input_open = true;
  options.output = OutputTo::Pipe;
  options.interrupt_after_ms = 200;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_TRUE(r.exited) << "signal " << r.status;
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.output, "");
}

// Catches a missing file at a long path reported as "path not found".
TEST_F(VerdictProcess, AMissingFileAtALongPathIsFileNotFound) {
  std::string deep = folder_ + "/" + std::string(150, 'd') + "/" + std::string(100, 'e');
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  std::string missing = deep + "/" + std::string(60, 'f');
  ASSERT_GE(missing.size(), 300u);
  // A control line keeps 79 bytes of a name: give the long path as the working folder instead.
  ProcessOptions options;
  options.input = std::string(60, 'f') + " " + Write("answer", "\r\n") + "\r\n";
  options.directory = deep;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, Report(2, 0x20));
}

// Makes a named pipe whose writer comes `delay_ms` after the start and writes `bytes`.
class LateWriter {
 public:
  LateWriter(std::string path, std::string bytes, int delay_ms) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    thread_ = std::thread([this, bytes, delay_ms] {
      if (delay_ms < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      int handle = open(path_.c_str(), O_WRONLY);
      if (handle < 0) return;
      if (write(handle, bytes.data(), bytes.size()) < 0) {
      }
      close(handle);
    });
  }
  ~LateWriter() { thread_.join(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::thread thread_;
};

// Catches input that is judged as empty because it had not arrived yet: a named pipe whose
// writer starts late (as the test data or as the answer), and a standard input pipe that its
// owner left non-blocking, written late.
TEST_F(VerdictProcess, InputThatArrivesLateIsWaitedFor) {
  const std::string square = ExampleControl("../examples/square.dat");
  std::string data = Write("data", square);
  {
    LateWriter fifo(folder_ + "/data-fifo", square, 300);
    ProcessResult r = Run(fifo.path() + " " + Write("yes", "00\r\n") + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Y\r\n");
  }
  {
    LateWriter fifo(folder_ + "/answer-fifo", "No way\r\n", 300);
    ProcessResult r = Run(data + " " + fifo.path() + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "N");  // the square connects: "No way" is wrong, and was read
  }
  ProcessOptions options;
  options.input = "\r\n" + square + "00\r\n";
  options.input_delay_ms = 300;
  options.nonblocking_input = true;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "Y\r\n");

  // Standard output non-blocking and full: the verdict, and a report byte by byte, wait for
  // the reader instead of failing.
  for (const std::string& answer : {std::string("00\r\n"), std::string("<missing>")}) {
    SCOPED_TRACE(answer);
    std::string control =
        data + " " + (answer == "<missing>" ? folder_ + "/none" : Write("a", answer));
    ProcessResult busy = Run(control + "\r\n", OutputTo::BusyPipe);
    EXPECT_TRUE(busy.exited);
    EXPECT_EQ(busy.status, answer == "<missing>" ? 2 : 0);
    EXPECT_EQ(busy.output, answer == "<missing>" ? Report(2, 0x70) : "Y\r\n");
  }
}

// Catches a control line typed at a terminal that never ends: Enter sends the CR that the
// terminal driver turns into LF, and the program reads it back as the CR that was typed.
TEST_F(VerdictProcess, AControlLineTypedAtATerminalEndsWithEnter) {
  for (const char* typed : {"square.dat square-accepted.ans\r",
                            "square-accepted.ans\r4 5 2\r1 2\r2 3\r3 4\r4 1\r1 3\r"}) {
    SCOPED_TRACE(typed);
    ProcessOptions options;
    options.input_from_terminal = true;
    options.input = typed;
    options.directory = VERDICT_EXAMPLES;
    ProcessResult r = RunVerdictProcess(options);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Y\r\n");
  }
}

// Catches an open of a named pipe without a writer that a user break cannot end, or that
// ends with a report.
TEST_F(VerdictProcess, UserBreakWhileTheOpenWaitsForAWriter) {
  LateWriter fifo(folder_ + "/never", "", -1);
  ProcessOptions options;
  options.input = fifo.path() + " " + Write("answer", "\r\n") + "\r\n";
  options.output = OutputTo::Pipe;
  options.interrupt_after_ms = 300;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_TRUE(r.exited) << "signal " << r.status;
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.output, "");
}

}  // namespace

namespace {

// Catches a terminal asked again after Ctrl-D: the end of input typed there ends standard
// input for the rest of the run (an empty answer judges the fixed arcs), and a typed line
// longer than half a read is still read whole.
TEST_F(VerdictProcess, TheEndOfInputTypedAtATerminalEndsStandardInput) {
  struct Typed {
    std::string keys;
    std::string output;
  };
  const std::string data = "\r2 2 0\r1 2\r2 1\r";
  const Typed cases[] = {
      {data + "\x04", "Y\r\n"},          // the answer is the empty line at the end
      {"\r" + std::string("\x04"), ""},  // the test data end at once: refused
      {std::string(96, ' ') + "square.dat" + std::string(21, ' ') + "square-accepted.ans\r",
       "Y\r\n"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.keys);
    ProcessOptions options;
    options.input_from_terminal = true;
    options.input = c.keys;
    options.directory = VERDICT_EXAMPLES;
    ProcessResult r = RunVerdictProcess(options);
    EXPECT_TRUE(r.exited) << "signal " << r.status;
    EXPECT_EQ(r.status, c.output.empty() ? 201 : 0);
    EXPECT_EQ(r.output, c.output.empty() ? Report(201, 0x38) : c.output);
  }
}

// Catches a terminal that drops the typed CR (IGNCR) read as one that turns it into LF: an LF
// typed there (Ctrl-J) is an ordinary byte, so the control line runs on to the end of input and
// the answer's name ends with it.
TEST_F(VerdictProcess, ATerminalThatDropsTheTypedCrDeliversNoLineEnd) {
  ProcessOptions options;
  options.input_from_terminal = true;
  options.terminal_ignores_cr = true;
  options.input = "square.dat square-accepted.ans\r\n\x04";
  options.directory = VERDICT_EXAMPLES;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_TRUE(r.exited) << "signal " << r.status;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, Report(2, 0x70));
}

// Catches a break lost when the input ends with it: the end of standard input is final, so no
// later read asks the host, and the break must still end the run with 255 and no report. The
// signal and the close come together, so a run that misses it does so nearly every time.
TEST_F(VerdictProcess, ABreakThatComesWithTheEndOfInputIsNotLost) {
  ProcessOptions options;
  options.input = "";
  options.hold_input_open = true;
  options.output = OutputTo::Pipe;
  options.interrupt_after_ms = 100;
  options.close_input_at_interrupt = true;
  for (int round = 0; round < 10; ++round) {
    ProcessResult r = RunVerdictProcess(options);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 255) << "round " << round << ": " << r.output;
    EXPECT_EQ(r.output, "");
  }
}

// Catches a program started with the break ignored (a background job, nohup) that ends on it
// all the same: it keeps waiting, as the one who started it chose.
TEST_F(VerdictProcess, ABreakIgnoredAtTheStartStaysIgnored) {
  ProcessOptions options;
  options.input = "";
  options.hold_input_open = true;
  options.output = OutputTo::Pipe;
  options.interrupt_ignored = true;
  options.interrupt_after_ms = 200;
  options.terminate_after_ms = 200;
  ProcessResult r = RunVerdictProcess(options);
  EXPECT_FALSE(r.exited) << "exit status " << r.status;
  EXPECT_EQ(r.status, SIGTERM);
}

}  // namespace

namespace {

// Catches the skip after the answer's first line taking too little or too much of a shared
// standard input: the program reads 128 bytes a request and stops with the refill that holds
// the end of that line, so what reads on after it starts at the next 128-byte boundary.
TEST(VerdictProcessSharedInput, WhatFollowsTheAnswerLineIsLeftForTheNextReader) {
  std::string input = "\r\n" + testing_support::CrLf({"2 2 0", "1 2", "2 1"}) +
                      std::string(400, '0') + "\r\nnext line\r\n" + std::string(300, 'x');
  ASSERT_EQ(input.find("\r\nnext"), 419u);  // the line end lies in the refill of 384..511
  testing_support::ProgramResult r =
      testing_support::RunProgram("/bin/sh", {"-c", "\"$0\"; cat", VERDICT_BINARY}, input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "Y\r\n" + input.substr(512));
}

}  // namespace
