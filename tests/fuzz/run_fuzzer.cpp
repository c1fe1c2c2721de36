// Fuzz target: whole judgements over the scripted host, with what must hold after every run.
//
// One input is split into the host's behaviour (the trailing bytes: standard output a device
// or a file, a fault at a chosen request, the size of reads) and three byte strings: standard
// input, the test data file "d" and the answer file "a". Half the inputs use the control line
// "d a" so that the judgement itself, not only the control line, gets explored. Flag bit 5
// judges "d" and "a" as the judge adapters do instead, with a lone LF ending a line, and puts
// the engine for any size against the plain reference; flag bit 6 makes "d" a mixed graph of
// the input's numbers, beyond the exercise's limits one time in three. A run without a fault
// is judged a second time with standard input delivered one byte a read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "adapters/adapter.h"
#include "large/engine.h"
#include "large/input.h"
#include "run/end_of_run.h"
#include "support/fake_host.h"
#include "support/judging.h"
#include "support/large_graph.h"
#include "support/reference_graph.h"
#include "verdict/run.h"

namespace {

using testing_support::FakeHost;
using testing_support::Fault;
using testing_support::FaultKind;

[[noreturn]] void Violated(const char* what, const std::string& output, int status) {
  std::fprintf(stderr, "invariant violated: %s (status %d, output %zu bytes: %.200s)\n", what,
               status, output.size(), output.c_str());
  std::abort();
}

using host::Code;

// The answer's first line as the judgement reads it: up to a CR or byte 26, 255 bytes at most.
std::string FirstLine(const std::string& file) {
  std::string line;
  for (char c : file) {
    if (c == '\r' || c == '\x1a' || line.size() == 255) break;
    line.push_back(c);
  }
  return line;
}

// The reference tries every orientation, at a cost of 2^k times (n + 1)^2: taken where that
// stays small enough for the fuzzer's pace.
bool OracleAffordable(const verdict::TestData& data) {
  return data.k <= 10 && (std::int64_t{1} << data.k) * (data.n + 1) * (data.n + 1) <= (1 << 22);
}

const host::IoCode FaultCodes[] = {
    Code::FileNotFound,  Code::PathNotFound,   Code::TooManyOpenFiles, Code::AccessDenied,
    Code::InvalidHandle, Code::DiskWriteShort, Code::DriveNotReady,    Code::WriteFault,
    Code::ReadFault,     Code::GeneralFailure,
};

// The host the input scripts, and whether standard input starts with the control line "d a".
// Test data for the engine of any size, made of the input's bytes: a header with k up to 23, so
// that it is beyond the exercise's limits one time in three, and records whose ends fall
// outside 1..n now and then.
std::string MixedGraphData(FuzzedDataProvider& input) {
  int n = input.ConsumeIntegralInRange<int>(1, 12);
  int k = input.ConsumeIntegralInRange<int>(0, 23);
  int m = k + input.ConsumeIntegralInRange<int>(0, 20);
  std::string data = std::to_string(n) + " " + std::to_string(m) + " " + std::to_string(k);
  data += input.ConsumeBool() ? "\r\n" : "\n";
  int records = m - input.ConsumeIntegralInRange<int>(0, 1);  // sometimes cut short
  for (int i = 0; i < records; ++i) {
    data += std::to_string(input.ConsumeIntegralInRange<int>(0, n)) + " " +
            std::to_string(input.ConsumeIntegralInRange<int>(1, n)) + "\n";
  }
  return data;
}

FakeHost ScriptedHost(FuzzedDataProvider& input, bool& fixed_control_line, bool& as_adapter) {
  auto flags = input.ConsumeIntegral<std::uint8_t>();
  int fault_request = input.ConsumeIntegralInRange<int>(1, 64);
  host::IoCode fault_code = input.PickValueInArray(FaultCodes);
  std::size_t max_read = input.ConsumeIntegralInRange<std::size_t>(0, 8);

  FakeHost host;
  host.standard_output_kind = flags & 1 ? host::DeviceKind::Character : host::DeviceKind::File;
  fixed_control_line = (flags & 2) != 0;
  as_adapter = (flags & 32) != 0;
  host.standard_input = input.ConsumeRandomLengthString(300);
  if (fixed_control_line) host.standard_input = "d a\r\n" + host.standard_input;
  host.files["d"] = flags & 64 ? MixedGraphData(input) : input.ConsumeRandomLengthString(100000);
  host.files["a"] = input.ConsumeRemainingBytesAsString();
  host.max_read = max_read;
  switch (flags >> 2 & 7) {
    case 4:
      host.fault = Fault{fault_request, FaultKind::Fail, fault_code};
      break;
    case 5:
      host.fault = Fault{fault_request, FaultKind::ShortTransfer};
      break;
    case 6:
      host.fault = Fault{fault_request, FaultKind::EmptyRead};
      break;
    case 7:
      host.fault = Fault{fault_request, FaultKind::UserBreak};
      break;
    default:
      break;
  }
  return host;
}

// The adapters' ending: one short printable line, and the blame where the source of the
// fault says (the contestant's only for the output's absence or content).
void CheckAdapterEnding(const adapters::Result& result, const FakeHost& host) {
  const std::string& message = result.message;
  if (!host.output.empty()) Violated("the adapter's run wrote to standard output", message, 0);
  if (message.empty() || message.size() > 240) Violated("message size", message, 0);
  for (char c : message) {
    if (c < 32 || c > 126) Violated("a message byte that is not printable", message, 0);
  }
  auto starts = [&](const char* words) { return message.rfind(words, 0) == 0; };
  bool judges = starts("the test data") || starts("the output cannot be read") ||
                starts("the output cannot be opened") || starts("the judgement was interrupted");
  bool malformed =
      starts("the output file is missing") || starts("the first line") || starts("byte ");
  if ((result.outcome == adapters::Outcome::JudgeFailure) != judges ||
      (result.outcome == adapters::Outcome::PresentationError) != malformed) {
    Violated("an ending blamed on the wrong party", message, 0);
  }
  if (!host.break_restored) Violated("break not restored", message, 0);
}

// The engine of any size on test data it takes: its decision on "No way" as the plain reference
// makes it (every orientation tried where k is small, the theorem written plainly otherwise),
// its witness one that connects, and a refusal one short printable line.
void CheckLargeEngine(const FakeHost& host) {
  FakeHost reading;
  reading.files = host.files;
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(reading, "d", graph, failure)) {
    const std::string& message = failure.message;
    if (message.empty() || message.size() > 240) Violated("a refusal's size", message, 0);
    for (char c : message) {
      if (c < 32 || c > 126) Violated("a refusal byte that is not printable", message, 0);
    }
    return;
  }
  if (graph.n > 40 || graph.m > 64) return;
  testing_support::MixedGraph g = testing_support::ToMixed(graph);
  bool reference_no_way;
  if (g.edges.size() <= 8) {
    reference_no_way = testing_support::EveryOrientationTried(g) == 'Y';
  } else {
    reference_no_way =
        !testing_support::Directed(g, std::string(g.edges.size(), '2')).StronglyConnected();
    for (std::size_t i = 0; i < g.edges.size(); ++i) {
      reference_no_way = reference_no_way || testing_support::IsBridge(g, i);
    }
  }
  finding::Finding finding = large::DecideNoWay(graph);
  bool connectable = finding.kind == large::FindingKind::Connectable;
  if (connectable == reference_no_way) Violated("the engine disagrees with the reference", "", 0);
  if (connectable) {
    std::string witness(finding.witness.begin(), finding.witness.end());
    if (!testing_support::Directed(g, witness).StronglyConnected()) {
      Violated("a witness that does not connect", witness, 0);
    }
  }
}

