// The engine for any size against the plain reference: trying every orientation where k is
// small, the theorem of Boesch and Tindell written plainly where it is not, and a graph as deep
// as it is large.
#include "large/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "support/large_graph.h"
#include "support/mixed_graph.h"
#include "support/reference_graph.h"

namespace {

using large::FindingKind;
using testing_support::Directed;
using testing_support::MixedGraph;
using testing_support::ToLarge;

// A random mixed multigraph with its share of what breaks searches: parallel and opposite
// switchable edges, self-loops, a switchable edge beside a fixed arc, a hidden cycle through
// every vertex half the time.
MixedGraph RandomGraph(std::mt19937& random, int max_n, int max_fixed, int max_edges) {
  auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
  MixedGraph g;
  g.n = 1 + below(max_n);
  auto vertex = [&] { return 1 + below(g.n); };
  int fixed = below(max_fixed + 1);
  int edges = below(max_edges + 1);
  for (int i = 0; i < fixed; ++i) g.fixed.emplace_back(vertex(), vertex());
  for (int i = 0; i < edges; ++i) {
    switch (below(6)) {
      case 0:
        if (!g.edges.empty()) {
          auto [a, b] = g.edges[below(static_cast<int>(g.edges.size()))];
          g.edges.emplace_back(below(2) ? std::pair{a, b} : std::pair{b, a});
          break;
        }
        [[fallthrough]];
      case 1:
        if (!g.fixed.empty()) {
          g.edges.push_back(g.fixed[below(static_cast<int>(g.fixed.size()))]);
          break;
        }
        [[fallthrough]];
      default:
        g.edges.emplace_back(vertex(), vertex());
    }
  }
  if (below(2) && g.n > 1) {
    for (int v = 1; v <= g.n; ++v) {
      std::pair<int, int> link{v, v % g.n + 1};
      if (below(2) && g.edges.size() < static_cast<std::size_t>(max_edges) + 8) {
        g.edges.push_back(below(2) ? link : std::pair{link.second, link.first});
      } else {
        g.fixed.push_back(link);
      }
    }
  }
  return g;
}

// The lowest vertex that vertex 1 does not reach in `r`, else the lowest that does not reach
// it, as the engine names the cut-off vertex.
std::pair<int, bool> CutOff(const testing_support::ReferenceGraph& r) {
  for (bool forward : {true, false}) {
    std::vector<bool> seen = r.Reached(1, forward);
    for (int v = 1; v <= r.n(); ++v) {
      if (!seen[v]) return {v, !forward};
    }
  }
  return {0, false};
}

// Checks DecideNoWay's finding on `g` against the reference: `exhaustive` by trying every
// orientation, otherwise by the theorem written plainly.
void CheckNoWay(const MixedGraph& g, bool exhaustive) {
  large::Graph graph = ToLarge(g);
  finding::Finding finding = large::DecideNoWay(graph);
  std::string both(g.edges.size(), '2');
  bool connects_both_ways = Directed(g, both).StronglyConnected();
  bool any_bridge = false;
  for (std::size_t i = 0; i < g.edges.size(); ++i) any_bridge |= testing_support::IsBridge(g, i);
  bool no_way = exhaustive ? testing_support::EveryOrientationTried(g) == 'Y'
                           : !connects_both_ways || any_bridge;
  switch (finding.kind) {
    case FindingKind::CutOffBothWays: {
      EXPECT_TRUE(no_way);
      auto [vertex, cannot_reach_1] = CutOff(Directed(g, both));
      EXPECT_EQ(finding.cut_off_vertex, static_cast<std::uint32_t>(vertex));
      EXPECT_EQ(finding.cannot_reach_1, cannot_reach_1);
      break;
    }
    case FindingKind::SwitchableBridge:
      EXPECT_TRUE(no_way);
      EXPECT_TRUE(connects_both_ways);
      EXPECT_TRUE(testing_support::IsBridge(g, finding.edge)) << finding.edge;
      for (std::uint32_t i = 0; i < finding.edge; ++i) {
        EXPECT_FALSE(testing_support::IsBridge(g, i)) << "a lower bridge " << i;
      }
      break;
    case FindingKind::Connectable: {
      EXPECT_FALSE(no_way);
      std::string witness(finding.witness.begin(), finding.witness.end());
      EXPECT_TRUE(Directed(g, witness).StronglyConnected()) << witness;
      // What it keeps for a picture: the fixed arcs' part of vertex 1, and the same as a
      // picture finds where the jury gave the witness.
      large::Found kept, own;
      EXPECT_EQ(large::DecideNoWay(graph, nullptr, nullptr, &kept).kind, FindingKind::Connectable);
      large::FixedPartOf1(graph, own);
      testing_support::ReferenceGraph arcs(g.n);
      for (auto [u, v] : g.fixed) arcs.Add(u, v);
      const std::vector<bool> from_1 = arcs.Reached(1, true), to_1 = arcs.Reached(1, false);
      for (const large::Found* found : {&kept, &own}) {
        ASSERT_EQ(found->reach.size(), graph.n + std::size_t{1});
        for (int v = 1; v <= g.n; ++v) {
          EXPECT_EQ(found->reach[v] != 0, from_1[v] && to_1[v]) << "vertex " << v;
        }
        EXPECT_EQ(found->fixed_targets.size(), 2 * g.fixed.size());
      }
      EXPECT_EQ(kept.fixed_bounds, own.fixed_bounds);
      EXPECT_EQ(kept.fixed_targets, own.fixed_targets);
      break;
    }
    default:
      ADD_FAILURE() << "not a finding on \"No way\"";
  }
  std::vector<std::uint8_t> bits;
  EXPECT_EQ(large::FindOrientation(graph, bits), !no_way);
}

std::string Describe(const MixedGraph& g) {
  std::string text = "n=" + std::to_string(g.n) + " fixed:";
  for (auto [u, v] : g.fixed) text += " " + std::to_string(u) + ">" + std::to_string(v);
  text += " switchable:";
  for (auto [a, b] : g.edges) text += " " + std::to_string(a) + "-" + std::to_string(b);
  return text;
}

// Catches a search that misses an orientation there is, gives one that does not connect, takes
// a parallel or opposite edge or a fixed arc beside a switchable one for no link, or a
// self-loop for a link; judged against every orientation tried.
TEST(LargeEngine, NoWayAgreesWithEveryOrientationTried) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 20000; ++round) {
    MixedGraph g = RandomGraph(random, 7, 10, 8);
    SCOPED_TRACE(Describe(g));
    CheckNoWay(g, true);
    if (HasFailure()) return;
  }
}

