// Writing: when bytes leave for a device and for a file, widths, the 128-byte buffer, failures.
#include "textio/writing.h"

#include <gtest/gtest.h>

#include "support/run_helpers.h"
#include "textio/reading.h"

namespace {

using testing_support::FakeHost;
using testing_support::Fault;
using testing_support::FaultKind;
using textio::Code;

// Catches a disk file written before the run ends, or a device written only at the end.
TEST(Writing, DeviceIsWrittenPerStatementFileOnlyAtTheEnd) {
  for (auto kind : {host::DeviceKind::Character, host::DeviceKind::File}) {
    FakeHost host;
    host.standard_output_kind = kind;
    auto context = testing_support::StartedRun(host);
    textio::WriteLetter(*context, context->standard_output, 'Y', 0);
    textio::WriteLineEnd(*context, context->standard_output);
    textio::WriteLetter(*context, context->standard_output, 'N', 3);
    textio::EndWrite(*context, context->standard_output);
    bool device = kind == host::DeviceKind::Character;
    EXPECT_EQ(host.output, device ? "Y\r\n  N" : "");
    EXPECT_EQ(host.write_requests, device ? 2 : 0);
    EXPECT_EQ(textio::CloseStream(*context, context->standard_output), 0);
    EXPECT_EQ(host.output, "Y\r\n  N");
    EXPECT_EQ(context->pending_io_error, 0);
  }
}

// Catches a buffer that overflows or is not handed on when 128 bytes have gathered.
TEST(Writing, AFullBufferIsHandedOnAtOnce) {
  FakeHost host;
  auto context = testing_support::StartedRun(host);
  textio::WriteLetter(*context, context->standard_output, 'x', 130);
  EXPECT_EQ(host.output, std::string(128, ' '));
  textio::CloseStream(*context, context->standard_output);
  EXPECT_EQ(host.output, std::string(129, ' ') + "x");
}

// Catches a short write taken for success on a file, or for failure on a device.
TEST(Writing, ShortWritesFailOnlyOnFiles) {
  for (auto kind : {host::DeviceKind::Character, host::DeviceKind::File}) {
    FakeHost host;
    host.standard_output_kind = kind;
    host.fault = Fault{1, FaultKind::ShortTransfer};
    auto context = testing_support::StartedRun(host);
    textio::WriteLetter(*context, context->standard_output, 'Y', 0);
    textio::WriteLineEnd(*context, context->standard_output);
    textio::CloseStream(*context, context->standard_output);
    bool device = kind == host::DeviceKind::Character;
    EXPECT_EQ(context->pending_io_error, device ? 0 : Code::DiskWriteShort);
    EXPECT_EQ(host.output, "Y\r");
  }
}

// Catches writes that act while a code is pending, or on a stream not open for writing.
TEST(Writing, NothingIsPutWithACodePendingOrOnAReadingStream) {
  FakeHost host;
  host.standard_output_kind = host::DeviceKind::Character;
  auto context = testing_support::StartedRun(host);
  context->pending_io_error = 5;
  textio::WriteLetter(*context, context->standard_output, 'Y', 0);
  textio::WriteLineEnd(*context, context->standard_output);
  textio::EndWrite(*context, context->standard_output);
  EXPECT_EQ(context->standard_output.buffer_position, 0u);
  EXPECT_EQ(host.write_requests, 0);
  EXPECT_EQ(context->pending_io_error, 5);
  context->pending_io_error = 0;
  textio::WriteLetter(*context, context->standard_input, 'Y', 0);
  EXPECT_EQ(context->pending_io_error, Code::NotOpenForOutput);
}

// Catches a device failure that is lost instead of recorded for the check after the write.
TEST(Writing, DeviceFailureIsRecorded) {
  FakeHost host;
  host.standard_output_kind = host::DeviceKind::Character;
  host.fault = Fault{1, FaultKind::Fail, 160};
  auto context = testing_support::StartedRun(host);
  textio::WriteLetter(*context, context->standard_output, 'N', 0);
  textio::EndWrite(*context, context->standard_output);
  EXPECT_EQ(context->pending_io_error, 160);
}

}  // namespace

namespace {

// Catches a writing stream reopened for reading without its buffer written out first.
TEST(Writing, OpeningAWritingStreamForReadingWritesItOut) {
  testing_support::FakeHost host;
  host.standard_input = "in";
  auto context = testing_support::StartedRun(host);
  textio::WriteLetter(*context, context->standard_output, 'Y', 0);
  textio::OpenForReading(*context, context->standard_output);
  EXPECT_EQ(host.output, "Y");
  EXPECT_EQ(context->standard_output.mode, textio::StreamMode::Reading);
  EXPECT_EQ(textio::ReadWholeNumber(*context, context->standard_output), 0);
  EXPECT_EQ(context->pending_io_error, textio::Code::InvalidNumber);  // "in" from handle 0
}

}  // namespace
