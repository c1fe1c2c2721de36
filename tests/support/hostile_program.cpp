// A program that misbehaves as submissions, solutions and validators do, for the tests of the
// programs that run them: `hostile_program MODE [ARGUMENT] [-- COMMAND...]` does its one thing,
// then runs COMMAND in its place (or ends with status 0 when there is none).
//   child-memory MIB   a child touches MIB MiB, holds it a moment and ends; then COMMAND
//   spin-child MS      a child computes for MS ms of CPU and ends; then COMMAND
//   linger             a child sleeps a minute holding the standard output open; COMMAND at once
//   escape FILE        a process that left the group and its parent (setsid, a second fork)
//                      writes its pid to FILE and sleeps a minute; COMMAND at once
//   write PATH         makes the file PATH and says on standard error whether it could
//   read PATH          copies the file PATH to standard error, or says it cannot
//   hang               sleeps a minute
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Sleep(double seconds) {
  struct timespec pause = {static_cast<time_t>(seconds),
                           static_cast<long>((seconds - static_cast<long>(seconds)) * 1e9)};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

double CpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WaitFor(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  std::string argument = argc > 2 && std::strcmp(argv[2], "--") != 0 ? argv[2] : "";
  char** command = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc) command = argv + i + 1;
  }
  if (mode == "child-memory") {
    pid_t child = fork();
    if (child == 0) {
      std::size_t size = std::strtoull(argument.c_str(), nullptr, 10) << 20;
      // Written through a volatile pointer, so that no compiler leaves the pages untouched.
      volatile char* block = static_cast<char*>(std::malloc(size));
      for (std::size_t at = 0; block != nullptr && at < size; at += 4096) block[at] = 1;
      Sleep(0.5);
      _exit(block != nullptr ? 0 : 1);
    }
    WaitFor(child);
  } else if (mode == "spin-child") {
    pid_t child = fork();
    if (child == 0) {
      double until = std::strtod(argument.c_str(), nullptr) / 1000;
      volatile unsigned long spun = 0;
      while (CpuSeconds() < until) spun = spun + 1;
      _exit(0);
    }
    WaitFor(child);
  } else if (mode == "linger") {
    if (fork() == 0) {
      Sleep(60);
      _exit(0);
    }
  } else if (mode == "escape") {
    pid_t child = fork();
    if (child == 0) {
      setsid();
      if (fork() == 0) {
        FILE* file = std::fopen(argument.c_str(), "w");
        if (file != nullptr) {
          std::fprintf(file, "%d\n", static_cast<int>(getpid()));
          std::fclose(file);
        }
        Sleep(60);
      }
      _exit(0);
    }
    WaitFor(child);
    for (int tries = 0; tries < 200 && access(argument.c_str(), F_OK) != 0; ++tries) Sleep(0.01);
    Sleep(0.05);
  } else if (mode == "write") {
    int file = open(argument.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::fprintf(stderr, "%s %s\n", file >= 0 ? "wrote" : "cannot write", argument.c_str());
    if (file >= 0) close(file);
  } else if (mode == "read") {
    FILE* file = std::fopen(argument.c_str(), "r");
    if (file == nullptr) {
      std::fprintf(stderr, "cannot read %s\n", argument.c_str());
    } else {
      for (int c; (c = std::fgetc(file)) != EOF;) std::fputc(c, stderr);
      std::fclose(file);
    }
  } else if (mode == "hang") {
    Sleep(60);
  } else {
    return 2;
  }
  if (command != nullptr) {
    execvp(command[0], command);
    return 127;
  }
  return 0;
}
