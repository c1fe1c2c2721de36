// The package's own judge: the tests checked by the package's validators, the submissions built
// once and run on every test several at once, each run judged through the ICPC protocol by the
// package's output validator, and the times held against the format's time rule.
#include "kit/verify.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "adapters/adapter.h"
#include "adapters/drawing.h"
#include "frame/frame.h"
#include "frame/memory_files.h"
#include "kit/package_files.h"
#include "kit/package_runs.h"
#include "textio/markup.h"

namespace kit {
namespace {

// The number of decimals is passed through the `*` in the format, so one helper serves the SVG
// coordinates, the JSON numbers and the table.
std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  // The loop variable must be unsigned: with a signed char, bytes from 128 up would be negative,
  // fall under the `c < 32` test and be written as escapes.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 32) {
      // Six characters and the terminating zero fit in these eight bytes, as the value is below 32
      // here.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

struct Test {
  std::string name;  // under data/, without ".in"
  std::string input;
  std::string answer;
  double size = 0;  // n + m, from its header
  bool readable = true;
  std::string refused;  // why it is no test at all, where it is none
  std::string kind;     // its name without the number before it: "hidden" for "06-hidden"
};

struct Submission {
  std::string expected;  // the folder: accepted, wrong_answer, ...
  std::string name;
  std::string source;
  std::vector<std::string> run_line;  // as built
  bool built = false;
  std::string why_not;
  std::string note;  // how its build or run differs from the format's own lines
};

// A run's verdict, and a submission's (that of its first run not AC): JE when the judge itself
// failed; Unknown only where the derived limit would judge otherwise, for a run it would not
// stop whose output was never judged.
enum class Verdict { AC, WA, TLE, RTE, JE, Unknown };

const char* Named(Verdict verdict) {
  switch (verdict) {
    case Verdict::AC:
      return "AC";
    case Verdict::WA:
      return "WA";
    case Verdict::TLE:
      return "TLE";
    case Verdict::RTE:
      return "RTE";
    case Verdict::JE:
      return "JE";
    case Verdict::Unknown:
      return "not known";
  }
  return "?";
}

struct Run {
  Verdict verdict = Verdict::JE;
  std::string detail;
  double cpu = 0;
  double wall = 0;
  std::uint64_t peak = 0;
  bool stopped = false;  // killed at its cap: it would have taken longer
  bool skipped = false;  // not run: the submission's verdict was settled by an earlier test
  std::string output;    // a wrong answer's output, where the page is to draw it
};

// The most of a wrong answer's output kept for its picture.
constexpr std::size_t MaxDrawnOutput = std::size_t{1} << 24;

// The verdict a submission's folder claims for it; none for a folder that claims nothing.
std::optional<Verdict> VerdictOfFolder(const std::string& folder) {
  if (folder == "accepted") return Verdict::AC;
  if (folder == "wrong_answer") return Verdict::WA;
  if (folder == "time_limit_exceeded") return Verdict::TLE;
  if (folder == "run_time_error") return Verdict::RTE;
  return std::nullopt;
}

// The tests under data/, depth first, in name order. Only regular files (or links to them) are
// read: a named pipe would wait for ever and a device never end, so a test that is one is kept
// as refused, by name. A link to a folder is not walked (two of them could make the walk
// endless). False, with why, when a folder cannot be listed to its end: a test or a folder
// left out would judge less than the package holds.
bool FindTests(host::Host& host, host::Programs& programs, const std::string& data,
               const std::string& under, std::vector<Test>& tests, std::string& why) {
  std::vector<host::Programs::Entry> entries;
  if (!programs.ListFolder((data + under).c_str(), entries)) {
    why = "the folder data" + under + " cannot be listed";
    return false;
  }
  auto regular = [&](const std::string& name) {
    for (const host::Programs::Entry& entry : entries) {
      if (entry.name == name) return entry.regular;
    }
    return true;  // not there: its read says so
  };
  for (const host::Programs::Entry& entry : entries) {
    std::string relative = under.empty() ? entry.name : under.substr(1) + "/" + entry.name;
    if (entry.folder) {
      if (!entry.link && !FindTests(host, programs, data, under + "/" + entry.name, tests, why)) {
        return false;
      }
      continue;
    }
    if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 3, 3, ".in") != 0) {
      continue;
    }
    Test test;
    test.name = relative.substr(0, relative.size() - 3);
    test.input = data + "/" + test.name + ".in";
    test.answer = data + "/" + test.name + ".ans";
    std::string answer_name = entry.name.substr(0, entry.name.size() - 3) + ".ans";
    if (!entry.regular || !regular(answer_name)) {
      test.readable = false;
      test.refused = std::string(entry.regular ? "its answer" : "its input") +
                     " is not a regular file (a pipe, a device or a socket)";
      tests.push_back(test);
      continue;
    }
    std::string header;
    test.readable = ReadFile(host, test.input, 256, header);
    double n = 0, m = 0;
    if (std::sscanf(header.c_str(), "%lf %lf", &n, &m) == 2) test.size = n + m;
    std::string base = test.name.substr(test.name.rfind('/') + 1);
    std::size_t start = base.find_first_not_of("0123456789");
    test.kind = start == std::string::npos ? base : base.substr(start);
    if (!test.kind.empty() && (test.kind[0] == '-' || test.kind[0] == '_')) {
      test.kind = test.kind.substr(1);
    }
    tests.push_back(test);
  }
  return true;
}

// The output validator's judgement of `output` on `test`, through the feedback folder `folder`.
Run Judge(Runner& runner, const std::string& validator, const Test& test, const std::string& output,
          const std::string& folder, const PackageLimits& package_limits, Run run) {
  OutputJudgement judged =
      JudgeOutput(runner, validator, test.input, test.answer, output, folder, package_limits);
  run.verdict = judged.word == OutputJudgement::Accepted   ? Verdict::AC
                : judged.word == OutputJudgement::Rejected ? Verdict::WA
                                                           : Verdict::JE;
  run.detail = judged.detail;
  return run;
}

// A submission's run on a test: its limits, and the verdict its ending or the validator gives.
Run RunSubmission(Runner& runner, const std::string& validator, const Submission& submission,
                  const Test& test, const std::string& input, double limit, double cap,
                  const PackageLimits& limits, const std::string& folder, int core,
                  bool keep_output = false) {
  host::ProgramLimits bounds;
  bounds.time_limit_ms = static_cast<int>(std::ceil(cap * 1000)) + 500;
  bounds.memory_limit_bytes = static_cast<std::uint64_t>(limits.memory_mib * 1048576);
  bounds.output_limit = static_cast<std::size_t>(limits.output_mib * 1048576);
  bounds.core = core;
  bounds.containment = runner.Untrusted();
  host::ProgramRun ran = runner.programs.RunCaptured(submission.run_line, input, bounds);
  Run run;
  run.cpu = ran.cpu_seconds;
  run.wall = ran.wall_seconds;
  run.peak = ran.peak_memory_bytes;
  if (runner.Faulted(ran, "a run of " + submission.name + " on " + test.name)) {
    // The verifier's failure, not the submission's: nothing is said of it.
    run.verdict = Verdict::JE;
    run.detail = "the verifier failed: " + ran.fault;
  } else if (ran.interrupted) {
    run.verdict = Verdict::JE;
    run.detail = "interrupted";
  } else if (!ran.started) {
    run.verdict = Verdict::RTE;
    run.detail = "it cannot be started: " + ran.why_not_started;
  } else if (ran.timed_out || run.cpu > limit) {
    run.verdict = Verdict::TLE;
    run.stopped = ran.timed_out;
    if (ran.timed_out) run.cpu = std::max(run.cpu, cap);
  } else if (ran.memory_exceeded) {
    run.verdict = Verdict::RTE;
    run.detail = "over the memory limit";
  } else if (ran.output_overflow) {
    run.verdict = Verdict::RTE;
    run.detail = "over the output limit";
  } else if (ran.status != 0) {
    run.verdict = Verdict::RTE;
    run.detail = ran.status > 128 ? "signal " + std::to_string(ran.status - 128)
                                  : "status " + std::to_string(ran.status);
  } else {
    run = Judge(runner, validator, test, ran.output, folder, limits, run);
    if (keep_output && run.verdict == Verdict::WA && ran.output.size() <= MaxDrawnOutput) {
      run.output = std::move(ran.output);
    }
  }
  return run;
}

