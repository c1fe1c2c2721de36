// Micro-benchmarks of the hot parts: the connectivity test, the search, number reading and a
// whole judgement in-process.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "run/end_of_run.h"
#include "support/fake_host.h"
#include "textio/reading.h"
#include "verdict/connectivity.h"
#include "verdict/judgement.h"
#include "verdict/run.h"

namespace {

using verdict::ArcMatrix;
using verdict::TestData;

// The cycle 1 -> 2 -> ... -> 210 -> 1. The expression v % 210 + 1 gives 210 for v = 209 and wraps
// to 1 for v = 210.
ArcMatrix Cycle() {
  ArcMatrix m{};
  for (int v = 1; v <= 210; ++v) m.Add(v, v % 210 + 1);
  return m;
}

// Takes each possible arc with a chance of one half, loops included. The fixed seed gives the same
// matrix on every run, so timings can be compared.
ArcMatrix Dense() {
  ArcMatrix m{};
  std::mt19937 random(5);
  for (int u = 1; u <= 210; ++u) {
    for (int v = 1; v <= 210; ++v) {
      if (random() % 2 == 0) m.Add(u, v);
    }
  }
  return m;
}

// Vertex 1 has no arc leaving it: the forward pass stops at once.
ArcMatrix FailsEarly() {
  ArcMatrix m = Dense();
  m.rows[0] = {};
  return m;
}

// The matrix is built once outside the timed loop. DoNotOptimize keeps the compiler from dropping
// a call whose result nobody uses.
void BM_StronglyConnected(benchmark::State& state, ArcMatrix (*make)()) {
  auto arcs = std::make_unique<ArcMatrix>(make());
  for (auto _ : state) benchmark::DoNotOptimize(verdict::StronglyConnected(*arcs, 210));
}
BENCHMARK_CAPTURE(BM_StronglyConnected, cycle_210, Cycle);
BENCHMARK_CAPTURE(BM_StronglyConnected, dense_210, Dense);
BENCHMARK_CAPTURE(BM_StronglyConnected, fails_early_210, FailsEarly);

// A 209-cycle with 15 redundant switchable edges and a switchable bridge to vertex 210.
std::unique_ptr<TestData> Bridge() {
  // Edges 1-2 up to 15-16 repeat arcs of the cycle, so their bits change nothing. Edge 209-210 is
  // the sole link of vertex 210 and can be passed one way only, so no orientation works and the
  // expected letter is 'Y'.
  auto data = std::make_unique<TestData>();
  data->n = 210;
  data->k = 16;
  for (int v = 1; v <= 209; ++v) data->fixed.Add(v, v % 209 + 1);
  for (int i = 0; i < 15; ++i) {
    data->edges.a[i] = static_cast<std::int16_t>(i + 1);
    data->edges.b[i] = static_cast<std::int16_t>(i + 2);
  }
  data->edges.a[15] = 209;
  data->edges.b[15] = 210;
  return data;
}

// A strongly connected core 1..194, then the chain 194 -> 195 -> ... -> 210 -> 1 whose 16
// links are switchable and listed backwards: only all ones closes it.
std::unique_ptr<TestData> OnlyOnes() {
  // For i = 0 the edge is listed as 196 195, and for i = 15 as 1 210, since 210 % 210 + 1 is 1.
  // Bit 1 turns each into the direction the chain needs.
  auto data = std::make_unique<TestData>();
  data->n = 210;
  data->k = 16;
  for (int v = 1; v <= 194; ++v) data->fixed.Add(v, v % 194 + 1);
  data->fixed.Add(194, 195);
  for (int i = 0; i < 16; ++i) {
    int tail = 195 + i;
    data->edges.a[i] = static_cast<std::int16_t>(tail % 210 + 1);
    data->edges.b[i] = static_cast<std::int16_t>(tail);
  }
  return data;
}

// The letter is compared in each iteration, so a judgement that became fast by being wrong shows
// up as an error instead of a good figure.
void BM_DecideNoWay(benchmark::State& state, std::unique_ptr<TestData> (*make)(),
                    std::uint8_t expected) {
  auto data = make();
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  for (auto _ : state) {
    if (verdict::LetterOf(verdict::DecideNoWay(*data, *arcs)) != expected) {
      state.SkipWithError("wrong verdict");
    }
  }
}
BENCHMARK_CAPTURE(BM_DecideNoWay, k16_bridge_no_way_right, Bridge, 'Y');
BENCHMARK_CAPTURE(BM_DecideNoWay, k16_only_ones_no_way_wrong, OnlyOnes, 'N');

// A header and 32767 records of two vertex numbers, the same text each time because the seed is
// fixed.
std::string ManyRecords() {
  std::mt19937 random(11);
  std::string text = "210 32767 16\r\n";
  for (int i = 0; i < 32767; ++i) {
    text += std::to_string(1 + random() % 210) + " " + std::to_string(1 + random() % 210) + "\r\n";
  }
  return text;
}

// Each iteration binds, opens and closes the stream again, so it reads the file from its start.
// The sum over the 3 header numbers and 65534 vertex numbers keeps the reads from being optimised
// away and stays far below the 32-bit limit.
void BM_ReadWholeNumber(benchmark::State& state) {
  testing_support::FakeHost host;
  host.files["f"] = ManyRecords();
  auto context = std::make_unique<run::RunContext>();
  run::StartUp(*context, host);
  for (auto _ : state) {
    textio::BindStream(context->file_stream, textio::ByteString::From("f"));
    textio::OpenForReading(*context, context->file_stream);
    std::int32_t sum = 0;
    for (int i = 0; i < 3 + 2 * 32767; ++i)
      sum += textio::ReadWholeNumber(*context, context->file_stream);
    benchmark::DoNotOptimize(sum);
    textio::CloseStream(*context, context->file_stream);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(host.files["f"].size()));
}
BENCHMARK(BM_ReadWholeNumber);

void BM_WholeRun(benchmark::State& state) {
  testing_support::FakeHost host;
  host.standard_input = "d a\r\n";
  host.files["d"] = ManyRecords();
  host.files["a"] = "No way\r\n";
  auto run_state = std::make_unique<verdict::RunState>();
  for (auto _ : state) {
    // A judgement starts from zeroed state, so what the previous iteration left in the reused
    // block is wiped, and the host is rewound to serve the same input again.
    std::memset(static_cast<void*>(run_state.get()), 0, sizeof(verdict::RunState));
    host.Rewind();
    run::RunOutcome outcome = verdict::RunJudgement(host, *run_state);
    if (outcome.ExitStatus() != 0) state.SkipWithError("the run failed");
  }
}
BENCHMARK(BM_WholeRun);

}  // namespace

BENCHMARK_MAIN();
