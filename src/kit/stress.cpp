// The stress run. What it holds stays flat however many tests run: each test's data and answer
// live only as long as its judgement, and only the first failure's are kept.
#include "kit/stress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "frame/memory_files.h"
#include "kit/generator.h"
#include "large/engine.h"
#include "large/input.h"

namespace kit {
namespace {

// How a test failed: a shrunk test must fail the same way to stand for the one found.
enum class Failure : std::uint8_t {
  None,
  CannotStart,
  TimedOut,
  OverMemory,
  OverOutput,
  Crashed,
  WrongAnswer,
  Malformed,
  // Not the solution's: the run was stopped by a signal, or the run itself failed.
  Interrupted,
  ToolFault,
};

struct Outcome {
  Failure failure = Failure::None;
  std::string reason;
  std::string answer;  // kept only for a failure
};

// The header's three numbers of generated test data.
struct Counts {
  long long n = 0, m = 0, k = 0;
};
Counts HeaderOf(const std::string& data) {
  long long values[3] = {0, 0, 0};
  std::size_t at = 0;
  for (long long& value : values) {
    while (at < data.size() && (data[at] == ' ' || data[at] == '\r' || data[at] == '\n')) ++at;
    while (at < data.size() && data[at] >= '0' && data[at] <= '9') {
      value = value * 10 + (data[at++] - '0');
    }
  }
  return {values[0], values[1], values[2]};
}

std::string MiB(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// Runs the solution on `data` and judges its answer.
Outcome RunOne(host::Programs& programs, const StressOptions& options, const std::string& data,
               adapters::JudgeState& judging) {
  Outcome outcome;
  host::ProgramLimits limits;
  limits.time_limit_ms = options.time_limit_ms;
  limits.memory_limit_bytes = options.memory_limit_bytes;
  // A right answer is k bytes and a line end, or "No way": a few times that is room enough for
  // any answer that can be right, and far less than an output that floods.
  limits.output_limit = 4 * (static_cast<std::size_t>(HeaderOf(data).k) + 8) + 4096;
  limits.containment.wanted = options.contain;
  host::ProgramRun run = programs.RunCaptured(options.solution, data, limits);
  auto fail = [&](Failure failure, std::string reason) {
    outcome.failure = failure;
    outcome.reason = std::move(reason);
    outcome.answer = std::move(run.output);
    return outcome;
  };
  if (!run.fault.empty()) return fail(Failure::ToolFault, run.fault);
  if (run.interrupted) return fail(Failure::Interrupted, "stopped by a signal");
  if (!run.started) {
    return fail(Failure::CannotStart, "the solution cannot be started: " + run.why_not_started);
  }
  if (run.timed_out) {
    return fail(Failure::TimedOut,
                "no answer within " + std::to_string(options.time_limit_ms) + " ms");
  }
  if (run.memory_exceeded) {
    return fail(Failure::OverMemory,
                "the solution went over its memory limit of " + MiB(options.memory_limit_bytes));
  }
  if (run.output_overflow) {
    return fail(Failure::OverOutput, "output longer than " + std::to_string(limits.output_limit) +
                                         " bytes, far more than any right answer");
  }
  if (run.status != 0) {
    return fail(Failure::Crashed,
                run.status > 128
                    ? "the solution ended by signal " + std::to_string(run.status - 128)
                    : "the solution ended with status " + std::to_string(run.status));
  }
  // On the worker's own state: judgements run side by side.
  adapters::Result result = adapters::JudgeBytes(judging, data, run.output);
  switch (result.outcome) {
    case adapters::Outcome::Accepted:
      return outcome;
    case adapters::Outcome::WrongAnswer:
      return fail(Failure::WrongAnswer, "wrong answer: " + result.message);
    case adapters::Outcome::PresentationError:
      return fail(Failure::Malformed, "malformed output: " + result.message);
    case adapters::Outcome::JudgeFailure:
      break;
  }
  // Generated data that the judge refuses would be the generator's fault; say so plainly.
  return fail(Failure::Malformed, "the judge refused the test: " + result.message);
}

// The reproducing command, every word quoted for the host's shell and every program and file
// named by an absolute path, so that it pastes from any folder. A kept test is read from where
// it is kept (the command only reads it), and the solution's answer judged by the adapter as
// the run judged it; a test that could not be kept is made again by the generator through a
// pipe.
std::string Again(host::Programs& programs, const StressOptions& options, const StressTest& test,
                  const std::string& kept_test) {
  std::string command;
  auto add = [&](const std::string& word) {
    if (!command.empty()) command += ' ';
    command += programs.QuoteForShell(word);
  };
  // A program named by a path, not looked up on PATH, is named by its absolute one.
  auto program = [&](const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos ? name : programs.AbsolutePath(name);
  };
  if (kept_test.empty() && !options.generator_command.empty()) {
    std::vector<std::string> words = SetterGeneratorWords(options, test.seed);
    for (std::size_t i = 0; i < words.size(); ++i) add(i == 0 ? program(words[0]) : words[i]);
    command += " |";
  } else if (kept_test.empty()) {
    add(program(options.generator));
    add(test.kind);
    add(std::to_string(test.seed));
    if (test.n > 0) add(std::to_string(test.n));
    command += " |";
  }
  for (std::size_t i = 0; i < options.solution.size(); ++i) {
    add(i == 0 ? program(options.solution[0]) : options.solution[i]);
  }
  if (!kept_test.empty()) {
    const std::string test_path = programs.AbsolutePath(kept_test);
    command += " < " + programs.QuoteForShell(test_path);
    if (!options.judge.empty()) {
      command += " |";
      add(program(options.judge));
      add(test_path);
      add("/dev/stdin");
    }
  }
  return command;
}

std::string Seconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", ms / 1000);
  return text;
}

// The test data as records to drop: the header's counts follow from what is left.
struct Records {
  std::uint32_t n = 0;
  std::vector<std::uint32_t> from, to;
  std::vector<bool> switchable;