// Its fastest run's time, and every run not stopped at its cap, as (size, time).
double StartOf(const std::vector<Run>& runs) {
  double start = 0;
  for (const Run& run : runs) {
    if (!run.skipped) start = start == 0 ? run.cpu : std::min(start, run.cpu);
  }
  return start;
}
std::vector<std::pair<double, double>> Timed(const std::vector<Test>& tests,
                                             const std::vector<Run>& runs,
                                             const std::string& kind = "") {
  std::vector<std::pair<double, double>> points;
  for (std::size_t t = 0; t < tests.size(); ++t) {
    if (!runs[t].stopped && !runs[t].skipped && (kind.empty() || tests[t].kind == kind)) {
      points.push_back({tests[t].size, runs[t].cpu});
    }
  }
  return points;
}

struct Outcome {
  Verdict verdict = Verdict::AC;
  std::string first_test;  // the first test whose verdict is not AC
  std::string detail;
  std::size_t slowest = 0;  // the test it took longest on
  double slowest_seconds = 0;
  bool slowest_stopped = false;  // and it was stopped there
  std::uint64_t peak = 0;
  std::size_t run = 0;     // tests it was run on
  std::size_t failed = 0;  // of them, those it did not pass
};

Outcome Summarise(const std::vector<Test>& tests, const std::vector<Run>& runs) {
  Outcome outcome;
  for (std::size_t t = 0; t < tests.size(); ++t) {
    const Run& run = runs[t];
    if (run.skipped) continue;
    ++outcome.run;
    if (run.verdict != Verdict::AC) ++outcome.failed;
    if (run.verdict != Verdict::AC && outcome.verdict == Verdict::AC) {
      outcome.verdict = run.verdict;
      outcome.first_test = tests[t].name;
      outcome.detail = run.detail;
    }
    if (run.cpu >= outcome.slowest_seconds) {
      outcome.slowest_seconds = run.cpu;
      outcome.slowest = t;
      outcome.slowest_stopped = run.stopped;
    }
    outcome.peak = std::max(outcome.peak, run.peak);
  }
  return outcome;
}

// The picture of the times: tests by size along, time up, both on log scales; the limit and
// both bounds as lines; a mark a run, a colour a submission.
// The width a line of `text` takes at `size` pixels in a sans-serif face, taken generously (a
// wide letter's 0.62 em for every byte), so that the layout below never lets two texts meet.
double TextWidth(const std::string& text, double size) {
  return 0.62 * size * static_cast<double>(text.size());
}

// The chart of the times: every run's CPU time on a log scale (its values marked), the tests
// by size along the bottom, the limit and both bounds as lines named at their right end, and
// the legend below; each part's room is measured from its texts, so that none overlaps another
// or is cut at the edge. Test names stand upright under their runs while there is room for
// them; with more tests, the axis gives the sizes and each run's test is on its hover.
std::string Picture(const std::vector<Test>& tests, const std::vector<Submission>& submissions,
                    const std::vector<std::vector<Run>>& runs,
                    const std::vector<std::string>& labels, double limit,
                    const PackageLimits& limits) {
  constexpr double Font = 12, Small = 10, Line = 16, Gap = 8;
  std::vector<std::size_t> order(tests.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return tests[a].size < tests[b].size; });
  const double bounds[] = {limit, limit / limits.ac_to_time_limit,
                           limit * limits.time_limit_to_tle};
  const std::string bound_names[] = {
      "time limit " + Seconds(limit),
      "accepted must stay under " + Seconds(limit / limits.ac_to_time_limit),
      "too slow must pass " + Seconds(limit * limits.time_limit_to_tle)};
  const char* dashes[] = {"none", "6 3", "2 3"};
  // The scale: from a decade at or below the fastest run (and a hundredth of the accepted
  // bound) to one at or above 1.5 times the highest bound.
  double fastest = bounds[1] / 100;
  for (const auto& per : runs) {
    for (const Run& run : per) {
      if (!run.skipped) fastest = std::min(fastest, std::max(run.cpu, 1e-3));
    }
  }
  const double low = std::pow(10, std::floor(std::log10(fastest)));
  const double high = std::pow(10, std::ceil(std::log10(bounds[2] * 1.5)));
  // The room each part needs.
  double names_width = 0;
  for (const std::string& name : bound_names)
    names_width = std::max(names_width, TextWidth(name, Font));
  const double plot_width = std::clamp(14.0 * static_cast<double>(tests.size()), 480.0, 1400.0);
  const double spacing =
      order.size() > 1 ? plot_width / static_cast<double>(order.size() - 1) : plot_width;
  const bool upright_names = spacing >= Small + 4;
  double longest_test = 0;
  for (const Test& test : tests) longest_test = std::max(longest_test, TextWidth(test.name, Small));
  const double left = Gap + TextWidth("100 ms", Small) + Gap;
  const double top = Gap + Line + Gap;
  const double plot_height = 360;
  const double axis_room = (upright_names ? longest_test : Line) + 2 * Gap + Line;
  const double legend_top = top + plot_height + Gap + axis_room + Line;
  std::vector<std::size_t> shown;
  double legend_width = 0;
  for (std::size_t s = 0; s < submissions.size(); ++s) {
    if (!submissions[s].built) continue;
    shown.push_back(s);
    legend_width = std::max(legend_width, 24 + TextWidth(labels[s], Font));
  }
  const std::string title = "CPU time of each run (log scale), the tests by size (n + m)";
  const double width = std::max({left + plot_width + Gap + names_width + Gap,
                                 Gap + legend_width + Gap, Gap + TextWidth(title, Font) + Gap});
  const double height = legend_top + Line * static_cast<double>(shown.size()) + Gap;
  auto y = [&](double seconds) {
    double at = (std::log10(std::max(seconds, low)) - std::log10(low)) /
                (std::log10(high) - std::log10(low));
    return top + plot_height * (1 - std::min(1.0, at));
  };
  auto x = [&](std::size_t rank) {
    return order.size() > 1 ? left + spacing * static_cast<double>(rank) : left + plot_width / 2;
  };
  const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                           "#9467bd", "#8c564b", "#e377c2", "#17becf"};
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(width, 0) + "\" height=\"" +
      Fixed(height, 0) + "\" font-family=\"sans-serif\" font-size=\"" + Fixed(Font, 0) +
      "\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n<text x=\"" + Fixed(Gap, 1) +
      "\" y=\"" + Fixed(Gap + Font, 1) + "\">" + textio::MarkupEscaped(title) + "</text>\n";
  // The time axis: its decades, with 2 and 5 between them where they are few.
  const double decades = std::log10(high) - std::log10(low);
  for (double decade = low; decade <= high * 1.0001; decade *= 10) {
    for (double step : {1.0, 2.0, 5.0}) {
      double value = decade * step;
      if (value > high * 1.0001 || (step != 1 && decades > 4)) continue;
      std::string label = value < 1 ? Fixed(value * 1000, 0) + " ms" : Fixed(value, 0) + " s";
      svg += "<line class=\"tick\" x1=\"" + Fixed(left - 4, 1) + "\" x2=\"" +
             Fixed(left + plot_width, 1) + "\" y1=\"" + Fixed(y(value), 1) + "\" y2=\"" +
             Fixed(y(value), 1) + "\" stroke=\"#ddd\"/>\n<text class=\"tick\" x=\"" +
             Fixed(left - 6, 1) + "\" y=\"" + Fixed(y(value) + Small / 3, 1) + "\" font-size=\"" +
             Fixed(Small, 0) + "\" text-anchor=\"end\">" + label + "</text>\n";
    }
  }
  svg += "<line x1=\"" + Fixed(left, 1) + "\" x2=\"" + Fixed(left, 1) + "\" y1=\"" + Fixed(top, 1) +
         "\" y2=\"" + Fixed(top + plot_height, 1) + "\" stroke=\"black\"/>\n";
  // The bounds, each named at its right end; names that would meet are moved apart.
  std::vector<std::pair<double, std::size_t>> at;
  for (std::size_t b = 0; b < 3; ++b) at.push_back({y(bounds[b]), b});
  std::sort(at.begin(), at.end());
  double previous = -1e9;
  for (auto& [where, b] : at) {
    double label_y = std::max(where + Font / 3, previous + Line);
    previous = label_y;
    svg += "<line class=\"bound\" x1=\"" + Fixed(left, 1) + "\" x2=\"" +
           Fixed(left + plot_width, 1) + "\" y1=\"" + Fixed(where, 1) + "\" y2=\"" +
           Fixed(where, 1) + "\" stroke=\"black\" stroke-dasharray=\"" + dashes[b] +
           "\"/>\n<text class=\"label\" x=\"" + Fixed(left + plot_width + Gap, 1) + "\" y=\"" +
           Fixed(label_y, 1) + "\">" + textio::MarkupEscaped(bound_names[b]) + "</text>\n";
  }
  // The tests: upright names where there is room, else the sizes at a few ranks.
  const double axis_y = top + plot_height + Gap;
  if (upright_names) {
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      svg += "<text class=\"test\" x=\"" + Fixed(x(rank) + Small / 3, 1) + "\" y=\"" +
             Fixed(axis_y, 1) + "\" font-size=\"" + Fixed(Small, 0) +
             "\" text-anchor=\"end\" transform=\"rotate(-90 " + Fixed(x(rank) + Small / 3, 1) +
             " " + Fixed(axis_y, 1) + ")\">" + textio::MarkupEscaped(tests[order[rank]].name) +
             "</text>\n";
    }
  } else {
    const std::size_t marks = std::min<std::size_t>(order.size(), 6);
    for (std::size_t i = 0; i < marks; ++i) {
      std::size_t rank = marks > 1 ? i * (order.size() - 1) / (marks - 1) : 0;
      svg += "<text class=\"test\" x=\"" + Fixed(x(rank), 1) + "\" y=\"" +
             Fixed(axis_y + Small, 1) + "\" font-size=\"" + Fixed(Small, 0) + "\" text-anchor=\"" +
             (i == 0           ? "start"
              : i + 1 == marks ? "end"
                               : "middle") +
             "\">" + Fixed(tests[order[rank]].size, 0) + "</text>\n";
    }
  }
  svg += "<text x=\"" + Fixed(left, 1) + "\" y=\"" + Fixed(axis_y + axis_room - Gap / 2, 1) +
         "\" font-size=\"" + Fixed(Small, 0) + "\">" +
         (upright_names ? "tests, by size (n + m)"
                        : "n + m of the tests (each run's test on its hover)") +
         "</text>\n";
  for (std::size_t row = 0; row < shown.size(); ++row) {
    const std::size_t s = shown[row];
    const char* colour = colours[s % std::size(colours)];
    std::string points;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      const Run& run = runs[s][order[rank]];
      if (run.skipped) continue;
      points += Fixed(x(rank), 1) + "," + Fixed(y(run.cpu), 1) + " ";
      svg += "<circle class=\"run\" cx=\"" + Fixed(x(rank), 1) + "\" cy=\"" + Fixed(y(run.cpu), 1) +
             "\" r=\"3\" fill=\"" + colour + "\"><title>" +
             textio::MarkupEscaped(submissions[s].name + " on " + tests[order[rank]].name +
                                   " (n + m = " + Fixed(tests[order[rank]].size, 0) +
                                   "): " + Seconds(run.cpu) + ", " + Named(run.verdict)) +
             "</title></circle>\n";
    }
    const double legend_y = legend_top + Line * static_cast<double>(row);
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" points=\"" + points +
           "\"/>\n<line x1=\"" + Fixed(Gap, 1) + "\" x2=\"" + Fixed(Gap + 16, 1) + "\" y1=\"" +
           Fixed(legend_y - Font / 3, 1) + "\" y2=\"" + Fixed(legend_y - Font / 3, 1) +
           "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n<text class=\"legend\" x=\"" +
           Fixed(Gap + 24, 1) + "\" y=\"" + Fixed(legend_y, 1) + "\" fill=\"" + colour + "\">" +
           textio::MarkupEscaped(labels[s]) + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace

