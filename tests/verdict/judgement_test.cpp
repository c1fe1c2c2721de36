// The judgement: orientations, what every arc means, and the fast search against the
// exhaustive one.
#include "verdict/judgement.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/mixed_graph.h"
#include "support/reference_graph.h"
#include "support/run_helpers.h"

namespace {

using testing_support::Load;
using testing_support::MixedGraph;
using verdict::ArcMatrix;
using verdict::EdgeDirection;
using verdict::Orientation;
using verdict::TestData;

using testing_support::EveryOrientationTried;

// "No way" judged as the program judges it.
std::uint8_t NoWayLetter(const TestData& data, ArcMatrix& arcs) {
  return verdict::LetterOf(
      verdict::JudgeAnswerLine(data, textio::ByteString::From("No way"), arcs));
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
  auto arcs = std::make_unique<ArcMatrix>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.g, *data);
    verdict::ExerciseFinding f =
        verdict::JudgeAnswerLine(*data, textio::ByteString::From(c.answer), *arcs);
    EXPECT_EQ(verdict::LetterOf(f), c.letter);
    EXPECT_TRUE(verdict::LineEndAfter(f));
  }
  // The second application undoes the first: no arc of an earlier orientation lingers.
  Load({2, {}, {{1, 2}}}, *data);
  verdict::StartFromFixedArcs(*data, *arcs);
  Orientation o{};
  o[0] = EdgeDirection::BToA;
  verdict::ApplyOrientation(*data, o, *arcs);
  o[0] = EdgeDirection::AToB;
  verdict::ApplyOrientation(*data, o, *arcs);
  EXPECT_TRUE(arcs->Has(1, 2));
  EXPECT_FALSE(arcs->Has(2, 1));
}

// Catches a finding that gives the wrong letter, a line end on the wrong path, or evidence
// that only the explaining programs pay for gathered without being asked for.
TEST(JudgeAnswerLine, EachFindingAndItsVerdict) {
  struct Case {
    const char* name;
    MixedGraph g;
    std::string answer;
    verdict::FindingKind kind;
    std::string verdict;  // the letter, and CR LF where one follows
    int index = -1;
  };
  using K = verdict::FindingKind;
  const MixedGraph square{4, {{1, 2}, {2, 3}, {3, 4}}, {{4, 1}, {1, 3}}};
  const Case cases[] = {
      {"too_short", square, "0", K::TooShort, "N"},
      {"not_a_bit", square, "0x", K::NotABit, "N", 1},
      {"connects", square, "00", K::Connects, "Y\r\n"},
      {"does_not_connect", square, "10", K::DoesNotConnect, "N\r\n"},
      {"cut_off_both_ways", {3, {{1, 2}, {2, 1}}, {}}, "No way", K::CutOffBothWays, "Y"},
      {"switchable_bridge", {3, {{1, 2}, {2, 1}}, {{2, 3}}}, "No way", K::SwitchableBridge, "Y", 0},
      {"connectable", square, "No way", K::Connectable, "N"},
  };
  auto data = std::make_unique<TestData>();
  auto arcs = std::make_unique<ArcMatrix>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.g, *data);
    verdict::ExerciseFinding f =
        verdict::JudgeAnswerLine(*data, textio::ByteString::From(c.answer), *arcs);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.index, c.index);
    EXPECT_EQ(f.cut_off_vertex, 0);
    std::string written(1, static_cast<char>(verdict::LetterOf(f)));
    if (verdict::LineEndAfter(f)) written += "\r\n";
    EXPECT_EQ(written, c.verdict);
    verdict::ExerciseFinding full = verdict::JudgeAnswerLine(
        *data, textio::ByteString::From(c.answer), *arcs, verdict::Evidence::Full);
    EXPECT_EQ(full.kind, c.kind);
  }
}

// Catches a search that misses the one connecting orientation, or finds one that is not there.
TEST(DecideNoWay, AgreesWithEveryOrientationTriedOnAllSmallGraphs) {
  auto data = std::make_unique<TestData>();
  auto scratch = std::make_unique<ArcMatrix>();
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
        ASSERT_EQ(NoWayLetter(*data, *scratch), EveryOrientationTried(g))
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
TEST(DecideNoWay, AgreesWithEveryOrientationTriedOnRandomGraphs) {
  std::mt19937 random(1980);
  auto data = std::make_unique<TestData>();
  auto arcs = std::make_unique<ArcMatrix>();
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
    std::uint8_t expected = EveryOrientationTried(g);
    yes += expected == 'Y' ? 1 : 0;
    ASSERT_EQ(NoWayLetter(*data, *arcs), expected) << "round " << round;
  }
  EXPECT_GT(yes, 400);
  EXPECT_LT(yes, 3600);
}

// Catches a bridge search that misses a bridge, or names an edge that other links bypass: on
// graphs strongly connected with every switchable edge two-way, against a union-find per edge.
TEST(FindSwitchableBridge, AgreesWithAUnionFindPerEdge) {
  std::mt19937 random(1974);
  auto data = std::make_unique<TestData>();
  auto arcs = std::make_unique<ArcMatrix>();
  int with_bridge = 0, without = 0;
  while (with_bridge < 300 || without < 300) {
    MixedGraph g;
    g.n = 1 + static_cast<int>(random() % 14);
    auto vertex = [&] { return 1 + static_cast<int>(random() % static_cast<unsigned>(g.n + 1)); };
    int fixed = static_cast<int>(random() % static_cast<unsigned>(2 * g.n));
    for (int i = 0; i < fixed; ++i) g.fixed.emplace_back(vertex(), vertex());
    int k = 1 + static_cast<int>(random() % 16);
    for (int i = 0; i < k; ++i) g.edges.emplace_back(vertex(), vertex());
    if (!testing_support::Directed(g, std::string(g.edges.size(), '2')).StronglyConnected()) {
      continue;
    }
    Load(g, *data);
    verdict::StartFromFixedArcs(*data, *arcs);
    Orientation both;
    both.fill(EdgeDirection::BothWays);
    verdict::ApplyOrientation(*data, both, *arcs);
    bool any = false;
    for (std::size_t i = 0; i < g.edges.size(); ++i) any = any || testing_support::IsBridge(g, i);
    int found = verdict::FindSwitchableBridge(*data, *arcs);
    if (any) {
      ASSERT_GE(found, 0);
      EXPECT_TRUE(testing_support::IsBridge(g, static_cast<std::size_t>(found)));
    } else {
      EXPECT_EQ(found, -1);
    }
    (any ? with_bridge : without) += 1;
  }
}

}  // namespace