  std::string Bytes() const {
    std::size_t k =
        static_cast<std::size_t>(std::count(switchable.begin(), switchable.end(), true));
    std::string data =
        std::to_string(n) + " " + std::to_string(from.size()) + " " + std::to_string(k) + "\r\n";
    for (bool second : {false, true}) {
      for (std::size_t i = 0; i < from.size(); ++i) {
        if (switchable[i] != second) continue;
        data += std::to_string(from[i]) + " " + std::to_string(to[i]) + "\r\n";
      }
    }
    return data;
  }
  Records Without(std::size_t start, std::size_t count) const {
    Records kept{n, {}, {}, {}};
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (i >= start && i < start + count) continue;
      kept.from.push_back(from[i]);
      kept.to.push_back(to[i]);
      kept.switchable.push_back(switchable[i]);
    }
    return kept;
  }
  // Vertex `v` made one with `u` (u < v): its links now end at u, the rest numbered anew.
  Records Merged(std::uint32_t u, std::uint32_t v) const { return MergedPairs({{u, v}}); }
  // The vertices of each pair made one (with the lower of its group), the rest numbered anew
  // in order, so that vertex 1 stays vertex 1; every record kept.
  Records MergedPairs(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) const {
    std::vector<std::uint32_t> head(std::size_t{n} + 1);
    for (std::uint32_t v = 0; v <= n; ++v) head[v] = v;
    auto find = [&](std::uint32_t v) {
      while (head[v] != v) v = head[v] = head[head[v]];
      return v;
    };
    for (auto [a, b] : pairs) {
      std::uint32_t x = find(a), y = find(b);
      if (x != y) head[std::max(x, y)] = std::min(x, y);
    }
    std::vector<std::uint32_t> number(std::size_t{n} + 1, 0);
    std::uint32_t count = 0;
    for (std::uint32_t v = 1; v <= n; ++v) {
      if (find(v) == v) number[v] = ++count;
    }
    Records kept{count, {}, {}, switchable};
    for (std::size_t i = 0; i < from.size(); ++i) {
      kept.from.push_back(number[find(from[i])]);
      kept.to.push_back(number[find(to[i])]);
    }
    return kept;
  }
  // A matching of the links between two vertices: pairs with no vertex in two of them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Matching() const {
    std::vector<char> used(std::size_t{n} + 1, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (from[i] == to[i] || used[from[i]] || used[to[i]]) continue;
      used[from[i]] = used[to[i]] = 1;
      pairs.push_back({from[i], to[i]});
    }
    return pairs;
  }
  Records WithoutVertex(std::uint32_t v) const {
    Records kept{n - 1, {}, {}, {}};
    auto renumber = [v](std::uint32_t u) { return u > v ? u - 1 : u; };
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (from[i] == v || to[i] == v) continue;
      kept.from.push_back(renumber(from[i]));
      kept.to.push_back(renumber(to[i]));
      kept.switchable.push_back(switchable[i]);
    }
    return kept;
  }
};

}  // namespace

// The engine's graph of the records: the fixed arcs first, then the switchable edges, each in
// the records' order, as their test data list them.
large::Graph GraphOf(const Records& records) {
  large::Graph graph;
  graph.n = records.n;
  for (bool second : {false, true}) {
    for (std::size_t i = 0; i < records.from.size(); ++i) {
      if (records.switchable[i] != second) continue;
      graph.from.push_back(records.from[i]);
      graph.to.push_back(records.to[i]);
    }
  }
  graph.m = static_cast<std::uint32_t>(graph.from.size());
  graph.k = static_cast<std::uint32_t>(
      std::count(records.switchable.begin(), records.switchable.end(), true));
  return graph;
}

// Whether some orientation makes the records' graph strongly connected.
bool HasOrientation(const Records& records) {
  std::vector<std::uint8_t> bits;
  return large::FindOrientation(GraphOf(records), bits);
}