bool GlobMatches(const std::string& pattern, const std::string& name) {
  // The last '*' met and where in the name it began: a mismatch after it takes one more
  // character into it, so that no pattern costs more than its length times the name's.
  std::size_t p = 0, n = 0, star = std::string::npos, from = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      from = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++from;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The format's verifier (problemtools' verifyproblem.py, _compute_time_limit, read at commit
// a185fe9) rounds up in both formats, the legacy one with time_multiplier as ac_to_time_limit
// and a resolution of one second, in the same floating-point steps, so that a product a hair
// above a multiple goes up as it does there.
double DerivedTimeLimit(double slowest_accepted, const PackageLimits& limits) {
  double exact = slowest_accepted * limits.ac_to_time_limit;
  double resolution = limits.legacy ? 1.0 : limits.resolution;
  return std::max(1.0, std::ceil(exact / resolution)) * resolution;
}

TimeMargin MarginOf(const std::string& expected, double slowest, double limit,
                    const PackageLimits& limits) {
  TimeMargin margin;
  if (expected == "accepted") {
    margin.bound = limit / limits.ac_to_time_limit;
    margin.seconds = margin.bound - slowest;
    margin.ratio = slowest > 0 ? margin.bound / slowest : 0;
    margin.sure = slowest <= margin.bound;
  } else if (expected == "time_limit_exceeded") {
    margin.bound = limit * limits.time_limit_to_tle;
    margin.seconds = slowest - margin.bound;
    margin.ratio = margin.bound > 0 ? slowest / margin.bound : 0;
    margin.sure = slowest > margin.bound;
  }
  return margin;
}

// The slope of the least squares line through the logarithms of size and time, which is the
// exponent p in time ~ size^p. The points (100, 1) and (200, 4) give log 4 / log 2 = 2.
double GrowthExponent(const std::vector<std::pair<double, double>>& size_and_seconds) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  double count = 0;
  for (auto [size, seconds] : size_and_seconds) {
    // Points without a logarithm are ignored and do not count towards the two that are needed.
    if (size <= 0 || seconds <= 0) continue;
    double lx = std::log(size), ly = std::log(seconds);
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
    ++count;
  }
  // Proportional to the variance of the logarithms of the sizes. It is near zero when all sizes
  // are equal, where no slope exists and the division would blow up.
  double spread = count * sxx - sx * sx;
  if (count < 2 || spread <= 1e-12) return 0;
  return (count * sxy - sx * sy) / spread;
}

bool FitGrowth(const std::vector<std::pair<double, double>>& points, double start,
               double& exponent) {
  std::vector<std::pair<double, double>> kept;
  double smallest = 0, largest = 0;
  for (auto [size, seconds] : points) {
    if (seconds < 2 * start || seconds < 0.02 || size <= 0) continue;
    kept.push_back({size, seconds - start});
    smallest = smallest == 0 ? size : std::min(smallest, size);
    largest = std::max(largest, size);
  }
  if (kept.size() < 3 || largest < 4 * smallest) return false;
  exponent = GrowthExponent(kept);
  // The fit holds only where the sizes explain the times: nine tenths of their spread or more
  // on the logarithms' scale.
  double mean_x = 0, mean_y = 0;
  for (auto [size, seconds] : kept) {
    mean_x += std::log(size) / static_cast<double>(kept.size());
    mean_y += std::log(seconds) / static_cast<double>(kept.size());
  }
  double spread = 0, left = 0;
  for (auto [size, seconds] : kept) {
    double fitted = mean_y + exponent * (std::log(size) - mean_x);
    spread += (std::log(seconds) - mean_y) * (std::log(seconds) - mean_y);
    left += (std::log(seconds) - fitted) * (std::log(seconds) - fitted);
  }
  return spread > 0 && left <= 0.1 * spread;
}

