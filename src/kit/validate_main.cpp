// verdict-validate: accepts test data only when written exactly as the exercise writes them.
//   verdict-validate [--lf] [--simple] [--testlib] [--max-n N] [--max-m M] [--max-k K]
//                    [test_data...]   (standard input when none)
#include <cstring>
#include <string>
#include <vector>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/program.h"
#include "host/code.h"
#include "host/system_host.h"
#include "kit/validator.h"

namespace {

constexpr char Name[] = "verdict-validate";
constexpr char Usage[] =
    "[--lf] [--simple] [--testlib] [--max-n N] [--max-m M] [--max-k K] [test_data...]";
constexpr char Help[] =
    "Checks test data (standard input when no file is named) against the exercise's format.\n"
    "  --lf       lines end in LF alone (default: CR LF)\n"
    "  --simple   no self-loop, no arc listed twice, no switchable edge beside another link\n"
    "  --testlib  the contest checker library's statuses: 0 valid, 3 invalid\n"
    "  --max-n N, --max-m M, --max-k K  limits of a version of another size (default: the\n"
    "             exercise's 210, 32767 and 16)\n"
    "exit status: 42 valid; 43 invalid (0 and 3 with --testlib); 2 wrong arguments or a file\n"
    "that cannot be read\n";

// A limit given as a flag: a whole decimal number in 0..2147483647, or -1.
long long Limit(const char* text) {
  long long value = 0;
  if (text == nullptr || *text == '\0') return -1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || p - text >= 10) return -1;
    value = value * 10 + (*p - '0');
  }
  return value <= 0x7FFFFFFF ? value : -1;
}

// An open handle read through the host, a block at a time.
class HandleSource final : public kit::ByteSource {
 public:
  HandleSource(host::Host& host, int handle) : host_(host), handle_(handle) {}
  long Read(char* buffer, std::size_t size) override {
    host::TransferReply reply = host_.Read(handle_, reinterpret_cast<std::uint8_t*>(buffer), size);
    if (reply.code != 0 || reply.user_break) return -1;
    return static_cast<long>(reply.count);
  }

 private:
  host::Host& host_;
  int handle_;
};

}  // namespace

int main(int argc, char** argv) {
  frame::Program program(argc, argv, Name, Usage, Help);
  host::SystemHost& host = program.host;
  kit::ValidatorOptions options;
  // The ICPC input validator interface: 42 valid, 43 invalid; the checker library's: 0 and 3.
  int valid = adapters::IcpcAccepted, invalid = adapters::IcpcRejected;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) {
      options.lf = true;
    } else if (std::strcmp(argv[i], "--simple") == 0) {
      options.simple = true;
    } else if (std::strcmp(argv[i], "--testlib") == 0) {
      valid = 0;
      invalid = 3;
    } else if (std::strcmp(argv[i], "--max-n") == 0 || std::strcmp(argv[i], "--max-m") == 0 ||
               std::strcmp(argv[i], "--max-k") == 0) {
      // The limits of a version of another size, as the ICPC format passes a problem's
      // input_validator_flags.
      long long value = Limit(i + 1 < argc ? argv[i + 1] : nullptr);
      if (value < 0) host::SystemHost::ExitProcess(frame::UsageError(host, Name, Usage));
      char which = argv[i][6];
      (which == 'n' ? options.max_n : which == 'm' ? options.max_m : options.max_k) = value;
      ++i;
    } else if (argv[i][0] != '-' && argv[i][0] != '\0') {
      files.push_back(argv[i]);
    } else {
      host::SystemHost::ExitProcess(
          frame::UsageError(host, Name, Usage));  // neither valid nor invalid: the call is wrong
    }
  }
  // Each file on its own; the status is the worst: a file that cannot be read (2) over one
  // refused, over all valid.
  bool refused = false;
  bool unreadable = false;
  auto judge = [&](kit::ByteSource& source, const std::string& prefix) {
    kit::Validation validation = kit::ValidateTestData(source, options);
    if (validation.valid) return;
    (validation.read_failed ? unreadable : refused) = true;
    frame::SayOnErrors(host, prefix + validation.Message() + "\n");
  };
  if (files.empty()) {
    HandleSource source(host, 0);
    judge(source, "");
  }
  for (const char* file : files) {
    host::OpenReply open = host.OpenForReading(file);
    if (open.code != 0 || open.user_break) {
      unreadable = true;
      std::string why =
          open.user_break ? "interrupted by a user break" : host::DescribeCode(open.code);
      frame::SayOnErrors(host, std::string(file) + ": cannot be opened: " + why + "\n");
      continue;
    }
    HandleSource source(host, open.handle);
    judge(source, std::string(file) + ": ");
    host.Close(open.handle);
  }
  host::SystemHost::ExitProcess(unreadable ? 2 : refused ? invalid : valid);
}
