// Reading text streams: the pending-code rule, lines, skips and numbers across refills.
#include "textio/reading.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/run_helpers.h"
#include "textio/text_stream.h"

namespace {

using testing_support::FakeHost;
using textio::ByteString;
using textio::Code;
using textio::StreamMode;

struct Fixture {
  FakeHost host;
  std::unique_ptr<run::RunContext> context;

  explicit Fixture(const std::string& content, std::size_t max_read = 0) {
    host.files["f"] = content;
    host.max_read = max_read;
    context = testing_support::StartedRun(host);
    textio::BindStream(context->file_stream, ByteString::From("f"));
    textio::OpenForReading(*context, context->file_stream);
  }
  textio::TextStream& stream() { return context->file_stream; }
  std::string Line(std::uint8_t bound = 255) {
    ByteString line;
    textio::ReadLine(*context, stream(), line, bound);
    return std::string(line.View());
  }
  std::int32_t Number() { return textio::ReadWholeNumber(*context, stream()); }
  void Skip() { textio::SkipToNextLine(*context, stream()); }
  textio::IoCode pending() const { return context->pending_io_error; }
};

// Read splits that put every line end, CR LF pair and token edge on a refill boundary.
const std::size_t Splits[] = {0, 1, 2, 3, 5, 7};

// Catches a scanner that loses its state (after a CR, inside a token) across a refill.
TEST(Reading, LinesAndNumbersAreTheSameWhateverTheRefillSplit) {
  const std::string content =
      "first line\r\n\r\n  12 -7\t$1F\r\n"
      "1 2 extra 9\r\n4\r\n5 6\r\nlone\nlf\rnext\r\r\nlast";
  for (std::size_t split : Splits) {
    SCOPED_TRACE(split);
    Fixture f(content, split);
    EXPECT_EQ(f.Line(), "first line");
    f.Skip();
    EXPECT_EQ(f.Line(), "");
    f.Skip();
    EXPECT_EQ(f.Number(), 12);
    EXPECT_EQ(f.Number(), -7);
    EXPECT_EQ(f.Number(), 31);
    f.Skip();
    EXPECT_EQ(f.Number(), 1);
    EXPECT_EQ(f.Number(), 2);
    f.Skip();  // "extra 9" is never read
    EXPECT_EQ(f.Number(), 4);
    EXPECT_EQ(f.Number(), 5);  // a record may continue on the next line
    f.Skip();                  // and 6 goes with the rest of that line
    EXPECT_EQ(f.Line(), "lone\nlf");
    f.Skip();
    EXPECT_EQ(f.Line(), "next");
    f.Skip();  // CR CR LF: only the first CR
    EXPECT_EQ(f.Line(), "");
    f.Skip();  // now the CR LF
    EXPECT_EQ(f.Line(), "last");
    f.Skip();
    EXPECT_EQ(f.Line(), "");
    EXPECT_EQ(f.Number(), 0);
    EXPECT_EQ(f.pending(), 0);
  }
}

// Catches byte 26 being consumed, read past, or taken for an error.
TEST(Reading, EndOfFileMarkerStopsEveryReadForGood) {
  for (std::size_t split : Splits) {
    SCOPED_TRACE(split);
    Fixture f(
        "abcd\x1a"
        "efg\r\n12 34\r\n",
        split);
    EXPECT_EQ(f.Line(), "abcd");
    for (int again = 0; again < 3; ++again) {
      f.Skip();
      EXPECT_EQ(f.Line(), "");
      EXPECT_EQ(f.Number(), 0);
    }
    EXPECT_EQ(f.pending(), 0);
    Fixture g(
        "7\x1a"
        "8",
        split);
    EXPECT_EQ(g.Number(), 7);
    EXPECT_EQ(g.Number(), 0);
    EXPECT_EQ(g.pending(), 0);
  }
}

// Catches an off-by-one at the 255-byte bound and a skip that stops short of the line end.
TEST(Reading, LineBoundKeepsTheFirstBytesAndSkipDiscardsTheRest) {
  std::string exact(255, 'x');
  std::string longer = std::string(255, 'y') + "zzz";
  for (std::size_t split : {std::size_t{0}, std::size_t{100}}) {
    Fixture f(exact + "\r\n" + longer + "\r\nafter\r\n", split);
    EXPECT_EQ(f.Line(), exact);
    f.Skip();
    EXPECT_EQ(f.Line(), std::string(255, 'y'));
    f.Skip();
    EXPECT_EQ(f.Line(), "after");
    Fixture g("abcdef");
    EXPECT_EQ(g.Line(3), "abc");
    EXPECT_EQ(g.Line(3), "def");
  }
}

// Catches a file without CR not being swallowed whole by the first skip.
TEST(Reading, WithoutCarriageReturnsTheFirstSkipTakesEverything) {
  Fixture f("3 4 5\n1 2\n2 3\n");
  EXPECT_EQ(f.Number(), 3);
  EXPECT_EQ(f.Number(), 4);
  EXPECT_EQ(f.Number(), 5);
  f.Skip();
  EXPECT_EQ(f.Number(), 0);
  EXPECT_EQ(f.Line(), "");
  EXPECT_EQ(f.pending(), 0);
}

// Catches a token longer than 32 bytes being read whole or its tail being lost.
TEST(Reading, TokensAreCutAfterThirtyTwoBytes) {
  for (std::size_t split : Splits) {
    SCOPED_TRACE(split);
    Fixture f(std::string(32, '0') + "12 9", split);
    EXPECT_EQ(f.Number(), 0);
    EXPECT_EQ(f.Number(), 12);
    EXPECT_EQ(f.Number(), 9);
    Fixture g(std::string(33, '1') + " 5", split);
    EXPECT_EQ(g.Number(), 0);
    EXPECT_EQ(g.pending(), Code::InvalidNumber);
    g.context->pending_io_error = 0;
    EXPECT_EQ(g.Number(), 1);  // the 33rd digit was left unread
  }
}

// Catches reads that act, or record anew, while a code is pending.
TEST(Reading, NothingHappensWhileACodeIsPending) {
  Fixture f("12abc 34\r\nline\r\n");
  EXPECT_EQ(f.Number(), 0);
  EXPECT_EQ(f.pending(), Code::InvalidNumber);
  EXPECT_EQ(f.Number(), 0);
  f.Skip();
  EXPECT_EQ(f.Line(), "");
  EXPECT_EQ(f.pending(), Code::InvalidNumber);
  f.context->pending_io_error = 0;
  EXPECT_EQ(f.Number(), 34);  // the token was consumed, the rest stayed put
  f.Skip();
  EXPECT_EQ(f.Line(), "line");
}

// Catches a read failure that drops the bytes gathered before it, or hides 106 behind it.
TEST(Reading, AFailedRefillEndsTheReadWithWhatItGathered) {
  {
    Fixture f("hello world\r\n", 5);
    f.host.fault = testing_support::Fault{2, testing_support::FaultKind::Fail, 6,
                                          testing_support::RequestKind::Read};
    EXPECT_EQ(f.Line(), "hello");
    EXPECT_EQ(f.pending(), 6);
  }
  {
    Fixture f("123456", 3);
    f.host.fault = testing_support::Fault{2, testing_support::FaultKind::Fail, 5,
                                          testing_support::RequestKind::Read};
    EXPECT_EQ(f.Number(), 123);
    EXPECT_EQ(f.pending(), 5);
  }
  {
    Fixture f("12-34", 3);
    f.host.fault = testing_support::Fault{2, testing_support::FaultKind::Fail, 5,
                                          testing_support::RequestKind::Read};
    EXPECT_EQ(f.Number(), 0);
    EXPECT_EQ(f.pending(), Code::InvalidNumber);  // "12-" is no number
  }
}

// Catches an empty file being taken for a failure.
TEST(Reading, EmptyFileReadsAsNothingWithoutACode) {
  Fixture f("");
  EXPECT_EQ(f.Line(), "");
  EXPECT_EQ(f.Number(), 0);
  f.Skip();
  EXPECT_EQ(f.pending(), 0);
}

}  // namespace

