// The frame the programs share: a file read once for two readers, the files a program writes,
// and the one place an allocation failure becomes a stated failure.
#include "frame/frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "frame/read_once.h"
#include "host/posix_host.h"
#include "large/input.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FakeHost;

std::string ReadThrough(host::Host& host, const char* name, std::size_t chunk) {
  std::string bytes;
  int handle = 0;
  if (name[0] != '\0') handle = host.OpenForReading(name).handle;
  std::uint8_t buffer[64];
  for (;;) {
    host::TransferReply reply = host.Read(handle, buffer, chunk);
    if (reply.code != 0 || reply.count == 0) break;
    bytes.append(reinterpret_cast<char*>(buffer), reply.count);
  }
  if (name[0] != '\0') host.Close(handle);
  return bytes;
}

// Catches a second open or a second pass over the file (a pipe cannot give its bytes twice),
// and a second reader that misses or repeats bytes of the first one's look, at any read size.
TEST(ReadOnce, TwoReadersOneOpenOnePass) {
  const std::string data = "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n";
  for (const char* name : {"d", ""}) {
    for (std::size_t chunk : {1u, 3u, 7u, 64u}) {
      SCOPED_TRACE(std::string(name) + " in reads of " + std::to_string(chunk));
      FakeHost real;
      real.files["d"] = data;
      real.standard_input = data;
      // A second open of the file would fail.
      real.fault = testing_support::Fault{2, testing_support::FaultKind::Fail, 5,
                                          testing_support::RequestKind::Open};
      frame::ReadOnce once(real, name, frame::ReadOnce::Readers::LookThenRead,
                           large::MostWithoutDigit);
      // The first reader looks at the start only, and closes.
      int handle = name[0] != '\0' ? once.OpenForReading(name).handle : 0;
      std::uint8_t start[5];
      ASSERT_EQ(once.Read(handle, start, chunk < 5 ? chunk : 5).code, 0);
      if (name[0] != '\0') once.Close(handle);
      once.Rewind();
      EXPECT_EQ(ReadThrough(once, name, chunk), data);
      EXPECT_TRUE(real.open_handles.empty());
      EXPECT_FALSE(real.fault_hit);
    }
  }
}

// Catches an endless source of blanks read for ever: a run without a digit past the bound ends
// the reading with a failed read, and says so.
TEST(ReadOnce, AMegabyteWithoutADigitEndsTheReading) {
  FakeHost real;
  real.files["zeros"] = "3 5 0\n" + std::string(large::MostWithoutDigit + 1, '\0');
  real.files["spaces"] = "3 1 0" + std::string(large::MostWithoutDigit - 1, ' ') + "\n1 2\n";
  frame::ReadOnce zeros(real, "zeros", frame::ReadOnce::Readers::LookThenRead,
                        large::MostWithoutDigit);
  int handle = zeros.OpenForReading("zeros").handle;
  std::uint8_t block[4096];
  host::TransferReply reply;
  do {
    reply = zeros.Read(handle, block, sizeof block);
  } while (reply.code == 0 && reply.count > 0);
  EXPECT_EQ(reply.code, host::Code::ReadFault);
  EXPECT_TRUE(zeros.Endless());
  // Exactly the bound is still read.
  frame::ReadOnce spaces(real, "spaces", frame::ReadOnce::Readers::LookThenRead,
                         large::MostWithoutDigit);
  EXPECT_EQ(ReadThrough(spaces, "spaces", 64).size(), real.files["spaces"].size());
  EXPECT_FALSE(spaces.Endless());
}

// Catches a run without a digit measured wrongly where a block ends or begins inside it: each
// run, at the start of the file, between digits and at its end, read in blocks of every size
// around it, is refused exactly when it passes the bound.
TEST(ReadOnce, TheBoundHoldsWhereverTheBlocksEnd) {
  const std::size_t bound = large::MostWithoutDigit;
  for (std::size_t run : {bound, bound + 1}) {
    const std::string blanks(run, ' ');
    for (const std::string& text :
         {blanks + "1 2\n", "3 1 0\n1" + blanks + "2\n", "3 1 0\n1 2" + blanks}) {
      for (std::size_t block : {std::size_t{1} << 12, std::size_t{65537}, bound, bound + 5}) {
        SCOPED_TRACE(::testing::Message() << "run " << run << ", block " << block);
        FakeHost real;
        real.files["d"] = text;
        frame::ReadOnce once(real, "d", frame::ReadOnce::Readers::LookThenRead,
                             large::MostWithoutDigit);
        int handle = once.OpenForReading("d").handle;
        std::vector<std::uint8_t> buffer(block);
        host::TransferReply reply;
        do {
          reply = once.Read(handle, buffer.data(), buffer.size());
        } while (reply.code == 0 && reply.count > 0);
        EXPECT_EQ(once.Endless(), run > bound);
      }
    }
  }
}

// Catches a file of the program's own written through a link planted at its name, and a failed
// write reported as written.
TEST(WriteFile, ALinkIsRefusedWhereAskedAndEveryFailureHasItsCode) {
  testing_support::TempFolder folder;
  std::string target = folder.Write("target", "keep");
  std::string link = folder.path() + "/witness.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  host::PosixHost host;
  EXPECT_NE(frame::WriteFile(host, link.c_str(), "new\n", host::LinkRule::Refuse), 0);
  std::string kept = folder.Write("unused", "");
  EXPECT_EQ(frame::WriteFile(host, kept.c_str(), "new\n", host::LinkRule::Refuse), 0);
  EXPECT_EQ(frame::WriteFile(host, link.c_str(), "through\n", host::LinkRule::Follow), 0);
  EXPECT_EQ(frame::WriteFile(host, "/dev/full", "x", host::LinkRule::Follow), 101);
  EXPECT_EQ(
      frame::WriteFile(host, (folder.path() + "/none/file").c_str(), "x", host::LinkRule::Refuse),
      3);
  EXPECT_EQ(frame::CannotWrite("f", 101), "cannot write f: disk full (code 101)");
  // What a write that failed leaves is removed only where it is a regular file: a device or a
  // pipe named as the file to write (/dev/full, say) is never taken away.
  std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_NE(host.Remove(pipe.c_str()).code, 0);
  EXPECT_TRUE(std::filesystem::exists(pipe));
  EXPECT_NE(host.Remove(link.c_str()).code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(host.Remove(kept.c_str()).code, 0);
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// Catches an allocation failure that ends a program with an abort instead of its message.
TEST(WithinMemory, AnAllocationFailureIsTheStatedFailure) {
  FakeHost host;
  host.standard_output_kind = host::DeviceKind::File;
  int status = frame::WithinMemory(host, "verdict-x", "the picture", 1,
                                   []() -> int { throw std::bad_alloc(); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(frame::WithinMemory(host, "verdict-x", "the picture", 1, [] { return 7; }), 7);
}

}  // namespace
