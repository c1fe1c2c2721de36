// The strong connectivity test.
#include "verdict/connectivity.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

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
        reference.arc[u][v] = true;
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

// Catches a bridge missed or invented: each link of random undirected graphs, removed in turn,
// must cut the graph exactly when FindBridges names it.
TEST(FindBridges, AgreesWithRemovingEachLink) {
  std::mt19937 random(1980);
  int bridges_seen = 0;
  for (int round = 0; round < 800; ++round) {
    int n = 2 + static_cast<int>(random() % 40);
    ArcMatrix m{};
    for (int v = 2; v <= n; ++v) {
      int u = 1 + static_cast<int>(random() % static_cast<unsigned>(v - 1));
      if (random() % 2)
        m.Add(u, v);
      else
        m.Add(v, u);
    }
    int extra = static_cast<int>(random() % static_cast<unsigned>(n));
    for (int i = 0; i < extra; ++i) {
      int u = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
      int v = 1 + static_cast<int>(random() % static_cast<unsigned>(n + 3));  // some above n
      m.Add(u, v);
    }
    verdict::VertexPair found[verdict::MaxVertices];
    int count = verdict::FindBridges(m, static_cast<std::int16_t>(n), found);
    std::set<std::pair<int, int>> named;
    for (int i = 0; i < count; ++i) {
      named.insert(std::minmax<int>(found[i].u, found[i].v));
    }
    testing_support::ReferenceGraph undirected(n);
    for (int a = 1; a <= n; ++a) {
      for (int b = 1; b <= n; ++b) undirected.arc[a][b] = a != b && (m.Has(a, b) || m.Has(b, a));
    }
    for (int u = 1; u <= n; ++u) {
      for (int v = u + 1; v <= n; ++v) {
        if (!undirected.arc[u][v]) continue;
        undirected.arc[u][v] = undirected.arc[v][u] = false;
        bool cut = !undirected.Reaches(true);
        undirected.arc[u][v] = undirected.arc[v][u] = true;
        EXPECT_EQ(cut, named.count({u, v}) == 1) << "round " << round << " link " << u << "-" << v;
        bridges_seen += cut ? 1 : 0;
      }
    }
  }
  EXPECT_GT(bridges_seen, 1000);
}

}  // namespace