// Where the graph has a strongly connected orientation: a sparse part of its links, so
// directed, that is still strongly connected, each kept as fixed arc or switchable edge as it
// was, so a test whose right answer is an orientation keeps that answer. The links of one
// depth-first search from vertex 1 along the orientation (n - 1), and, for each vertex in the
// order the search leaves them, where no link kept so far leads from its subtree to a vertex
// visited before it, the one link from its subtree to the earliest visited such vertex. Every
// vertex then reaches one visited before it, and so by induction vertex 1, which reaches every
// vertex down the tree. On the graphs a stress run draws this keeps little more than n links
// (a search over them goes deep, and a link back from deep in it covers much); never more than
// 2 n - 2. Nothing where the graph has none, or where these are all its links.
std::optional<Records> SpanningPart(const Records& records) {
  if (records.n < 2) return std::nullopt;
  const large::Graph graph = GraphOf(records);
  std::vector<std::uint8_t> bits;
  if (!large::FindOrientation(graph, bits)) return std::nullopt;
  const std::uint32_t fixed = graph.FixedArcs();
  const std::size_t n = std::size_t{graph.n} + 1;
  std::vector<std::uint32_t> tail(graph.m), head(graph.m);
  std::vector<std::uint32_t> start(n + 1, 0), order(graph.m);
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    bool turned = i >= fixed && bits[i - fixed] == '1';
    tail[i] = turned ? graph.to[i] : graph.from[i];
    head[i] = turned ? graph.from[i] : graph.to[i];
    ++start[tail[i] + 1];
  }
  for (std::size_t v = 1; v <= n; ++v) start[v] += start[v - 1];
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < graph.m; ++i) order[next[tail[i]]++] = i;
  }
  constexpr std::uint32_t None = UINT32_MAX;
  std::vector<std::uint32_t> visited(n, None);  // the order the search reaches each vertex in
  std::vector<std::uint32_t> best(n, None);     // the link from its subtree to the earliest one
  std::vector<std::uint32_t> covered(n, None);  // the earliest a kept link from it leads to
  std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
  std::vector<std::uint32_t> path{1};
  std::vector<char> kept(graph.m, 0);
  std::uint32_t count = 0;
  visited[1] = count++;
  auto earlier = [&](std::uint32_t link, std::uint32_t than) {
    return than == None || visited[head[link]] < visited[head[than]];
  };
  while (!path.empty()) {
    std::uint32_t v = path.back();
    if (at[v] < start[v + 1]) {
      std::uint32_t link = order[at[v]++];
      std::uint32_t w = head[link];
      if (visited[w] == None) {
        visited[w] = count++;
        kept[link] = 1;
        path.push_back(w);
      } else if (earlier(link, best[v])) {
        best[v] = link;
      }
      continue;
    }
    path.pop_back();
    if (v != 1 && (covered[v] == None || covered[v] >= visited[v])) {
      kept[best[v]] = 1;  // there is one: the graph so directed is strongly connected
      covered[v] = visited[head[best[v]]];
    }
    if (path.empty()) break;
    std::uint32_t parent = path.back();
    if (best[v] != None && earlier(best[v], best[parent])) best[parent] = best[v];
    covered[parent] = std::min(covered[parent] == None ? covered[v] : covered[parent], covered[v]);
  }
  Records part{graph.n, {}, {}, {}};
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    if (!kept[i]) continue;
    part.from.push_back(graph.from[i]);
    part.to.push_back(graph.to[i]);
    part.switchable.push_back(i >= fixed);
  }
  if (part.from.size() == graph.m) return std::nullopt;
  return part;
}

