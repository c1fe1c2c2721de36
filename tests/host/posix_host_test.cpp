// The POSIX host: how host failures map onto the run's codes, and opens that wait as they must.
#include "host/posix_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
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

}  // namespace