namespace {

// The verification itself, in its steps over what they find of the package: its parts (the
// files, the limits, the tests, the validators), the tests checked, the submissions built, the
// runs (the limit settled between them), and the report. Each step but the last gives back
// GoOn, or the status to end with; RunVerify removes `work` and names what ended it early.
// -1: ended by a stop signal or the verifier's own failure, before anything was reported.
class Verification {
 public:
  // Every problem met, named in the report itself as well as on standard error as it comes.
  struct Problem {
    std::string kind;  // refused_test, not_built, claim, picture, page
    std::string name;  // the test or the submission
    std::string why;
  };
  // What a step says and finds, kept apart while two steps run at once.
  struct Ledger {
    std::vector<std::string> said;
    std::vector<Problem> problems;
    int failures = 0;
  };
  static constexpr int GoOn = -2;

  Verification(host::Host& host_in, Runner& runner_in, const VerifyOptions& options_in,
               std::string& work_in)
      : host(host_in),
        runner(runner_in),
        programs(runner_in.programs),
        options(options_in),
        package(options_in.package),
        work(work_in) {}

  int FindParts() {
    if (bool absent = false; !ReadFile(host, package + "/problem.yaml", 1 << 20, yaml, &absent)) {
      say("verdict-verify: " + package +
          (absent ? " has no problem.yaml" : "/problem.yaml is there but cannot be read"));
      return 3;
    }
    for (auto [name, text] :
         {std::pair{".timelimit", &timelimit}, std::pair{"domjudge-problem.ini", &ini},
          std::pair{"data/testdata.yaml", &testdata}}) {
      if (!ReadOptional(host, package + "/" + name, 1 << 16, *text)) {
        say("verdict-verify: " + package + "/" + name + " is there but cannot be read");
        return 3;
      }
    }
    if (std::string why; !ReadPackageLimits(yaml, timelimit, ini, limits, why)) {
      say("verdict-verify: " + package + "/" + why);
      return 3;
    }
    if (options.candidate_limit > 0) {
      limits.stated = options.candidate_limit;
      limits.stated_from = "-t";
    }
    if (std::string why; !FindTests(host, programs, package + "/data", "", tests, why)) {
      say("verdict-verify: " + why);
      return 3;
    }
    if (!options.tests.empty()) {
      // A pattern names a test, or a folder of them (a test group).
      auto chosen = [&](const Test& test) {
        for (const std::string& pattern : options.tests) {
          if (GlobMatches(pattern, test.name) || GlobMatches(pattern + "/*", test.name))
            return true;
        }
        return false;
      };
      tests.erase(
          std::remove_if(tests.begin(), tests.end(), [&](const Test& t) { return !chosen(t); }),
          tests.end());
    }
    if (tests.empty()) {
      say("verdict-verify: no test (data/**/*.in) in " + package +
          (options.tests.empty() ? "" : " that --tests names"));
      return 3;
    }
    std::string why;
    input_validator = PrepareProgram(host, runner, package + "/input_validators", limits, why);
    if (ended_early()) return -1;
    if (input_validator.empty()) {
      say("verdict-verify: the tests cannot be checked: " + why);
      return 3;
    }
    output_validator = PrepareProgram(host, runner, package + "/output_validators", limits, why);
    if (ended_early()) return -1;
    if (output_validator.empty()) {
      say("verdict-verify: the outputs cannot be judged: " + why);
      return 3;
    }
    if (!programs.MakeTemporaryFolder(work)) {
      work.clear();
      say("verdict-verify: no folder for the builds can be made");
      return 3;
    }
    runner.work = work;
    // Said once, before any run: a setter must know when a submission could touch the package.
    if (!options.contain) {
      not_isolated = "turned off (--no-sandbox)";
    } else if (std::string why_not; !programs.CanContain(why_not)) {
      not_isolated = why_not;
    }
    if (!not_isolated.empty()) {
      say("verdict-verify: runs are not isolated: " + not_isolated +
          "; a submission can read and change what this user can");
    }
    // The input validator's flags, from data/testdata.yaml (or problem.yaml, as older packages
    // say them).
    if (!ReadValidatorFlags(yaml, testdata, flags, why)) {
      say("verdict-verify: " + package + "/" + why);
      return 3;
    }
    return GoOn;
  }

  // The tests' checks and the submissions' builds need nothing of each other: both run at once,
  // and what each says and finds is given out after, the tests' first, as if one after the
  // other.
  int CheckTestsAndBuild() {
    Ledger checking, building;
    int made = GoOn;
    std::thread builder;
    try {
      builder = std::thread([&] { made = BuildSubmissions(building); });
    } catch (const std::system_error&) {
      made = BuildSubmissions(building);  // no thread to be had: one after the other
    }
    int tested = CheckTests(checking);
    if (builder.joinable()) builder.join();
    for (Ledger* ledger : {&checking, &building}) {
      for (const std::string& line : ledger->said) say(line);
      problems.insert(problems.end(), ledger->problems.begin(), ledger->problems.end());
      failures += ledger->failures;
    }
    return tested != GoOn ? tested : made;
  }

  int CheckTests(Ledger& ledger) {
    // 1. The tests: each input valid, each answer accepted as an output for its input.
    std::vector<std::string> test_faults(tests.size());
    bool ran = OnWorkers(runner, options.jobs, tests.size(), [&](std::size_t t, int) {
      std::string input;
      if (!tests[t].refused.empty()) {
        test_faults[t] = tests[t].refused;
        return;
      }
      if (!tests[t].readable || !read_shared(tests[t].input, input)) {
        test_faults[t] = "its input cannot be read";
        return;
      }
      test_faults[t] = InputRefusal(runner, input_validator, flags, input, tests[t].name, limits);
      if (!test_faults[t].empty() || runner.Failed() || programs.StopSignal() != 0) return;
      std::string answer;
      if (!read_shared(tests[t].answer, answer)) {
        test_faults[t] = "its answer cannot be read";
        return;
      }
      Run judged = Judge(runner, output_validator, tests[t], answer,
                         work + "/answer-" + std::to_string(t), limits, Run{});
      if (judged.verdict != Verdict::AC) {
        test_faults[t] = std::string("the output validator does not accept its answer (") +
                         Named(judged.verdict) +
                         (judged.detail.empty() ? "" : ": " + judged.detail) + ")";
      }
    });
    if (!ran || ended_early()) return -1;
    // A test the validators refuse judges nothing: it is named, and the runs go without it.
    std::vector<Test> valid;
    for (std::size_t t = 0; t < tests.size(); ++t) {
      if (test_faults[t].empty()) {
        valid.push_back(tests[t]);
        continue;
      }
      ++ledger.failures;
      ledger.said.push_back("test " + tests[t].name + ": " + test_faults[t]);
      ledger.problems.push_back({"refused_test", tests[t].name, test_faults[t]});
    }
    checked = tests.size();
    tests = valid;
    if (tests.empty()) {
      ledger.said.push_back("verdict-verify: no test is valid");
      return 3;
    }
    return GoOn;
  }

