// The POSIX host: how host failures map onto the run's codes, and opens that wait as they must.
#include "host/posix_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace {

using host::CodeForErrno;
using host::Request;

// Catches a host failure mapped onto the wrong code, or by the wrong request.
TEST(CodeForErrno, Table) {
  struct Case {
    int error;
    Request request;
    host::IoCode code;
  };
  const Case cases[] = {
      {ENOENT, Request::Open, 2},    {ENOTDIR, Request::Open, 3},  {ENAMETOOLONG, Request::Open, 3},
      {ELOOP, Request::Open, 3},     {EMFILE, Request::Open, 4},   {ENFILE, Request::Open, 4},
      {EACCES, Request::Open, 5},    {EPERM, Request::Open, 5},    {EISDIR, Request::Open, 5},
      {ETXTBSY, Request::Open, 5},   {EPIPE, Request::Write, 5},   {EINVAL, Request::Read, 5},
      {EBADF, Request::Read, 6},     {EBADF, Request::Close, 6},   {ENOSPC, Request::Write, 101},
      {EDQUOT, Request::Write, 101}, {EFBIG, Request::Write, 101}, {EFBIG, Request::Read, 5},
      {ENXIO, Request::Open, 152},   {ENODEV, Request::Read, 152}, {ENOMEDIUM, Request::Open, 152},
      {EIO, Request::Read, 161},     {EIO, Request::Write, 160},   {EIO, Request::Open, 162},
      {EIO, Request::Close, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeForErrno(c.error, c.request), c.code) << c.error;
  }
}

class PosixHostFiles : public ::testing::Test {
 protected:
  testing_support::TempFolder folder_;
  host::PosixHost host_;
};

// Catches "file not found" and "path not found" swapped (also for a path longer than any
// fixed buffer), and a directory opened as a file.
TEST_F(PosixHostFiles, OpenFailuresAndSpecialFiles) {
  const std::string& folder = folder_.path();
  std::string file = folder_.Write("data", "1 2");

  EXPECT_EQ(host_.OpenForReading((folder + "/missing").c_str()).code, 2);
  EXPECT_EQ(host_.OpenForReading((folder + "/no/such").c_str()).code, 3);
  EXPECT_EQ(host_.OpenForReading((file + "/below").c_str()).code, 3);
  EXPECT_EQ(host_.OpenForReading(folder.c_str()).code, 5);
  EXPECT_EQ(host_.OpenForReading("missing-in-the-working-folder").code, 2);
  std::string deep = folder + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  std::string long_missing = deep + "/" + std::string(60, 'f');
  ASSERT_GE(long_missing.size(), 300u);
  EXPECT_EQ(host_.OpenForReading(long_missing.c_str()).code, 2);
  EXPECT_EQ(host_.OpenForReading((deep + "/no/" + std::string(60, 'f')).c_str()).code, 3);
  // Nothing by the name, against a name the host cannot take: the same code, told apart.
  EXPECT_TRUE(host_.OpenForReading((folder + "/missing").c_str()).absent);
  EXPECT_TRUE(host_.OpenForReading((folder + "/no/such").c_str()).absent);
  EXPECT_FALSE(host_.OpenForReading((file + "/below").c_str()).absent);
  EXPECT_FALSE(host_.OpenForReading((folder + "/" + std::string(300, 'x')).c_str()).absent);

  host::OpenReply regular = host_.OpenForReading(file.c_str());
  ASSERT_EQ(regular.code, 0);
  EXPECT_TRUE(regular.regular_file);
  std::uint8_t buffer[8];
  EXPECT_EQ(host_.Read(regular.handle, buffer, sizeof buffer).count, 3u);
  EXPECT_EQ(host_.Close(regular.handle).code, 0);
  EXPECT_EQ(host_.Close(regular.handle).code, 6);
}

