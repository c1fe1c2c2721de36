// Start-up and the end of the run.
#include "run/end_of_run.h"

#include <cassert>

#include "textio/text_stream.h"
#include "textio/writing.h"

namespace run {

using textio::StreamMode;
using textio::TextStream;

void StartUp(RunContext& run, host::Host& host) {
  run.host = &host;
  host.TakeOverUserBreak();
  textio::BindStream(run.StandardInput, textio::ByteString{});
  textio::OpenForReading(run, run.StandardInput);
  textio::BindStream(run.StandardOutput, textio::ByteString{});
  textio::OpenForWriting(run, run.StandardOutput);
}

bool EndRunAtCheck(RunContext& run, ErrorLocation location) {
  if (run.ended) return false;
  // A user break abandons the statement it came in and ends the run with 255 and no report.
  if (run.PendingIoError == Code::UserBreak) location = ErrorLocation::None;
  EndRun(run, run.PendingIoError, location);
  return false;
}

namespace {

// Writes out standard output's buffer and closes it; returns the first failure, or 0. A user
// break while the run ends turns the end into a break, and the write it interrupted is tried
// once more, so the buffered bytes still go out; a second break abandons them.
IoCode WriteOutStandardOutput(RunContext& run) {
  TextStream& out = run.StandardOutput;
  IoCode written = Code::None;
  if (out.Mode == StreamMode::Writing) {
    written = out.TransferFunction(run, out);
    if (written == Code::UserBreak) {
      run.outcome = {RunEnd::UserBreak, Code::UserBreak, ErrorLocation::None};
      written = out.TransferFunction(run, out);
      if (written == Code::UserBreak) out.BufferPosition = 0;
    }
  }
  IoCode closed = textio::CloseStream(run, out);  // nothing is left to write: the close alone
  return written != Code::None ? written : closed;
}

}  // namespace

void EndRun(RunContext& run, IoCode code, ErrorLocation location) {
  assert(!run.ended && "a run ends exactly once");
  run.outcome.code = code;
  run.outcome.location = location;
  run.outcome.end = code == Code::UserBreak && location == ErrorLocation::None ? RunEnd::UserBreak
                    : location == ErrorLocation::None                          ? RunEnd::Normal
                                                      : RunEnd::RunTimeError;
  // Failures of these two closes are never looked at again, with one exception below.
  textio::CloseStream(run, run.StandardInput);
  IoCode written = WriteOutStandardOutput(run);
  // A verdict that never reached its reader is no success: the run says so instead of
  // exiting 0 over a missing letter.
  if (run.outcome.end == RunEnd::Normal && written != 0) {
    run.outcome = {RunEnd::RunTimeError, written, ErrorLocation::FinalWrite};
  }
  run.host->RestoreUserBreak();
  if (run.outcome.end == RunEnd::RunTimeError) {
    // One byte a request, unbuffered; the report's own failure changes nothing.
    for (std::uint8_t byte : FormatRunTimeErrorReport(run.outcome.code, run.outcome.location)) {
      run.host->WriteConsoleByte(byte);
    }
  }
  run.ended = true;
}

std::array<std::uint8_t, RunTimeErrorReportSize> FormatRunTimeErrorReport(IoCode code,
                                                                          ErrorLocation location) {
  static constexpr char kPrefix[] = "Runtime error ";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::uint8_t, RunTimeErrorReportSize> report{};
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < sizeof kPrefix; ++i) report[at++] = kPrefix[i];
  unsigned low = code & 0xFFu;
  report[at++] = static_cast<std::uint8_t>('0' + low / 100);
  report[at++] = static_cast<std::uint8_t>('0' + low / 10 % 10);
  report[at++] = static_cast<std::uint8_t>('0' + low % 10);
  for (char c : {' ', 'a', 't', ' ', '0', '0', '0', '0', ':'}) report[at++] = c;
  auto offset = static_cast<unsigned>(location);
  for (int shift = 12; shift >= 0; shift -= 4) report[at++] = kHex[(offset >> shift) & 0xFu];
  report[at++] = '.';
  report[at++] = 13;
  report[at++] = 10;
  assert(at == RunTimeErrorReportSize && "the report is exactly 33 bytes");
  return report;
}

}  // namespace run
