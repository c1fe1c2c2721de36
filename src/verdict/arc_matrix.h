// The arcs of the graph being judged, as one bit row and one bit column per vertex.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "verdict/exercise.h"

namespace verdict {

inline constexpr int VertexSetWords = (MaxVertices + 63) / 64;

// A set of vertices 1..MaxVertices; vertex v is bit v - 1.
struct VertexSet {
  std::array<std::uint64_t, VertexSetWords> words{};

  void Add(int vertex) {
    auto bit = static_cast<unsigned>(vertex - 1);
    words[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  void Remove(int vertex) {
    auto bit = static_cast<unsigned>(vertex - 1);
    words[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
  }
  bool Contains(int vertex) const {
    auto bit = static_cast<unsigned>(vertex - 1);
    return (words[bit / 64] >> (bit % 64) & 1) != 0;
  }
  // Word by word, without a call: the searches compare sets at every vertex.
  bool operator==(const VertexSet& other) const {
    std::uint64_t differ = 0;
    for (int w = 0; w < VertexSetWords; ++w) differ |= words[w] ^ other.words[w];
    return differ == 0;
  }

  // The vertices 1..count.
  static VertexSet FirstVertices(int count) {
    VertexSet set;
    for (int w = 0; w < VertexSetWords; ++w) {
      int bits = count - 64 * w;
      if (bits >= 64)
        set.words[w] = ~std::uint64_t{0};
      else if (bits > 0)
        set.words[w] = (std::uint64_t{1} << bits) - 1;
    }
    return set;
  }
};

// Row u holds the heads of the arcs leaving u, column v the tails of the arcs entering v: a
// pass walks either direction in place. An arc exists or it does not; listing it twice never
// removes it.
struct ArcMatrix {
  VertexSet rows[MaxVertices];
  VertexSet columns[MaxVertices];

  // u and v in 1..MaxVertices.
  void Add(int u, int v) {
    rows[u - 1].Add(v);
    columns[v - 1].Add(u);
  }
  void Set(int u, int v, bool present) {
    if (present) {
      Add(u, v);
      return;
    }
    rows[u - 1].Remove(v);
    columns[v - 1].Remove(u);
  }
  bool Has(int u, int v) const { return rows[u - 1].Contains(v); }

  // For filling many arcs at once: AddToRow sets row u alone, and FillColumnsFromRows then
  // makes every column agree with the rows, a 64 x 64 block at a time, at a fraction of the
  // cost of setting each column bit as its arc arrives.
  void AddToRow(int u, int v) { rows[u - 1].Add(v); }
  void FillColumnsFromRows();
};

}  // namespace verdict
