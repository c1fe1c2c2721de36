// The generator: the same arguments give the same bytes (checked against digests kept here),
// every kind is valid test data, and each kind is what it says.
#include "kit/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kit/solution.h"
#include "kit/validator.h"
#include "large/engine.h"
#include "large/input.h"
#include "run/end_of_run.h"
#include "support/fake_host.h"
#include "support/large_graph.h"
#include "support/mixed_graph.h"
#include "support/process.h"
#include "support/reference_graph.h"
#include "verdict/run.h"
#include "verdict/test_data.h"

namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3u;
  return hash;
}

std::string Generate(std::string_view kind, std::uint64_t seed, int n = -1, int k = -1,
                     int m = -1) {
  kit::Generated g = kit::Generate({kind, seed, n, k, m});
  EXPECT_EQ(g.error, "") << kind;
  return g.bytes;
}

// The test data as the checker reads them.
struct Read {
  std::unique_ptr<verdict::RunState> state = std::make_unique<verdict::RunState>();
  bool ok = false;
};
Read ReadAsTheChecker(const std::string& bytes) {
  testing_support::FakeHost host;
  host.files["t"] = bytes;
  Read r;
  run::StartUp(r.state->context, host);
  textio::BindStreamToPath(r.state->context.file_stream, "t");
  r.ok = verdict::ReadBoundTestData(r.state->context, r.state->data);
  return r;
}

// Catches bytes that change from one machine, compiler or library to another: these digests
// were taken once and are kept; any change to a kind must change them on purpose.
TEST(Generate, TheSameArgumentsGiveTheSameBytes) {
  struct Digest {
    const char* kind;
    std::uint64_t seed;
    int n, k, m;
    std::uint64_t fnv1a;
  };
  const Digest digests[] = {
      {"random", 1, -1, -1, -1, 17531139686938664999u},
      {"only-one", 3, 210, 16, -1, 12568867022076171208u},
      {"listed-256", 2, -1, -1, -1, 9609872570119789968u},
      {"dense", 7, 50, 8, -1, 17402584362646630588u},
      {"ring", 1, 6, 2, -1, 12605707460396764327u},
      {"bridge", 4, 30, 3, 200, 7059404465999606621u},
  };
  for (const Digest& d : digests) {
    SCOPED_TRACE(d.kind);
    std::string bytes = Generate(d.kind, d.seed, d.n, d.k, d.m);
    EXPECT_EQ(bytes, Generate(d.kind, d.seed, d.n, d.k, d.m));
    EXPECT_EQ(Fnv1a(bytes), d.fnv1a) << std::hex << Fnv1a(bytes);
  }
  EXPECT_NE(Generate("random", 1), Generate("random", 2));
}

// Catches a kind that writes test data the validator refuses, that the checker reads
// otherwise, or that is not what it promises ("No way" right exactly where it must be), also
// when it is topped up to m edges.
TEST(Generate, EveryKindIsValidAndWhatItPromises) {
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  int connectable_random = 0;
  for (const kit::GeneratorKind& kind : kit::GeneratorKinds()) {
    if (kind.any_size) continue;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(seed));
      std::string bytes = Generate(kind.name, seed);
      if (seed % 4 == 0) {  // the same kind and seed with twice the edges, or at least 300
        Read plain = ReadAsTheChecker(bytes);
        int m = std::max(300, 2 * plain.state->data.m);
        bytes = Generate(kind.name, seed, plain.state->data.n, plain.state->data.k, m);
      }
      kit::Validation v = kit::ValidateTestData(bytes, {});
      ASSERT_TRUE(v.valid) << v.Message();
      Read r = ReadAsTheChecker(bytes);
      ASSERT_TRUE(r.ok);
      bool no_way = kit::JuryAnswer(r.state->data, *arcs) == "No way";
      if (kind.promise != kit::Promise::Either) {
        EXPECT_EQ(no_way, kind.promise == kit::Promise::NoWay);
      }
      if (kind.name == std::string_view("random")) connectable_random += no_way ? 0 : 1;
      if (r.state->data.k <= 12) {
        EXPECT_EQ(
            static_cast<std::uint8_t>(no_way ? 'Y' : 'N'),
            testing_support::EveryOrientationTried(testing_support::FromTestData(r.state->data)));
      }
    }
  }
  // The random kind is not mostly "No way": about half of its files hide an orientation.
  EXPECT_GE(connectable_random, 14);
  // A ring is never cut, whatever the seed (it once was: one coin per end of a link).
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    Read r = ReadAsTheChecker(Generate("ring", seed, 6, 2 + static_cast<int>(seed % 15)));
    ASSERT_TRUE(r.ok);
    EXPECT_NE(kit::JuryAnswer(r.state->data, *arcs), "No way") << seed;
  }
}