Shrunk ShrinkTestData(const std::string& data, const std::function<bool(const std::string&)>& fails,
                      int budget, const std::function<bool()>& stop, int jobs,
                      const std::function<void(int, const std::string&)>& progress,
                      bool needs_orientation) {
  Shrunk shrunk{data, 0};
  frame::MemoryFiles files({{"test data", &data}});
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(files, "test data", graph, failure)) return shrunk;
  Records records{graph.n,
                  {graph.from.begin(), graph.from.end()},
                  {graph.to.begin(), graph.to.end()},
                  std::vector<bool>(graph.m, false)};
  for (std::uint32_t i = graph.FixedArcs(); i < graph.m; ++i) records.switchable[i] = true;
  jobs = std::max(1, jobs);
  // Candidates make(0), make(1), ... of the records as they are (one may be none: nothing to
  // try there), tried `jobs` at once; the first in order that fails becomes the records. Its
  // index, or `count` when none fails or the budget ends first.
  auto first_failing = [&](std::size_t count, const auto& make) -> std::size_t {
    for (std::size_t next = 0; next < count;) {
      if (stop && shrunk.tried < budget && stop()) budget = shrunk.tried;
      std::vector<std::size_t> index;
      std::vector<Records> candidates;
      for (; next < count && static_cast<int>(candidates.size()) < jobs &&
             shrunk.tried + static_cast<int>(candidates.size()) < budget;
           ++next) {
        std::optional<Records> candidate = make(next);
        if (!candidate) continue;
        if (needs_orientation && !HasOrientation(*candidate)) {
          ++shrunk.tried;  // it cannot fail so: passed over, and counted
          continue;
        }
        index.push_back(next);
        candidates.push_back(std::move(*candidate));
      }
      if (candidates.empty()) return count;
      std::vector<std::string> bytes(candidates.size());
      std::vector<char> failing(candidates.size(), 0);
      for (std::size_t j = 0; j < candidates.size(); ++j) bytes[j] = candidates[j].Bytes();
      std::vector<std::thread> helpers;
      for (std::size_t j = 1; j < candidates.size(); ++j) {
        try {
          helpers.emplace_back([&, j] { failing[j] = fails(bytes[j]) ? 1 : 0; });
        } catch (const std::system_error&) {
          failing[j] = fails(bytes[j]) ? 1 : 0;  // no thread to be had: tried here in turn
        }
      }
      failing[0] = fails(bytes[0]) ? 1 : 0;
      for (std::thread& helper : helpers) helper.join();
      shrunk.tried += static_cast<int>(candidates.size());
      for (std::size_t j = 0; j < candidates.size(); ++j) {
        if (!failing[j]) continue;
        records = std::move(candidates[j]);
        shrunk.data = std::move(bytes[j]);
        if (progress) progress(shrunk.tried, shrunk.data);
        return index[j];
      }
      if (progress) progress(shrunk.tried, shrunk.data);
      if (shrunk.tried >= budget) return count;
    }
    return count;
  };
  // Coarse steps first, while either helps: the links of a strongly connected orientation
  // alone (a large test whose answer is an orientation keeps it with 2 n links at most); and
  // vertices made one in bulk, the pairs of a matching of the links, all of them, half as many,
  // a quarter and so on, the most that still fails taken (a contracted graph keeps every path
  // it had).
  // Before them, once, the least test of as many vertices whose answer is an orientation: one
  // ring of fixed arcs through them all, n links where no strongly connected graph has fewer. A
  // failure that wants only the size (a vertex number past what a candidate holds) is there at
  // once; one that wants the test's own structure passes it, and the steps go on from the test.
  if (records.n >= 2 && records.from.size() > records.n) {
    first_failing(1, [&](std::size_t) {
      Records ring{records.n, {}, {}, std::vector<bool>(records.n, false)};
      for (std::uint32_t v = 1; v <= records.n; ++v) {
        ring.from.push_back(v);
        ring.to.push_back(v == records.n ? 1 : v + 1);
      }
      return std::optional<Records>(std::move(ring));
    });
  }
  for (bool coarser = true; coarser && shrunk.tried < budget;) {
    coarser = false;
    if (std::optional<Records> part = SpanningPart(records)) {
      coarser = first_failing(1, [&](std::size_t) { return part; }) == 0;
    }
    const auto pairs = records.Matching();
    std::vector<std::size_t> counts;
    for (std::size_t count = pairs.size(); count >= 1; count /= 2) counts.push_back(count);
    if (first_failing(counts.size(), [&](std::size_t i) {
          return std::optional<Records>(records.MergedPairs(
              {pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(counts[i])}));
        }) < counts.size()) {
      coarser = true;
    }
  }
  // Runs of records, halved until single records; then vertices; again while either helps.
  for (bool smaller = true; smaller && shrunk.tried < budget;) {
    smaller = false;
    for (std::size_t chunk = std::max<std::size_t>(1, records.from.size() / 2); chunk >= 1;
         chunk /= 2) {
      for (std::size_t start = 0; start < records.from.size() && shrunk.tried < budget;) {
        const std::size_t count = (records.from.size() - start + chunk - 1) / chunk;
        const std::size_t found = first_failing(count, [&](std::size_t i) {
          return std::optional<Records>(records.Without(start + i * chunk, chunk));
        });
        if (found == count) break;
        start += found * chunk;  // tried again there, on the records as they are now
        smaller = true;
      }
      if (chunk == 1 || shrunk.tried >= budget) break;
    }
    for (std::uint32_t v = records.n; v >= 1 && records.n > 1 && shrunk.tried < budget;) {
      const std::uint32_t top = std::min(v, records.n);
      const std::size_t found = first_failing(top, [&](std::size_t i) {
        return std::optional<Records>(records.WithoutVertex(top - static_cast<std::uint32_t>(i)));
      });
      if (found == top) break;
      v = top - static_cast<std::uint32_t>(found) - 1;
      smaller = true;
    }
    // The two ends of a link made one: a cycle that only keeps its part together shrinks to a
    // vertex.
    for (std::size_t i = 0; i < records.from.size() && records.n > 1 && shrunk.tried < budget;) {
      const std::size_t start = i;
      const std::size_t found =
          first_failing(records.from.size() - start, [&](std::size_t j) -> std::optional<Records> {
            std::uint32_t a = records.from[start + j];
            std::uint32_t b = records.to[start + j];
            if (a == b) return std::nullopt;
            return records.Merged(std::min(a, b), std::max(a, b));
          });
      if (found == records.from.size() - start) break;
      i = start + found + 1;
      smaller = true;
    }
  }
  return shrunk;
}

