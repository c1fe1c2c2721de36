// The judgement at any size, in time linear in the graph: compact arrays built by counting,
// and every search iterative, since a path may be as deep as the graph is large.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "finding/finding.h"
#include "large/input.h"

namespace large {

// What the searches find is a finding::Finding, in the kinds and fields every size shares:
// each search fills the graph's n and k and what its kind names.
using FindingKind = finding::Kind;

// The time of each step of a judgement, for a benchmark that asks: each engine function takes
// one where it may be given, and a judgement that is given none times nothing.
class Phases {
 public:
  struct Phase {
    std::string name;
    double ms = 0;
  };
  Phases();
  // The time since the last mark (or since this record was made) counts to `name`.
  void Mark(const char* name);

  std::vector<Phase> list;  // in the order first marked

 private:
  std::chrono::steady_clock::time_point last_;
};

// What a judgement's searches found, kept for a picture of it so that it need not search again.
// For a rejected orientation: `reach`, what the search that found the cut reached, a byte a
// vertex (index 0 unused), from vertex 1, or to it where the finding says the cut-off vertex
// cannot reach vertex 1 (vertex 1 then reaches every vertex); and that search's breadth-first
// tree as its queue: `order`, the vertices in the order reached (vertex 1 first), and
// `came_from[i]`, the place in `order` of the vertex that order[i] was reached from, so that the
// path it took is a shortest one. For a wrong "No way": `reach`, the vertices the fixed arcs
// alone join to vertex 1 both ways, and the rows of the fixed arcs the judgement built, kept so
// that a picture searches them without building its own: the arcs out of v are
// fixed_targets[fixed_bounds[v]] .. fixed_targets[fixed_bounds[v + 1] - 1] (those into v are
// found the same way from fixed_bounds[n + 1 + v]). Empty where the judgement took no such
// search (a sparse graph's, or a witness the jury gave).
struct Found {
  std::vector<std::uint8_t> reach;
  host::LargeVector<std::uint32_t> order;
  host::LargeVector<std::uint32_t> came_from;
  host::LargeVector<std::uint32_t> fixed_bounds;
  host::LargeVector<std::uint32_t> fixed_targets;

  // The search's path to v, v first and vertex 1 last: forward, from vertex 1 to v read from
  // the end; backward, from v to vertex 1. Empty where the search did not reach v.
  [[nodiscard]] std::vector<std::uint32_t> PathTo(std::uint32_t v) const;
};

// Judges the orientation `bits` (k bytes, each '0' or '1') of the graph's switchable edges,
// with `found`, where given, filled as above.
[[nodiscard]] finding::Finding JudgeOrientation(const Graph& graph, const std::uint8_t* bits,
                                                Phases* phases = nullptr, Found* found = nullptr);

// Directs the switchable edges ('0' a to b, '1' b to a, k bytes into `bits`) so that the graph
// is strongly connected whenever any orientation makes it so: by the ears of a spanning tree
// where every link outside the root's fixed part is switchable, by one depth-first search
// otherwise. True when the result connects the graph; false means no orientation does.
[[nodiscard]] bool FindOrientation(const Graph& graph, std::vector<std::uint8_t>& bits);

// The search that gives a wrong "No way" its witness: FindOrientation, unless a test puts a
// faulty one in its place to see the judge refuse to rest a verdict on it.
using OrientationSearch = bool (*)(const Graph& graph, std::vector<std::uint8_t>& bits);

// Decides whether "No way" is right, by the theorem of Boesch and Tindell: a mixed graph has a
// strongly connected orientation exactly when it is strongly connected with every switchable
// edge usable both ways, and no switchable edge is a bridge of the underlying multigraph
// (parallel links counted, self-loops ignored). Where it is wrong, the witness comes from the
// search and is checked before it is given: one that fails the check is Inconsistent. `search`
// null: the engine's own, FindOrientation's, run on the rows and the tree the decision has
// built (and its witness checked as it suits it: a depth-first search's in the numbering it
// gives, the ears' by the proof they give with it, a link into and a link out of each vertex
// from and to vertices before it); a search given in its place is run as it is.
// With `found`, where "No way" is wrong, its `reach` as above, for a picture of the parts.
[[nodiscard]] finding::Finding DecideNoWay(const Graph& graph, OrientationSearch search = nullptr,
                                           Phases* phases = nullptr, Found* found = nullptr);

// For a picture of a wrong "No way" whose witness the jury gave: `found` filled as DecideNoWay
// fills it, by the searches over the fixed arcs alone that it takes. Its arrays are sized by n:
// a graph with a witness is strongly connected, so n is at most 2m + 1.
void FixedPartOf1(const Graph& graph, Found& found);

// The check a witness of FindOrientation's search gets where most vertices lie outside the fixed
// arcs' reach: over the numbering the search gave the vertices (numbering[v]: 1 for those the
// fixed arcs join to vertex 1 both ways, then 2, 3, ... one a vertex), in which its
// orientation's long paths read their rows in order. For tests, which give it orientations and
// numberings of their own; NotANumbering where `numbering` is not one (it then shows nothing).
enum class NumberedCheck { Connects, DoesNotConnect, NotANumbering };
[[nodiscard]] NumberedCheck CheckInNumbering(const Graph& graph, const std::uint8_t* bits,
                                             const std::vector<std::uint32_t>& numbering);

// The ears' orientation as its check sees it: the bits, and the proof's parts a slip could
// spoil, by preorder number the link along each vertex's ear (`along`) and by vertex its number
// (`pre`, 0 for the root's).
struct EarsProofView {
  std::vector<std::uint8_t>& bits;
  std::span<std::uint32_t> along;
  std::span<std::uint32_t> pre;
};
using EarsAlteration = std::function<void(EarsProofView)>;

// For tests, which alter the ears' orientation or its proof to see the check refuse what no
// longer holds: FindOrientation's ears, `alter` run on them before the check, and whether the
// check then holds; nullopt where the ears do not direct the graph (a link outside vertex 1's
// part fixed, a graph not connected, a bridge, a tree too deep).
[[nodiscard]] std::optional<bool> CheckAlteredEars(const Graph& graph, const EarsAlteration& alter);

// For pictures: reached[v] says that vertex 1 reaches v (with `reversed`, that v reaches vertex
// 1) over the fixed arcs and the switchable edges as `directions` says ('0' a to b, '1' b to a,
// 0 both ways), k bytes.
std::vector<std::uint8_t> Reached(const Graph& graph, const std::uint8_t* directions,
                                  bool reversed);

// The vertices around `seeds` over links of any kind and direction, in breadth-first order
// from them, at most `most`: the part of a large graph a picture draws.
std::vector<std::uint32_t> Around(const Graph& graph, const std::vector<std::uint32_t>& seeds,
                                  std::size_t most);

}  // namespace large
