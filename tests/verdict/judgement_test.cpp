// The judgement: orientations, what every arc means, and the fast search against the
// exhaustive one.
#include "verdict/judgement.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/mixed_graph.h"
#include "support/run_helpers.h"

namespace {

using testing_support::Load;
using testing_support::MixedGraph;
using verdict::EdgeDirection;
using verdict::Orientation;
using verdict::TestData;

// The oracle, written apart from the program's matrix: try every orientation in counter order
// (edge k the lowest bit), each arc listed or directed counting once, and stop at the first
// that connects. Vertices up to 16, as bit masks.
std::uint8_t ExhaustiveNoWay(const MixedGraph& g) {
  if (g.n < 1) return 'Y';
  std::vector<std::uint16_t> fixed_out(17, 0);
  for (auto [u, v] : g.fixed) fixed_out[u] |= static_cast<std::uint16_t>(1u << v);
  auto k = static_cast<std::int16_t>(g.edges.size());
  Orientation orientation{};
  do {
    std::vector<std::uint16_t> out = fixed_out;
    for (int i = 0; i < k; ++i) {
      auto [a, b] = g.edges[i];
      if (orientation[i] == EdgeDirection::AToB)
        out[a] |= static_cast<std::uint16_t>(1u << b);
      else
        out[b] |= static_cast<std::uint16_t>(1u << a);
    }
    std::uint32_t all = ((1u << g.n) - 1) << 1;
    auto reach = [&](bool forward) {
      std::uint32_t seen = 2;
      for (bool grew = true; grew;) {
        grew = false;
        for (int u = 1; u <= g.n; ++u) {
          for (int v = 1; v <= g.n; ++v) {
            bool arc = forward ? (out[u] >> v & 1) : (out[v] >> u & 1);
            if ((seen >> u & 1) && arc && !(seen >> v & 1)) {
              seen |= 1u << v;
              grew = true;
            }
          }
        }
      }
      return (seen & all) == all;
    };
    if (reach(true) && reach(false)) return 'N';
  } while (verdict::NextOrientation(orientation, k));
  return 'Y';
}

// Catches a counter that runs in the wrong order or does not wrap.
TEST(NextOrientation, CountsWithTheLastEdgeLowest) {
  Orientation o{};
  std::vector<std::string> seen;
  do {
    std::string bits;
    for (int i = 0; i < 3; ++i) bits += o[i] == EdgeDirection::AToB ? '0' : '1';
    seen.push_back(bits);
  } while (verdict::NextOrientation(o, 3));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"000", "001", "010", "011", "100", "101", "110", "111"}));
  EXPECT_EQ(o[0], EdgeDirection::AToB);
  Orientation none{};
  EXPECT_FALSE(verdict::NextOrientation(none, 0));
}

// Catches a parser that accepts a short line or a byte other than 0 and 1 among the first k.
TEST(ParseOrientation, Forms) {
  struct Case {
    std::string line;
    int k;
    bool ok;
  };
  const Case cases[] = {{"0110", 4, true},
                        {"0110xyz", 4, true},
                        {"01", 4, false},
                        {"01a0", 4, false},
                        {"", 0, true},
                        {"junk", 0, true},
                        {"", 1, false},
                        {"0110\n", 4, true},
                        {"2", 1, false},
                        {"/", 1, false},
                        {"1111111111111111", 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Orientation o{};
    EXPECT_EQ(verdict::ParseOrientation(textio::ByteString::From(c.line),
                                        static_cast<std::int16_t>(c.k), o),
              c.ok);
  }
  Orientation o{};
  ASSERT_TRUE(verdict::ParseOrientation(textio::ByteString::From("0110"), 4, o));
  EXPECT_EQ(o[1], EdgeDirection::BToA);
  EXPECT_EQ(o[3], EdgeDirection::AToB);
}

// Catches a switchable edge that erases a fixed arc, or parallel edges that overwrite each
// other: every listed or directed arc counts.
TEST(ApplyOrientation, EveryArcCounts) {
  struct Case {
    const char* name;
    MixedGraph g;
    std::string answer;
    std::uint8_t letter;
  };
  const Case cases[] = {
      {"fixed_arc_plus_edge_directed_against_it_gives_both_ways",
       {2, {{1, 2}}, {{1, 2}}},
       "1",
       'Y'},
      {"parallel_edges_directed_opposite_ways", {2, {}, {{1, 2}, {2, 1}}}, "00", 'Y'},
      {"parallel_edges_same_way", {2, {}, {{1, 2}, {2, 1}}}, "01", 'N'},
      {"self_loop_edge_changes_nothing", {2, {{1, 2}, {2, 1}}, {{2, 2}}}, "1", 'Y'},
      {"edge_above_n_changes_nothing", {2, {{1, 2}}, {{2, 3}, {3, 1}}}, "00", 'N'},
  };
  auto data = std::make_unique<TestData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.g, *data);
    verdict::Verdict v = verdict::JudgeAnswerLine(*data, textio::ByteString::From(c.answer));
    EXPECT_EQ(v.letter, c.letter);
    EXPECT_TRUE(v.line_end);
  }
  // The second application undoes the first: no arc of an earlier orientation lingers.
  Load({2, {}, {{1, 2}}}, *data);
  Orientation o{};
  o[0] = EdgeDirection::BToA;
  verdict::ApplyOrientation(*data, o);
  o[0] = EdgeDirection::AToB;
  verdict::ApplyOrientation(*data, o);
  EXPECT_TRUE(data->arcs.Has(1, 2));
  EXPECT_FALSE(data->arcs.Has(2, 1));
}