// Catches a device kind asked wrongly: only a character device is written at once.
TEST_F(PosixHostFiles, TheDeviceQueryTellsACharacterDeviceFromFilesAndPipes) {
  int null_device = open("/dev/null", O_WRONLY);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int file = open(folder_.Write("out", "").c_str(), O_WRONLY);
  EXPECT_EQ(host_.QueryDevice(null_device), host::DeviceKind::Character);
  EXPECT_EQ(host_.QueryDevice(ends[1]), host::DeviceKind::File);
  EXPECT_EQ(host_.QueryDevice(file), host::DeviceKind::File);
  EXPECT_EQ(host_.QueryDevice(-1), host::DeviceKind::File);
  for (int handle : {null_device, ends[0], ends[1], file}) close(handle);
}

// Catches a named pipe read as empty because its writer comes after the open: the open waits
// for the writer, and the reads take what it writes.
TEST_F(PosixHostFiles, ANamedPipeWaitsForItsWriter) {
  std::string fifo = folder_.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int handle = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(write(handle, "late", 4), 4);
    close(handle);
  });
  auto start = std::chrono::steady_clock::now();
  host::OpenReply pipe = host_.OpenForReading(fifo.c_str());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  ASSERT_EQ(pipe.code, 0);
  EXPECT_FALSE(pipe.regular_file);
  std::string read;
  std::uint8_t buffer[8];
  for (host::TransferReply r; (r = host_.Read(pipe.handle, buffer, sizeof buffer)).count > 0;) {
    read.append(reinterpret_cast<char*>(buffer), r.count);
  }
  EXPECT_EQ(read, "late");
  host_.Close(pipe.handle);
  writer.join();
}

// Catches a user break that cannot end the wait for a writer, or that stays pending after
// the break handling was given back.
TEST_F(PosixHostFiles, AUserBreakEndsTheWaitAndIsClearedWhenGivenBack) {
  std::string fifo = folder_.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  host_.TakeOverUserBreak();
  pthread_t waiting = pthread_self();
  std::thread breaker([waiting] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pthread_kill(waiting, SIGINT);
  });
  host::OpenReply reply = host_.OpenForReading(fifo.c_str());
  breaker.join();
  EXPECT_TRUE(reply.user_break);
  EXPECT_EQ(reply.handle, -1);

  pthread_kill(pthread_self(), SIGINT);  // a break the run never acted on
  host_.RestoreUserBreak();
  std::string file = folder_.Write("data", "1");
  host::OpenReply after = host_.OpenForReading(file.c_str());
  EXPECT_FALSE(after.user_break);
  host_.Close(after.handle);
}

// The system calls scripted, as a busy system answers: each call first gives the failures
// queued for its kind (errno values, 0 for a call let through), one a call, then does what the
// system does. Calls are
// counted by kind.
enum CallKind { OpenCall, ReadCall, WriteCall, CloseCall, PipeCall, ForkCall, PollCall };
struct CallScript {
  std::deque<int> failures[7];
  int calls[7] = {};
  bool break_with_failure = false;  // a SIGINT arrives with the first failure
};
CallScript script;

bool Fails(CallKind kind) {
  ++script.calls[kind];
  std::deque<int>& queue = script.failures[kind];
  if (queue.empty()) return false;
  int error = queue.front();
  queue.pop_front();
  if (error == 0) return false;  // this call is let through
  errno = error;
  if (script.break_with_failure) {
    script.break_with_failure = false;
    raise(SIGINT);
  }
  return true;
}

const host::PosixCalls ScriptedCalls = {
    [](const char* name, int flags, unsigned mode) {
      return Fails(OpenCall) ? -1 : host::SystemCalls().open(name, flags, mode);
    },
    [](int handle, void* buffer, std::size_t size) -> long {
      return Fails(ReadCall) ? -1 : host::SystemCalls().read(handle, buffer, size);
    },
    // A write let through moves one byte, so that one request takes a call a byte.
    [](int handle, const void* bytes, std::size_t size) -> long {
      return Fails(WriteCall) ? -1 : host::SystemCalls().write(handle, bytes, size > 0 ? 1 : 0);
    },
    // A failed close still releases the handle, as Linux's does.
    [](int handle) {
      bool fails = Fails(CloseCall);
      int result = host::SystemCalls().close(handle);
      return fails ? -1 : result;
    },
    [](int ends[2], int flags) {
      return Fails(PipeCall) ? -1 : host::SystemCalls().pipe2(ends, flags);
    },
    []() { return Fails(ForkCall) ? pid_t{-1} : host::SystemCalls().fork(); },
    [](struct pollfd* handles, nfds_t count, int timeout_ms) {
      return Fails(PollCall) ? -1 : host::SystemCalls().poll(handles, count, timeout_ms);
    },
};