  int BuildSubmissions(Ledger& ledger) {
    // 2. The submissions, built once each.
    std::vector<host::Programs::Entry> folders;
    // A folder that cannot be listed to its end would leave submissions out without a word.
    if (!programs.ListFolder((package + "/submissions").c_str(), folders)) {
      ledger.said.push_back("verdict-verify: the folder submissions cannot be listed");
      return 3;
    }
    for (const host::Programs::Entry& folder : folders) {
      if (!folder.folder) continue;
      std::vector<host::Programs::Entry> files;
      if (!programs.ListFolder((package + "/submissions/" + folder.name).c_str(), files)) {
        ledger.said.push_back("verdict-verify: the folder submissions/" + folder.name +
                              " cannot be listed");
        return 3;
      }
      for (const host::Programs::Entry& file : files) {
        bool chosen = options.submissions.empty();
        for (const std::string& pattern : options.submissions) {
          chosen = chosen || GlobMatches(pattern, folder.name + "/" + file.name) ||
                   GlobMatches(pattern, file.name);
        }
        if (!chosen) continue;
        Submission submission;
        submission.expected = folder.name;
        submission.name = file.name;
        submission.source = package + "/submissions/" + folder.name + "/" + file.name;
        if (!VerdictOfFolder(folder.name)) {
          submission.why_not = "the folder " + folder.name + " claims no verdict";
        } else if (file.folder) {
          submission.why_not = "a folder of sources, which this judge does not build";
        } else if (!file.regular) {
          submission.why_not = "not a regular file (a pipe, a device or a socket)";
        }
        submissions.push_back(submission);
      }
    }
    bool ran = OnWorkers(runner, options.jobs, submissions.size(), [&](std::size_t s, int) {
      Submission& submission = submissions[s];
      if (!submission.why_not.empty()) return;
      // Each build in a folder of its own, where what it writes (bytecode, classes) lands.
      Built built_one =
          BuildSource(host, runner, submission.source, submission.name,
                      work + "/submission-" + std::to_string(s), work, limits, reading);
      submission.run_line = built_one.run_line;
      submission.built = built_one.built;
      submission.why_not = built_one.why_not;
      submission.note = built_one.note;
    });
    if (!ran || ended_early()) return -1;
    for (const Submission& submission : submissions) {
      if (submission.built) {
        ++built;
      } else {
        ledger.said.push_back("submission " + submission.expected + "/" + submission.name +
                              " skipped: " + submission.why_not);
        ledger.problems.push_back({submission.built ? "skipped_submission" : "not_built",
                                   submission.expected + "/" + submission.name,
                                   submission.why_not});
        // A claim that cannot be checked is no pass: only a folder that claims nothing is spared.
        if (VerdictOfFolder(submission.expected)) ++ledger.failures;
      }
    }
    if (built == 0) {
      ledger.said.push_back("verdict-verify: no submission could be built");
      return 3;
    }
    return GoOn;
  }

  int RunSubmissions() {
    // 3. The runs: the accepted ones first where the package states no limit, for the limit the
    // others are judged by (all at once where it states one); each run's cap the limit times
    // time_limit_to_tle, so that a slow submission is timed as far as its bound.
    runs.assign(submissions.size(), std::vector<Run>(tests.size()));
    columns = programs.TerminalColumns(2);
    for (const Submission& submission : submissions) total += submission.built ? tests.size() : 0;
    first_failure.assign(submissions.size(), tests.size());
    stated_or_probe = limits.stated > 0 ? limits.stated : 60;
    // A stated limit judges every submission from the start: all of them run at once, and the
    // slowest test's runs again come after, not between.
    const Which first = limits.stated > 0 ? Which::All : Which::Accepted;
    if (!run_all(first, stated_or_probe, stated_or_probe * limits.time_limit_to_tle) ||
        ended_early()) {
      return -1;
    }
    // The limit is derived from one figure, so that figure is taken with care: each accepted
    // submission's slowest accepted test is run twice more, and its time is the median of the
    // three (one run slowed by the machine, or one lucky, moves it not).
    {
      std::vector<std::pair<std::size_t, std::size_t>> again;
      for (std::size_t s = 0; s < submissions.size(); ++s) {
        if (!submissions[s].built || submissions[s].expected != "accepted") continue;
        std::size_t slowest = tests.size();
        for (std::size_t t = 0; t < tests.size(); ++t) {
          if (runs[s][t].verdict == Verdict::AC && !runs[s][t].skipped &&
              (slowest == tests.size() || runs[s][t].cpu > runs[s][slowest].cpu)) {
            slowest = t;
          }
        }
        if (slowest < tests.size()) again.push_back({s, slowest});
      }
      std::vector<std::vector<double>> times(again.size());
      bool timed = OnWorkers(runner, options.jobs, again.size() * 2, [&](std::size_t j, int core) {
        auto [s, t] = again[j / 2];
        std::string input;
        if (!read_shared(tests[t].input, input)) return;
        Run run = RunSubmission(runner, output_validator, submissions[s], tests[t], input,
                                stated_or_probe, stated_or_probe * limits.time_limit_to_tle, limits,
                                work + "/feedback-again-" + std::to_string(j), core);
        std::lock_guard<std::mutex> lock(settling);
        if (run.verdict == Verdict::AC) times[j / 2].push_back(run.cpu);
      });
      if (!timed || ended_early()) return -1;
      for (std::size_t i = 0; i < again.size(); ++i) {
        auto [s, t] = again[i];
        times[i].push_back(runs[s][t].cpu);
        std::sort(times[i].begin(), times[i].end());
        runs[s][t].cpu = times[i][times[i].size() / 2];
      }
    }
    for (std::size_t s = 0; s < submissions.size(); ++s) {
      if (!submissions[s].built || submissions[s].expected != "accepted") continue;
      for (std::size_t t = 0; t < tests.size(); ++t) {
        if (runs[s][t].verdict == Verdict::AC && runs[s][t].cpu >= slowest_accepted) {
          slowest_accepted = runs[s][t].cpu;
          slowest_test = tests[t].name;
        }
      }
    }
    derived = DerivedTimeLimit(slowest_accepted, limits);
    limit = limits.stated > 0 ? limits.stated : derived;
    bool all_ran =
        first == Which::All || run_all(Which::Others, limit, limit * limits.time_limit_to_tle);
    if (columns > 0) frame::SayOnErrors(host, "\r\x1b[K");
    if (!all_ran || ended_early()) return -1;
    return GoOn;
  }

  int Report() {
    Settle();
    std::vector<std::string> labels(submissions.size());
    for (const Row& row : rows) labels[row.s] = row.submission + GrowthText(row.growth);
    const std::string chart = options.picture.empty() && options.html.empty()
                                  ? std::string()
                                  : Picture(tests, submissions, runs, labels, limit, limits);
    // A file the report was asked to write and could not is a problem of the report itself.
    auto write = [&](const std::string& path, const std::string& kind, const std::string& text) {
      if (path.empty()) return;
      bool link = false;
      host::IoCode code = frame::WriteFile(host, path.c_str(), text, host::LinkRule::Refuse, &link);
      if (code == 0) return;
      say("verdict-verify: " + frame::CannotWrite(path, code, link));
      problems.push_back({kind, path, frame::CannotWrite(path, code, link)});
      ++failures;
    };
    write(options.picture, "picture", chart);
    if (!options.html.empty()) write(options.html, "page", Html(chart, Drawings()));
    // A verification whose report is lost told nobody anything: never a success.
    if (!frame::WriteText(host, 1, options.json ? Json() : Table())) {
      runner.Fault("its report cannot be written to standard output");
      return -1;
    }
    return failures == 0 ? 0 : 1;
  }

 private:
  // The report's model, one row a submission run: what the table and the JSON are written from.
  struct Row {
    std::size_t s = 0;       // the submission's index
    std::string submission;  // folder/name
    std::optional<Verdict> claimed;
    bool as_claimed = false;
    Outcome outcome;
    bool timed = false;  // its folder claims a time: accepted, or too slow
    TimeMargin margin;
    std::vector<std::pair<std::string, double>> growth;  // (the tests' kind, the exponent)
  };