namespace {

// The kinds a run takes in turn: those asked for, else the exercise's.
std::vector<std::string> KindsOf(const StressOptions& options) {
  std::vector<std::string> kinds = options.kinds;
  if (kinds.empty()) {
    for (const GeneratorKind& kind : GeneratorKinds()) {
      if (!kind.any_size) kinds.emplace_back(kind.name);
    }
  }
  return kinds;
}

StressTest Candidate(const std::vector<std::string>& kinds, const std::vector<long long>& sizes,
                     long long i) {
  long long size_count = std::max<long long>(1, static_cast<long long>(sizes.size()));
  long long kind_count = static_cast<long long>(kinds.size());
  StressTest test;
  test.kind = kinds[static_cast<std::size_t>(i % kind_count)];
  if (!sizes.empty()) test.n = sizes[static_cast<std::size_t>(i / kind_count % size_count)];
  test.seed = static_cast<std::uint64_t>(i / (kind_count * size_count) + 1);
  return test;
}

}  // namespace

std::vector<std::string> SetterGeneratorWords(const StressOptions& options, std::uint64_t seed) {
  std::vector<std::string> words = options.generator_command;
  for (std::string& word : words) {
    for (std::size_t at; (at = word.find("{seed}")) != std::string::npos;) {
      word.replace(at, 6, std::to_string(seed));
    }
  }
  return words;
}

host::ProgramLimits SetterGeneratorLimits() {
  host::ProgramLimits limits;
  limits.time_limit_ms = 60000;
  limits.memory_limit_bytes = std::uint64_t{4} << 30;
  limits.output_limit = std::size_t{1} << 30;
  return limits;
}

std::string RunSetterGenerator(host::Programs& programs, const StressOptions& options,
                               std::uint64_t seed, std::string& bytes) {
  host::ProgramLimits limits = SetterGeneratorLimits();
  limits.keep_errors = false;
  limits.containment.wanted = options.contain;
  host::ProgramRun run = programs.RunCaptured(SetterGeneratorWords(options, seed), "", limits);
  bytes = std::move(run.output);
  if (!run.fault.empty()) return run.fault;
  if (run.interrupted) return "stopped by a signal";
  if (!run.started) return "it cannot be started: " + run.why_not_started;
  if (run.timed_out) return "it ran out of its 60 s";
  if (run.memory_exceeded) return "it went over its memory limit of 4096 MiB";
  if (run.output_overflow) return "it wrote more than 1 GiB";
  if (run.status != 0) return "it ended with status " + std::to_string(run.status);
  if (bytes.empty()) return "it wrote nothing";
  return "";
}

StressTest StressCandidate(const StressOptions& options, long long i) {
  return Candidate(KindsOf(options), options.sizes, i);
}

StressPlan PlanStress(const StressOptions& options) {
  if (!options.generator_command.empty()) {
    // The setter's generator: its seeds in turn, each test what it writes.
    StressPlan plan;
    for (int i = 0; i < options.count; ++i) {
      plan.tests.push_back({"the generator", static_cast<std::uint64_t>(i + 1), -1});
    }
    return plan;
  }
  const std::vector<std::string> kinds = KindsOf(options);
  std::size_t pairs = kinds.size() * std::max<std::size_t>(1, options.sizes.size());
  // A kind and size whose first seeds are all refused makes no test at all.
  constexpr int SeedsTried = 16;
  struct Pair {
    int refused = 0;
    int made = 0;
    std::string why;
  };
  std::vector<Pair> seen(pairs);
  StressPlan plan;
  std::size_t dead = 0;
  for (long long i = 0; static_cast<int>(plan.tests.size()) < options.count && dead < pairs; ++i) {
    Pair& pair = seen[static_cast<std::size_t>(i) % pairs];
    if (pair.made == 0 && pair.refused >= SeedsTried) continue;
    StressTest test = Candidate(kinds, options.sizes, i);
    std::string why = GeneratorRefusal({test.kind, test.seed, test.n, -1, -1});
    if (why.empty()) {
      ++pair.made;
      plan.tests.push_back(std::move(test));
      continue;
    }
    ++pair.refused;
    pair.why = why;
    if (pair.made == 0 && pair.refused == SeedsTried) ++dead;
  }
  for (std::size_t p = 0; p < pairs; ++p) {
    if (seen[p].refused == 0) continue;
    StressTest test = Candidate(kinds, options.sizes, static_cast<long long>(p));
    std::string what = test.kind + (test.n > 0 ? " at n = " + std::to_string(test.n) : "");
    plan.refusals.push_back(seen[p].made == 0 ? what + ": no test (" + seen[p].why + ")"
                                              : what + ": " + std::to_string(seen[p].refused) +
                                                    " seeds passed over (" + seen[p].why + ")");
  }
  return plan;
}

