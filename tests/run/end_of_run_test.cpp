// The end of a run: every way it ends, with its exact output and exit status.
#include "run/end_of_run.h"

#include <gtest/gtest.h>

#include "support/run_helpers.h"
#include "textio/writing.h"

namespace {

using run::ErrorLocation;
using run::RunEnd;
using testing_support::FakeHost;
using testing_support::Fault;
using testing_support::FaultKind;
using testing_support::Report;
using textio::Code;

// Catches a wrong width, case or padding in the report's fields.
TEST(RunTimeErrorReport, IsThirtyThreeBytesWithPaddedFields) {
  EXPECT_EQ(Report(2, 0x70), "Runtime error 002 at 0000:0070.\r\n");
  EXPECT_EQ(Report(106, 0x30), "Runtime error 106 at 0000:0030.\r\n");
  EXPECT_EQ(Report(5, 0xABCD), "Runtime error 005 at 0000:ABCD.\r\n");
  EXPECT_EQ(Report(0x1FF, 0x00B0), "Runtime error 255 at 0000:00B0.\r\n");  // low 8 bits
  EXPECT_EQ(Report(2, 0x70).size(), 33u);
}

struct Ending {
  run::RunOutcome outcome;
  std::string output;
  FakeHost host;
};

// Writes `letter` as the verdict statement does, then ends with `code` at `location`.
void EndAfterLetter(Ending& e, host::DeviceKind kind, textio::IoCode code, ErrorLocation location) {
  e.host.standard_output_kind = kind;
  auto context = testing_support::StartedRun(e.host);
  textio::WriteLetter(*context, context->standard_output, 'Y', 0);
  textio::EndWrite(*context, context->standard_output);
  if (code != 0 && location != ErrorLocation::None) {
    context->pending_io_error = code;
    EXPECT_FALSE(run::CheckIoError(*context, location)) << "the run went on with a code pending";
  } else {
    EXPECT_TRUE(run::CheckIoError(*context, location));
    run::EndRun(*context, code, location);
  }
  EXPECT_TRUE(context->ended);
  e.outcome = context->outcome;
  e.output = e.host.output;
}

// Catches a check that returns on a code, a report before the buffered bytes, a report after a
// normal end or a break, or an exit status other than the code.
TEST(EndRun, EachWayARunEnds) {
  struct Case {
    const char* name;
    host::DeviceKind kind;
    textio::IoCode code;
    ErrorLocation location;
    RunEnd end;
    std::string output;
  };
  const Case cases[] = {
      {"normal_file", host::DeviceKind::File, 0, ErrorLocation::None, RunEnd::Normal, "Y"},
      {"normal_device", host::DeviceKind::Character, 0, ErrorLocation::None, RunEnd::Normal, "Y"},
      {"error_after_buffered_letter", host::DeviceKind::File, 2, ErrorLocation::AnswerOpen,
       RunEnd::RunTimeError, "Y" + Report(2, 0x70)},
      {"user_break_writes_buffer", host::DeviceKind::File, Code::UserBreak, ErrorLocation::None,
       RunEnd::UserBreak, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ending e;
    EndAfterLetter(e, c.kind, c.code, c.location);
    EXPECT_EQ(e.outcome.end, c.end);
    EXPECT_EQ(e.outcome.ExitStatus(), c.code);
    EXPECT_EQ(e.output, c.output);
    EXPECT_TRUE(e.host.break_taken_over);
    EXPECT_TRUE(e.host.break_restored);
  }
}

// Catches a verdict lost at the final write while the run still exits 0.
TEST(EndRun, AFailedFinalWriteTurnsAVerdictIntoAnError) {
  for (auto [kind, code] : {std::pair{FaultKind::Fail, 101}, std::pair{FaultKind::Fail, 5},
                            std::pair{FaultKind::ShortTransfer, 101}}) {
    Ending e;
    e.host.fault = Fault{1, kind, static_cast<textio::IoCode>(code)};
    EndAfterLetter(e, host::DeviceKind::File, 0, ErrorLocation::None);
    EXPECT_EQ(e.outcome.end, RunEnd::RunTimeError);
    EXPECT_EQ(e.outcome.ExitStatus(), code);
    EXPECT_EQ(e.outcome.location, ErrorLocation::FinalWrite);
    EXPECT_EQ(e.host.report_bytes, Report(code, 0xB0));
  }
  // A run already ending with another code keeps it.
  Ending e;
  e.host.fault = Fault{1, FaultKind::Fail, 101};
  EndAfterLetter(e, host::DeviceKind::File, 2, ErrorLocation::TestDataOpen);
  EXPECT_EQ(e.outcome.ExitStatus(), 2);
  EXPECT_EQ(e.host.report_bytes, Report(2, 0x20));
}

// Catches a break that came unseen by any request and is lost at the report, which is written
// with the break given back: it ends the run as a break, no report; a verdict keeps its end.
TEST(EndRun, ABreakNotYetSeenEndsTheRunInPlaceOfTheReport) {
  Ending failed;
  failed.host.break_pending = true;
  EndAfterLetter(failed, host::DeviceKind::Character, 201, ErrorLocation::TestDataHeaderLimits);
  EXPECT_EQ(failed.outcome.end, RunEnd::UserBreak);
  EXPECT_EQ(failed.outcome.ExitStatus(), 255);
  EXPECT_EQ(failed.host.report_bytes, "");
  Ending judged;
  judged.host.break_pending = true;
  EndAfterLetter(judged, host::DeviceKind::Character, 0, ErrorLocation::None);
  EXPECT_EQ(judged.outcome.end, RunEnd::Normal);
}

// Catches a break at the final write that loses the buffered bytes or leaves status 0.
TEST(EndRun, ABreakAtTheFinalWriteStillWritesTheBuffer) {
  Ending e;
  e.host.fault = Fault{1, FaultKind::UserBreak};
  EndAfterLetter(e, host::DeviceKind::File, 0, ErrorLocation::None);
  EXPECT_EQ(e.outcome.end, RunEnd::UserBreak);
  EXPECT_EQ(e.outcome.ExitStatus(), 255);
  EXPECT_EQ(e.output, "Y");
  EXPECT_EQ(e.host.report_bytes, "");
}

// Catches a second break during the final write that is not taken as the end: the bytes are
// abandoned (a full pipe would otherwise hold the run), 255, and nothing written after it.
TEST(EndRun, ASecondBreakAtTheFinalWriteAbandonsTheBuffer) {
  Ending e;
  e.host.fault = Fault{1, FaultKind::UserBreak};
  e.host.fault->times = 2;
  EndAfterLetter(e, host::DeviceKind::File, 0, ErrorLocation::None);
  EXPECT_EQ(e.outcome.end, RunEnd::UserBreak);
  EXPECT_EQ(e.outcome.ExitStatus(), 255);
  EXPECT_EQ(e.output, "");
  EXPECT_EQ(e.host.write_requests, 2);
  EXPECT_EQ(e.host.report_bytes, "");
}

// Catches a break during a device write that ends the run without writing the letter, lets
// the statement go on after it, or is taken for a failure with a report.
TEST(EndRun, ABreakDuringAStatementEndsTheRunAtItsCheck) {
  FakeHost host;
  host.standard_output_kind = host::DeviceKind::Character;
  host.fault = Fault{1, FaultKind::UserBreak};
  auto context = testing_support::StartedRun(host);
  textio::WriteLetter(*context, context->standard_output, 'N', 0);
  textio::EndWrite(*context, context->standard_output);
  EXPECT_EQ(context->pending_io_error, textio::Code::UserBreak);  // recorded, like any failure
  textio::WriteLineEnd(*context, context->standard_output);  // the rest of the statement: nothing
  EXPECT_FALSE(run::CheckIoError(*context, ErrorLocation::VerdictWrite));
  EXPECT_TRUE(context->ended);
  EXPECT_EQ(host.report_bytes, "");
  // Nothing of the run happens after it ended: the streams are inert.
  textio::WriteLetter(*context, context->standard_output, 'Y', 0);
  textio::WriteLineEnd(*context, context->standard_output);
  EXPECT_EQ(host.write_requests, 2);
  EXPECT_EQ(context->outcome.end, RunEnd::UserBreak);
  EXPECT_EQ(context->outcome.ExitStatus(), 255);
  EXPECT_EQ(host.output, "N");
}

// Catches an end that the run cannot have: a failure's code with no report, or a normal end
// or a break with one, which would end "normally" with a status other than 0 or go unreported.
TEST(EndRunDeathTest, AnEndWithoutItsMeaningIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (auto [code, location] : {std::pair{textio::IoCode{106}, ErrorLocation::None},
                                std::pair{textio::IoCode{0}, ErrorLocation::AnswerOpen},
                                std::pair{Code::UserBreak, ErrorLocation::AnswerRead}}) {
    FakeHost host;
    auto context = testing_support::StartedRun(host);
    EXPECT_DEBUG_DEATH(run::EndRun(*context, code, location), "only with the location") << code;
  }
}

}  // namespace
