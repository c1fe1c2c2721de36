// verdict-generate: test data of a chosen kind, the same bytes for the same arguments.
//   verdict-generate <kind> <seed> [n] [k]
#include <cstdlib>
#include <string>

#include "adapters/adapter.h"
#include "host/system_host.h"
#include "kit/generator.h"

namespace {

constexpr char Name[] = "verdict-generate";

std::string Usage() {
  std::string text = "<kind> <seed> [n] [k]\nkinds:\n";
  for (const kit::GeneratorKind& kind : kit::GeneratorKinds()) {
    text += "  " + std::string(kind.name) + ": " + std::string(kind.what) + "\n";
  }
  text.pop_back();
  return text;
}

// A whole decimal number in 0..max, or -1.
long long Whole(const char* text, long long max) {
  char* end = nullptr;
  if (text[0] < '0' || text[0] > '9') return -1;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0' || value > static_cast<unsigned long long>(max)) return -1;
  return static_cast<long long>(value);
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments read as the host passes them, as in every program of the project's.
  host::SystemHost host(host::NameEncoding::Utf8);
  host::Arguments arguments(argc, argv);
  std::string usage = Usage();
  adapters::AnswerInformationRequest(host, argc, argv, Name, usage.c_str());
  kit::GeneratorRequest request;
  long long seed = argc >= 3 ? Whole(argv[2], 0x7FFFFFFFFFFFFFFF) : -1;
  long long n = argc >= 4 ? Whole(argv[3], 210) : -1;
  long long k = argc >= 5 ? Whole(argv[4], 16) : -1;
  if (argc < 3 || argc > 5 || seed < 0 || (argc >= 4 && n < 0) || (argc >= 5 && k < 0)) {
    adapters::WriteText(host, 2, std::string("usage: ") + Name + " " + usage + "\n");
    host::SystemHost::ExitProcess(2);
  }
  request.kind = argv[1];
  request.seed = static_cast<std::uint64_t>(seed);
  request.n = static_cast<int>(n);
  request.k = static_cast<int>(k);
  kit::Generated generated = kit::Generate(request);
  if (!generated.error.empty()) {
    adapters::WriteText(host, 2, generated.error + "\n");
    host::SystemHost::ExitProcess(2);
  }
  host::SystemHost::ExitProcess(adapters::WriteText(host, 1, generated.bytes) ? 0 : 1);
}