class PosixHostRetries : public ::testing::Test {
 protected:
  void SetUp() override { script = CallScript{}; }

  testing_support::TempFolder folder_;
  host::PosixHost host_{host::NameEncoding::Bytes, ScriptedCalls};
};

// Catches a retry loop that gives up on a call interrupted (EINTR) or refused for now (EAGAIN),
// one that repeats a call failed for good, and a close repeated after EINTR (its handle is gone
// by then, and may be another file's at a retry). Each row: the request, what its calls meet
// first, how many calls of its kind it then takes, and its code.
TEST_F(PosixHostRetries, EachLoopRetriesWhatPassesAndNothingElse) {
  std::string data = folder_.Write("data", "abc");
  std::string created = folder_.path() + "/created";
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  struct Row {
    const char* what;
    CallKind kind;
    std::deque<int> failures;
    int calls;
    host::IoCode code;
  };
  const Row rows[] = {
      {"open for reading, interrupted twice", OpenCall, {EINTR, EINTR}, 3, 0},
      {"open for reading, refused", OpenCall, {EACCES}, 1, 5},
      {"create, interrupted", OpenCall, {EINTR}, 2, 0},
      {"create, refused", OpenCall, {EROFS}, 1, 5},
      {"read, interrupted, then refused for now", ReadCall, {EINTR, EAGAIN}, 3, 0},
      {"read, failing", ReadCall, {EIO}, 1, 161},
      // Three bytes, three calls, and one more for each failure passed.
      {"write, interrupted and refused between bytes", WriteCall, {EINTR, EAGAIN, EINTR}, 6, 0},
      {"write, the disk full", WriteCall, {ENOSPC}, 1, 101},
      {"close, interrupted: not repeated, and no failure", CloseCall, {EINTR}, 1, 0},
      {"close, failing", CloseCall, {EIO}, 1, 162},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string what = row.what;
    host::OpenReply file;
    if (row.kind == ReadCall || row.kind == CloseCall) file = host_.OpenForReading(data.c_str());
    script = CallScript{};
    script.failures[row.kind] = row.failures;
    host::IoCode code = 0;
    if (what.rfind("open", 0) == 0 || what.rfind("create", 0) == 0) {
      host::OpenReply reply = what[0] == 'o'
                                  ? host_.OpenForReading(data.c_str())
                                  : host_.CreateForWriting(created.c_str(), host::LinkRule::Follow);
      code = reply.code;
      if (code == 0) close(reply.handle);
    } else if (row.kind == ReadCall) {
      std::uint8_t bytes[8];
      host::TransferReply reply = host_.Read(file.handle, bytes, sizeof bytes);
      code = reply.code;
      if (code == 0) {
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), reply.count), "abc");
      }
      close(file.handle);
    } else if (row.kind == WriteCall) {
      const std::uint8_t bytes[] = {'x', 'y', 'z'};
      host::TransferReply reply = host_.Write(pipe_ends[1], bytes, sizeof bytes);
      code = reply.code;
      char got[4] = {};
      if (code == 0) {
        EXPECT_EQ(read(pipe_ends[0], got, 3), 3);
        EXPECT_STREQ(got, "xyz");
      }
    } else {
      code = host_.Close(file.handle).code;
    }
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(script.calls[row.kind], row.calls);
  }
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