// Catches asked-for sizes that are not kept, and a refusal that does not say the range.
TEST(Generate, AskedForSizesAreKeptOrTheRangeIsSaid) {
  Read big = ReadAsTheChecker(Generate("only-one", 5, 210, 16));
  EXPECT_EQ(big.state->data.n, 210);
  EXPECT_EQ(big.state->data.k, 16);
  Read limits = ReadAsTheChecker(Generate("random", 3, 210, 16, 32767));
  EXPECT_EQ(limits.state->data.m, 32767);
  struct Refused {
    kit::GeneratorRequest request;
    const char* error;
  };
  const Refused refused[] = {
      {{"random", 1, 211}, "random: n in 1..210"},
      {{"random", 1, 10, 17}, "random: k in 0..16"},
      {{"two-parts", 1, 3, 2}, "two-parts: n in 4..210"},
      {{"only-one", 1, 10, 9}, "only-one: n in 11..210 for k = 9"},
      {{"bridge", 1, 10, 2, 32768}, "bridge: m in 11..32767 for this seed, n and k"},
      {{"no-such-kind", 1}, "unknown kind no-such-kind"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(kit::Generate(r.request).error, r.error);
  }
}

// Catches an "only one orientation" case that has another: only the jury's bits connect.
TEST(Generate, OnlyOneOrientationConnectsWhereItSaysSo) {
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    Read r = ReadAsTheChecker(Generate("only-one", seed, 20, 10));
    ASSERT_TRUE(r.ok);
    testing_support::MixedGraph g = testing_support::FromTestData(r.state->data);
    int connecting = 0;
    for (unsigned choice = 0; choice < (1u << 10); ++choice) {
      std::string bits;
      for (int i = 0; i < 10; ++i) bits += choice >> i & 1 ? '1' : '0';
      connecting += testing_support::Directed(g, bits).StronglyConnected() ? 1 : 0;
    }
    EXPECT_EQ(connecting, 1) << seed;
  }
}

// The test data of a kind for any size, as the engine for any size reads them.
large::Graph ReadLarge(const std::string& bytes) {
  std::string failure;
  large::Graph graph = testing_support::ReadLargeGraph(bytes, &failure);
  EXPECT_EQ(failure, "");
  return graph;
}

// Catches a kind for any size that is not what it promises, at small sizes (against every
// orientation tried), at middling ones (against the theorem, through the engine) and deep ones;
// and a jury answer at any size that does not connect the graph.
TEST(Generate, EveryKindForAnySizeIsWhatItPromises) {
  for (const kit::GeneratorKind& kind : kit::GeneratorKinds()) {
    if (!kind.any_size) continue;
    for (int n : {6, 9, 300, 20000}) {
      for (std::uint64_t seed = 1; seed <= (n < 100 ? 20u : 3u); ++seed) {
        SCOPED_TRACE(std::string(kind.name) + " n " + std::to_string(n) + " seed " +
                     std::to_string(seed));
        int m = n < 100 ? n + 8 : -1;
        int k = n < 100 ? 6 : -1;
        std::string bytes = Generate(kind.name, seed, n, k, m);
        large::Graph graph = ReadLarge(bytes);
        std::string answer = kit::JuryAnswer(graph);
        bool no_way = answer == "No way";
        EXPECT_EQ(no_way, kind.promise == kit::Promise::NoWay);
        if (!no_way) {
          EXPECT_EQ(
              large::JudgeOrientation(graph, reinterpret_cast<const std::uint8_t*>(answer.data()))
                  .kind,
              large::FindingKind::Connects);
        }
        if (n < 100) {
          testing_support::MixedGraph g = testing_support::ToMixed(graph);
          EXPECT_EQ(testing_support::EveryOrientationTried(g), no_way ? 'Y' : 'N');
        }
      }
    }
  }
}