namespace {

// Catches a bulk record path that reads differently from two ReadWholeNumber calls and a
// SkipToNextLine: the same random record-like bytes, at every refill split, both ways.
TEST(Reading, NumberPairsReadAsTwoNumbersAndASkip) {
  std::mt19937 random(26);
  const std::string pieces[] = {"0",
                                "7",
                                "12",
                                "210",
                                "99999999",
                                "1234567890",
                                " ",
                                "  ",
                                "\t",
                                "\r\n",
                                "\r",
                                "\n",
                                "\x1a",
                                "-3",
                                "+4",
                                "$1F",
                                "x",
                                "\r\r\n",
                                "00000000000000000000000000000000001"};
  for (int round = 0; round < 6000; ++round) {
    // Both line conventions: CR LF only, and a lone LF ending a line as the adapters read.
    bool lf = round % 2 == 1;
    std::string content;
    int count = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) {
      if (random() % 3 == 0) {
        content += pieces[random() % std::size(pieces)];
      } else {
        content += std::to_string(random() % 300) + " " + std::to_string(random() % 300) +
                   (random() % 3 == 0 ? "\n" : "\r\n");
      }
    }
    std::size_t split = random() % 4 == 0 ? 1 + random() % 9 : 0;
    SCOPED_TRACE(::testing::Message() << "round " << round << " split " << split << " lf " << lf);
    Fixture quick(content, split);
    Fixture general(content, split);
    quick.stream().line_feed_ends_line = lf;
    general.stream().line_feed_ends_line = lf;
    for (int record = 0; record < count + 2; ++record) {
      std::int32_t a = -1, b = -1;
      // Now one at a time, now in bulk with the taker stopping early.
      int limit = record % 2 == 0 ? 1 : 1 + static_cast<int>(random() % 4);
      int stop_after = 1 + static_cast<int>(random() % 4);
      std::vector<std::pair<std::int32_t, std::int32_t>> bulk;
      int taken = textio::TakePlainNumberPairs(*quick.context, quick.stream(), limit,
                                               [&](std::int32_t x, std::int32_t y) {
                                                 bulk.emplace_back(x, y);
                                                 return static_cast<int>(bulk.size()) < stop_after;
                                               });
      ASSERT_EQ(taken, static_cast<int>(bulk.size()));
      for (int i = 0; i + 1 < taken; ++i, ++record) {
        ASSERT_EQ(bulk[i].first, general.Number());
        ASSERT_EQ(bulk[i].second, general.Number());
        general.Skip();
      }
      if (taken > 0) {
        std::tie(a, b) = bulk.back();
      } else {
        a = quick.Number();
        b = quick.Number();
        quick.Skip();
      }
      std::int32_t c = general.Number();
      std::int32_t d = general.Number();
      general.Skip();
      ASSERT_EQ(a, c) << "record " << record;
      ASSERT_EQ(b, d) << "record " << record;
      ASSERT_EQ(quick.pending(), general.pending());
      ASSERT_EQ(quick.stream().buffer_position - quick.stream().buffer_end,
                general.stream().buffer_position - general.stream().buffer_end);
      if (quick.pending() != 0) {
        quick.context->pending_io_error = 0;
        general.context->pending_io_error = 0;
      }
    }
  }
}

}  // namespace