  static std::string GrowthText(const std::vector<std::pair<std::string, double>>& growth) {
    std::string text;
    for (const auto& [kind, exponent] : growth) {
      text +=
          std::string(text.empty() ? " ~ (n + m)^" : ", ^") + Fixed(exponent, 1) + " on " + kind;
    }
    return text;
  }

  // 4. The verdicts against the folders, the margins, the growth, and what the derived limit
  // would judge otherwise, as rows and notes.
  void Settle() {
    sample = yaml.find("# A SAMPLE, NOT FOR UPLOAD") != std::string::npos;
    // The project's own sample builds say so in a comment at the head of their problem.yaml.
    if (sample) {
      notes.push_back(
          "this package is a sample (its problem.yaml says so): its tests leave out those the "
          "stated limit was set on, so a limit derived from them is not the package's");
    }
    // The tests refused and the submissions not run, first: the report names every problem.
    for (const Problem& problem : problems) {
      notes.push_back(problem.kind == "refused_test"
                          ? "test " + problem.name + ": " + problem.why
                          : "submission " + problem.name + " skipped: " + problem.why);
    }
    std::vector<std::string> kinds;
    for (const Test& test : tests) kinds.push_back(test.kind);
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    for (std::size_t s = 0; s < submissions.size(); ++s) {
      const Submission& submission = submissions[s];
      if (!submission.built) continue;
      Row row;
      row.s = s;
      row.submission = submission.expected + "/" + submission.name;
      row.claimed = VerdictOfFolder(submission.expected);
      row.outcome = Summarise(tests, runs[s]);
      const Outcome& outcome = row.outcome;
      row.as_claimed = row.claimed && outcome.verdict == *row.claimed;
      if (!row.as_claimed) {
        ++failures;
        std::string got =
            outcome.verdict == Verdict::AC
                ? "AC: it passed every test it ran (" + std::to_string(outcome.run) + ")"
                : std::string(Named(outcome.verdict)) + " on " + outcome.first_test +
                      (outcome.detail.empty() ? "" : " (" + outcome.detail + ")");
        std::string claim = got + ", where its folder " + submission.expected + "/ says " +
                            (row.claimed ? Named(*row.claimed) : "nothing");
        notes.push_back(row.submission + ": " + claim);
        problems.push_back({"claim", row.submission, claim});
      }
      if (!submission.note.empty()) notes.push_back(row.submission + ": " + submission.note);
      row.timed = row.claimed == Verdict::AC || row.claimed == Verdict::TLE;
      row.margin = MarginOf(submission.expected, outcome.slowest_seconds, limit, limits);
      // A run stopped at its cap, the bound itself, would have gone on past it.
      if (row.claimed == Verdict::TLE && outcome.slowest_stopped) row.margin.sure = true;
      std::string slowest = tests[outcome.slowest].name;
      if (row.claimed == Verdict::AC && !row.margin.sure) {
        notes.push_back(submission.name + ": slowest " + Seconds(outcome.slowest_seconds) + " on " +
                        slowest + ", limit " + Seconds(limit) + ": needs a limit of at least " +
                        Seconds(outcome.slowest_seconds * limits.ac_to_time_limit) +
                        " to be a sure AC");
      } else if (row.claimed == Verdict::TLE && !row.margin.sure) {
        notes.push_back(submission.name + ": slowest " + Seconds(outcome.slowest_seconds) + " on " +
                        slowest + ", limit " + Seconds(limit) + ": needs more than " +
                        Seconds(limit * limits.time_limit_to_tle) + " to be a sure TLE");
      }
      // The growth with the tests' size, over the tests of each kind; a time that does not grow
      // with n + m (it follows k, or nothing) says nothing here.
      double start = StartOf(runs[s]);
      for (const std::string& kind : kinds) {
        double exponent = 0;
        if (FitGrowth(Timed(tests, runs[s], kind), start, exponent) && exponent >= 0.1) {
          row.growth.push_back({kind, exponent});
        }
      }
      if (!row.growth.empty()) notes.push_back(submission.name + GrowthText(row.growth));
      rows.push_back(row);
    }
    if (limits.stated > 0 && std::fabs(limits.stated - derived) > 1e-9) {
      notes.push_back("the stated limit " + Seconds(limits.stated) + " differs from the " +
                      Seconds(derived) + " the rule derives");
      // The judging systems differ on which they judge with (the format's verifier derives,
      // DOMjudge's import takes the stated one): each verdict the other would change is named.
      for (const Row& row : rows) {
        std::vector<Run> under = runs[row.s];
        for (Run& run : under) {
          if (run.verdict != Verdict::TLE && run.verdict != Verdict::JE && run.cpu > derived) {
            run.verdict = Verdict::TLE;
          } else if (run.verdict == Verdict::TLE && run.cpu <= derived &&
                     (!run.stopped || run.cpu < derived)) {
            run.verdict = Verdict::Unknown;  // not stopped there: its output was never judged
          }
        }
        Outcome other = Summarise(tests, under);
        if (other.verdict != row.outcome.verdict) {
          notes.push_back(row.submission + ": " + Named(row.outcome.verdict) +
                          " with the stated limit, " + Named(other.verdict) + " (on " +
                          other.first_test + ") with the derived " + Seconds(derived));
        }
      }
    }
  }

  std::string LimitLine() const {
    return "time limit " + Seconds(limit) +
           (limits.stated > 0 ? " (stated in " + limits.stated_from + ")" : " (derived)") +
           "; the rule gives " + Seconds(derived) + " (slowest accepted " +
           Seconds(slowest_accepted) + " on " + slowest_test +
           ", the median of three runs, times " + Fixed(limits.ac_to_time_limit, 2) +
           (limits.legacy ? ", rounded up to a whole second)" : ", rounded up)");
  }

  static std::string FailingText(const Outcome& outcome) {
    return outcome.first_test.empty() ? "-"
                                      : outcome.first_test + " (" + std::to_string(outcome.failed) +
                                            " of " + std::to_string(outcome.run) + " run)";
  }

  static std::string MarginText(const Row& row) {
    // Stopped at its cap, the bound itself: how far past it it would have gone is not known.
    if (row.claimed == Verdict::TLE && row.outcome.slowest_stopped) {
      return "past it (stopped there)";
    }
    // A margin that rounds to nothing is no negative one.
    double shown = std::fabs(row.margin.seconds) < 0.005 ? 0.0 : row.margin.seconds;
    return row.timed ? (shown >= 0 ? "+" : "") + Fixed(shown, 2) + " s (" +
                           Fixed(row.margin.ratio, 2) + "x)"
                     : "-";
  }

  // The table's columns, and each row's cells in them: the text and the page show the same.
  static constexpr const char* Columns[] = {"submission",         "expected",           "verdict",
                                            "first failing test", "slowest test",       "its time",
                                            "peak memory",        "margin to its bound"};
  std::array<std::string, std::size(Columns)> Cells(const Row& row) const {
    const Outcome& outcome = row.outcome;
    return {row.submission,
            row.claimed ? Named(*row.claimed) : "?",
            Named(outcome.verdict),
            FailingText(outcome),
            tests[outcome.slowest].name,
            (outcome.slowest_stopped ? "stopped at " : "") + Seconds(outcome.slowest_seconds),
            Fixed(static_cast<double>(outcome.peak) / 1048576, 0) + " MiB",
            MarginText(row)};
  }

  // A run's verdict with its detail, and its time, as the matrix gives them.
  static std::string RunVerdictText(const Run& run) {
    return Named(run.verdict) + (run.detail.empty() ? "" : " (" + run.detail + ")");
  }
  static std::string RunTimeText(const Run& run) {
    return (run.stopped ? "stopped at " : "") + Seconds(run.cpu);
  }

