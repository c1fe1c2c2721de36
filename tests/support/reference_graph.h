// The one plain reference that every oracle of the judgement uses, the fuzz target's included:
// a boolean adjacency matrix, a depth-first search, trying every orientation, and a union-find
// for bridges. It shares no code with the program's bit sets.
#pragma once

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "support/mixed_graph.h"
#include "verdict/test_data.h"

namespace testing_support {

class ReferenceGraph {
 public:
  explicit ReferenceGraph(int vertices)
      : n_(vertices < 0 ? 0 : vertices),
        arc_(static_cast<std::size_t>((n_ + 1) * (n_ + 1)), false) {}

  int n() const { return n_; }

  // An arc from u to v. One with an end outside 1..n counts for nothing, as in the exercise.
  void Add(int u, int v) {
    if (u >= 1 && u <= n_ && v >= 1 && v <= n_) arc_[Cell(u, v)] = true;
  }
  bool Has(int u, int v) const { return arc_[Cell(u, v)]; }

  // reached[v] for v in 1..n: v is reached from `from` (`forward`) or reaches it.
  std::vector<bool> Reached(int from, bool forward) const {
    std::vector<bool> seen(static_cast<std::size_t>(n_ + 1), false);
    std::vector<int> stack{from};
    seen[from] = true;
    while (!stack.empty()) {
      int v = stack.back();
      stack.pop_back();
      for (int w = 1; w <= n_; ++w) {
        if ((forward ? Has(v, w) : Has(w, v)) && !seen[w]) {
          seen[w] = true;
          stack.push_back(w);
        }
      }
    }
    return seen;
  }
  bool Reaches(int from, int to) const { return Reached(from, true)[to]; }
  bool StronglyConnected() const {
    if (n_ < 1) return false;
    for (bool forward : {true, false}) {
      std::vector<bool> seen = Reached(1, forward);
      for (int v = 1; v <= n_; ++v) {
        if (!seen[v]) return false;
      }
    }
    return true;
  }

 private:
  std::size_t Cell(int u, int v) const { return static_cast<std::size_t>(u * (n_ + 1) + v); }

  int n_;
  std::vector<bool> arc_;
};

// The graph of `g` with switchable edge i directed by bits[i]: '0' from a to b, '1' from b to
// a, '2' both ways.
inline ReferenceGraph Directed(const MixedGraph& g, const std::string& bits) {
  ReferenceGraph r(g.n);
  for (auto [u, v] : g.fixed) r.Add(u, v);
  for (std::size_t i = 0; i < g.edges.size(); ++i) {
    auto [a, b] = g.edges[i];
    if (bits[i] != '1') r.Add(a, b);
    if (bits[i] != '0') r.Add(b, a);
  }
  return r;
}

// The verdict on "No way" the slow way: 'Y' when none of the 2^k orientations, tried in
// counter order, makes the graph strongly connected.
inline std::uint8_t EveryOrientationTried(const MixedGraph& g) {
  std::size_t k = g.edges.size();
  for (std::uint32_t counter = 0; counter < (std::uint32_t{1} << k); ++counter) {
    std::string bits(k, '0');
    for (std::size_t i = 0; i < k; ++i) bits[i] = (counter >> (k - 1 - i) & 1) ? '1' : '0';
    if (Directed(g, bits).StronglyConnected()) return 'N';
  }
  return 'Y';
}

// True when switchable edge `edge` is a bridge: with the directions forgotten, the links of
// every other edge and fixed arc within 1..n leave its two ends apart. A plain union-find of
// its own per edge asked about.
inline bool IsBridge(const MixedGraph& g, std::size_t edge) {
  std::vector<int> leader(static_cast<std::size_t>(g.n + 1));
  std::iota(leader.begin(), leader.end(), 0);
  auto find = [&](int v) {
    while (leader[v] != v) v = leader[v];
    return v;
  };
  auto link = [&](int u, int v) {
    if (u < 1 || u > g.n || v < 1 || v > g.n) return;
    leader[find(u)] = find(v);
  };
  for (auto [u, v] : g.fixed) link(u, v);
  for (std::size_t i = 0; i < g.edges.size(); ++i) {
    if (i != edge) link(g.edges[i].first, g.edges[i].second);
  }
  auto [a, b] = g.edges[edge];
  if (a < 1 || a > g.n || b < 1 || b > g.n || a == b) return false;
  return find(a) != find(b);
}

// The mixed graph that test data as read describe: each fixed arc once, within 1..n.
inline MixedGraph FromTestData(const verdict::TestData& data) {
  MixedGraph g;
  g.n = data.n < 0 ? 0 : data.n;
  for (int u = 1; u <= g.n; ++u) {
    for (int v = 1; v <= g.n; ++v) {
      if (data.fixed.Has(u, v)) g.fixed.emplace_back(u, v);
    }
  }
  for (int i = 0; i < data.k; ++i) g.edges.emplace_back(data.edges.a[i], data.edges.b[i]);
  return g;
}

}  // namespace testing_support
