// verdict-validate: accepts test data on standard input only when written exactly as the
// exercise writes them. verdict-validate [--lf] [--simple] [--testlib] < test_data
#include <cstring>
#include <string>

#include "adapters/adapter.h"
#include "host/system_host.h"
#include "kit/validator.h"

namespace {

constexpr char Name[] = "verdict-validate";
constexpr char Usage[] = "[--lf] [--simple] [--testlib] < test_data";

}  // namespace

int main(int argc, char** argv) {
  // File names come as arguments: read as the host passes them, so that any path opens.
  host::SystemHost host(host::NameEncoding::Utf8);
  host::Arguments arguments(argc, argv);
  adapters::AnswerInformationRequest(host, argc, argv, Name, Usage);
  kit::ValidatorOptions options;
  // The ICPC input validator interface: 42 valid, 43 invalid; the checker library's: 0 and 3.
  int valid = 42, invalid = 43;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) {
      options.lf = true;
    } else if (std::strcmp(argv[i], "--simple") == 0) {
      options.simple = true;
    } else if (std::strcmp(argv[i], "--testlib") == 0) {
      valid = 0;
      invalid = 3;
    } else {
      adapters::WriteText(host, 2, std::string("usage: ") + Name + " " + Usage + "\n");
      host::SystemHost::ExitProcess(2);  // neither valid nor invalid: the call is wrong
    }
  }
  std::string bytes;
  if (!adapters::ReadAll(host, 0, bytes)) {
    adapters::WriteText(host, 2, "cannot read the test data from standard input\n");
    host::SystemHost::ExitProcess(2);
  }
  kit::Validation validation = kit::ValidateTestData(bytes, options);
  if (!validation.valid) adapters::WriteText(host, 2, validation.Message() + "\n");
  host::SystemHost::ExitProcess(validation.valid ? valid : invalid);
}
