// Text streams: the mode table, binding, opening and closing, refill sizes, and the read-ahead
// that every reader of standard input shares.
#include "textio/text_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_helpers.h"
#include "textio/reading.h"

namespace {

using testing_support::FakeHost;
using textio::ByteString;
using textio::Code;
using textio::StreamMode;

// Catches a missing mode check or the wrong code for a stream in the wrong state.
TEST(TextStream, ModeTable) {
  FakeHost host;
  auto context = testing_support::StartedRun(host);
  textio::TextStream& s = context->file_stream;  // zero-filled: Unbound
  ASSERT_EQ(s.mode, StreamMode::Unbound);
  struct Step {
    const char* what;
    void (*act)(run::RunContext&, textio::TextStream&);
    textio::IoCode code;
  };
  auto read = [](run::RunContext& r, textio::TextStream& t) {
    ByteString line = ByteString::From("stale");
    textio::ReadLine(r, t, line, 255);
    EXPECT_EQ(line.length, 0);
    EXPECT_EQ(textio::ReadWholeNumber(r, t), 0);
    textio::SkipToNextLine(r, t);
  };
  auto open = [](run::RunContext& r, textio::TextStream& t) { textio::OpenForReading(r, t); };
  auto close = [](run::RunContext& r, textio::TextStream& t) { textio::CloseStream(r, t); };
  auto check = [&](const Step& step, StreamMode mode) {
    SCOPED_TRACE(step.what);
    context->pending_io_error = 0;
    step.act(*context, s);
    EXPECT_EQ(context->pending_io_error, step.code);
    EXPECT_EQ(s.mode, mode);
  };
  for (const Step& step : {Step{"open unbound", open, Code::StreamNotBound},
                           Step{"close unbound", close, Code::StreamNotOpen},
                           Step{"read unbound", read, Code::NotOpenForInput}}) {
    check(step, StreamMode::Unbound);
  }
  textio::BindStream(s, ByteString::From("missing"));
  for (const Step& step : {Step{"close closed", close, Code::StreamNotOpen},
                           Step{"read closed", read, Code::NotOpenForInput},
                           Step{"open missing", open, Code::FileNotFound}}) {
    check(step, StreamMode::Closed);
  }
  context->pending_io_error = 0;
  read(*context, context->standard_output);
  EXPECT_EQ(context->pending_io_error, Code::NotOpenForInput);
  EXPECT_EQ(context->standard_output.mode, StreamMode::Writing);
}

// Catches a name kept beyond 79 bytes or past a byte 0.
TEST(TextStream, BindKeepsAtMostSeventyNineBytesUpToAZero) {
  textio::TextStream s{};
  textio::BindStream(s, ByteString::From(std::string(100, 'n')));
  EXPECT_EQ(std::string(s.name), std::string(79, 'n'));
  textio::BindStream(s, ByteString::From(std::string("ab\0cd", 5)));
  EXPECT_EQ(std::string(s.name), "ab");
  textio::BindStream(s, ByteString::From(std::string("\0x", 2)));
  EXPECT_EQ(std::string(s.name), "");
  EXPECT_EQ(s.mode, StreamMode::Closed);
}

// Catches an open that does not start over, a close of a standard handle, or a refill size
// that lets a second reader of standard input see different bytes.
TEST(TextStream, OpeningClosingAndRefillSizes) {
  FakeHost host;
  host.files["f"] = "1 2 3";
  host.standard_input = "from stdin\r\nrest";
  auto context = testing_support::StartedRun(host);
  textio::TextStream& s = context->file_stream;
  textio::BindStream(s, ByteString::From("f"));
  textio::OpenForReading(*context, s);
  EXPECT_EQ(textio::ReadWholeNumber(*context, s), 1);
  textio::OpenForReading(*context, s);  // open again: from the start
  EXPECT_EQ(textio::ReadWholeNumber(*context, s), 1);
  EXPECT_EQ(host.read_sizes.back(), textio::LargeRefillSize);
  textio::CloseStream(*context, s);
  EXPECT_TRUE(host.open_handles.empty());
  EXPECT_EQ(context->pending_io_error, 0);

  host.files_are_regular = false;  // a named pipe or a device
  textio::OpenForReading(*context, s);
  EXPECT_EQ(textio::ReadWholeNumber(*context, s), 1);
  EXPECT_EQ(host.read_sizes.back(), textio::StreamBufferSize);
  textio::CloseStream(*context, s);

  textio::BindStream(s, ByteString{});  // the empty name reads handle 0
  textio::OpenForReading(*context, s);
  ByteString line;
  textio::ReadLine(*context, s, line, 255);
  EXPECT_EQ(line.View(), "from stdin");
  EXPECT_EQ(host.read_sizes.back(), textio::StreamBufferSize);
  textio::CloseStream(*context, s);
  textio::SkipToNextLine(*context, context->standard_input);  // handle 0 is still there, and so is
  textio::ReadLine(*context, context->standard_input, line, 255);  // what the closed stream left
  EXPECT_EQ(line.View(), "rest");
  EXPECT_EQ(context->pending_io_error, 0);
  EXPECT_TRUE(host.open_handles.empty());
}

// Catches a reader of handle 0 that starts where the host is instead of where the readers
// before it stopped, or that loses what it read ahead when closed: three streams take turns
// on one standard input, at every read size.
TEST(TextStream, ReadersOfStandardInputShareOneReadAhead) {
  for (std::size_t split : {0, 1, 2, 5, 128}) {
    SCOPED_TRACE(split);
    FakeHost host;
    host.standard_input =
        "control\r\n1 2\r\nanswer\r\n\x1a"
        "after";
    host.max_read = split;
    auto context = testing_support::StartedRun(host);
    ByteString line;
    textio::ReadLine(*context, context->standard_input, line, 255);
    textio::SkipToNextLine(*context, context->standard_input);
    EXPECT_EQ(line.View(), "control");

    textio::TextStream& s = context->file_stream;
    textio::BindStream(s, ByteString{});
    textio::OpenForReading(*context, s);
    EXPECT_EQ(textio::ReadWholeNumber(*context, s), 1);
    textio::CloseStream(*context, s);  // "2" and the rest stay for the next reader
    textio::OpenForReading(*context, s);
    EXPECT_EQ(textio::ReadWholeNumber(*context, s), 2);
    textio::SkipToNextLine(*context, s);
    textio::CloseStream(*context, s);

    textio::OpenForReading(*context, s);
    textio::ReadLine(*context, s, line, 3);
    EXPECT_EQ(line.View(), "ans");
    textio::ReadLine(*context, context->standard_input, line,
                     255);  // the control line's stream again
    EXPECT_EQ(line.View(), "wer");
    textio::SkipToNextLine(*context, context->standard_input);
    textio::ReadLine(*context, s, line, 255);  // byte 26 ends standard input for every reader
    EXPECT_EQ(line.View(), "");
    EXPECT_EQ(textio::ReadWholeNumber(*context, context->standard_input), 0);
    EXPECT_EQ(context->pending_io_error, 0);
    for (std::size_t size : host.standard_input_read_sizes)
      EXPECT_LE(size, textio::StreamBufferSize);
  }
}

}  // namespace