// The same beyond the reach of trying every orientation: k up to 60, against the theorem.
TEST(LargeEngine, NoWayAgreesWithTheTheoremAtLargerK) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    MixedGraph g = RandomGraph(random, 30, 40, 60);
    SCOPED_TRACE(Describe(g));
    CheckNoWay(g, false);
    if (HasFailure()) return;
  }
}

// The length of a shortest path from u to v over r's arcs (with `forward` false, from v to u),
// -1 where there is none.
int Distance(const testing_support::ReferenceGraph& r, int u, int v, bool forward) {
  std::vector<int> distance(static_cast<std::size_t>(r.n() + 1), -1);
  std::vector<int> queue{u};
  distance[u] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    int x = queue[head];
    for (int w = 1; w <= r.n(); ++w) {
      if ((forward ? r.Has(x, w) : r.Has(w, x)) && distance[w] < 0) {
        distance[w] = distance[x] + 1;
        queue.push_back(w);
      }
    }
  }
  return distance[v];
}

// Catches an orientation judged other than the reference judges it, or the wrong vertex named;
// and what it keeps for a picture: the reach of the search that found the cut, and its path to
// each vertex reached, which must be one of the shortest over the orientation's arcs.
TEST(LargeEngine, OrientationsAsTheReferenceJudgesThem) {
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    MixedGraph g = RandomGraph(random, 9, 14, 12);
    std::string bits;
    for (std::size_t i = 0; i < g.edges.size(); ++i) bits += random() % 2 ? '1' : '0';
    SCOPED_TRACE(Describe(g) + " bits " + bits);
    const large::Graph graph = ToLarge(g);
    const auto* orientation = reinterpret_cast<const std::uint8_t*>(bits.data());
    finding::Finding finding = large::JudgeOrientation(graph, orientation);
    testing_support::ReferenceGraph r = Directed(g, bits);
    auto [vertex, cannot_reach_1] = CutOff(r);
    EXPECT_EQ(finding.kind == FindingKind::Connects, r.StronglyConnected());
    EXPECT_EQ(finding.cut_off_vertex, static_cast<std::uint32_t>(vertex));
    EXPECT_EQ(finding.cannot_reach_1, cannot_reach_1);

    large::Found found;
    EXPECT_EQ(large::JudgeOrientation(graph, orientation, nullptr, &found).cut_off_vertex,
              finding.cut_off_vertex);
    if (!found.reach.empty()) {
      const std::vector<bool> reached = r.Reached(1, !cannot_reach_1);
      for (int v = 1; v <= g.n; ++v) {
        EXPECT_EQ(found.reach[v] != 0, reached[v]) << "vertex " << v;
        const std::vector<std::uint32_t> path = found.PathTo(static_cast<std::uint32_t>(v));
        if (!reached[v]) {
          EXPECT_TRUE(path.empty()) << "vertex " << v;
          continue;
        }
        ASSERT_FALSE(path.empty()) << "vertex " << v;
        EXPECT_EQ(path.front(), static_cast<std::uint32_t>(v));
        EXPECT_EQ(path.back(), 1u);
        EXPECT_EQ(static_cast<int>(path.size()) - 1, Distance(r, 1, v, !cannot_reach_1));
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
          const int near = static_cast<int>(path[i + 1]), far = static_cast<int>(path[i]);
          EXPECT_TRUE(cannot_reach_1 ? r.Has(far, near) : r.Has(near, far)) << "vertex " << v;
        }
      }
    }
    if (HasFailure()) return;
  }
}

