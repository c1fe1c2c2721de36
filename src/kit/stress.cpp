#include "kit/stress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/memory_files.h"
#include "kit/generator.h"

namespace kit {
namespace {

struct Outcome {
  bool ran = false;
  bool failed = false;
  bool cannot_start = false;
  std::string data;
  std::string answer;
  std::string reason;
  long long n = -1;  // the test's n, from its header
};

long long HeaderN(const std::string& data) {
  long long n = 0;
  for (char c : data) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Generates test `test`, runs the solution on it and judges its answer.
Outcome RunOne(host::Host& host, const StressOptions& options, const StressTest& test,
               std::mutex& judging) {
  Outcome outcome;
  Generated generated = Generate({test.kind, test.seed, test.n, -1, -1});
  if (!generated.error.empty()) return outcome;  // a size the kind does not make: skipped
  outcome.ran = true;
  outcome.data = std::move(generated.bytes);
  outcome.n = HeaderN(outcome.data);
  host::ProgramLimits limits;
  limits.time_limit_ms = options.time_limit_ms;
  host::ProgramRun run = host.RunCaptured(options.solution, outcome.data, limits);
  outcome.answer = run.output;
  if (!run.started) {
    outcome.cannot_start = outcome.failed = true;
    outcome.reason = "the solution cannot be started";
  } else if (run.timed_out) {
    outcome.failed = true;
    outcome.reason = "no answer within " + std::to_string(options.time_limit_ms) + " ms";
  } else if (run.status != 0) {
    outcome.failed = true;
    outcome.reason = run.status > 128
                         ? "the solution ended by signal " + std::to_string(run.status - 128)
                         : "the solution ended with status " + std::to_string(run.status);
  } else {
    std::lock_guard<std::mutex> lock(judging);  // the library judges one at a time
    frame::MemoryFiles files({{"data", &outcome.data}, {"answer", &outcome.answer}});
    adapters::Result result = adapters::JudgeFiles(files, "data", "answer");
    outcome.failed = result.outcome != adapters::Outcome::Accepted;
    const char* what = result.outcome == adapters::Outcome::WrongAnswer ? "wrong answer: "
                       : result.outcome == adapters::Outcome::PresentationError
                           ? "malformed output: "
                           : "";
    outcome.reason = what + result.message;
  }
  return outcome;
}

std::string Command(const StressOptions& options, const StressTest& test, long long n,
                    const std::string& folder) {
  // Appended piece by piece: g++ 12 sees overlaps in chains of "..." + string that are none.
  std::string command = options.generator;
  for (const std::string& word : {test.kind, std::to_string(test.seed)})
    command.append(" ").append(word);
  if (n > 0) command.append(" ").append(std::to_string(n));
  command.append(" > ").append(folder).append("/test.in &&");
  for (const std::string& word : options.solution) command.append(" ").append(word);
  return command.append(" < ").append(folder).append("/test.in");
}

}  // namespace

StressTest StressTestNumber(const StressOptions& options, int i) {
  std::vector<std::string> kinds = options.kinds;
  if (kinds.empty()) {
    for (const GeneratorKind& kind : GeneratorKinds()) {
      if (!kind.any_size) kinds.emplace_back(kind.name);
    }
  }
  int sizes = std::max<int>(1, static_cast<int>(options.sizes.size()));
  int per_seed = static_cast<int>(kinds.size()) * sizes;
  StressTest test;
  test.kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
  if (!options.sizes.empty()) {
    test.n = options.sizes[static_cast<std::size_t>(i / static_cast<int>(kinds.size()) % sizes)];
  }
  test.seed = static_cast<std::uint64_t>(i / per_seed + 1);
  return test;
}

StressEnding RunStress(host::Host& host, const StressOptions& options) {
  bool terminal = host.QueryDevice(2) == host::DeviceKind::Character;
  std::vector<Outcome> outcomes(static_cast<std::size_t>(options.count));
  std::atomic<int> next{0};
  std::atomic<int> first_failure{options.count};
  std::mutex judging;
  std::mutex reporting;
  std::map<std::string, int> done_by_kind;
  int done = 0;
  auto start = std::chrono::steady_clock::now();
  auto report = [&](bool last) {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::string line = "stress: " + std::to_string(done) + " tests";
    for (const auto& [kind, count] : done_by_kind) {
      line += ", " + kind + " " + std::to_string(count);
    }
    if (done > 0) {
      char each[32];
      std::snprintf(each, sizeof each, "; %.1f ms a test", ms / done);
      line += each;
    }
    int failure = first_failure.load();
    line += failure < options.count ? "; first failure: test " + std::to_string(failure + 1)
                                    : "; no failure";
    if (terminal) {
      frame::WriteText(host, 2, "\r" + line + (last ? "\n" : ""));
    } else if (last || done % 100 == 0) {
      frame::WriteText(host, 2, line + "\n");
    }
  };
  auto work = [&] {
    for (;;) {
      int i = next.fetch_add(1);
      if (i >= options.count || i > first_failure.load()) return;
      StressTest test = StressTestNumber(options, i);
      Outcome outcome = RunOne(host, options, test, judging);
      std::lock_guard<std::mutex> lock(reporting);
      if (outcome.failed && i < first_failure.load()) first_failure.store(i);
      if (outcome.ran) {
        ++done;
        ++done_by_kind[test.kind];
        report(false);
      }
      outcomes[static_cast<std::size_t>(i)] = std::move(outcome);
    }
  };
  std::vector<std::thread> workers;
  for (int j = 1; j < std::max(1, options.jobs); ++j) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  report(true);
  int failure = first_failure.load();
  if (failure >= options.count) return StressEnding::AllAccepted;

  Outcome& failed = outcomes[static_cast<std::size_t>(failure)];
  StressTest test = StressTestNumber(options, failure);
  if (failed.cannot_start) {
    frame::WriteText(host, 2, "verdict-stress: the solution cannot be started\n");
    return StressEnding::CannotRun;
  }
  long long n = test.n;
  if (options.shrink) {
    // Smaller sizes of the same kind, each with a few seeds, while some still fails.
    for (long long size = failed.n / 2; size >= 1; size /= 2) {
      bool smaller = false;
      for (std::uint64_t seed = 1; seed <= 10 && !smaller; ++seed) {
        StressTest candidate{test.kind, seed, size};
        Outcome outcome = RunOne(host, options, candidate, judging);
        if (outcome.ran && outcome.failed && !outcome.cannot_start) {
          failed = std::move(outcome);
          test = candidate;
          n = size;
          smaller = true;
        }
      }
      if (!smaller) break;
    }
  }
  std::string folder = options.keep;
  // A folder kept from an earlier run is emptied of its test first, so that a failure to write
  // one file never leaves an old one beside the new; a link at a name is removed, never
  // written through.
  struct KeptFile {
    const char* name;
    const std::string& bytes;
  };
  std::string reason_line = failed.reason + "\n";
  const KeptFile kept_files[] = {
      {"/test.in", failed.data}, {"/answer.out", failed.answer}, {"/reason.txt", reason_line}};
  bool kept = host.MakeFolder(folder.c_str());
  for (const KeptFile& file : kept_files) {
    kept = kept && host.RemoveFile((folder + file.name).c_str());
  }
  for (const KeptFile& file : kept_files) {
    kept = kept && frame::WriteFile(host, (folder + file.name).c_str(), file.bytes,
                                    host::LinkRule::Refuse) == 0;
  }
  std::string text =
      "verdict-stress: test " + std::to_string(failure + 1) + " (" + test.kind + ", seed " +
      std::to_string(test.seed) + (failed.n > 0 ? ", n = " + std::to_string(failed.n) : "") +
      (options.shrink ? ", the smallest found" : "") + ") fails: " + failed.reason + "\n";
  text += kept ? "kept in " + folder + "/: test.in, answer.out, reason.txt\n"
               : "cannot keep it in " + folder + "/\n";
  text += "again: " + Command(options, test, n, folder) + "\n";
  frame::WriteText(host, 2, text);
  return StressEnding::FailureFound;
}

}  // namespace kit
