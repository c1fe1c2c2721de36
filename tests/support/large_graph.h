// Mixed graphs for the engine at any size: read from test data as the adapters read them
// beyond the exercise's limits, and converted to and from the reference's small graphs.
#pragma once

#include <string>
#include <utility>

#include "large/input.h"
#include "support/fake_host.h"
#include "support/mixed_graph.h"

namespace testing_support {

// The graph of `data`, read at full width; a failure to read them is the caller's test's.
inline large::Graph ReadLargeGraph(const std::string& data, std::string* failure = nullptr) {
  FakeHost host;
  host.files["d"] = data;
  large::Graph graph;
  large::ReadFailure refusal;
  if (!large::ReadTestData(host, "d", graph, refusal) && failure != nullptr) {
    *failure = refusal.message;
  }
  return graph;
}

inline large::Graph ToLarge(const MixedGraph& g) {
  large::Graph graph;
  graph.n = static_cast<std::uint32_t>(g.n);
  graph.k = static_cast<std::uint32_t>(g.edges.size());
  graph.m = static_cast<std::uint32_t>(g.fixed.size()) + graph.k;
  for (const auto& links : {g.fixed, g.edges}) {
    for (auto [u, v] : links) {
      graph.from.push_back(static_cast<std::uint32_t>(u));
      graph.to.push_back(static_cast<std::uint32_t>(v));
    }
  }
  return graph;
}

inline MixedGraph ToMixed(const large::Graph& graph) {
  MixedGraph g;
  g.n = static_cast<int>(graph.n);
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    auto link = std::pair{static_cast<int>(graph.from[i]), static_cast<int>(graph.to[i])};
    (i < graph.FixedArcs() ? g.fixed : g.edges).push_back(link);
  }
  return g;
}

}  // namespace testing_support