// Catches a recursive search: a ring of a million switchable edges, whose spanning tree is half
// a million deep, and a path of fixed arcs a million long, whose depth-first search is as deep;
// both decided, and the orientation checked.
TEST(LargeEngine, AMillionDeepIsNoDeeperThanTheHeap) {
  constexpr std::uint32_t N = 1000000;
  large::Graph ring;
  ring.n = N;
  ring.m = ring.k = N;
  for (std::uint32_t v = 1; v <= N; ++v) {
    // Listed backwards half the time, so that the search directs some against the listing.
    bool backwards = v % 3 == 0;
    ring.from.push_back(backwards ? v % N + 1 : v);
    ring.to.push_back(backwards ? v : v % N + 1);
  }
  finding::Finding finding = large::DecideNoWay(ring);
  ASSERT_EQ(finding.kind, FindingKind::Connectable);
  EXPECT_EQ(large::JudgeOrientation(ring, finding.witness.data()).kind, FindingKind::Connects);

  // A path 1 -> 2 -> ... -> N of fixed arcs and a switchable edge back from N to 1: the edge
  // must run from N to 1; run from 1 to N, no vertex but 1 itself reaches vertex 1.
  large::Graph path;
  path.n = N;
  path.m = N;
  path.k = 1;
  for (std::uint32_t v = 1; v < N; ++v) {
    path.from.push_back(v);
    path.to.push_back(v + 1);
  }
  path.from.push_back(1);
  path.to.push_back(N);
  std::vector<std::uint8_t> bits;
  ASSERT_TRUE(large::FindOrientation(path, bits));
  EXPECT_EQ(bits[0], '1');
  finding::Finding wrong =
      large::JudgeOrientation(path, reinterpret_cast<const std::uint8_t*>("0"));
  EXPECT_EQ(wrong.kind, FindingKind::DoesNotConnect);
  EXPECT_EQ(wrong.cut_off_vertex, 2u);
  EXPECT_TRUE(wrong.cannot_reach_1);
}

// Catches a search rooted at another fixed part than vertex 1's that roots it wrong, or checks
// it from the wrong reach: the fixed arcs make a ring of every vertex but 1 and join vertex 1
// to it one way only, so that vertex 1's part is itself alone and the ring's part holds the
// rest; the switchable edges lead back to vertex 1, once along a chord, or do not.
TEST(LargeEngine, TheLargestFixedPartElsewhere) {
  for (bool back : {true, false}) {
    SCOPED_TRACE(back);
    MixedGraph g;
    g.n = 300;
    for (int v = 2; v <= g.n; ++v) g.fixed.emplace_back(v, v == g.n ? 2 : v + 1);
    g.fixed.emplace_back(1, 2);
    for (int v = 3; v + 50 <= g.n; v += 37) g.edges.emplace_back(v, v + 50);
    if (back) g.edges.emplace_back(1, 150);
    CheckNoWay(g, false);
  }
}

