// The generator: the same arguments give the same bytes (checked against digests kept here),
// every kind is valid test data, and each kind is what it says.
#include "kit/generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kit/solution.h"
#include "kit/validator.h"
#include "run/end_of_run.h"
#include "support/fake_host.h"
#include "support/mixed_graph.h"
#include "support/reference_graph.h"
#include "verdict/run.h"
#include "verdict/test_data.h"

namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3u;
  return hash;
}

std::string Generate(std::string_view kind, std::uint64_t seed, int n = -1, int k = -1) {
  kit::Generated g = kit::Generate({kind, seed, n, k});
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
  run::StartUp(r.state->io, host);
  textio::BindStreamToPath(r.state->io.FileStream, "t");
  r.ok = verdict::ReadBoundTestData(r.state->io, r.state->data);
  return r;
}

// Catches bytes that change from one machine, compiler or library to another: these digests
// were taken once and are kept; any change to a kind must change them on purpose.
TEST(Generate, TheSameArgumentsGiveTheSameBytes) {
  struct Digest {
    const char* kind;
    std::uint64_t seed;
    int n, k;
    std::uint64_t fnv1a;
  };
  const Digest digests[] = {
      {"random", 1, -1, -1, 5656583122058912827u},
      {"only-one", 3, 210, 16, 12568867022076171208u},
      {"listed-256", 2, -1, -1, 9609872570119789968u},
      {"dense", 7, 50, 8, 17402584362646630588u},
  };
  for (const Digest& d : digests) {
    SCOPED_TRACE(d.kind);
    std::string bytes = Generate(d.kind, d.seed, d.n, d.k);
    EXPECT_EQ(bytes, Generate(d.kind, d.seed, d.n, d.k));
    EXPECT_EQ(Fnv1a(bytes), d.fnv1a) << std::hex << Fnv1a(bytes);
  }
  EXPECT_NE(Generate("random", 1), Generate("random", 2));
}

// Catches a kind that writes test data the validator refuses, that the checker reads
// otherwise, or that is not what its name promises ("No way" right where it must be).
TEST(Generate, EveryKindIsValidAndWhatItSays) {
  const std::map<std::string_view, char> promised = {
      {"bridge", 'Y'},          {"none-connects", 'Y'},  {"two-parts", 'N'},
      {"only-one", 'N'},        {"parallel-edges", 'N'}, {"opposite-edges", 'N'},
      {"edge-beside-arc", 'N'}, {"listed-twice", 'N'},   {"listed-256", 'N'},
      {"single-vertex", 'N'},
  };
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  for (const kit::GeneratorKind& kind : kit::GeneratorKinds()) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(seed));
      std::string bytes = Generate(kind.name, seed);
      kit::Validation v = kit::ValidateTestData(bytes, {});
      ASSERT_TRUE(v.valid) << v.Message();
      Read r = ReadAsTheChecker(bytes);
      ASSERT_TRUE(r.ok);
      std::string answer = kit::JuryAnswer(r.state->data, *arcs);
      char no_way = answer == "No way" ? 'Y' : 'N';  // the letter "No way" would get
      if (auto p = promised.find(kind.name); p != promised.end()) {
        EXPECT_EQ(no_way, p->second);
      }
      if (r.state->data.k <= 12) {
        EXPECT_EQ(
            static_cast<std::uint8_t>(no_way),
            testing_support::EveryOrientationTried(testing_support::FromTestData(r.state->data)));
      }
    }
  }
  // Asked-for sizes are kept, and ones a kind cannot build refused.
  Read big = ReadAsTheChecker(Generate("only-one", 5, 210, 16));
  EXPECT_EQ(big.state->data.n, 210);
  EXPECT_EQ(big.state->data.k, 16);
  EXPECT_NE(kit::Generate({"two-parts", 1, 3, 2}).error, "");
  EXPECT_NE(kit::Generate({"no-such-kind", 1}).error, "");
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

}  // namespace
