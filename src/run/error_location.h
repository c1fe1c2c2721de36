// The places that can end a run with a report, each with the offset the report shows.
#pragma once

#include <cstdint>

namespace run {

// The offset half of a report's location; the segment is always 0000. Each place that can
// end a run with a report has its own value, fixed here, and the README lists them all.
enum class ErrorLocation : std::uint16_t {
  None = 0x0000,                  // a normal end or a user break: no report
  ControlLineRead = 0x0010,       // reading the control line from standard input
  TestDataOpen = 0x0020,          // opening the test data file
  TestDataHeader = 0x0030,        // reading the header n m k
  TestDataHeaderLimits = 0x0038,  // refusing a header cut short, n or k beyond the limits
  FixedArcRecord = 0x0040,        // reading a fixed arc
  FixedArcLimits = 0x0048,        // refusing a fixed arc with an end beyond the limit
  SwitchableEdgeRecord = 0x0050,  // reading a switchable edge
  SwitchableEdgeLimits = 0x0058,  // refusing a switchable edge with an end beyond the limit
  TestDataClose = 0x0060,         // closing the test data file
  AnswerOpen = 0x0070,            // opening the answer file
  AnswerRead = 0x0080,            // reading the answer's first line
  AnswerClose = 0x0090,           // closing the answer file
  VerdictWrite = 0x00A0,          // writing the verdict letter (a character device fails here)
  FinalWrite = 0x00B0,            // writing out standard output's buffer at the end of the run
};

// The reason every program that explains a judgement gives for one a user break ended.
inline constexpr char UserBreakReason[] = "the judgement was interrupted by a user break";

// The place, in a few words, for programs that explain a failure in text.
inline const char* DescribeLocation(ErrorLocation location) {
  switch (location) {
    case ErrorLocation::None:
      return "the end of the run";
    case ErrorLocation::ControlLineRead:
      return "reading the control line";
    case ErrorLocation::TestDataOpen:
      return "opening the test data";
    case ErrorLocation::TestDataHeader:
      return "reading the header n m k";
    case ErrorLocation::TestDataHeaderLimits:
      return "the header's limits";
    case ErrorLocation::FixedArcRecord:
      return "reading a fixed arc";
    case ErrorLocation::FixedArcLimits:
      return "a fixed arc's ends";
    case ErrorLocation::SwitchableEdgeRecord:
      return "reading a switchable edge";
    case ErrorLocation::SwitchableEdgeLimits:
      return "a switchable edge's ends";
    case ErrorLocation::TestDataClose:
      return "closing the test data";
    case ErrorLocation::AnswerOpen:
      return "opening the answer";
    case ErrorLocation::AnswerRead:
      return "reading the answer";
    case ErrorLocation::AnswerClose:
      return "closing the answer";
    case ErrorLocation::VerdictWrite:
      return "writing the verdict";
    case ErrorLocation::FinalWrite:
      return "writing out standard output";
  }
  return "an unknown place";
}

}  // namespace run