// A normal end: the whole verdict and no report; with the fixed control line and no fault,
// the line-end rule and, where affordable, the search against trying every orientation.
void CheckNormalEnd(FakeHost& host, const verdict::RunState& state, bool fixed_control_line) {
  const std::string& out = host.output;
  if (!host.report_bytes.empty()) Violated("a report after a verdict", out, 0);
  bool whole = out == "Y" || out == "N" || out == "Y\r\n" || out == "N\r\n";
  // A device that takes fewer bytes than asked for has done all it will: what it took is the
  // start of a verdict, maybe nothing at all.
  bool device_short = host.fault_hit && host.fault->kind == FaultKind::ShortTransfer &&
                      host.standard_output_kind == host::DeviceKind::Character && out.size() < 3 &&
                      (out.empty() || out[0] == 'Y' || out[0] == 'N') &&
                      (out.size() < 2 || out[1] == '\r');
  if (!whole && !device_short) Violated("a normal end without a whole verdict", out, 0);
  if (!fixed_control_line || host.fault_hit) return;
  std::string line = FirstLine(host.files["a"]);
  const verdict::TestData& data = state.data;
  bool well_formed = line != "No way" && static_cast<int>(line.size()) >= data.k &&
                     line.find_first_not_of("01") >= static_cast<std::size_t>(data.k);
  if ((out.size() == 3) != well_formed) Violated("the line-end rule", out, 0);
  if (line == "No way" && OracleAffordable(data) &&
      static_cast<std::uint8_t>(out[0]) !=
          testing_support::EveryOrientationTried(testing_support::FromTestData(data))) {
    Violated("the search disagrees with trying every orientation", out, 0);
  }
}

