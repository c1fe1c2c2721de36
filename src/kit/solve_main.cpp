// verdict-solve: the jury's answer to test data, read with the checker's own rules.
//   verdict-solve [--lf] [test_data]    (standard input when no file is named)
// Within the exercise's limits the answer is the judgement's own; beyond them, the one the
// engine for any size finds in linear time.
#include <algorithm>
#include <cstring>
#include <string>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "host/system_host.h"
#include "kit/solution.h"
#include "large/input.h"
#include "large/judgement.h"
#include "run/end_of_run.h"
#include "verdict/run.h"

namespace {

constexpr char Name[] = "verdict-solve";
constexpr char Usage[] = "[--lf] [test_data]";

constinit verdict::RunState state;

// Standard input read whole first, and handed out again from the start to each reader: the
// header decides which reading the data get, and a pipe cannot be read twice.
class ReplayedInput final : public host::Host {
 public:
  ReplayedInput(host::Host& real, const std::string& bytes) : real_(real), bytes_(bytes) {}
  void Rewind() { position_ = 0; }

  host::OpenReply OpenForReading(const char* name) override { return real_.OpenForReading(name); }
  host::OpenReply CreateForWriting(const char* name) override {
    return real_.CreateForWriting(name);
  }
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override {
    if (handle != 0) return real_.Read(handle, buffer, size);
    host::TransferReply reply;
    reply.count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, reply.count);
    position_ += reply.count;
    return reply;
  }
  host::TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override {
    return real_.Write(handle, bytes, size);
  }
  host::Reply Close(int handle) override { return real_.Close(handle); }
  host::DeviceKind QueryDevice(int handle) override { return real_.QueryDevice(handle); }
  std::int64_t FileSize(int handle) override {
    return handle == 0 ? static_cast<std::int64_t>(bytes_.size()) : real_.FileSize(handle);
  }
  void WriteConsoleByte(std::uint8_t byte) override { real_.WriteConsoleByte(byte); }
  void TakeOverUserBreak() override { real_.TakeOverUserBreak(); }
  void RestoreUserBreak() override { real_.RestoreUserBreak(); }

 private:
  host::Host& real_;
  const std::string& bytes_;
  std::size_t position_ = 0;
};

[[noreturn]] void Fail(host::Host& host, const std::string& message) {
  frame::WriteText(host, 2, std::string(Name) + ": " + message + "\n");
  host::SystemHost::ExitProcess(1);
}

// The answer to test data beyond the exercise's limits.
std::string LargeAnswer(host::Host& host, const char* path) {
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(host, path, graph, failure)) Fail(host, failure.message);
  return kit::JuryAnswer(graph);
}

}  // namespace

int main(int argc, char** argv) {
  // File names come as arguments: read as the host passes them, so that any path opens.
  host::SystemHost host(host::NameEncoding::Utf8);
  host::Arguments arguments(argc, argv);
  if (auto status = frame::AnswerInformationRequest(host, argc, argv, Name, Usage)) {
    host::SystemHost::ExitProcess(*status);
  }
  bool lf = false;
  const char* path = "";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) {
      lf = true;
    } else if (path[0] == '\0' && argv[i][0] != '\0' && argv[i][0] != '-') {
      path = argv[i];
    } else {
      host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
    }
  }
  std::string input;
  if (path[0] == '\0' && !frame::ReadAll(host, 0, input)) Fail(host, "cannot read the test data");
  ReplayedInput replayed(host, input);
  large::Header header;
  large::ReadFailure peek_failure;
  if (!large::PeekHeader(replayed, path, header, peek_failure)) Fail(host, peek_failure.message);
  replayed.Rewind();
  if (header.read && large::BeyondTheExercise(header)) {
    std::string answer = LargeAnswer(replayed, path) + (lf ? "\n" : "\r\n");
    if (!frame::WriteText(host, 1, answer)) Fail(host, "cannot write the answer");
    host::SystemHost::ExitProcess(0);
  }
  // The run's own output is kept apart from the answer, as in the adapters.
  adapters::Result failure;
  if (!adapters::ReadTestDataFrom(replayed, path, lf, state, failure)) {
    std::string hint;
    // Read without --lf, a file whose lines end in LF alone is one line: its header is read,
    // and the first record is missing.
    const verdict::Refusal& refusal = state.data.refusal;
    if (!lf && refusal.kind == verdict::RefusalKind::DataEnd && refusal.record == 1) {
      hint = " (if its lines end with LF alone, read them with --lf)";
    }
    Fail(host, failure.message + hint);
  }
  std::string answer = kit::JuryAnswer(state.data, state.arcs) + (lf ? "\n" : "\r\n");
  if (!frame::WriteText(host, 1, answer)) Fail(host, "cannot write the answer");
  host::SystemHost::ExitProcess(0);
}