// Catches a program's start-up or its feeding and collecting that gives up on an interrupted
// call (a program taken for one that could not start, its output cut short), a failure to
// start it taken for a start, and the host's own failure (no pipe, no process, a wait or a
// read that fails for good) charged to the program as its ending. Each row: the calls that
// fail first, whether it then starts, the words it gives for not starting, and the host's own
// fault, if any.
TEST_F(PosixHostRetries, AProgramsStartAndItsPipesRetryWhatPassesAndNameTheHostsFaults) {
  struct Row {
    const char* what;
    CallKind kind;
    std::deque<int> failures;
    bool started;
    const char* why_not;
    const char* fault;
  };
  const Row rows[] = {
      {"the wait for its exec, interrupted", PollCall, {EINTR, EINTR}, true, "", ""},
      {"the exec's report, interrupted", ReadCall, {EINTR}, true, "", ""},
      {"its output, interrupted and refused for now",
       ReadCall,
       {EINTR, EAGAIN, EINTR},
       true,
       "",
       ""},
      {"its input, interrupted and refused for now", WriteCall, {EINTR, EAGAIN}, true, "", ""},
      {"no pipe left",
       PipeCall,
       {EMFILE},
       false,
       "",
       "no pipe for the program: Too many open files"},
      {"the third pipe refused",
       PipeCall,
       {0, 0, ENFILE},
       false,
       "",
       "no pipe for the program: Too many open files in system"},
      {"no process left",
       ForkCall,
       {EAGAIN},
       false,
       "",
       "no process for the program: Resource temporarily unavailable"},
      {"the wait on its pipes failing",
       PollCall,
       {0, ENOMEM},
       true,
       "",
       "the program's pipes cannot be watched: Cannot allocate memory"},
      {"its output failing to read",
       ReadCall,
       {0, EIO},
       true,
       "",
       "the program's output cannot be read: Input/output error"},
      {"its input failing to write",
       WriteCall,
       {EBADF},
       true,
       "",
       "the program's input cannot be written: Bad file descriptor"},
      {"no such program, its report interrupted",
       ReadCall,
       {EINTR},
       false,
       "No such file or directory",
       ""},
  };
  host::ProgramLimits limits;
  limits.time_limit_ms = 5000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    script = CallScript{};
    script.failures[row.kind] = row.failures;  // a 0 lets that call through
    const char* program =
        row.why_not == std::string("No such file or directory") ? "/nonexistent/program" : "cat";
    host::ProgramRun run = host_.RunCaptured({program}, "some input", limits);
    EXPECT_EQ(run.started, row.started);
    EXPECT_EQ(run.why_not_started, row.why_not);
    EXPECT_EQ(run.fault, row.fault);
    if (row.started && *row.fault == '\0') {
      EXPECT_EQ(run.output, "some input");
      EXPECT_EQ(run.status, 0);
    }
    EXPECT_TRUE(script.failures[row.kind].empty()) << "a failure was never met";
  }
}

// Catches an interrupted call repeated when the interruption was the user's break: the
// request reports the break at once, whatever it was doing.
TEST_F(PosixHostRetries, ABreakThatInterruptsACallEndsTheRequest) {
  std::string data = folder_.Write("data", "abc");
  host_.TakeOverUserBreak();
  for (CallKind kind : {OpenCall, ReadCall}) {
    host::OpenReply file = host_.OpenForReading(data.c_str());
    script = CallScript{};
    script.failures[kind] = {EINTR};
    script.break_with_failure = true;
    std::uint8_t bytes[8];
    bool broke = kind == OpenCall ? host_.OpenForReading(data.c_str()).user_break
                                  : host_.Read(file.handle, bytes, sizeof bytes).user_break;
    EXPECT_TRUE(broke) << kind;
    EXPECT_EQ(script.calls[kind], 1) << kind;
    close(file.handle);
  }
  host_.RestoreUserBreak();
}

}  // namespace