// Catches a search that misses the one connecting orientation, or finds one that is not there.
TEST(SearchOrientations, AgreesWithEveryOrientationTriedOnAllSmallGraphs) {
  auto data = std::make_unique<TestData>();
  std::vector<std::pair<int, int>> pairs;
  long graphs = 0;
  for (int n = 1; n <= 4; ++n) {
    std::vector<std::pair<int, int>> arcs;
    for (int u = 1; u <= n; ++u) {
      for (int v = 1; v <= n; ++v) {
        if (u != v) arcs.emplace_back(u, v);
      }
    }
    // Self-loop edges too, but on four vertices they would multiply the sweep by six for
    // nothing the random graphs below do not cover.
    pairs.clear();
    for (int a = 1; a <= n; ++a) {
      for (int b = n <= 3 ? a : a + 1; b <= n; ++b) pairs.emplace_back(a, b);
    }
    const int max_edges = 4;
    for (unsigned set = 0; set < (1u << arcs.size()); ++set) {
      MixedGraph g{n, {}, {}};
      for (std::size_t i = 0; i < arcs.size(); ++i) {
        if (set >> i & 1) g.fixed.push_back(arcs[i]);
      }
      // Every multiset of up to max_edges switchable edges, as non-decreasing pair indices.
      std::vector<std::size_t> pick;
      for (;;) {
        g.edges.clear();
        for (std::size_t p : pick) g.edges.push_back(pairs[p]);
        Load(g, *data);
        ++graphs;
        ASSERT_EQ(verdict::SearchOrientations(*data), ExhaustiveNoWay(g))
            << "n " << n << " arcs " << set << " edges " << pick.size();
        if (static_cast<int>(pick.size()) < max_edges) {
          pick.push_back(pick.empty() ? 0 : pick.back());
          continue;
        }
        while (!pick.empty() && pick.back() + 1 == pairs.size()) pick.pop_back();
        if (pick.empty()) break;
        ++pick.back();
      }
    }
  }
  EXPECT_GT(graphs, 800000);
}

// Catches disagreement on larger graphs with the awkward edges: parallel, opposite, self-loops,
// ends above n, fixed arcs listed twice.
TEST(SearchOrientations, AgreesWithEveryOrientationTriedOnRandomGraphs) {
  std::mt19937 random(1980);
  auto data = std::make_unique<TestData>();
  int yes = 0;
  for (int round = 0; round < 4000; ++round) {
    MixedGraph g;
    g.n = 1 + static_cast<int>(random() % 12);
    auto vertex = [&] { return 1 + static_cast<int>(random() % static_cast<unsigned>(g.n + 2)); };
    int fixed = static_cast<int>(random() % static_cast<unsigned>(2 * g.n + 1));
    for (int i = 0; i < fixed; ++i) g.fixed.emplace_back(vertex(), vertex());
    if (!g.fixed.empty() && random() % 4 == 0) g.fixed.push_back(g.fixed.front());
    int k = static_cast<int>(random() % 11);
    for (int i = 0; i < k; ++i) {
      if (!g.edges.empty() && random() % 6 == 0) {
        auto [a, b] = g.edges[random() % g.edges.size()];
        g.edges.emplace_back(random() % 2 ? a : b, random() % 2 ? b : a);  // parallel or opposite
      } else {
        g.edges.emplace_back(vertex(), vertex());
      }
    }
    Load(g, *data);
    std::uint8_t expected = ExhaustiveNoWay(g);
    yes += expected == 'Y' ? 1 : 0;
    ASSERT_EQ(verdict::SearchOrientations(*data), expected) << "round " << round;
  }
  EXPECT_GT(yes, 400);
  EXPECT_LT(yes, 3600);
}

}  // namespace