// Catches an orientation by ears that climbs wrong on a deep tree, or gives up wrong when the
// climbs grow long: a ladder whose rails meet only at vertex 2, which a double link joins to
// vertex 1, so that every rung's ends have vertex 2 as their common ancestor, as far up as the
// rung is down the rails. Short, the climbs are taken; long, they pass what the orientation
// spends on them and the depth-first search takes over. Every link switchable, as the ears need.
TEST(LargeEngine, LaddersShortAndLong) {
  for (std::uint32_t rungs : {40u, 3000u}) {
    SCOPED_TRACE(rungs);
    large::Graph ladder;
    ladder.n = 2 * rungs + 2;
    auto link = [&](std::uint32_t a, std::uint32_t b) {
      ladder.from.push_back(a);
      ladder.to.push_back(b);
    };
    link(1, 2);
    link(2, 1);
    // Rail one is 3, 5, 7, ..., rail two 4, 6, 8, ...; rung i joins 2 i + 1 and 2 i + 2.
    link(2, 3);
    link(4, 2);
    for (std::uint32_t i = 1; i <= rungs; ++i) {
      link(2 * i + 1, 2 * i + 2);
      if (i < rungs) {
        link(2 * i + 1, 2 * i + 3);
        link(2 * i + 4, 2 * i + 2);
      }
    }
    ladder.m = ladder.k = static_cast<std::uint32_t>(ladder.from.size());
    finding::Finding finding = large::DecideNoWay(ladder);
    ASSERT_EQ(finding.kind, FindingKind::Connectable);
    EXPECT_EQ(large::JudgeOrientation(ladder, finding.witness.data()).kind, FindingKind::Connects);
    std::vector<std::uint8_t> bits;
    ASSERT_TRUE(large::FindOrientation(ladder, bits));
    EXPECT_EQ(large::JudgeOrientation(ladder, bits.data()).kind, FindingKind::Connects);
  }
}

// Catches arrays sized by a header's n alone: with more vertices than link ends, the vertices
// without links are told apart by numbering the ends afresh, and the cut-off vertex is still
// the lowest, between the ends or among them.
TEST(LargeEngine, MoreVerticesThanLinkEndsAreNoArrays) {
  large::Graph graph;
  graph.n = 2000000000;
  graph.m = 3;
  graph.k = 1;
  graph.from = {1, 2, 1};
  graph.to = {2, 1, 3};
  finding::Finding no_way = large::DecideNoWay(graph);
  EXPECT_EQ(no_way.kind, FindingKind::CutOffBothWays);
  EXPECT_EQ(no_way.cut_off_vertex, 4u);
  finding::Finding oriented =
      large::JudgeOrientation(graph, reinterpret_cast<const std::uint8_t*>("1"));
  EXPECT_EQ(oriented.kind, FindingKind::DoesNotConnect);
  EXPECT_EQ(oriented.cut_off_vertex, 3u);  // the edge runs from 3 to 1: 3 is not reached
  std::vector<std::uint8_t> bits;
  EXPECT_FALSE(large::FindOrientation(graph, bits));
}

}  // namespace

namespace {

// Catches a witness that failed its check given all the same: the judge that contradicts itself
// says so, and no verdict rests on it.
TEST(LargeEngine, AWitnessThatFailsItsCheckIsNoVerdict) {
  large::Graph ring = testing_support::ReadLargeGraph("3 3 3\n1 2\n2 3\n3 1\n");
  finding::Finding found = large::DecideNoWay(ring);
  EXPECT_EQ(found.kind, FindingKind::Connectable);
  finding::Finding contradicted =
      large::DecideNoWay(ring, [](const large::Graph&, std::vector<std::uint8_t>& bits) {
        bits.assign(3, '1');
        return false;
      });
  EXPECT_EQ(contradicted.kind, FindingKind::Inconsistent);
}

}  // namespace