namespace {

// A stress run in its steps: what it cannot do said first, a setter's generator checked, the
// tests run on the workers until the first failure, the summary, the failure made smaller, and
// the failure kept with the command that makes it again. The state the steps share is the
// members; what the workers change is under `reporting`.
class StressRun {
 public:
  StressRun(host::Host& host_in, host::Programs& programs_in, const StressOptions& options_in)
      : host(host_in),
        programs(programs_in),
        options(options_in),
        plan(PlanStress(options_in)),
        total(static_cast<int>(plan.tests.size())),
        columns(programs_in.TerminalColumns(2)),
        first_failure(total) {}

  StressEnding Run() {
    SayWhatItCannot();
    CheckGenerator();
    RunTests();
    if (std::optional<StressEnding> ended = Summarise()) return *ended;
    Shrink();
    return Keep();
  }

 private:
  void SayWhatItCannot() {
    if (std::string why_not; !options.contain || !programs.CanContain(why_not)) {
      frame::SayOnErrors(host, "verdict-stress: runs are not isolated: " +
                                   (options.contain ? why_not : "turned off (--no-sandbox)") +
                                   "\n");
    }
    for (const std::string& refusal : plan.refusals) {
      frame::SayOnErrors(host, "verdict-stress: " + refusal + "\n");
    }
  }

  void CheckGenerator() {
    // A setter's generator must make the same test of the same seed every time, or a failure
    // could not be made again: its first seed is run twice before any test is judged.
    if (!options.generator_command.empty() && total > 0) {
      std::string first, again;
      std::string why = RunSetterGenerator(programs, options, 1, first);
      if (why.empty()) why = RunSetterGenerator(programs, options, 1, again);
      if (why.empty() && first != again) {
        why = "it wrote two different tests for one seed; a failure could not be made again";
      }
      if (!why.empty()) generator_fault = "seed 1: " + why;
    }
  }

  double ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }

  // One line, cut to the terminal's width, redrawn in place a few times a second.
  void Progress() {
    double ms = ElapsedMs();
    if (columns <= 0 || ms - drawn_at < 100) return;
    drawn_at = ms;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f/s", ms > 0 ? done * 1000.0 / ms : 0.0);
    std::string line = "stress: " + std::to_string(done) + "/" + std::to_string(total) +
                       " tests, " + std::to_string(failures) + " failed, " + rate + ", " +
                       Seconds(ms) + "; now " + running;
    line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(columns - 1)));
    frame::SayOnErrors(host, "\r" + line + "\x1b[K");
  }

  // One worker: the next test until there are none, or one before it failed.
  void Work() {
    // A state of its own for each worker's judgements, large enough to keep off its stack.
    auto judging = std::make_unique<adapters::JudgeState>();
    for (;;) {
      int i = next.fetch_add(1);
      {
        std::lock_guard<std::mutex> lock(reporting);
        if (i >= total || i > first_failure || !tool_fault.empty() || !generator_fault.empty() ||
            programs.StopSignal() != 0) {
          return;
        }
        const StressTest& test = plan.tests[static_cast<std::size_t>(i)];
        running = test.kind + (test.n > 0 ? " n = " + std::to_string(test.n) : "");
      }
      const StressTest& test = plan.tests[static_cast<std::size_t>(i)];
      Generated generated;
      if (options.generator_command.empty()) {
        generated = Generate({test.kind, test.seed, test.n, -1, -1});
      } else if (std::string why =
                     RunSetterGenerator(programs, options, test.seed, generated.bytes);
                 !why.empty()) {
        std::lock_guard<std::mutex> lock(reporting);
        if (generator_fault.empty()) {
          generator_fault = "seed " + std::to_string(test.seed) + ": " + why;
        }
        continue;
      }
      Outcome outcome = RunOne(programs, options, generated.bytes, *judging);
      std::lock_guard<std::mutex> lock(reporting);
      if (outcome.failure == Failure::ToolFault) {
        if (tool_fault.empty()) tool_fault = outcome.reason;
        continue;
      }
      if (outcome.failure == Failure::Interrupted) continue;
      ++done;
      if (outcome.failure != Failure::None) {
        ++failures;
        if (i < first_failure) {
          first_failure = i;
          failed = std::move(outcome);
          failed_data = std::move(generated.bytes);
        }
      }
      Progress();
    }
  }

  void RunTests() {
    start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int j = 1; j < std::max(1, options.jobs); ++j) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the workers made, this thread among them, run every test all the same
      }
    }
    Work();
    for (std::thread& worker : workers) worker.join();
  }

  // The run's own failures, a stop, or every test passed end it here; a failure found goes on.
  std::optional<StressEnding> Summarise() {
    if (!tool_fault.empty()) {
      frame::SayOnErrors(host, (columns > 0 ? "\r\x1b[K" : std::string()) +
                                   "verdict-stress: the stress run itself failed (" + tool_fault +
                                   "); nothing is said of the solution\n");
      return StressEnding::ToolFailed;
    }
    if (!generator_fault.empty() && programs.StopSignal() == 0) {
      frame::SayOnErrors(host, (columns > 0 ? "\r\x1b[K" : std::string()) +
                                   "verdict-stress: the generator gives no test (" +
                                   generator_fault + "); nothing is said of the solution\n");
      return StressEnding::TooFewTests;
    }
    stopped_by = programs.StopSignal();

    double ms = ElapsedMs();
    std::string summary = "stress: " + std::to_string(done) + " tests in " + Seconds(ms);
    if (stopped_by != 0) {
      summary +=
          "; stopped by signal " + std::to_string(stopped_by) +
          (first_failure < total ? ", a failure found: test " + std::to_string(first_failure + 1)
                                 : ", no failure found by then");
    } else if (first_failure < total) {
      summary += "; first failure: test " + std::to_string(first_failure + 1);
    } else if (total < options.count) {
      summary += "; only " + std::to_string(total) + " of the " + std::to_string(options.count) +
                 " tests asked for could be made";
    } else {
      summary += "; no failure";
    }
    frame::SayOnErrors(host, (columns > 0 ? "\r\x1b[K" : "") + summary + "\n");
    if (first_failure >= total) {
      if (stopped_by != 0) return StressEnding::Stopped;
      return total == options.count && total > 0 ? StressEnding::AllAccepted
                                                 : StressEnding::TooFewTests;
    }
    if (failed.failure == Failure::CannotStart) {
      frame::SayOnErrors(host,
                         "verdict-stress: " + options.solution[0] + ": " + failed.reason + "\n");
      return StressEnding::CannotRun;
    }
    return std::nullopt;
  }

  void Shrink() {
    const StressTest& test = plan.tests[static_cast<std::size_t>(first_failure)];
    found = HeaderOf(failed_data);
    auto shrink_stops = [&] { return programs.StopSignal() != 0 || !shrink_fault.empty(); };
    if (options.shrink && stopped_by != 0) {
      shrink_note = "; not made smaller: stopped first";
    } else if (options.shrink && failed.failure == Failure::TimedOut) {
      shrink_note =
          "; not made smaller: each try of a solution that runs out of time takes its "
          "whole limit";
    } else if (options.shrink) {
      Failure wanted = failed.failure;
      // A wrong "No way" stays one: a smaller test must have an orientation to show it, and
      // one without is not run.
      static constexpr char WrongNoWay[] = "wrong answer: \"No way\" is wrong";
      const bool wrong_no_way =
          wanted == Failure::WrongAnswer && failed.reason.starts_with(WrongNoWay);
      // Tried on the workers, several at once: each try judges with a state of its own, and the
      // outcome of each candidate that fails is kept by its bytes, for the one the shrink takes.
      std::mutex shrinking;
      std::map<std::string, Outcome> failing;
      auto still_fails = [&](const std::string& candidate) {
        if (shrink_stops()) return false;
        auto judging = std::make_unique<adapters::JudgeState>();
        Outcome outcome = RunOne(programs, options, candidate, *judging);
        std::lock_guard<std::mutex> lock(shrinking);
        if (outcome.failure == Failure::ToolFault && shrink_fault.empty()) {
          shrink_fault = outcome.reason;
        }
        if (outcome.failure != wanted) return false;
        if (wrong_no_way && !outcome.reason.starts_with(WrongNoWay)) return false;
        failing[candidate] = std::move(outcome);
        return true;
      };
      auto shrink_started = std::chrono::steady_clock::now();
      // Between rounds of tries (none runs then): only the outcome of the test kept so far can
      // still be wanted, and tests at size are megabytes each.
      auto shown = [&](int tries, const std::string& data) {
        for (auto it = failing.begin(); it != failing.end();) {
          it = it->first == data ? std::next(it) : failing.erase(it);
        }
        if (columns <= 0) return;
        Counts now = HeaderOf(data);
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 shrink_started)
                           .count();
        std::string line = "stress: making test " + std::to_string(first_failure + 1) +
                           " smaller: " + std::to_string(tries) +
                           " tries, n = " + std::to_string(now.n) +
                           ", m = " + std::to_string(now.m) + ", " + Seconds(spent);
        line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(columns - 1)));
        frame::SayOnErrors(host, "\r" + line + "\x1b[K");
      };
      // First the generator's own smaller tests of the kind, a few seeds each, halving n while
      // one still fails the same way: cheap steps down from a large test. Then the records and
      // vertices of what is left, one candidate at a time.
      int tried = 0;
      // A setter's generator takes no size: its tests go straight to the records.
      const long long first_size = options.generator_command.empty() ? found.n / 2 : 0;
      for (long long size = first_size; size >= 1 && !shrink_stops(); size /= 2) {
        bool smaller = false;
        for (std::uint64_t seed = 1; seed <= 8 && !smaller; ++seed) {
          Generated candidate = Generate({test.kind, seed, size, -1, -1});
          if (!candidate.error.empty()) continue;
          ++tried;
          if (still_fails(candidate.bytes)) {
            failed_data = std::move(candidate.bytes);
            smaller = true;
          }
          shown(tried, failed_data);
        }
        if (!smaller) break;
      }
      const int before = tried;
      Shrunk smaller = ShrinkTestData(
          failed_data, still_fails, 3000, shrink_stops, options.jobs,
          [&](int tries, const std::string& data) { shown(before + tries, data); }, wrong_no_way);
      tried += smaller.tried;
      failed_data = std::move(smaller.data);
      if (auto kept = failing.find(failed_data); kept != failing.end()) {
        failed = std::move(kept->second);
      }
      if (columns > 0) frame::SayOnErrors(host, "\r\x1b[K");
      Counts now = HeaderOf(failed_data);
      shrunk = now.n != found.n || now.m != found.m;
      // Stopped partway, the smallest test that still failed is what is kept.
      std::string cut_short =
          programs.StopSignal() != 0
              ? " (stopped by signal " + std::to_string(programs.StopSignal()) + " partway)"
          : !shrink_fault.empty() ? " (cut short by the run's own failure: " + shrink_fault + ")"
                                  : "";
      shrink_note = "; made smaller in " + std::to_string(tried) + " tries" + cut_short +
                    ": n = " + std::to_string(now.n) + ", m = " + std::to_string(now.m) +
                    ", k = " + std::to_string(now.k);
    }
  }

  StressEnding Keep() {
    const StressTest& test = plan.tests[static_cast<std::size_t>(first_failure)];
    // A folder kept from an earlier run is emptied of its test first, so that a failure to write
    // one file never leaves an old one beside the new; a link at a name is removed, never
    // written through.
    std::string folder = options.keep;
    std::string reason_line = failed.reason + "\n";
    struct KeptFile {
      const char* name;
      const std::string& bytes;
    };
    const KeptFile kept_files[] = {
        {"/test.in", failed_data}, {"/answer.out", failed.answer}, {"/reason.txt", reason_line}};
    std::string why_not_kept;
    if (!programs.MakeFolder(folder.c_str())) why_not_kept = "the folder cannot be made";
    for (const KeptFile& file : kept_files) {
      if (why_not_kept.empty() && !programs.RemoveFile((folder + file.name).c_str())) {
        why_not_kept = "the old " + std::string(file.name + 1) + " cannot be removed";
      }
    }
    for (const KeptFile& file : kept_files) {
      if (!why_not_kept.empty()) break;
      std::string path = folder + file.name;
      if (host::IoCode code =
              frame::WriteFile(host, path.c_str(), file.bytes, host::LinkRule::Refuse)) {
        why_not_kept = frame::CannotWrite(path, code);
      }
    }
    std::string text = "verdict-stress: test " + std::to_string(first_failure + 1) + " (" +
                       test.kind + ", seed " + std::to_string(test.seed) +
                       ", n = " + std::to_string(found.n) + ", m = " + std::to_string(found.m) +
                       ", k = " + std::to_string(found.k) + shrink_note +
                       ") fails: " + failed.reason + "\n";
    text += why_not_kept.empty() ? "kept in " + folder + "/: test.in, answer.out, reason.txt\n"
                                 : "cannot keep it in " + folder + "/: " + why_not_kept + "\n";
    if (!shrunk || why_not_kept.empty()) {
      text += "again: " +
              Again(programs, options, test, why_not_kept.empty() ? folder + "/test.in" : "") +
              "\n";
    }
    frame::SayOnErrors(host, text);
    return programs.StopSignal() != 0 ? StressEnding::Stopped : StressEnding::FailureFound;
  }

  host::Host& host;
  host::Programs& programs;
  const StressOptions& options;
  const StressPlan plan;
  const int total;
  const int columns;
  std::atomic<int> next{0};
  std::mutex reporting;
  int first_failure;  // under `reporting`, as every field the workers change
  Outcome failed;
  std::string failed_data;
  int done = 0;
  int failures = 0;
  std::string tool_fault;                       // the first failure of the run itself
  std::string generator_fault;                  // the first failure of a setter's generator
  std::string running;                          // the test now running, for the progress line
  std::chrono::steady_clock::time_point start;  // when the tests began
  double drawn_at = -1000;
  int stopped_by = 0;  // the stop signal that came during the tests, or 0
  Counts found;        // the failing test's size as found
  std::string shrink_note;
  bool shrunk = false;
  // What the shrink met that is not the solution's: a stop signal, or a failure of the run.
  std::string shrink_fault;
};

}  // namespace

StressEnding RunStress(host::Host& host, host::Programs& programs, const StressOptions& options) {
  return StressRun(host, programs, options).Run();
}

}  // namespace kit
