// Helpers that run streams and whole judgements in-process over the scripted host.
#pragma once

#include <memory>
#include <string>

#include "run/end_of_run.h"
#include "run/run_context.h"
#include "support/fake_host.h"
#include "verdict/run.h"

namespace testing_support {

// A run context in its start-up state on `host`; big, so it lives on the heap.
inline std::unique_ptr<run::RunContext> StartedRun(FakeHost& host) {
  auto context = std::make_unique<run::RunContext>();
  run::StartUp(*context, host);
  return context;
}

// One whole judgement on `host`.
inline run::RunOutcome Judge(FakeHost& host) {
  auto state = std::make_unique<verdict::RunState>();
  return verdict::RunJudgement(host, *state);
}

// The report a run-time error with `code` at `offset` writes, as text.
inline std::string Report(int code, int offset) {
  auto bytes = run::FormatRunTimeErrorReport(static_cast<textio::IoCode>(code),
                                             static_cast<run::ErrorLocation>(offset));
  return std::string(bytes.begin(), bytes.end());
}

// Lines joined with CR LF after each.
inline std::string CrLf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace testing_support