  std::string Table() const {
    std::string text = LimitLine() + "\n\n|";
    for (const char* column : Columns) text += std::string(" ") + column + " |";
    text += "\n|";
    for (std::size_t c = 0; c < std::size(Columns); ++c) text += "---|";
    text += "\n";
    for (const Row& row : rows) {
      text += "|";
      for (const std::string& cell : Cells(row)) text += " " + cell + " |";
      text += "\n";
    }
    if (!notes.empty()) text += "\n";
    for (const std::string& note : notes) text += "- " + note + "\n";
    if (options.print_matrix) {
      text += "\n| submission | test | verdict | time |\n|---|---|---|---|\n";
      for (const Row& row : rows) {
        for (std::size_t t = 0; t < tests.size(); ++t) {
          const Run& run = runs[row.s][t];
          text += "| " + row.submission + " | " + tests[t].name + " | " +
                  (run.skipped ? std::string("not run (settled)") : RunVerdictText(run)) + " | " +
                  (run.skipped ? std::string("-") : RunTimeText(run)) + " |\n";
        }
      }
    }
    return text + "\n" + std::to_string(checked) + " tests (" + std::to_string(tests.size()) +
           " valid), " + std::to_string(built) + " submissions run; " +
           (failures == 0 ? "every claim holds" : std::to_string(failures) + " problems") + "\n";
  }

  // One page of the whole report, needing nothing beside it (no script, no file, no network):
  // the limits, the table, the notes, every run in a matrix (its verdict by colour, its time
  // in the cell, the test's size and the limit on its hover), and the chart.
  // For the page: each submission that fails with a wrong answer, its first such test drawn
  // with the answer it gave, as the judgement's own picture shows it (dot run as the adapters
  // run it), or why it is not; tests that are no test data of this exercise are not drawn.
  std::vector<std::pair<std::string, std::string>> Drawings() {
    std::vector<std::pair<std::string, std::string>> drawings;
    auto state = std::make_unique<adapters::JudgeState>();
    for (const Row& row : rows) {
      const Outcome& outcome = row.outcome;
      if (outcome.verdict != Verdict::WA) continue;
      std::size_t t = 0;
      while (t < tests.size() && tests[t].name != outcome.first_test) ++t;
      if (t == tests.size() || runs[row.s][t].output.empty()) continue;
      std::string title = row.submission + " on " + tests[t].name;
      std::string input;
      if (!read_shared(tests[t].input, input)) continue;
      frame::MemoryFiles files({{"test data", &input}, {"output", &runs[row.s][t].output}});
      adapters::KeptFiles kept;
      adapters::Result judged = adapters::JudgeFiles(files, *state, "test data", "output", &kept);
      if (judged.outcome == adapters::Outcome::JudgeFailure) continue;
      std::string dot, svg, why;
      if (!adapters::DrawKept(kept, true, judged.message, dot, why) ||
          !adapters::RenderSvg(programs, dot, svg, why)) {
        drawings.push_back({title, "<p>Not drawn: " + textio::MarkupEscaped(why) + "</p>"});
        continue;
      }
      // Inline, without the XML prolog and document type a file of its own has.
      std::size_t start = svg.find("<svg");
      drawings.push_back({title, start == std::string::npos ? "" : svg.substr(start)});
    }
    return drawings;
  }

  std::string Html(const std::string& chart,
                   const std::vector<std::pair<std::string, std::string>>& drawings) const {
    auto text = [](const std::string& plain) { return textio::MarkupEscaped(plain); };
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
        text("verdict-verify: " + package) +
        "</title><style>\nbody{font-family:sans-serif;margin:1.5em;color:#222}"
        "table{border-collapse:collapse;margin:.6em 0}td,th{border:1px solid #bbb;padding:.2em "
        ".45em;font-size:.85em;white-space:nowrap}th{background:#eee}td.AC{background:#c8ecc8}td."
        "WA{background:#"
        "f6c1c1}"
        "td.TLE{background:#fbd9a6}td.RTE{background:#dcc6ef}td.JE{background:#ccc}"
        "td.skipped{background:#f4f4f4;color:#888}.bad{color:#b00;font-weight:bold}"
        ".wide{overflow-x:auto}"
        "th.test{writing-mode:vertical-rl;transform:rotate(180deg);white-space:nowrap}\n"
        "</style></head><body>\n<h1>" +
        text(package) + "</h1>\n<p>" +
        (failures == 0 ? std::string("Every test is valid and every claim holds.")
                       : "<span class=\"bad\">" + std::to_string(failures) + " problems.</span>") +
        " " + std::to_string(checked) + " tests (" + std::to_string(tests.size()) + " valid), " +
        std::to_string(built) + " submissions run" +
        (not_isolated.empty() ? "" : "; the runs were not isolated: " + text(not_isolated)) +
        ".</p>\n<p>" + text(LimitLine()) + "</p>\n";
    page += "<h2>Submissions</h2>\n<table><tr>";
    for (const char* column : Columns) page += std::string("<th>") + column + "</th>";
    page += "</tr>\n";
    for (const Row& row : rows) {
      const auto cells = Cells(row);
      page += "<tr>";
      for (std::size_t c = 0; c < cells.size(); ++c) {
        // The verdict coloured as it is, marked where it is not the one claimed.
        page += c == 2 ? "<td class=\"" + cells[c] + (row.as_claimed ? "" : " bad") + "\">"
                       : std::string("<td>");
        page += text(cells[c]) + "</td>";
      }
      page += "</tr>\n";
    }
    page += "</table>\n";
    if (!notes.empty()) {
      page += "<h2>Notes and problems</h2>\n<ul>\n";
      for (const std::string& note : notes) page += "<li>" + text(note) + "</li>\n";
      page += "</ul>\n";
    }
    page += "<h2>Every run</h2>\n<div class=\"wide\"><table><tr><th>submission</th>";
    for (const Test& test : tests) page += "<th class=\"test\">" + text(test.name) + "</th>";
    page += "</tr>\n";
    for (const Row& row : rows) {
      page += "<tr><td>" + text(row.submission) + "</td>";
      for (std::size_t t = 0; t < tests.size(); ++t) {
        const Run& run = runs[row.s][t];
        std::string hover = tests[t].name + " (n + m = " + Fixed(tests[t].size, 0) + "), limit " +
                            Seconds(limit) + ": ";
        if (run.skipped) {
          page += "<td class=\"skipped\" title=\"" +
                  text(hover + "not run, the verdict settled by an earlier test") + "\">-</td>";
          continue;
        }
        hover += RunVerdictText(run) + ", " + RunTimeText(run) + ", " +
                 Fixed(static_cast<double>(run.peak) / 1048576, 0) + " MiB";
        page += "<td class=\"" + std::string(Named(run.verdict)) + "\" title=\"" + text(hover) +
                "\">" + Named(run.verdict) + "<br>" + Seconds(run.cpu) + "</td>";
      }
      page += "</tr>\n";
    }
    page += "</table></div>\n<h2>Times</h2>\n" + chart;
    if (!drawings.empty()) {
      page += "<h2>First wrong answers, drawn</h2>\n";
      for (const auto& [title, drawing] : drawings) {
        page += "<h3>" + text(title) + "</h3>\n<div class=\"wide\">" + drawing + "</div>\n";
      }
    }
    page += "</body></html>\n";
    return page;
  }

