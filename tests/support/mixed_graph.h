// Small mixed graphs for the judgement tests, and loading them as the test data reader would.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "verdict/test_data.h"

namespace testing_support {

struct MixedGraph {
  int n = 0;
  std::vector<std::pair<int, int>> fixed;  // may repeat
  std::vector<std::pair<int, int>> edges;  // switchable, in file order
};

// The vertices the small graphs use; Load clears no more, so that a sweep over hundreds of
// thousands of graphs can reuse one TestData.
inline constexpr int MaxSmallVertex = 16;

// Loads `g`, whose vertices are at most MaxSmallVertex, into `data`.
inline void Load(const MixedGraph& g, verdict::TestData& data) {
  for (int v = 0; v < MaxSmallVertex; ++v) {
    data.fixed.rows[v] = {};
    data.fixed.columns[v] = {};
  }
  data.n = static_cast<std::int16_t>(g.n);
  data.k = static_cast<std::int16_t>(g.edges.size());
  for (auto [u, v] : g.fixed) {
    assert(u <= MaxSmallVertex && v <= MaxSmallVertex && "a small graph");
    data.fixed.Add(u, v);
  }
  for (std::size_t i = 0; i < g.edges.size(); ++i) {
    data.edges.a[i] = static_cast<std::int16_t>(g.edges[i].first);
    data.edges.b[i] = static_cast<std::int16_t>(g.edges[i].second);
  }
}

}  // namespace testing_support