// A run-time error: a code of the table, and its 33-byte report last, after at most the
// verdict's bytes.
void CheckRunTimeErrorEnd(const FakeHost& host, const run::RunOutcome& outcome) {
  const std::string& out = host.output;
  int status = outcome.ExitStatus();
  if (!host::CanEndARunWithAReport(outcome.code)) Violated("a code outside the table", out, status);
  const std::string& report = host.report_bytes;
  if (report.size() != run::RunTimeErrorReportSize) Violated("report size", out, status);
  if (out.size() < report.size() ||
      out.compare(out.size() - report.size(), report.size(), report) != 0) {
    Violated("the report is not the last thing written", out, status);
  }
  auto expected = run::FormatRunTimeErrorReport(outcome.code, outcome.location);
  if (std::memcmp(expected.data(), report.data(), expected.size()) != 0 ||
      report.compare(0, 14, "Runtime error ") != 0) {
    Violated("the report does not carry the code", out, status);
  }
  if (out.size() - report.size() > 3) Violated("too much before the report", out, status);
}

// Every reader of standard input shares what was read ahead, so the same bytes give the same
// run however they arrive: here one byte a read.
void CheckSplitMakesNoDifference(const FakeHost& host, const run::RunOutcome& outcome,
                                 verdict::RunState& state) {
  FakeHost split;
  split.standard_output_kind = host.standard_output_kind;
  split.standard_input = host.standard_input;
  split.files = host.files;
  split.max_read = host.max_read;
  for (std::size_t at = 1; at < split.standard_input.size(); ++at) {
    split.standard_input_breaks.push_back(at);
  }
  std::memset(static_cast<void*>(&state), 0, sizeof(verdict::RunState));
  run::RunOutcome again = verdict::RunJudgement(split, state);
  if (again.end != outcome.end || again.code != outcome.code ||
      again.location != outcome.location || split.output != host.output) {
    Violated("the outcome depends on how standard input is split", host.output,
             outcome.ExitStatus());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  bool fixed_control_line = false;
  bool as_adapter = false;
  FakeHost host = ScriptedHost(input, fixed_control_line, as_adapter);
  if (as_adapter) {
    CheckLargeEngine(host);
    CheckAdapterEnding(adapters::JudgeFiles(host, testing_support::Judging(), "d", "a"), host);
    return 0;
  }

  static auto state = std::make_unique<verdict::RunState>();
  std::memset(static_cast<void*>(state.get()), 0, sizeof(verdict::RunState));
  run::RunOutcome outcome = verdict::RunJudgement(host, *state);

  const std::string& out = host.output;
  int status = outcome.ExitStatus();
  if (!state->context.ended) Violated("the run did not end through EndRun", out, status);
  if (!host.break_taken_over || !host.break_restored) Violated("break not restored", out, status);
  std::size_t input_bytes =
      host.standard_input.size() + host.files["d"].size() + host.files["a"].size();
  if (static_cast<std::size_t>(host.requests) > 4 * input_bytes + 64) {
    Violated("unbounded host requests", out, status);
  }
  switch (outcome.end) {
    case run::RunEnd::Normal:
      if (status != 0) Violated("a normal end with a nonzero status", out, status);
      CheckNormalEnd(host, *state, fixed_control_line);
      break;
    case run::RunEnd::RunTimeError:
      CheckRunTimeErrorEnd(host, outcome);
      break;
    case run::RunEnd::UserBreak:
      if (status != 255) Violated("a break without 255", out, status);
      if (!host.report_bytes.empty()) Violated("a report after a break", out, status);
      if (out.size() > 3) Violated("too much after a break", out, status);
      break;
  }
  // A fault counts requests, which a split changes, so only runs without one compare.
  if (!host.fault) CheckSplitMakesNoDifference(host, outcome, *state);
  return 0;
}
