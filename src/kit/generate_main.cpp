// verdict-generate: test data of a chosen kind, the same bytes for the same arguments.
//   verdict-generate [--lf] <kind> <seed> [n] [k] [m]   (--lf: lines end in LF, not CR LF)
//   verdict-generate --kinds      the exercise's kinds' names, one a line, for test plans
//   verdict-generate --kinds-any-size   the same of the kinds for any size
#include <cstdlib>
#include <string>

#include "frame/frame.h"
#include "frame/program.h"
#include "host/system_host.h"
#include "kit/generator.h"

namespace {

constexpr char Name[] = "verdict-generate";

std::string Usage() {
  std::string text =
      "[--lf] <kind> <seed> [n] [k] [m] | --kinds | --kinds-any-size\n"
      "  --lf: lines end in LF alone (read so by verdict-validate --lf and verdict-solve --lf);\n"
      "  by default CR LF, as the exercise's own test data\n"
      "  --kinds, --kinds-any-size: the names of the exercise's kinds, or of those for any size\n"
      "exit status: 0 written, 1 cannot be written, 2 wrong arguments or a size the kind refuses\n"
      "kinds:\n";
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
  std::string usage = Usage();
  frame::Program program(argc, argv, Name, usage.c_str());
  host::SystemHost& host = program.host;
  // --lf anywhere, taken out before the words that must stand in their places.
  bool lf = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--lf") {
      lf = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  std::string first = argc >= 2 ? argv[1] : "";
  if (argc == 2 && (first == "--kinds" || first == "--kinds-any-size")) {
    bool any_size = first == "--kinds-any-size";
    std::string names;
    for (const kit::GeneratorKind& kind : kit::GeneratorKinds()) {
      if (kind.any_size == any_size) names += std::string(kind.name) + "\n";
    }
    host::SystemHost::ExitProcess(frame::WriteText(host, 1, names) ? 0 : 1);
  }
  kit::GeneratorRequest request;
  // Sizes are read whole here and judged by the kind, whose error says its range.
  constexpr long long Largest = 0x7FFFFFFF;
  long long seed = argc >= 3 ? Whole(argv[2], 0x7FFFFFFFFFFFFFFF) : -1;
  long long sizes[3] = {-1, -1, -1};
  bool sizes_read = true;
  for (int i = 3; i < argc && i < 6; ++i) {
    sizes[i - 3] = Whole(argv[i], Largest);
    sizes_read = sizes_read && sizes[i - 3] >= 0;
  }
  if (argc < 3 || argc > 6 || seed < 0 || !sizes_read) {
    host::SystemHost::ExitProcess(frame::UsageError(host, Name, usage));
  }
  request.kind = argv[1];
  request.seed = static_cast<std::uint64_t>(seed);
  request.n = sizes[0];
  request.k = sizes[1];
  request.m = sizes[2];
  host::SystemHost::ExitProcess(frame::WithinMemory(host, Name, "the test data", 1, [&] {
    kit::Generated generated = kit::Generate(request);
    if (!generated.error.empty()) return frame::Complain(host, Name, generated.error, 2);
    if (lf) kit::ToLineFeeds(generated.bytes);
    if (!frame::WriteText(host, 1, generated.bytes)) {
      return frame::Complain(host, Name, "cannot write the test data to standard output", 1);
    }
    return 0;
  }));
}