namespace {

// Catches a witness check over the search's numbering that takes a wrong orientation for a
// right one or the reverse, or that rests on a numbering that is not one vertex a number: on
// random graphs, random orientations and random numberings, against the reference.
TEST(LargeEngine, TheCheckInTheSearchsNumberingAsTheReferenceJudges) {
  std::mt19937 random(36);
  for (int round = 0; round < 5000; ++round) {
    MixedGraph g = RandomGraph(random, 12, 16, 14);
    std::string bits;
    for (std::size_t i = 0; i < g.edges.size(); ++i) bits += random() % 2 ? '1' : '0';
    SCOPED_TRACE(Describe(g) + " bits " + bits);
    large::Graph graph = ToLarge(g);
    // The root: the vertices the fixed arcs alone join to vertex 1 both ways.
    std::string none;
    testing_support::ReferenceGraph fixed_only = Directed(MixedGraph{g.n, g.fixed, {}}, none);
    std::vector<bool> out = fixed_only.Reached(1, true), in = fixed_only.Reached(1, false);
    std::vector<std::uint32_t> numbering(static_cast<std::size_t>(g.n) + 1, 0);
    std::vector<std::uint32_t> others;
    for (int v = 1; v <= g.n; ++v) {
      if (out[v] && in[v]) {
        numbering[v] = 1;
      } else {
        others.push_back(static_cast<std::uint32_t>(v));
      }
    }
    std::shuffle(others.begin(), others.end(), random);
    for (std::size_t i = 0; i < others.size(); ++i) {
      numbering[others[i]] = static_cast<std::uint32_t>(i + 2);
    }
    const auto* orientation = reinterpret_cast<const std::uint8_t*>(bits.data());
    bool connects = Directed(g, bits).StronglyConnected();
    EXPECT_EQ(large::CheckInNumbering(graph, orientation, numbering),
              connects ? large::NumberedCheck::Connects : large::NumberedCheck::DoesNotConnect);
    // Not a numbering: two vertices on one number, a number past the end, a root vertex apart.
    if (others.size() >= 2) {
      std::vector<std::uint32_t> twice = numbering;
      twice[others[0]] = twice[others[1]];
      EXPECT_EQ(large::CheckInNumbering(graph, orientation, twice),
                large::NumberedCheck::NotANumbering);
      std::vector<std::uint32_t> past = numbering;
      past[others[0]] = static_cast<std::uint32_t>(others.size() + 5);
      EXPECT_EQ(large::CheckInNumbering(graph, orientation, past),
                large::NumberedCheck::NotANumbering);
    }
    if (!others.empty()) {
      std::vector<std::uint32_t> apart = numbering;
      apart[1] = 2;
      apart[others[0]] = 1;
      EXPECT_EQ(large::CheckInNumbering(graph, orientation, apart),
                large::NumberedCheck::NotANumbering);
    }
    if (HasFailure()) return;
  }
}

// Catches the shapes whose "No way" takes paths of their own decided otherwise than the
// theorem says: every link switchable (the search backward left out), and fixed arcs that join
// little around vertex 1 (the witness checked in the search's numbering), each with a right
// and a wrong "No way".
TEST(LargeEngine, TheShapesWithPathsOfTheirOwn) {
  std::mt19937 random(3636);
  for (int round = 0; round < 3000; ++round) {
    MixedGraph g = RandomGraph(random, 20, 3, 40);
    if (round % 2 == 0) g.fixed.clear();  // k = m
    SCOPED_TRACE(Describe(g));
    CheckNoWay(g, false);
    if (HasFailure()) return;
  }
}

// Catches a seed hung from the wrong vertex of the fixed arcs' reach: vertex 1's fixed part
// {1, 2, 3}, a vertex 4 that the fixed arcs reach from it but that reaches it back only over a
// switchable edge, and beyond 4 a part that a fixed cycle makes strongly connected, joined to 4
// by one switchable edge (a bridge: "No way" is right), by two, or by one and a switchable edge
// to vertex 1, and with more vertices than the reach, so that the search seeds from its rows.
TEST(LargeEngine, ASeedFromAVertexOutsideTheRoot) {
  for (int variant = 0; variant < 3; ++variant) {
    for (int size : {40, 90}) {
      MixedGraph g;
      g.n = 4 + size;
      g.fixed = {{1, 2}, {2, 3}, {3, 1}, {3, 4}};
      for (int v = 5; v < g.n; ++v) g.fixed.emplace_back(v, v + 1);
      g.fixed.emplace_back(g.n, 5);
      g.edges = {{4, 1}, {4, 5 + size / 2}};
      if (variant == 1) g.edges.emplace_back(4, 6);
      if (variant == 2) g.edges.emplace_back(1, g.n);
      SCOPED_TRACE(Describe(g));
      CheckNoWay(g, false);
    }
  }
}

}  // namespace