  std::string Json() const {
    std::string json = "{\"isolated\": " + std::string(not_isolated.empty() ? "true" : "false") +
                       ", \"sample\": " + (sample ? "true" : "false") +
                       ", \"limit\": {\"stated\": " + Fixed(limits.stated, 3) +
                       ", \"stated_from\": " + JsonString(limits.stated_from) +
                       ", \"derived\": " + Fixed(derived, 3) +
                       ", \"slowest_accepted\": " + Fixed(slowest_accepted, 3) +
                       ", \"slowest_accepted_test\": " + JsonString(slowest_test) +
                       ", \"ac_to_time_limit\": " + Fixed(limits.ac_to_time_limit, 3) +
                       ", \"time_limit_to_tle\": " + Fixed(limits.time_limit_to_tle, 3) +
                       "},\n \"submissions\": [";
    for (const Row& row : rows) {
      const Outcome& outcome = row.outcome;
      std::string growth;
      for (const auto& [kind, exponent] : row.growth) {
        growth +=
            std::string(growth.empty() ? "" : ", ") + JsonString(kind) + ": " + Fixed(exponent, 2);
      }
      json += std::string(json.back() == '[' ? "" : ",") +
              "\n  {\"submission\": " + JsonString(row.submission) +
              ", \"expected\": " + JsonString(row.claimed ? Named(*row.claimed) : "") +
              ", \"verdict\": " + JsonString(Named(outcome.verdict)) +
              ", \"first_test\": " + JsonString(outcome.first_test) +
              ", \"as_claimed\": " + (row.as_claimed ? "true" : "false") +
              ", \"note\": " + JsonString(submissions[row.s].note) +
              ", \"slowest_test\": " + JsonString(tests[outcome.slowest].name) +
              ", \"slowest_seconds\": " + Fixed(outcome.slowest_seconds, 3) +
              ", \"peak_memory_bytes\": " + std::to_string(outcome.peak) +
              ", \"margin_seconds\": " + Fixed(row.margin.seconds, 3) +
              ", \"margin_ratio\": " + Fixed(row.margin.ratio, 3) + ", \"growth\": {" + growth +
              "}, \"runs\": [";
      for (std::size_t t = 0; t < tests.size(); ++t) {
        const Run& run = runs[row.s][t];
        json += std::string(t == 0 ? "" : ", ") + "{\"test\": " + JsonString(tests[t].name) +
                ", \"size\": " + Fixed(tests[t].size, 0) +
                ", \"verdict\": " + JsonString(Named(run.verdict)) +
                ", \"detail\": " + JsonString(run.detail) +
                ", \"cpu_seconds\": " + Fixed(run.cpu, 3) +
                ", \"wall_seconds\": " + Fixed(run.wall, 3) +
                ", \"stopped\": " + (run.stopped ? "true" : "false") +
                ", \"skipped\": " + (run.skipped ? "true" : "false") +
                ", \"peak_memory_bytes\": " + std::to_string(run.peak) + "}";
      }
      json += "]}";
    }
    json += "\n ],\n \"problems\": [";
    for (std::size_t p = 0; p < problems.size(); ++p) {
      json += std::string(p == 0 ? "" : ", ") + "{\"kind\": " + JsonString(problems[p].kind) +
              ", \"name\": " + JsonString(problems[p].name) +
              ", \"why\": " + JsonString(problems[p].why) + "}";
    }
    return json + "],\n \"tests\": " + std::to_string(checked) +
           ", \"valid_tests\": " + std::to_string(tests.size()) +
           ", \"failures\": " + std::to_string(failures) + "}\n";
  }

  void say(const std::string& line) { frame::SayOnErrors(host, line + "\n"); }
  bool ended_early() { return programs.StopSignal() != 0 || runner.Failed(); }
  // The workers' reads of the tests, one at a time through the host.
  bool read_shared(const std::string& path, std::string& text,
                   std::size_t most = std::size_t{1} << 31) {
    std::lock_guard<std::mutex> lock(reading);
    return ReadFile(host, path, most, text);
  }
  enum class Which { Accepted, Others, All };
  // Runs the accepted submissions, the others, or all, on every test, with `run_limit` judging
  // the time and `run_cap` stopping it.
  bool run_all(Which which, double run_limit, double run_cap) {
    std::vector<std::pair<std::size_t, std::size_t>> jobs;
    for (std::size_t s = 0; s < submissions.size(); ++s) {
      bool accepted = submissions[s].expected == "accepted";
      if (!submissions[s].built || (which == Which::Accepted && !accepted) ||
          (which == Which::Others && accepted)) {
        continue;
      }
      for (std::size_t t = 0; t < tests.size(); ++t) jobs.push_back({s, t});
    }
    return OnWorkers(runner, options.jobs, jobs.size(), [&](std::size_t j, int core) {
      auto [s, t] = jobs[j];
      bool settled;
      {
        std::lock_guard<std::mutex> lock(settling);
        settled = !options.whole_matrix && first_failure[s] < t;
      }
      // Each run reads its test afresh, so that only the tests running are held at once.
      std::string input;
      if (settled) {
        runs[s][t].skipped = true;
      } else if (!read_shared(tests[t].input, input)) {
        runs[s][t].verdict = Verdict::JE;
        runs[s][t].detail = "the test's input cannot be read";
      } else {
        runs[s][t] = RunSubmission(
            runner, output_validator, submissions[s], tests[t], input, run_limit, run_cap, limits,
            work + "/feedback-" + std::to_string(j) + (which == Which::Others ? "b" : "a"), core,
            !options.html.empty());
      }
      if (!runs[s][t].skipped && runs[s][t].verdict != Verdict::AC) {
        std::lock_guard<std::mutex> lock(settling);
        first_failure[s] = std::min(first_failure[s], t);
      }
      std::size_t finished = ++done;
      if (columns > 0) {
        std::lock_guard<std::mutex> lock(reporting);
        std::string line = "[" + std::to_string(finished) + "/" + std::to_string(total) + "] " +
                           submissions[s].name + " on " + tests[t].name;
        if (line.size() > static_cast<std::size_t>(columns) - 1) line.resize(columns - 1);
        frame::SayOnErrors(host, "\r" + line + "\x1b[K");
      }
    });
  }

  host::Host& host;
  Runner& runner;
  host::Programs& programs;
  const VerifyOptions& options;
  const std::string& package;
  std::string& work;
  // The package's parts.
  std::string yaml, timelimit, ini, testdata;
  PackageLimits limits;
  std::vector<Test> tests;
  std::size_t checked = 0;  // the tests found, valid or not
  std::string input_validator, output_validator;
  std::vector<std::string> flags;
  std::string not_isolated;  // why the runs are not contained, where they are not
  std::vector<Submission> submissions;
  std::size_t built = 0;
  // What the runs found, and the limit settled between them.
  std::vector<Problem> problems;
  int failures = 0;
  bool sample = false;  // a sample build of the package, not the package itself
  std::vector<Row> rows;
  std::vector<std::string> notes;
  std::mutex reporting;
  std::mutex reading;
  std::vector<std::vector<Run>> runs;
  int columns = 0;
  std::atomic<std::size_t> done{0};
  std::size_t total = 0;
  // For each submission, the first test it is known to fail: its later tests cannot change its
  // verdict, and are not run unless the whole matrix is asked for.
  std::vector<std::size_t> first_failure;
  std::mutex settling;
  double stated_or_probe = 0;
  double slowest_accepted = 0;
  std::string slowest_test;
  double derived = 0;
  double limit = 0;
};

int VerifyPackage(host::Host& host, Runner& runner, const VerifyOptions& options,
                  std::string& work) {
  Verification verification(host, runner, options, work);
  for (int (Verification::*step)() : {&Verification::FindParts, &Verification::CheckTestsAndBuild,
                                      &Verification::RunSubmissions}) {
    if (int status = (verification.*step)(); status != Verification::GoOn) return status;
  }
  return verification.Report();
}

}  // namespace

int RunVerify(host::Host& host, host::Programs& programs, const VerifyOptions& options) {
  Runner runner(programs);
  runner.contain = options.contain;
  runner.package = options.package;
  std::string work;
  int status = VerifyPackage(host, runner, options, work);
  // Removed however the verification ended: nothing of it outlives it.
  if (!work.empty()) programs.RemoveTree(work.c_str());
  auto say = [&](const std::string& line) { frame::SayOnErrors(host, line + "\n"); };
  if (int signal = programs.StopSignal(); signal != 0) {
    say("verdict-verify: stopped by signal " + std::to_string(signal) +
        "; every run ended, nothing verified");
    return 128 + signal;
  }
  if (runner.Failed()) {
    say("verdict-verify: the verifier itself failed (" + runner.fault +
        "); nothing is said of the package");
    return VerifierFailed;
  }
  return status;
}

}  // namespace kit