namespace {

// Catches a program's output held without bound, a program past its limit left running, and a
// program that could not be started taken for one that ran.
TEST(PosixHostPrograms, OutputAndTimeAreBounded) {
  host::PosixHost host;
  host::ProgramLimits limits;
  limits.output_limit = 1000;
  host::ProgramRun flood = host.RunCaptured({"yes"}, "", limits);
  EXPECT_TRUE(flood.started);
  EXPECT_TRUE(flood.output_overflow);
  EXPECT_FALSE(flood.timed_out);
  EXPECT_EQ(flood.output.size(), 1000u);
  // Exactly the bound is taken whole; one byte more is over it.
  for (std::size_t size : {std::size_t{1000}, std::size_t{1001}}) {
    host::ProgramRun exact =
        host.RunCaptured({"head", "-c", std::to_string(size), "/dev/zero"}, "", limits);
    EXPECT_EQ(exact.output_overflow, size > 1000) << size;
    EXPECT_EQ(exact.output.size(), 1000u) << size;
    if (size == 1000) {
      EXPECT_EQ(exact.status, 0);
    }
  }
  limits.time_limit_ms = 200;
  host::ProgramRun slow = host.RunCaptured({"sleep", "30"}, "", limits);
  EXPECT_TRUE(slow.timed_out);
  host::ProgramRun echoed = host.RunCaptured({"cat"}, "some input", limits);
  EXPECT_EQ(echoed.output, "some input");
  EXPECT_EQ(echoed.status, 0);
  EXPECT_FALSE(host.RunCaptured({"/nonexistent/program"}, "", limits).started);
}

}  // namespace

namespace {

// Catches a run's time taken from the wrong clock (a program that sleeps charged for CPU, or one
// that computes charged nothing) and a pin to a core that is not applied.
TEST(PosixHostPrograms, TimesAreTheSystemsAccountingAndAPinHolds) {
  host::PosixHost host;
  host::ProgramLimits limits;
  host::ProgramRun sleeping = host.RunCaptured({"sleep", "0.3"}, "", limits);
  EXPECT_GE(sleeping.wall_seconds, 0.29);
  EXPECT_LT(sleeping.cpu_seconds, 0.1);
  host::ProgramRun busy = host.RunCaptured(
      {"sh", "-c", "i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done"}, "", limits);
  EXPECT_GT(busy.cpu_seconds, 0.05);
  EXPECT_GE(busy.wall_seconds + 0.01, busy.cpu_seconds);
  limits.core = 0;
  host::ProgramRun pinned =
      host.RunCaptured({"sh", "-c", "grep Cpus_allowed_list /proc/self/status"}, "", limits);
  EXPECT_EQ(pinned.output, "Cpus_allowed_list:\t0\n");
}

}  // namespace