namespace {

// Catches a check of the ears' proof that passes an orientation that does not connect the
// graph: a bit turned and the links along the ears that it spoils put back by any other link
// that leads the same way (so that only the orders can refuse it; self-loops among them), or
// by any link at all; a link along an ear changed; two vertices' numbers swapped or one number
// given twice. Whatever the check lets through must connect, by the reference, and a numbering
// that is not one is never let through.
TEST(LargeEngine, TheEarsProofLetsNothingThroughThatDoesNotConnect) {
  std::mt19937 random(3637);
  int checked = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    MixedGraph g = RandomGraph(random, 14, 2, 30);
    if (round % 2 == 0) g.fixed.clear();
    SCOPED_TRACE(Describe(g));
    large::Graph graph = ToLarge(g);
    std::optional<bool> untouched = large::CheckAlteredEars(graph, [](large::EarsProofView) {});
    if (!untouched) continue;
    EXPECT_TRUE(*untouched) << "a right proof refused";
    const int slip = round % 4;
    std::string bits;
    bool numbering = true;
    std::optional<bool> holds = large::CheckAlteredEars(graph, [&](large::EarsProofView view) {
      auto below = [&](std::size_t bound) { return random() % bound; };
      // The number of link e's tail, or of its head, as the bits direct it now.
      auto end = [&](std::size_t e, bool head) {
        auto [a, b] = g.edges[e];
        return view.pre[(view.bits[e] == '0') == head ? b : a];
      };
      std::vector<std::uint32_t> outside;
      for (std::uint32_t v = 1; v < view.pre.size(); ++v) {
        if (view.pre[v] != 0) outside.push_back(v);
      }
      switch (slip) {
        case 0:
          if (!view.bits.empty()) {
            const std::size_t turned = below(view.bits.size());
            std::vector<int> leads_in(view.along.size(), -1);  // -1: not spoilt
            for (std::size_t c = 1; c < view.along.size(); ++c) {
              if (view.along[c] == turned) leads_in[c] = end(turned, true) == c;
            }
            view.bits[turned] = view.bits[turned] == '0' ? '1' : '0';
            for (std::size_t c = 1; c < view.along.size(); ++c) {
              if (leads_in[c] < 0) continue;
              std::vector<std::uint32_t> same_way;
              for (std::size_t e = 0; e < view.bits.size(); ++e) {
                if (e != turned && (end(e, leads_in[c] == 1) == c || round % 8 == 4)) {
                  same_way.push_back(static_cast<std::uint32_t>(e));
                }
              }
              if (!same_way.empty()) view.along[c] = same_way[below(same_way.size())];
            }
          }
          break;
        case 1:
          if (view.along.size() > 1) {
            view.along[1 + below(view.along.size() - 1)] =
                static_cast<std::uint32_t>(below(view.bits.size() + 1));
          }
          break;
        case 2:
          if (outside.size() >= 2) {
            std::swap(view.pre[outside[0]], view.pre[outside[below(outside.size() - 1) + 1]]);
          }
          break;
        default:
          if (outside.size() >= 2) {
            view.pre[outside[0]] = view.pre[outside[1]];
            numbering = false;
          } else if (!outside.empty()) {
            view.pre[outside[0]] = 0;
            numbering = false;
          }
      }
      bits.assign(view.bits.begin(), view.bits.end());
    });
    ASSERT_TRUE(holds.has_value());
    ++checked;
    if (!numbering) {
      EXPECT_FALSE(*holds) << "not one vertex a number";
    }
    if (*holds) {
      EXPECT_TRUE(Directed(g, bits).StronglyConnected()) << "let through: " << bits;
    } else {
      ++refused;
    }
    if (HasFailure()) return;
  }
  // Enough graphs took the ears, and enough slips were caught, for the test to mean something.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(refused, checked / 4);
}

}  // namespace
