// The POSIX host: how host failures map onto the run's codes, and opens that must not hang.
#include "host/posix_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// Catches "file not found" and "path not found" swapped, a directory opened as a file, and
// a named pipe without a writer that hangs the open.
TEST_F(PosixHostFiles, OpenFailuresAndSpecialFiles) {
  const std::string& folder = folder_.path();
  std::string file = folder_.Write("data", "1 2");

  EXPECT_EQ(host_.OpenForReading((folder + "/missing").c_str()).code, 2);
  EXPECT_EQ(host_.OpenForReading((folder + "/no/such").c_str()).code, 3);
  EXPECT_EQ(host_.OpenForReading((file + "/below").c_str()).code, 3);
  EXPECT_EQ(host_.OpenForReading(folder.c_str()).code, 5);
  EXPECT_EQ(host_.OpenForReading("missing-in-the-working-folder").code, 2);

  host::OpenReply regular = host_.OpenForReading(file.c_str());
  ASSERT_EQ(regular.code, 0);
  EXPECT_TRUE(regular.regular_file);
  std::uint8_t buffer[8];
  EXPECT_EQ(host_.Read(regular.handle, buffer, sizeof buffer).count, 3u);
  EXPECT_EQ(host_.Close(regular.handle).code, 0);
  EXPECT_EQ(host_.Close(regular.handle).code, 6);

  std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  host::OpenReply pipe = host_.OpenForReading(fifo.c_str());
  ASSERT_EQ(pipe.code, 0);
  EXPECT_FALSE(pipe.regular_file);
  EXPECT_EQ(host_.Read(pipe.handle, buffer, sizeof buffer).count, 0u);  // no writer: the end
  host_.Close(pipe.handle);
}

}  // namespace
