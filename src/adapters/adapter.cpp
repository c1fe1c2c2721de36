// Judging from file paths: the run's streams and checks, with its output kept from the
// program's own standard output, and every failure told apart by whose fault it is.
#include "adapters/adapter.h"

#include <cstdio>
#include <memory>

#include "run/end_of_run.h"
#include "verdict/judgement.h"
#include "verdict/reason.h"
#include "verdict/run.h"

namespace adapters {
namespace {

// The host for the run: the adapter speaks on its own channels, so what the run would write to
// standard output, a verdict letter or a run-time error report, goes nowhere.
class QuietHost final : public host::Host {
 public:
  explicit QuietHost(host::Host& real) : real_(real) {}
  host::OpenReply OpenForReading(const char* name) override { return real_.OpenForReading(name); }
  host::OpenReply CreateForWriting(const char* name) override {
    return real_.CreateForWriting(name);
  }
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override {
    return real_.Read(handle, buffer, size);
  }
  host::TransferReply Write(int, const std::uint8_t*, std::size_t size) override {
    host::TransferReply reply;
    reply.count = size;
    return reply;
  }
  host::Reply Close(int handle) override { return real_.Close(handle); }
  host::DeviceKind QueryDevice(int) override { return host::DeviceKind::File; }
  void WriteConsoleByte(std::uint8_t) override {}
  void TakeOverUserBreak() override { real_.TakeOverUserBreak(); }
  void RestoreUserBreak() override { real_.RestoreUserBreak(); }

 private:
  host::Host& real_;
};

std::string Failure(const char* what, const run::RunOutcome& outcome) {
  if (outcome.end == run::RunEnd::UserBreak) return std::string(what) + ": interrupted";
  char text[160];
  std::snprintf(text, sizeof text, "%s: %s (code %d) at %s", what, host::DescribeCode(outcome.code),
                outcome.code, run::DescribeLocation(outcome.location));
  return text;
}

}  // namespace

Result JudgeFiles(host::Host& host, const char* test_data_path, const char* answer_path) {
  QuietHost quiet(host);
  auto state = std::make_unique<verdict::RunState>();
  run::RunContext& run = state->io;
  run::StartUp(run, quiet);

  textio::BindStreamToPath(run.FileStream, test_data_path);
  run.FileStream.LineFeedEndsLine = true;
  if (!verdict::ReadBoundTestData(run, state->data)) {
    return {Outcome::TestDataFailure, Failure("test data", run.outcome)};
  }

  textio::BindStreamToPath(run.FileStream, answer_path);
  run.FileStream.LineFeedEndsLine = true;
  textio::ByteString answer_line;
  if (!verdict::ReadAnswerLine(run, answer_line)) {
    return {run.outcome.end == run::RunEnd::UserBreak ? Outcome::TestDataFailure
                                                      : Outcome::AnswerUnreadable,
            Failure("answer", run.outcome)};
  }
  verdict::Finding finding =
      verdict::JudgeAnswerLine(state->data, answer_line, state->arcs, verdict::Evidence::Full);
  verdict::Reason reason = verdict::Explain(state->data, answer_line, finding);
  run::EndRun(run, textio::Code::None, run::ErrorLocation::None);
  return {verdict::LetterOf(finding) == 'Y' ? Outcome::Accepted : Outcome::Rejected, reason.text};
}

bool WriteText(host::Host& host, int handle, const std::string& text) {
  host::TransferReply reply =
      host.Write(handle, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return reply.code == 0 && !reply.user_break && reply.count == text.size();
}

bool WriteFile(host::Host& host, const char* path, const std::string& text) {
  host::OpenReply file = host.CreateForWriting(path);
  if (file.code != 0) return false;
  bool written = WriteText(host, file.handle, text);
  return host.Close(file.handle).code == 0 && written;
}

}  // namespace adapters
