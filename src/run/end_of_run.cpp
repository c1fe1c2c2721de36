// Start-up and the end of the run.
#include "run/end_of_run.h"

#include <cassert>

#include "textio/text_stream.h"
#include "textio/writing.h"

namespace run {

using textio::StreamMode;
using textio::TextStream;

void StartUp(RunContext& context, host::Host& host) {
  context.host = &host;
  host.TakeOverUserBreak();
  textio::BindStream(context.standard_input, textio::ByteString{});
  textio::OpenForReading(context, context.standard_input);
  textio::BindStream(context.standard_output, textio::ByteString{});
  textio::OpenForWriting(context, context.standard_output);
}

bool EndRunAtCheck(RunContext& context, ErrorLocation location) {
  if (context.ended) return false;
  // A user break abandons the statement it came in and ends the run with 255 and no report.
  if (context.pending_io_error == Code::UserBreak) location = ErrorLocation::None;
  EndRun(context, context.pending_io_error, location);
  return false;
}

namespace {

// Writes out standard output's buffer and closes it; returns the first failure, or 0. A user
// break while the run ends turns the end into a break, and the write it interrupted is tried
// once more, so the buffered bytes still go out; a second break abandons them.
IoCode WriteOutStandardOutput(RunContext& context) {
  TextStream& out = context.standard_output;
  IoCode written = Code::None;
  if (out.mode == StreamMode::Writing) {
    written = out.transfer_function(context, out);
    if (written == Code::UserBreak) {
      context.outcome = {RunEnd::UserBreak, Code::UserBreak, ErrorLocation::None};
      written = out.transfer_function(context, out);
      if (written == Code::UserBreak) out.buffer_position = 0;
    }
  }
  IoCode closed = textio::CloseStream(context, out);  // nothing is left to write: the close alone
  return written != Code::None ? written : closed;
}

}  // namespace

void EndRun(RunContext& context, IoCode code, ErrorLocation location) {
  assert(!context.ended && "a run ends exactly once");
  // The three ends there are: 0 without a location (the verdict written), the break without
  // one (no report), any other code with the location of its report.
  assert((code == Code::None || code == Code::UserBreak) == (location == ErrorLocation::None) &&
         "a failure's code ends a run only with the location its report names");
  // A code still pending is a failure no check consumed: the run may end only with that one.
  assert((context.pending_io_error == Code::None || context.pending_io_error == code) &&
         "a run ends with no failure pending but the one it ends with");
  context.outcome.code = code;
  context.outcome.location = location;
  context.outcome.end = code == Code::UserBreak && location == ErrorLocation::None
                            ? RunEnd::UserBreak
                        : location == ErrorLocation::None ? RunEnd::Normal
                                                          : RunEnd::RunTimeError;
  // Failures of these two closes are never looked at again, with one exception below.
  textio::CloseStream(context, context.standard_input);
  IoCode written = WriteOutStandardOutput(context);
  // A verdict that never reached its reader is no success: the run says so instead of
  // exiting 0 over a missing letter.
  if (context.outcome.end == RunEnd::Normal && written != 0) {
    context.outcome = {RunEnd::RunTimeError, written, ErrorLocation::FinalWrite};
  }
  // The report is written without the break's watch (it is given back first): a break that
  // came and was not yet seen by a request ends the run as a break, with no report, as it
  // would have at the report's first byte.
  if (context.outcome.end == RunEnd::RunTimeError && context.host->LookForBreak().user_break) {
    context.outcome = {RunEnd::UserBreak, Code::UserBreak, ErrorLocation::None};
  }
  context.host->RestoreUserBreak();
  if (context.outcome.end == RunEnd::RunTimeError) {
    // One byte a request, unbuffered; the report's own failure changes nothing.
    for (std::uint8_t byte :
         FormatRunTimeErrorReport(context.outcome.code, context.outcome.location)) {
      context.host->WriteConsoleByte(byte);
    }
  }
  context.ended = true;
}

std::array<std::uint8_t, RunTimeErrorReportSize> FormatRunTimeErrorReport(IoCode code,
                                                                          ErrorLocation location) {
  static constexpr char Prefix[] = "Runtime error ";
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::array<std::uint8_t, RunTimeErrorReportSize> report{};
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < sizeof Prefix; ++i) report[at++] = Prefix[i];
  unsigned low = code & 0xFFu;
  report[at++] = static_cast<std::uint8_t>('0' + low / 100);
  report[at++] = static_cast<std::uint8_t>('0' + low / 10 % 10);
  report[at++] = static_cast<std::uint8_t>('0' + low % 10);
  for (char c : {' ', 'a', 't', ' ', '0', '0', '0', '0', ':'}) report[at++] = c;
  auto offset = static_cast<unsigned>(location);
  for (int shift = 12; shift >= 0; shift -= 4) report[at++] = Hex[(offset >> shift) & 0xFu];
  report[at++] = '.';
  report[at++] = 13;
  report[at++] = 10;
  assert(at == RunTimeErrorReportSize && "the report is exactly 33 bytes");
  return report;
}

}  // namespace run
