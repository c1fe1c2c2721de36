// The strong connectivity test.
#include "verdict/connectivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/reference_graph.h"

namespace {

using verdict::ArcMatrix;
using verdict::StronglyConnected;

// Catches wrong answers at the small and degenerate sizes.
TEST(StronglyConnected, SmallCases) {
  ArcMatrix m{};
  EXPECT_FALSE(StronglyConnected(m, 0));
  EXPECT_FALSE(StronglyConnected(m, -5));
  EXPECT_TRUE(StronglyConnected(m, 1));
  m.Add(1, 1);
  EXPECT_TRUE(StronglyConnected(m, 1));
  m.Add(1, 2);
  EXPECT_FALSE(StronglyConnected(m, 2));  // vertex 2 cannot return
  m.Add(2, 1);
  EXPECT_TRUE(StronglyConnected(m, 2));
  EXPECT_FALSE(StronglyConnected(m, 3));  // vertex 3 has no arc at all
  m.Add(2, 3);
  m.Add(3, 3);
  EXPECT_FALSE(StronglyConnected(m, 3));  // a self-loop is no way back
}

// Catches a pass that reads beyond n or loses vertices at the 64-bit word edges.
TEST(StronglyConnected, LongCycleAndVerticesAboveN) {
  ArcMatrix cycle{};
  for (int v = 1; v < 210; ++v) cycle.Add(v, v + 1);
  cycle.Add(210, 1);
  EXPECT_TRUE(StronglyConnected(cycle, 210));
  ArcMatrix path = cycle;
  path.Set(210, 1, false);
  EXPECT_FALSE(StronglyConnected(path, 210));

  // 1 <-> 2 only through vertex 3, which lies above n = 2.
  ArcMatrix outside{};
  outside.Add(1, 3);
  outside.Add(3, 2);
  outside.Add(2, 3);
  outside.Add(3, 1);
  EXPECT_FALSE(StronglyConnected(outside, 2));
  EXPECT_TRUE(StronglyConnected(outside, 3));
}

// Catches any disagreement with a plain depth-first search, on graphs of every size.
TEST(StronglyConnected, AgreesWithAReferenceSearch) {
  std::mt19937 random(20261222);
  int connected = 0;
  for (int round = 0; round < 1000; ++round) {
    int n = 1 + static_cast<int>(random() % 210);
    // Around the threshold of connectivity, so both answers come up.
    double density = (1.0 + static_cast<double>(random() % 40) / 10.0) / n;
    ArcMatrix m{};
    testing_support::ReferenceGraph reference(n);
    std::bernoulli_distribution arc(std::min(1.0, density * 2));
    for (int u = 1; u <= n; ++u) {
      for (int v = 1; v <= n; ++v) {
        if (!arc(random)) continue;
        m.Add(u, v);
        reference.Add(u, v);
      }
    }
    bool expected = reference.StronglyConnected();
    connected += expected ? 1 : 0;
    ASSERT_EQ(StronglyConnected(m, static_cast<std::int16_t>(n)), expected) << "round " << round;
  }
  EXPECT_GT(connected, 100);
  EXPECT_LT(connected, 900);
}

}  // namespace

namespace {

// Catches parts merged or split wrongly, a cut link still followed, or labels out of order:
// random graphs with random links cut, against a plain search of the same undirected graph.
TEST(LabelParts, AgreesWithAPlainSearch) {
  std::mt19937 random(1980);
  int several_parts = 0;
  for (int round = 0; round < 2000; ++round) {
    int n = 1 + static_cast<int>(random() % 210);
    ArcMatrix m{};
    int arcs = static_cast<int>(random() % static_cast<unsigned>(2 * n + 1));
    for (int i = 0; i < arcs; ++i) {
      int u = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
      int v = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(n + 3, 210)));
      m.Add(u, v);
    }
    verdict::VertexPair cut[16];
    int cut_count = static_cast<int>(random() % 17);
    for (int i = 0; i < cut_count; ++i) {
      cut[i] = {static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(n)),
                static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(n))};
    }
    // The same links with the directions forgotten, less the cut pairs, in the reference.
    testing_support::ReferenceGraph linked(n);
    auto is_cut = [&](int u, int v) {
      for (int i = 0; i < cut_count; ++i) {
        if ((cut[i].u == u && cut[i].v == v) || (cut[i].u == v && cut[i].v == u)) return true;
      }
      return false;
    };
    for (int u = 1; u <= n; ++u) {
      for (int v = 1; v <= n; ++v) {
        if ((m.Has(u, v) || m.Has(v, u)) && !is_cut(u, v)) linked.Add(u, v);
      }
    }
    std::vector<int> expected(211, -1);
    int parts = 0;
    for (int start = 1; start <= n; ++start) {
      if (expected[start] >= 0) continue;
      std::vector<bool> reached = linked.Reached(start, true);
      for (int v = 1; v <= n; ++v) {
        if (reached[v]) expected[v] = parts;
      }
      ++parts;
    }
    std::uint8_t part[verdict::MaxVertices];
    ASSERT_EQ(verdict::LabelParts(m, static_cast<std::int16_t>(n), cut, cut_count, part), parts)
        << "round " << round;
    for (int v = 1; v <= n; ++v) ASSERT_EQ(part[v - 1], expected[v]) << "round " << round;
    several_parts += parts > 1 ? 1 : 0;
  }
  EXPECT_GT(several_parts, 500);
}

}  // namespace