namespace {

const std::string Hostile = VERDICT_HOSTILE;

bool ProcessIsGone(const std::string& pid_file) {
  std::ifstream file(pid_file);
  int pid = 0;
  if (!(file >> pid) || pid <= 0) return false;
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// Catches a run bounded as its first process only: memory a child holds that no limit sees,
// CPU time a child spends that no account shows, a child that keeps the output open holding the
// run to its time limit, its temporary files left behind, a process that left the group and its
// parent outliving the run, and one run's ending reaching the processes of another that runs
// beside it.
TEST(PosixHostPrograms, ARunIsItsWholeTree) {
  host::PosixHost host;
  testing_support::TempFolder folder;
  host::ProgramLimits limits;
  limits.time_limit_ms = 20000;
  limits.memory_limit_bytes = 256u << 20;
  host::ProgramRun big =
      host.RunCaptured({Hostile, "child-memory", "600", "--", "echo", "right"}, "", limits);
  EXPECT_TRUE(big.memory_exceeded);
  EXPECT_GT(big.peak_memory_bytes, 256u << 20);
  host::ProgramRun small =
      host.RunCaptured({Hostile, "child-memory", "60", "--", "echo", "right"}, "", limits);
  EXPECT_FALSE(small.memory_exceeded);
  EXPECT_EQ(small.output, "right\n");
  EXPECT_GT(small.peak_memory_bytes, 50u << 20);
  EXPECT_LT(small.peak_memory_bytes, 200u << 20);

  host::ProgramRun spun = host.RunCaptured({Hostile, "spin-child", "300"}, "", limits);
  EXPECT_GE(spun.cpu_seconds, 0.28);

  host::ProgramRun lingering =
      host.RunCaptured({Hostile, "linger", "--", "echo", "right"}, "", limits);
  EXPECT_FALSE(lingering.timed_out);
  EXPECT_EQ(lingering.output, "right\n");
  EXPECT_EQ(lingering.status, 0);
  EXPECT_LT(lingering.wall_seconds, 5);

  // What it keeps in its temporary folder goes with it: a program stopped at its limit never
  // cleans up after itself.
  host::ProgramRun keeping =
      host.RunCaptured({"sh", "-c", "touch \"$TMPDIR/kept\" && echo \"$TMPDIR\""}, "", limits);
  EXPECT_NE(keeping.output.find("/verdict-run-"), std::string::npos) << keeping.output;
  EXPECT_FALSE(std::filesystem::exists(keeping.output.substr(0, keeping.output.size() - 1)));

  std::string pid_file = folder.path() + "/escaped";
  host::ProgramRun escaping = host.RunCaptured({Hostile, "escape", pid_file}, "", limits);
  EXPECT_EQ(escaping.status, 0);
  EXPECT_TRUE(ProcessIsGone(pid_file));

  // Side by side, as -j runs them: each ends its own and sees its own output.
  std::vector<std::thread> runs;
  std::atomic<int> right{0};
  for (int i = 0; i < 8; ++i) {
    runs.emplace_back([&, i] {
      std::string word = "run" + std::to_string(i);
      host::ProgramRun run =
          i % 2 == 0 ? host.RunCaptured({Hostile, "linger", "--", "echo", word}, "", limits)
                     : host.RunCaptured({"sh", "-c", "sleep 0.3; echo " + word}, "", limits);
      if (run.output == word + "\n" && run.status == 0 && !run.timed_out) ++right;
    });
  }
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(right, 8);
}

// Catches a stop signal that leaves a run going, or that is taken for the program's ending.
TEST(PosixHostProgramsDeathTest, AStopSignalEndsTheRunsAndIsNamed) {
  testing_support::TempFolder folder;
  std::string pid_file = folder.path() + "/escaped";
  EXPECT_EXIT(
      {
        host::PosixHost host;
        host.StopRunsOnSignals();
        std::thread signaller([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          kill(getpid(), SIGTERM);
        });
        host::ProgramLimits limits;
        limits.time_limit_ms = 20000;
        auto begun = std::chrono::steady_clock::now();
        host::ProgramRun run =
            host.RunCaptured({Hostile, "escape", pid_file, "--", "sleep", "30"}, "", limits);
        double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        signaller.join();
        bool next_refused = host.RunCaptured({"true"}, "", limits).interrupted;
        std::exit(run.interrupted && !run.timed_out && took < 3 && host.StopSignal() == SIGTERM &&
                          next_refused && ProcessIsGone(pid_file)
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Catches the processors taken from the machine rather than from the mask this process was
// given, and a run that leaves that mask.
TEST(PosixHostPrograms, TheProcessorsAreTheOnesGiven) {
  host::PosixHost host;
  std::vector<int> all = host.Processors();
  ASSERT_FALSE(all.empty());
  cpu_set_t saved, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  CPU_ZERO(&one);
  CPU_SET(all.back(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  std::vector<int> given = host.Processors();
  host::ProgramLimits limits;
  host::ProgramRun run =
      host.RunCaptured({"sh", "-c", "grep Cpus_allowed_list /proc/self/status"}, "", limits);
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(given, std::vector<int>{all.back()});
  EXPECT_EQ(run.output, "Cpus_allowed_list:\t" + std::to_string(all.back()) + "\n");
}

// Catches a contained run that can change what it was not given (the caller's folder, a folder
// it may only read), that sees what was hidden from it, or that cannot use what it was given
// (a folder to write, /tmp, a file shown inside a hidden folder, a file named as one of its
// arguments); and a missing engine that stops the runs instead of letting them run as the
// caller's.
TEST(PosixHostPrograms, AContainedRunChangesOnlyWhatItWasGiven) {
  host::PosixHost host;
  std::string why_not;
  if (!host.CanContain(why_not)) GTEST_SKIP() << why_not;
  testing_support::TempFolder folder;
  std::string secret = folder.Write("secret", "the answers\n");
  std::string shown = folder.Write("shown", "an input\n");
  std::filesystem::create_directory(folder.path() + "/given");
  host::ProgramLimits limits;
  limits.keep_errors = true;
  limits.containment.wanted = true;
  limits.containment.own_tmp = true;
  limits.containment.hidden = {folder.path()};
  limits.containment.shown = {shown};
  limits.containment.writable = {folder.path() + "/given"};
  auto said = [&](const std::vector<std::string>& command) {
    host::ProgramRun run = host.RunCaptured(command, "", limits);
    EXPECT_TRUE(run.contained);
    EXPECT_EQ(run.fault, "");
    return run.output;
  };
  // Named in a command's text, not given as an argument of its own: hidden.
  EXPECT_EQ(said({"sh", "-c", "cat " + secret + " >/dev/null 2>&1 || echo hidden"}), "hidden\n");
  EXPECT_EQ(said({Hostile, "read", secret}), "the answers\n");
  EXPECT_EQ(said({Hostile, "read", shown}), "an input\n");
  EXPECT_EQ(said({Hostile, "write", folder.path() + "/given/made"}),
            "wrote " + folder.path() + "/given/made\n");
  EXPECT_EQ(said({Hostile, "write", "/tmp/made"}), "wrote /tmp/made\n");
  EXPECT_EQ(said({Hostile, "write", "planted"}), "cannot write planted\n");
  limits.containment.hidden.clear();
  limits.containment.shown = {folder.path()};
  EXPECT_EQ(said({Hostile, "write", folder.path() + "/planted"}),
            "cannot write " + folder.path() + "/planted\n");
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/given/made"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/planted"));
  EXPECT_FALSE(std::filesystem::exists("planted"));
  limits.containment.own_folder = true;
  EXPECT_EQ(said({Hostile, "write", "made"}), "wrote made\n");
  EXPECT_EQ(said({"sh", "-c", "ls -A; pwd"}), "/tmp/run\n");
  // Without a /tmp of its own, the system's is read-only, and TMPDIR a folder of its own that
  // goes with the run.
  limits.containment.own_tmp = false;
  limits.containment.own_folder = false;
  EXPECT_EQ(said({"sh", "-c", "cat " + shown + "; touch /tmp/made-here 2>/dev/null || echo no"}),
            "an input\nno\n");
  std::string scratch = said({"sh", "-c", "touch \"$TMPDIR/x\" && echo \"$TMPDIR\""});
  EXPECT_EQ(scratch.rfind("/verdict-run-", std::string::npos) != std::string::npos, true)
      << scratch;
  EXPECT_FALSE(std::filesystem::exists(scratch.substr(0, scratch.size() - 1)));
  limits.containment.own_tmp = true;
  // Its processes end with it in the sandbox too.
  std::string pid_file = folder.path() + "/given/escaped";
  EXPECT_EQ(said({Hostile, "escape", pid_file}), "");
  std::ifstream(pid_file).good() ? void() : ADD_FAILURE() << "no pid written";

  host::PosixHost without;
  without.UseSandboxEngine("/nonexistent/bwrap");
  EXPECT_FALSE(without.CanContain(why_not));
  EXPECT_EQ(why_not, "no sandbox engine (/nonexistent/bwrap, Debian's bubblewrap) here");
  host::ProgramRun plain = without.RunCaptured({"echo", "ran"}, "", limits);
  EXPECT_FALSE(plain.contained);
  EXPECT_EQ(plain.output, "ran\n");
}

}  // namespace