// Catches sizes for any size that are not kept or whose range is not said, and bytes that
// change, from one compiler to another too (two draws as one call's arguments once came out in
// either order): the defaults m = 4n and k = n, and digests of each kind at n = 1000.
TEST(Generate, KindsForAnySizeKeepTheirSizesAndBytes) {
  large::Graph graph = ReadLarge(Generate("hidden", 3, 5000));
  EXPECT_EQ(graph.n, 5000u);
  EXPECT_EQ(graph.m, 20000u);
  EXPECT_EQ(graph.k, 5000u);
  large::Graph asked = ReadLarge(Generate("split", 3, 300, 1200, 1300));
  EXPECT_EQ(asked.m, 1300u);
  EXPECT_EQ(asked.k, 1200u);
  EXPECT_EQ(kit::Generate({"deep-path", 1, 300, 301, -1}).error,
            "deep-path: k in 0..300 for n = 300 and m = 1200");
  EXPECT_EQ(kit::Generate({"split", 1, 300, -1, 10}).error,
            "split: m in 306..2147483647 for n = 300");
  struct Digest {
    const char* kind;
    std::uint64_t fnv1a;
  };
  const Digest digests[] = {
      {"hidden", 4107724182908311381u},  {"split", 9862145674858691825u},
      {"pendant", 7837141038342651418u}, {"deep-path", 9700072363141388692u},
      {"traps", 3772824597792582727u},
  };
  for (const Digest& d : digests) {
    std::string bytes = Generate(d.kind, 7, 1000);
    EXPECT_EQ(bytes, Generate(d.kind, 7, 1000));
    EXPECT_EQ(Fnv1a(bytes), d.fnv1a) << d.kind << " " << Fnv1a(bytes);
  }
}

}  // namespace

namespace {

// Catches --lf that leaves a CR behind or changes anything but the line ends, and the flag
// taken for a word of the request wherever it stands.
TEST(VerdictGenerate, LineEndsOfEitherKind) {
  const std::string program = std::string(VERDICT_BUILD_DIR) + "/verdict-generate";
  testing_support::ProgramResult crlf =
      testing_support::RunProgram(program, {"ring", "3", "9"}, "");
  testing_support::ProgramResult lf =
      testing_support::RunProgram(program, {"--lf", "ring", "3", "9"}, "");
  testing_support::ProgramResult after =
      testing_support::RunProgram(program, {"ring", "3", "9", "--lf"}, "");
  ASSERT_EQ(crlf.status, 0);
  EXPECT_EQ(lf.status, 0);
  std::string expected = crlf.output;
  for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
  EXPECT_EQ(lf.output, expected);
  EXPECT_EQ(after.output, expected);
  EXPECT_EQ(lf.output.find('\r'), std::string::npos);
  kit::ValidatorOptions options;
  options.lf = true;
  EXPECT_TRUE(kit::ValidateTestData(lf.output, options).valid);
}

}  // namespace

namespace {

// Catches a shape that cannot be made at any size: every link switchable (k = m), down to
// m = n, the one cycle the hidden orientation needs, still connectable as promised.
TEST(Generate, EveryLinkSwitchableAtAnySize) {
  for (long long n : {1LL, 2LL, 1000LL, 100000LL}) {
    SCOPED_TRACE(n);
    kit::Generated all = kit::Generate({"hidden", 8, n, n, n});
    ASSERT_EQ(all.error, "");
    large::Graph graph = testing_support::ReadLargeGraph(all.bytes);
    EXPECT_EQ(graph.m, static_cast<std::uint32_t>(n));
    EXPECT_EQ(graph.k, graph.m);
    std::vector<std::uint8_t> bits;
    EXPECT_TRUE(large::FindOrientation(graph, bits));
  }
  EXPECT_EQ(kit::Generate({"hidden", 8, 100, 100, 99}).error,
            "hidden: m in 100..2147483647 for n = 100");
}

}  // namespace
