// Child processes for the end-to-end tests.
#include "support/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "support/temp_folder.h"

namespace testing_support {
namespace {

// Starts programs as child processes and hands back what they wrote and how they ended. Each run
// prepares its descriptors before fork, lets the child move them onto handles 0 to 2 and exec,
// then signals, collects and reaps from the parent. One runner offers pipes, a pseudo-terminal and
// timed events for the verdict binary; the other passes any program its input and outputs through
// temporary files. Both gather output with a shared read-to-end loop, so a pipe's writing end must
// be closed everywhere before that loop can finish.
std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    // End of file and a read error both end the loop; the bytes gathered so far are returned
    // either way.
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

ProcessResult RunVerdictProcess(const ProcessOptions& options) {
  // A child may exit before reading all its input; with SIGPIPE ignored, the write below then
  // fails instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  int input_pipe[2] = {-1, -1};
  int output_pipe[2] = {-1, -1};
  if (options.input_from_terminal) {
    // [0] the follower side the child reads, [1] the leader side the test types on. The test
    // keeps the follower open too, so the terminal exists before the child opens it.
    input_pipe[1] = posix_openpt(O_RDWR | O_NOCTTY);
    if (input_pipe[1] < 0 || grantpt(input_pipe[1]) != 0 || unlockpt(input_pipe[1]) != 0)
      throw std::runtime_error("posix_openpt");
    input_pipe[0] = open(ptsname(input_pipe[1]), O_RDWR | O_NOCTTY);
    if (input_pipe[0] < 0) throw std::runtime_error("open terminal");
    if (options.terminal_ignores_cr) {
      struct termios settings;
      if (tcgetattr(input_pipe[0], &settings) != 0) throw std::runtime_error("tcgetattr");
      settings.c_iflag |= IGNCR;
      if (tcsetattr(input_pipe[0], TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr");
    }
  } else if (options.input && pipe(input_pipe) != 0) {
    throw std::runtime_error("pipe");
  }
  bool output_is_pipe = options.output == OutputTo::Pipe ||
                        options.output == OutputTo::ReaderGone ||
                        options.output == OutputTo::BusyPipe;
  if (output_is_pipe && pipe(output_pipe) != 0) throw std::runtime_error("pipe");
  std::size_t filler = 0;  // bytes the test put into a busy pipe before the child's
  if (options.output == OutputTo::BusyPipe) {
    // The flag belongs to the open pipe end, which fork and dup2 share, so the child's handle 1 is
    // non-blocking too.
    fcntl(output_pipe[1], F_SETFL, fcntl(output_pipe[1], F_GETFL) | O_NONBLOCK);
    static const char chunk[512] = {};
    for (ssize_t n; (n = write(output_pipe[1], chunk, sizeof chunk)) > 0;) filler += n;
    // A 512-byte write is refused while fewer bytes are free, so single bytes fill what is left.
    for (ssize_t n; (n = write(output_pipe[1], chunk, 1)) > 0;) filler += n;
  }
  if (options.output == OutputTo::ReaderGone) {
    close(output_pipe[0]);
    output_pipe[0] = -1;
  }
  std::string file_template = TemporaryName("output");
  int output_file = -1;
  if (options.output == OutputTo::File) {
    // mkstemp writes the chosen name over the X's in place, so the string afterwards holds the
    // name to unlink.
    output_file = mkstemp(file_template.data());
    if (output_file < 0) throw std::runtime_error("mkstemp");
  }

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    if (options.input || options.input_from_terminal) {
      if (options.input_from_terminal) setsid();
      dup2(input_pipe[0], 0);
      close(input_pipe[0]);
      // If the child kept this writing end, its own handle 0 would never reach end of file.
      close(input_pipe[1]);
      if (options.nonblocking_input) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    } else {
      close(0);
    }
    switch (options.output) {
      case OutputTo::File:
        dup2(output_file, 1);
        close(output_file);
        break;
      case OutputTo::Pipe:
      case OutputTo::ReaderGone:
      case OutputTo::BusyPipe:
        dup2(output_pipe[1], 1);
        close(output_pipe[1]);
        if (output_pipe[0] >= 0) close(output_pipe[0]);
        break;
      case OutputTo::DevNull:
      case OutputTo::DevFull: {
        int device =
            open(options.output == OutputTo::DevNull ? "/dev/null" : "/dev/full", O_WRONLY);
        dup2(device, 1);
        // With handle 0 closed above, open returns 0 for the device, and this close leaves handle
        // 0 unopened again.
        close(device);
        break;
      }
      case OutputTo::Closed:
        close(1);
        break;
    }
    // An ignored signal stays ignored across exec, so both dispositions are set here explicitly.
    signal(SIGPIPE, SIG_DFL);  // the program must protect itself, not inherit our protection
    signal(SIGINT, options.interrupt_ignored ? SIG_IGN : SIG_DFL);
    if (chdir(options.directory.c_str()) != 0) _exit(121);
    execl(VERDICT_BINARY_PATH, "verdict", static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
    // the test; 121 and 127 arrive as ordinary exit statuses.
    _exit(127);
  }

  if (options.input) {
    close(input_pipe[0]);
    if (options.input_delay_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.input_delay_ms));
    }
    if (!options.hold_input_open) {
      const std::string& bytes = *options.input;
      std::size_t done = 0;
      // A pipe may take only part of the bytes, so writing resumes at done; an error, such as the
      // reader having gone, ends it quietly.
      while (done < bytes.size()) {
        ssize_t n = write(input_pipe[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      // Closing the leader side would hang up the terminal, so it stays open until the child has
      // been reaped.
      if (!options.input_from_terminal) {
        close(input_pipe[1]);
        input_pipe[1] = -1;
      }
    }
  }
  ProcessResult result;
  if (options.interrupt_after_ms >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(options.interrupt_after_ms));
    kill(child, SIGINT);
    if (options.close_input_at_interrupt && input_pipe[1] >= 0) {
      close(input_pipe[1]);
      input_pipe[1] = -1;
    }
  }
  // The two delays add up: an interrupt after 100 and a termination after 50 put SIGTERM at about
  // 150 ms.
  if (options.terminate_after_ms >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(options.terminate_after_ms));
    kill(child, SIGTERM);
  }
  if (output_is_pipe) {
    // The parent's copy must go first, or ReadAll would wait for an end of file that never comes.
    close(output_pipe[1]);
    if (options.output == OutputTo::BusyPipe) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (output_pipe[0] >= 0) {
      // The filler was written before the fork, so it comes out first, and cutting that many bytes
      // leaves the child's own.
      result.output = ReadAll(output_pipe[0]).substr(filler);
      close(output_pipe[0]);
    }
  }
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polling allows a deadline: a child still running 20 seconds from here is killed and reported
  // as exited false, status 9.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (input_pipe[1] >= 0) close(input_pipe[1]);
  if (output_file >= 0) {
    // The child wrote through the same file offset, which now stands after its output.
    lseek(output_file, 0, SEEK_SET);
    result.output = ReadAll(output_file);
    close(output_file);
    unlink(file_template.c_str());
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

// Regular files carry all three streams, so neither side can block on a full pipe and the outputs
// can be read after the child has ended.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const ProgramOptions& options) {
  std::string input_name = TemporaryName("in");
  std::string output_name = TemporaryName("out");
  std::string errors_name = TemporaryName("err");
  int input_file = mkstemp(input_name.data());
  int output_file = mkstemp(output_name.data());
  int errors_file = mkstemp(errors_name.data());
  if (input_file < 0 || output_file < 0 || errors_file < 0) throw std::runtime_error("mkstemp");
  if (write(input_file, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("write");
  }
  lseek(input_file, 0, SEEK_SET);
  // The array points into the caller's strings, and exec needs the closing null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    dup2(input_file, 0);
    dup2(errors_file, 2);
    if (options.errors_to_full) {
      int device = open("/dev/full", O_WRONLY);
      dup2(device, 2);
      close(device);
    }
    if (options.output == OutputTo::Closed) {
      close(1);
    } else if (options.output == OutputTo::DevFull) {
      int device = open("/dev/full", O_WRONLY);
      dup2(device, 1);
      close(device);
    } else {
      dup2(output_file, 1);
    }
    // A relative program path containing a slash is resolved after this change, against the new
    // folder.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(121);
    // Set before exec, so a PATH given here also steers the execvp search.
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    if (!options.processors.empty()) {
      cpu_set_t mask;
      CPU_ZERO(&mask);
      for (int cpu : options.processors) CPU_SET(cpu, &mask);
      // The processor mask survives exec; a refusal shows as status 122.
      if (sched_setaffinity(0, sizeof mask, &mask) != 0) _exit(122);
    }
    if (options.by_search) {
      execvp(program.c_str(), argv.data());
    } else {
      execv(program.c_str(), argv.data());
    }
    _exit(127);
  }
  if (options.interrupt_after_ms >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(options.interrupt_after_ms));
    kill(child, SIGINT);
  }
  // The child is not yet reaped, so its process id cannot have been reused even if it has already
  // ended.
  if (options.while_running) options.while_running(child);
  int status = 0;
  waitpid(child, &status, 0);
  ProgramResult result;
  // A child killed by SIGINT, signal 2, gives 130, the same as one that exits with 130.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  lseek(output_file, 0, SEEK_SET);
  lseek(errors_file, 0, SEEK_SET);
  result.output = ReadAll(output_file);
  result.errors = ReadAll(errors_file);
  for (int fd : {input_file, output_file, errors_file}) close(fd);
  for (const std::string* name : {&input_name, &output_name, &errors_name}) unlink(name->c_str());
  return result;
}

}  // namespace testing_support
