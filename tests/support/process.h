// Runs the built verdict program as a child process with chosen standard handles.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// For a test that holds a program to a small address space: where the programs are built with
// the address sanitizer, whose shadow memory needs more than such a limit, the test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define VERDICT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDICT_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VERDICT_ADDRESS_SANITIZER
#define VERDICT_SKIP_UNDER_ADDRESS_SANITIZER() \
  GTEST_SKIP() << "the address sanitizer's shadow memory needs more than the limit"
#else
#define VERDICT_SKIP_UNDER_ADDRESS_SANITIZER() static_cast<void>(0)
#endif

namespace testing_support {

enum class OutputTo {
  File,        // a regular file, read back after the run
  Pipe,        // a pipe the test drains
  ReaderGone,  // a pipe whose reading end is closed before the child starts
  BusyPipe,    // a non-blocking pipe, full when the child starts, drained 300 ms later
  DevNull,
  DevFull,
  Closed,  // handle 1 is not open at all
};

struct ProcessOptions {
  std::optional<std::string> input;  // nullopt: handle 0 is not open
  bool hold_input_open = false;      // the input pipe is never closed (nor written)
  int input_delay_ms = 0;            // the input is written this long after the start
  bool nonblocking_input = false;    // handle 0 is a pipe left in non-blocking mode
  // Handle 0 is a pseudo-terminal in its default (cooked) mode, and `input` is typed on it.
  bool input_from_terminal = false;
  bool terminal_ignores_cr = false;  // that terminal drops a typed CR (IGNCR) instead
  OutputTo output = OutputTo::File;
  int interrupt_after_ms = -1;            // send SIGINT this long after the start
  bool close_input_at_interrupt = false;  // a held input is closed right after that SIGINT
  bool interrupt_ignored = false;  // the child starts with SIGINT ignored, as a background job
  int terminate_after_ms = -1;     // send SIGTERM this long after the interrupt (or the start)
  std::string directory = ".";     // the child's working folder
};

struct ProcessResult {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // exit status, or the signal's number
  std::string output;   // what reached handle 1 (for File and Pipe)
};

ProcessResult RunVerdictProcess(const ProcessOptions& options);

struct ProgramResult {
  int status = -1;  // exit status, or 128 + the signal's number
  std::string output;
  std::string errors;
};

struct ProgramOptions {
  OutputTo output = OutputTo::File;  // File (collected), DevFull or Closed
  int interrupt_after_ms = -1;       // send SIGINT this long after the start
  std::string directory;             // the working folder; empty: the test's own
  bool by_search = false;            // start it as execvp does, by name through PATH
  bool errors_to_full = false;       // standard error is /dev/full
  // Set in its environment, over what the test has.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<int> processors;  // the only processors it may run on; empty: the test's own
  // Called with its process while it runs, before it is waited for: to signal it, say.
  std::function<void(pid_t)> while_running;
};

// Runs `program` with `arguments`, `input` on standard input, and collects both outputs.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const ProgramOptions& options = {});

}  // namespace testing_support
