// The judgement at any size in named steps: compact rows built by counting (one builder for every
// search and the pictures), breadth-first searches that fetch the rows they will read ahead,
// the bridge test on a breadth-first tree, and the orientation search in small frames. "No way"
// reads one set of rows, built once, in every step: the two-way search, the bridge test, the
// orientation search and the check of its result; the two-way search takes the fixed arcs
// first, and the vertices they alone join to vertex 1 both ways are one vertex for the steps
// after it, which read only the rows of the rest.
#include "large/engine.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <optional>

namespace large {

void Phases::Mark(const char* name) {
  auto now = std::chrono::steady_clock::now();
  double ms = std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
  for (Phase& phase : list) {
    if (phase.name == name) {
      phase.ms += ms;
      return;
    }
  }
  list.push_back({name, ms});
}

Phases::Phases() : last_(std::chrono::steady_clock::now()) {}

namespace {

constexpr std::uint32_t NoEdge = std::numeric_limits<std::uint32_t>::max();

// Marks the end of a step, where a caller asked for the steps' times.
void Step(Phases* phases, const char* name) {
  if (phases != nullptr) phases->Mark(name);
}

// Entries by segment and vertex: those of vertex v in segment s are entries[bounds[s * stride +
// v]] .. entries[bounds[s * stride + v + 1] - 1], stride = n + 1. Each segment's rows lie in
// vertex order, one segment after the other, so that a search over one segment (the fixed arcs
// out of each vertex, or those into it) finds its rows packed: were each vertex's segments side
// by side, it would walk twice the memory for the same rows.
template <std::uint32_t S, class Entry>
struct Rows {
  host::LargeVector<std::uint32_t> bounds;
  host::LargeVector<Entry> entries;
  std::size_t stride = 0;

  std::uint32_t Begin(std::uint32_t v, std::uint32_t segment = 0) const {
    return bounds[segment * stride + v];
  }
  std::uint32_t End(std::uint32_t v, std::uint32_t segment = 0) const {
    return bounds[segment * stride + v + 1];
  }
};

// Builds the rows that links first .. last - 1 give, by counting: one pass for the sizes, one to
// fill. `each(i, add)` calls add(v, segment, entry) for each entry link i puts in a row, as the
// rows here are built: at its first end in the first segment, at its second in the last (with
// one segment, at either end). The links are read in order and the counts and rows they touch
// are random: those of the links a few dozen ahead are fetched first, so that the misses
// overlap. Into `rows`, whose memory is used again where it has the room: memory a process
// touches for the first time costs it more than memory it reuses.
template <std::uint32_t S, class Entry, class Each>
void BuildRowsInto(Rows<S, Entry>& rows, const Graph& graph, std::uint32_t first,
                   std::uint32_t last, Each each) {
  const std::size_t stride = std::size_t{graph.n} + 1;
  const std::size_t buckets = stride * S;
  const std::size_t last_segment = (S - 1) * stride;
  rows.stride = stride;
  rows.bounds.assign(buckets + 1, 0);
  std::uint32_t* bounds = rows.bounds.data();
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  constexpr std::uint32_t Ahead = 32;
  for (std::uint32_t i = first; i < last; ++i) {
    if (i + Ahead < last) {
      __builtin_prefetch(&bounds[from[i + Ahead]]);
      __builtin_prefetch(&bounds[last_segment + to[i + Ahead]]);
    }
    each(i, [bounds, stride](std::uint32_t v, std::uint32_t segment, Entry) {
      ++bounds[segment * stride + v + 1];
    });
  }
  for (std::size_t b = 1; b <= buckets; ++b) bounds[b] += bounds[b - 1];
  rows.entries.resize(bounds[buckets]);
  Entry* entries = rows.entries.data();
  // Filled through `bounds`, which then stands one bucket ahead; shifted back after.
  for (std::uint32_t i = first; i < last; ++i) {
    // Two steps: the count a link will read, then, once it is in, the row it will write.
    if (i + 2 * Ahead < last) {
      __builtin_prefetch(&bounds[from[i + 2 * Ahead]]);
      __builtin_prefetch(&bounds[last_segment + to[i + 2 * Ahead]]);
    }
    if (i + Ahead < last) {
      __builtin_prefetch(&entries[bounds[from[i + Ahead]]], 1);
      __builtin_prefetch(&entries[bounds[last_segment + to[i + Ahead]]], 1);
    }
    each(i, [bounds, entries, stride](std::uint32_t v, std::uint32_t segment, Entry entry) {
      entries[bounds[segment * stride + v]++] = entry;
    });
  }
  for (std::size_t b = buckets; b > 0; --b) bounds[b] = bounds[b - 1];
  bounds[0] = 0;
}

template <std::uint32_t S, class Entry, class Each>
Rows<S, Entry> BuildRows(const Graph& graph, std::uint32_t first, std::uint32_t last, Each each) {
  Rows<S, Entry> rows;
  BuildRowsInto(rows, graph, first, last, each);
  return rows;
}

// Arcs out of each vertex, one segment: what an orientation, a picture or a neighbourhood reads.
using Arcs = Rows<1, std::uint32_t>;

// Seen marks, a bit a vertex: small enough to stay in the caches where the rows cannot.
class SeenMarks {
 public:
  explicit SeenMarks(std::uint32_t n) : words_(std::size_t{n} / 64 + 1, 0) {}
  // Marks v; true when it was not marked before.
  bool Mark(std::uint32_t v) {
    std::uint64_t bit = std::uint64_t{1} << (v % 64);
    std::uint64_t& word = words_[v / 64];
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  bool Marked(std::uint32_t v) const { return (words_[v / 64] >> (v % 64)) & 1; }
  // Marks v; 1 when it was not marked before, else 0, computed without a branch.
  std::uint32_t MarkCount(std::uint32_t v) {
    std::uint64_t& word = words_[v / 64];
    const std::uint64_t before = word;
    word = before | (std::uint64_t{1} << (v % 64));
    return static_cast<std::uint32_t>(((before >> (v % 64)) & 1) ^ 1);
  }
  // Calls visit(v) for each vertex v of 1..n not marked, in order, passing over whole words of
  // marks at once.
  template <class Visit>
  void EachUnmarked(std::uint32_t n, Visit visit) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      for (std::uint64_t open = ~words_[i]; open != 0; open &= open - 1) {
        const std::uint64_t v = i * 64 + static_cast<std::uint64_t>(std::countr_zero(open));
        if (v > n) return;
        if (v != 0) visit(static_cast<std::uint32_t>(v));
      }
    }
  }
  // By word, how many vertices are marked in the words before it: what Rank reads.
  std::vector<std::uint32_t> RankBases() const {
    std::vector<std::uint32_t> bases(words_.size());
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      bases[i] = count;
      count += static_cast<std::uint32_t>(std::popcount(words_[i]));
    }
    return bases;
  }
  // How many marked vertices come before v, with `bases` from RankBases.
  std::uint32_t Rank(std::uint32_t v, const std::vector<std::uint32_t>& bases) const {
    const std::uint64_t below = (std::uint64_t{1} << (v % 64)) - 1;
    return bases[v / 64] + static_cast<std::uint32_t>(std::popcount(words_[v / 64] & below));
  }
  // How many vertices are marked.
  std::uint32_t Count() const {
    std::uint32_t count = 0;
    for (std::uint64_t word : words_) count += static_cast<std::uint32_t>(std::popcount(word));
    return count;
  }
  // Keeps the marks that `other` has too.
  void KeepOnly(const SeenMarks& other) {
    for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= other.words_[i];
  }

 private:
  std::vector<std::uint64_t> words_;
};

// The lowest vertex that `seen` lacks, 0 when `reached` says all n are there.
std::uint32_t LowestUnmarked(const SeenMarks& seen, std::uint32_t n, std::uint32_t reached) {
  if (reached == n) return 0;
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (!seen.Marked(v)) return v;
  }
  return 0;
}

// A spanning tree of the graph's links from vertex 1, for the bridge test: any spanning tree
// will do, so the tree of the two-way search serves (breadth-first over the fixed arcs, then over
// every link), in an order that lists each parent before its children. Kept as the search's
// queue keeps it, each vertex's parent by its place in the order: written in turn as the search
// goes, where a parent a vertex would be written at random, and read so by the numbering.
struct SpanningTree {
  host::LargeVector<std::uint32_t> order;      // breadth-first, from vertex 1
  host::LargeVector<std::uint32_t> came_from;  // the parent's place in `order`; 0 for the first
  std::uint32_t count = 0;                     // vertices in the tree
};

// A breadth-first search under way: the vertices seen, in `seen` and in the order seen in
// `queue`, of which those before `head` have been scanned; with `came_from`, where each came
// from, by place in the queue: came_from[i], the place of the vertex that queue[i] was reached
// from.
struct Frontier {
  SeenMarks* seen;
  std::uint32_t* queue;
  std::uint32_t* came_from = nullptr;
  std::uint32_t head = 0;
  std::uint32_t tail = 0;

  // Reaches w from the vertex at place `from` in the queue.
  void Reach(std::uint32_t w, std::uint32_t from) {
    if (!seen->Mark(w)) return;
    if (came_from != nullptr) came_from[tail] = from;
    queue[tail++] = w;
  }
};

// Scans the frontier's queue to its end: `row(v, visit)` calls visit(w) for every vertex w that
// v leads to, `fetch_bounds(v)` fetches where v's rows start and `fetch_row(v)` their first
// entries, for a visit soon. The queue says which vertices come next, so their rows are fetched
// a couple of dozen vertices ahead: the search then waits on many cache misses at once instead
// of one after another. (Eight ahead left a search over one row a vertex a quarter slower, even
// at 10^6; past 24 nothing more is gained, and a search over two rows a vertex gains nothing
// past 16.)
//
// The queue's ends are kept in locals while it runs: in the frontier, the writes to the queue
// might alias them, and each would be read again after every write.
template <class Row, class FetchBounds, class FetchRow>
void Drain(Frontier& frontier, Row row, FetchBounds fetch_bounds, FetchRow fetch_row) {
  std::uint32_t* queue = frontier.queue;
  std::uint32_t* came_from = frontier.came_from;
  SeenMarks& seen = *frontier.seen;
  std::uint32_t head = frontier.head;
  std::uint32_t tail = frontier.tail;
  constexpr std::uint32_t Ahead = 24;
  while (head < tail) {
    if (head + 2 * Ahead < tail) fetch_bounds(queue[head + 2 * Ahead]);
    if (head + Ahead < tail) fetch_row(queue[head + Ahead]);
    const std::uint32_t at = head;
    const std::uint32_t v = queue[head++];
    if (came_from == nullptr) {
      // Whether a vertex is new is a coin toss for much of a search: it is written at the
      // queue's end either way and kept by counting, without a branch to mispredict.
      row(v, [&](std::uint32_t w) {
        queue[tail] = w;
        tail += seen.MarkCount(w);
      });
    } else {
      // Where each came from, beside the queue in the same way: written in order, where a
      // parent a vertex is written at random.
      row(v, [&](std::uint32_t w) {
        queue[tail] = w;
        came_from[tail] = at;
        tail += seen.MarkCount(w);
      });
    }
  }
  frontier.head = head;
  frontier.tail = tail;
}

// The queue of a search from `start`, in `tree` where given: its order, and where each came
// from there (as the queue, one place past its end written).
Frontier StartFrom(std::uint32_t start, std::uint32_t n, SeenMarks& seen,
                   host::LargeVector<std::uint32_t>& own_queue, SpanningTree* tree) {
  // A queue's entries are written before they are read: one reused keeps its old ones.
  host::LargeVector<std::uint32_t>& queue = tree != nullptr ? tree->order : own_queue;
  queue.resize(std::size_t{n} + 1);
  Frontier frontier{&seen, queue.data()};
  if (tree != nullptr) {
    tree->came_from.resize(std::size_t{n} + 1);
    frontier.came_from = tree->came_from.data();
  }
  frontier.Reach(start, 0);
  return frontier;
}

// The arcs of an orientation out of each vertex (with `reversed`, into it), in `arcs`: fixed
// arcs as they are, switchable edge i as bits[i] says. One direction at a time, in the same
// memory: the backward search's arcs take the place of the forward search's, and a cut-off
// found forward needs none.
void OrientedArcs(const Graph& graph, const std::uint8_t* bits, bool reversed, Arcs& arcs) {
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  BuildRowsInto(arcs, graph, 0, graph.m, [=](std::uint32_t i, auto add) {
    bool turned = (i >= fixed && bits[i - fixed] == '1') != reversed;
    turned ? add(to[i], 0, from[i]) : add(from[i], 0, to[i]);
  });
}

// Drains the frontier over `arcs`.
void DrainOnArcs(Frontier& frontier, const Arcs& arcs) {
  const std::uint32_t* bounds = arcs.bounds.data();
  const std::uint32_t* target = arcs.entries.data();
  Drain(
      frontier,
      [bounds, target](std::uint32_t v, auto visit) {
        for (std::uint32_t a = bounds[v], end = bounds[v + 1]; a < end; ++a) visit(target[a]);
      },
      [bounds](std::uint32_t v) { __builtin_prefetch(&bounds[v]); },
      [bounds, target](std::uint32_t v) {
        __builtin_prefetch(&target[bounds[v]]);
        __builtin_prefetch(&target[bounds[v + 1]] - 1);
      });
}

// The lowest vertex that vertex 1 does not reach over `arcs`, or 0; with `found`, where there is
// one, what the search reached and its tree (the search then keeps where each vertex came from,
// as a picture's does, and the judgement's own does not).
std::uint32_t LowestUnreached(const Graph& graph, const Arcs& arcs, Found* found = nullptr) {
  SeenMarks seen(graph.n);
  host::LargeVector<std::uint32_t> queue, came_from;
  Frontier frontier = StartFrom(1, graph.n, seen, queue, nullptr);
  if (found != nullptr) {
    came_from.resize(queue.size());  // as the queue, one place past its end written
    frontier.came_from = came_from.data();
  }
  DrainOnArcs(frontier, arcs);
  std::uint32_t lowest = LowestUnmarked(seen, graph.n, frontier.tail);
  if (found != nullptr && lowest != 0) {
    std::vector<std::uint8_t>& reach = found->reach;
    reach.assign(std::size_t{graph.n} + 1, 1);
    reach[0] = 0;
    seen.EachUnmarked(graph.n, [&reach](std::uint32_t v) { reach[v] = 0; });
    queue.resize(frontier.tail);
    came_from.resize(frontier.tail);
    found->order = std::move(queue);
    found->came_from = std::move(came_from);
  }
  return lowest;
}

// Each link at both of its ends, to the vertex at its other end: the rows where every link is
// two-way.
Arcs LinkRows(const Graph& graph) {
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  return BuildRows<1, std::uint32_t>(graph, 0, graph.m, [=](std::uint32_t i, auto add) {
    add(from[i], 0, to[i]);
    add(to[i], 0, from[i]);
  });
}

// The rows every step of "No way" reads, built once. `fixed`: each vertex's fixed arcs out
// (segment 0), then its fixed arcs in (segment 1). `switchable`: the switchable edges at either
// end, in file order, each with its side, 2 e at edge e's end a and 2 e + 1 at its end b, so that
// which way an edge's bit points from here is known without looking the edge up again.
struct Side {
  std::uint32_t target;
  std::uint32_t side;
};
struct NoWayRows {
  Rows<2, std::uint32_t> fixed;
  Rows<1, Side> switchable;
};

Rows<2, std::uint32_t> FixedRows(const Graph& graph) {
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  return BuildRows<2, std::uint32_t>(graph, 0, graph.FixedArcs(), [=](std::uint32_t i, auto add) {
    add(from[i], 0, to[i]);
    add(to[i], 1, from[i]);
  });
}

NoWayRows BuildNoWayRows(const Graph& graph) {
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  NoWayRows rows;
  rows.fixed = FixedRows(graph);
  rows.switchable = BuildRows<1, Side>(graph, fixed, graph.m, [=](std::uint32_t i, auto add) {
    std::uint32_t e = i - fixed;
    add(from[i], 0, Side{to[i], 2 * e});
    add(to[i], 0, Side{from[i], 2 * e + 1});
  });
  return rows;
}

// Drains the frontier on the rows of "No way": over the fixed arcs out of each vertex (with
// `reversed`, into it), and, with `Switchable`, over the switchable edges that `usable(side)`
// lets through in the search's direction.
template <bool Switchable, class Usable>
void DrainOnRows(Frontier& frontier, const NoWayRows& rows, bool reversed, Usable usable) {
  const std::uint32_t* fixed_bounds = rows.fixed.bounds.data();
  const std::uint32_t* fixed_target = rows.fixed.entries.data();
  const std::uint32_t* switchable_bounds = rows.switchable.bounds.data();
  const Side* sides = rows.switchable.entries.data();
  // Where this direction's rows of the fixed arcs begin among the row starts.
  const std::size_t base = reversed ? rows.fixed.stride : 0;
  Drain(
      frontier,
      [=](std::uint32_t v, auto visit) {
        const std::size_t b = base + v;
        for (std::uint32_t a = fixed_bounds[b], end = fixed_bounds[b + 1]; a < end; ++a) {
          visit(fixed_target[a]);
        }
        if constexpr (Switchable) {
          for (std::uint32_t a = switchable_bounds[v], end = switchable_bounds[v + 1]; a < end;
               ++a) {
            if (usable(sides[a].side)) visit(sides[a].target);
          }
        }
      },
      [=](std::uint32_t v) {
        __builtin_prefetch(&fixed_bounds[base + v]);
        if constexpr (Switchable) __builtin_prefetch(&switchable_bounds[v]);
      },
      [=](std::uint32_t v) {
        __builtin_prefetch(&fixed_target[fixed_bounds[base + v]]);
        if constexpr (Switchable) __builtin_prefetch(&sides[switchable_bounds[v]]);
      });
}

constexpr auto Every = [](std::uint32_t) { return true; };

// The vertices that `start` (vertex 1, unless said otherwise) reaches over the fixed arcs
// alone, and those that reach it so: reached so by every orientation. Those in both are
// strongly connected whatever way the switchable edges point, and the orientation search takes
// them as one vertex. With each search, a vertex from the middle of its order.
struct FixedReach {
  explicit FixedReach(std::uint32_t n, std::uint32_t from = 1)
      : forward(n), backward(n), start(from) {}
  SeenMarks& Of(bool reversed) { return reversed ? backward : forward; }
  std::uint32_t& CountOf(bool reversed) { return reversed ? backward_count : forward_count; }
  std::uint32_t& MiddleOf(bool reversed) { return reversed ? backward_middle : forward_middle; }
  // The reach where there is no fixed arc: `start` alone, both ways.
  void StartAlone() {
    for (bool reversed : {false, true}) {
      Of(reversed).Mark(start);
      CountOf(reversed) = 1;
      MiddleOf(reversed) = start;
    }
  }
  // The vertices strongly connected to `start` by the fixed arcs alone.
  SeenMarks InBoth() const {
    SeenMarks both = forward;
    both.KeepOnly(backward);
    return both;
  }

  SeenMarks forward;
  SeenMarks backward;
  std::uint32_t start;
  std::uint32_t forward_count = 0;
  std::uint32_t backward_count = 0;
  std::uint32_t forward_middle = 0;
  std::uint32_t backward_middle = 0;
};

// The search of one direction over the fixed arcs alone, into `fixed`; the frontier it leaves,
// all of it scanned, in `queue` (with `tree`, in the tree's order and parents).
Frontier SearchFixedArcs(const Graph& graph, const NoWayRows& rows, bool reversed,
                         FixedReach& fixed, host::LargeVector<std::uint32_t>& queue,
                         SpanningTree* tree = nullptr) {
  Frontier frontier = StartFrom(fixed.start, graph.n, fixed.Of(reversed), queue, tree);
  DrainOnRows<false>(frontier, rows, reversed, Every);
  fixed.CountOf(reversed) = frontier.tail;
  fixed.MiddleOf(reversed) = frontier.queue[frontier.tail / 2];
  return frontier;
}

// Whether the search beyond a fixed reach of `reached` of n vertices seeds its frontier from the
// rows of the reach (few of them) rather than from those of every vertex outside it.
bool SeedsFromTheReach(std::uint32_t reached, std::uint32_t n) {
  return reached < (n - reached) / 8;
}

// Seeds found at their own rows know the vertex they came from, not its place: their
// came_from holds that vertex, one of the first `reached` in the queue, until this gives the
// place. One pass over those places finds the parents, each by its rank among the vertices
// marked as parents, into an array as long as there are parents.
void PlacesOfParents(Frontier& frontier, std::uint32_t reached, std::uint32_t n) {
  const std::uint32_t* queue = frontier.queue;
  std::uint32_t* came_from = frontier.came_from;
  SeenMarks parents(n);
  for (std::uint32_t i = reached; i < frontier.tail; ++i) parents.Mark(came_from[i]);
  const std::vector<std::uint32_t> bases = parents.RankBases();
  std::vector<std::uint32_t> place(parents.Count());
  for (std::uint32_t i = 0; i < reached; ++i) {
    if (parents.Marked(queue[i])) place[parents.Rank(queue[i], bases)] = i;
  }
  for (std::uint32_t i = reached; i < frontier.tail; ++i) {
    came_from[i] = place[parents.Rank(came_from[i], bases)];
  }
}

// Seeds the frontier with the vertices outside `inside` that a switchable edge leads to from a
// vertex inside, as `usable(side)` lets it through from there (the edge's side at the inside end;
// the other end's is the other one of the pair). Looked for at the rows of the queue's places
// first .. last - 1, which hold every vertex inside that has not been looked at yet, where
// `at_the_inside` says so (those are few), each edge of them; else at the outside ends, each
// stopping at the first such edge, so that only the rows of the vertices outside are read. A
// seed comes from a place before `last`: where a tree is kept, its parent is found by place.
template <class Usable>
void SeedOutside(Frontier& frontier, const NoWayRows& rows, const SeenMarks& inside,
                 std::uint32_t first, std::uint32_t last, std::uint32_t n, bool at_the_inside,
                 Usable usable) {
  const Side* sides = rows.switchable.entries.data();
  if (at_the_inside) {
    for (std::uint32_t i = first; i < last; ++i) {
      const std::uint32_t u = frontier.queue[i];
      for (std::uint32_t a = rows.switchable.Begin(u), end = rows.switchable.End(u); a < end; ++a) {
        if (!inside.Marked(sides[a].target) && usable(sides[a].side)) {
          frontier.Reach(sides[a].target, i);
        }
      }
    }
    return;
  }
  inside.EachUnmarked(n, [&](std::uint32_t v) {
    for (std::uint32_t a = rows.switchable.Begin(v), end = rows.switchable.End(v); a < end; ++a) {
      if (inside.Marked(sides[a].target) && usable(sides[a].side ^ 1)) {
        frontier.Reach(v, sides[a].target);  // the vertex, for its place below
        return;
      }
    }
  });
  if (frontier.came_from != nullptr) PlacesOfParents(frontier, last, n);
}

// Goes on from the vertices that vertex 1 reaches over the fixed arcs (with `reversed`, that
// reach vertex 1), as `fixed` marks them, over the fixed arcs and the switchable edges that
// `usable(side)` lets through in the search's direction. `frontier` holds the fixed arcs'
// search, all of it scanned, or, empty, stands for it. Only the rows of the vertices outside
// the fixed arcs' reach are read, and on many graphs few vertices are there. The lowest vertex
// not reached, or 0.
template <class Usable>
std::uint32_t LowestUnreachedBeyond(const Graph& graph, const NoWayRows& rows, bool reversed,
                                    FixedReach& fixed, Frontier& frontier, Usable usable,
                                    bool keep_order = true) {
  const std::uint32_t n = graph.n;
  const SeenMarks& fixed_reach = fixed.Of(reversed);
  SeenMarks reached = fixed_reach;
  frontier.seen = &reached;
  const std::uint32_t start = frontier.tail;
  // A vertex outside the fixed arcs' reach is reached next by a switchable edge from a vertex
  // inside. Where the fixed arcs join only a few vertices (and the frontier holds them one by
  // one), their rows are read, not those of nearly the whole graph.
  SeedOutside(frontier, rows, fixed_reach, 0, start, n,
              start == fixed.CountOf(reversed) && SeedsFromTheReach(start, n), usable);
  if ((frontier.came_from == nullptr || !keep_order) && frontier.tail > frontier.head) {
    // Where the order the vertices are reached in is free (no tree is kept, or any spanning tree
    // serves its reader), what the seeds reach over the fixed arcs alone is taken first, one row
    // a vertex where the search over every link reads two. The switchable edges from all of it
    // are then looked for at once, as above: at the rows of the vertices still outside, or,
    // where those are many more, at the rows of the few reached. A tree stays one: each vertex
    // comes from a vertex before it, over a link.
    DrainOnRows<false>(frontier, rows, reversed, Every);
    const std::uint32_t beyond = frontier.tail - start;
    const std::uint32_t outside = n - fixed.CountOf(reversed) - beyond;
    if (outside != 0) {
      SeedOutside(frontier, rows, SeenMarks(reached), start, frontier.tail, n,
                  SeedsFromTheReach(beyond, beyond + outside), usable);
    }
  }
  DrainOnRows<true>(frontier, rows, reversed, usable);
  return LowestUnmarked(reached, n, fixed.CountOf(reversed) + (frontier.tail - start));
}

// One direction of the two-way search (every switchable edge usable both ways), the fixed arcs
// first, their reach into `fixed`. The lowest vertex not reached, or 0; with `tree`, the
// search's order and parents.
std::uint32_t LowestUnreachedFixedFirst(const Graph& graph, const NoWayRows& rows, bool reversed,
                                        FixedReach& fixed, SpanningTree* tree) {
  host::LargeVector<std::uint32_t> own_queue;
  Frontier frontier = SearchFixedArcs(graph, rows, reversed, fixed, own_queue, tree);
  std::uint32_t cut_off = LowestUnreachedBeyond(graph, rows, reversed, fixed, frontier, Every);
  if (tree != nullptr) tree->count = frontier.tail;
  return cut_off;
}

// The two-way search where there is no fixed arc: every link is two-way, and each direction
// finds what the other finds, so one search over the links serves, on rows that hold each link's
// far end alone, half the memory of the rows of "No way" (whose sides only the bridge test's
// own pass and the depth-first search read: they are built for them where the ears give up).
// It visits as the forward search on the rows of "No way" does, vertex 1's neighbours first
// (in its row's order, or on a graph of a few vertices in the vertices' order, as that search
// seeds them) and then row by row, so that the tree, and the ears' orientation on it, are the
// same. Into `fixed`, vertex 1 alone both ways; the lowest vertex not reached, or 0.
std::uint32_t LowestUnreachedOverLinks(const Graph& graph, FixedReach& fixed, SpanningTree& tree,
                                       Phases* phases) {
  const std::uint32_t n = graph.n;
  const Arcs links = LinkRows(graph);
  Step(phases, "build rows");
  fixed.StartAlone();
  SeenMarks seen(n);
  host::LargeVector<std::uint32_t> unused;
  Frontier frontier = StartFrom(1, n, seen, unused, &tree);
  frontier.head = 1;
  if (SeedsFromTheReach(1, n)) {
    for (std::uint32_t a = links.Begin(1), end = links.End(1); a < end; ++a) {
      frontier.Reach(links.entries[a], 0);
    }
  } else {
    for (std::uint32_t v = 2; v <= n; ++v) {
      for (std::uint32_t a = links.Begin(v), end = links.End(v); a < end; ++a) {
        if (links.entries[a] == 1) {
          frontier.Reach(v, 0);
          break;
        }
      }
    }
  }
  DrainOnArcs(frontier, links);
  tree.count = frontier.tail;
  return LowestUnmarked(seen, n, frontier.tail);
}

// The fixed arcs' reach both ways, from `start`.
FixedReach ReachOverFixedArcs(const Graph& graph, const NoWayRows& rows, std::uint32_t start = 1) {
  FixedReach fixed(graph.n, start);
  host::LargeVector<std::uint32_t> queue;
  for (bool reversed : {false, true}) SearchFixedArcs(graph, rows, reversed, fixed, queue);
  return fixed;
}

// Whether vertex 1 reaches every vertex and every vertex reaches vertex 1, as
// `lowest_unreached(reversed)` finds in each direction; where not, the lowest vertex cut off and
// which way, in `finding` where given.
template <class LowestUnreachedIn>
bool ReachedBothWays(LowestUnreachedIn lowest_unreached, finding::Finding* finding = nullptr) {
  for (bool reversed : {false, true}) {
    std::uint32_t cut_off = lowest_unreached(reversed);
    if (cut_off != 0) {
      if (finding != nullptr) {
        finding->cut_off_vertex = cut_off;
        finding->cannot_reach_1 = reversed;
      }
      return false;
    }
  }
  return true;
}

// A root for the depth-first search other than vertex 1's fixed part, with the reach its check
// starts from: any part that the fixed arcs make strongly connected serves as the root, and
// strong connectivity is the same from any vertex. A part that holds most of the graph leaves
// the search little to visit, and vertex 1's may hold a few vertices where another holds nearly
// all (where the fixed arcs join vertex 1 to the rest one way only). So where vertex 1's part
// (`part` vertices) holds less than half the graph, and one of its reaches more than twice as
// many, the part of the vertex halfway through that larger fixed search is tried, which on such
// graphs lies in the largest part, and taken where it is larger.
struct SearchRoot {
  FixedReach reach;
  SeenMarks part;
};

std::optional<SearchRoot> LargerFixedPart(const Graph& graph, const NoWayRows& rows,
                                          FixedReach& fixed, std::uint32_t part) {
  if (part >= graph.n / 2) return std::nullopt;
  const bool backward = fixed.backward_count > fixed.forward_count;
  // Another part lies inside one of vertex 1's reaches, outside vertex 1's part: only where
  // that leaves more than the part can it be larger, and only then is it looked for.
  if (fixed.CountOf(backward) - part <= part) return std::nullopt;
  FixedReach other = ReachOverFixedArcs(graph, rows, fixed.MiddleOf(backward));
  SeenMarks other_part = other.InBoth();
  if (other_part.Count() <= part) return std::nullopt;
  return SearchRoot{std::move(other), std::move(other_part)};
}

// How `part` leads to v, a vertex outside it, in one link, looked for at v: by a fixed arc from
// the part (`by_fixed_arc`), or else by the first switchable edge between them (its side at
// v's end in `side`); neither where `found` is false. Only v's rows are read.
struct LinkFromPart {
  bool found = false;
  bool by_fixed_arc = false;
  std::uint32_t side = 0;
};

LinkFromPart FirstLinkFromPart(const NoWayRows& rows, const SeenMarks& part, std::uint32_t v) {
  const std::uint32_t* fixed_target = rows.fixed.entries.data();
  for (std::uint32_t a = rows.fixed.Begin(v, 1), end = rows.fixed.End(v, 1); a < end; ++a) {
    if (part.Marked(fixed_target[a])) return {true, true, 0};
  }
  const Side* sides = rows.switchable.entries.data();
  for (std::uint32_t a = rows.switchable.Begin(v), end = rows.switchable.End(v); a < end; ++a) {
    if (part.Marked(sides[a].target)) return {true, false, sides[a].side};
  }
  return {};
}

// Whether every vertex is reached from `fixed.start` and reaches it, every switchable edge
// usable both ways, going on from its fixed reaches.
bool ConnectedBeyond(const Graph& graph, const NoWayRows& rows, FixedReach& fixed) {
  host::LargeVector<std::uint32_t> queue(std::size_t{graph.n} + 1);
  return ReachedBothWays([&](bool reversed) {
    Frontier frontier{nullptr, queue.data()};
    return LowestUnreachedBeyond(graph, rows, reversed, fixed, frontier, Every);
  });
}

// A spanning tree of the links from a fixed part other than vertex 1's, for the bridge test:
// `part`, which `start` stands for, first, then the vertices outside it, breadth-first over
// the fixed arcs forward and the switchable edges either way, as the two-way search goes (on a
// graph strongly connected so, it spans), into `tree`, whose memory it takes again. Only the
// rows of the vertices outside are read.
void TreeFrom(const Graph& graph, const NoWayRows& rows, const SeenMarks& part, std::uint32_t start,
              SpanningTree& tree) {
  const std::uint32_t n = graph.n;
  tree.order.resize(std::size_t{n} + 1);
  tree.came_from.resize(std::size_t{n} + 1);
  SeenMarks seen = part;
  Frontier frontier{&seen, tree.order.data(), tree.came_from.data()};
  frontier.queue[frontier.tail] = start;
  frontier.came_from[frontier.tail++] = 0;
  frontier.head = 1;
  part.EachUnmarked(n, [&](std::uint32_t v) {
    if (FirstLinkFromPart(rows, part, v).found) frontier.Reach(v, 0);
  });
  DrainOnRows<true>(frontier, rows, false, Every);
  tree.count = frontier.tail;
}

// Whether the orientation `bits` connects the graph, on the rows: from a vertex, an edge leads
// on where its bit points away from that end ('0' at end a, '1' at end b), and, searching
// backward, where it points towards it. From the fixed arcs' reach, which every orientation
// has.
bool ConnectsOnRows(const Graph& graph, const NoWayRows& rows, const std::uint8_t* bits,
                    FixedReach& fixed) {
  host::LargeVector<std::uint32_t> queue(std::size_t{graph.n} + 1);
  return ReachedBothWays([&](bool reversed) {
    Frontier frontier{nullptr, queue.data()};
    return LowestUnreachedBeyond(
        graph, rows, reversed, fixed, frontier, [bits, reversed](std::uint32_t side) {
          bool away = static_cast<std::uint32_t>(bits[side / 2] - '0') == side % 2;
          return away != reversed;
        });
  });
}

// The bridge test, in named steps. Tarjan's test on a breadth-first spanning tree instead of a
// depth-first one: preorder numbers of the tree and subtree sizes, computed in breadth-first
// order and its reverse, make the test a few passes over arrays whose accesses do not wait on
// each other. A tree edge (p, c) is a bridge when no other link joins c's subtree, the preorder
// interval [pre[c], pre[c] + size[c]), to a vertex outside it. Every link counts at both of its
// ends, fixed arcs and switchable edges alike; self-loops join nothing and are left out.

// Every link at v, to the vertex at its other end, self-loops left out.
template <class Visit>
void EachLinkAt(const NoWayRows& rows, std::uint32_t v, Visit visit) {
  const std::uint32_t* fixed_target = rows.fixed.entries.data();
  for (std::uint32_t a = rows.fixed.Begin(v, 0), end = rows.fixed.End(v, 0); a < end; ++a) {
    if (fixed_target[a] != v) visit(fixed_target[a]);
  }
  for (std::uint32_t a = rows.fixed.Begin(v, 1), end = rows.fixed.End(v, 1); a < end; ++a) {
    if (fixed_target[a] != v) visit(fixed_target[a]);
  }
  const Side* sides = rows.switchable.entries.data();
  for (std::uint32_t a = rows.switchable.Begin(v), end = rows.switchable.End(v); a < end; ++a) {
    if (sides[a].target != v) visit(sides[a].target);
  }
}

// The tree as the interval test reads it: each vertex's preorder number, and by preorder number
// the parent's number and the subtree's size. Built partly in the breadth-first tree's own
// arrays, which the test no longer needs, so that no more arrays of n are held at once than the
// bridges pass holds after it: five.
struct PreorderTree {
  host::LargeVector<std::uint32_t> pre;     // by vertex; 0 for vertex 1 and those merged with it
  host::LargeVector<std::uint32_t> parent;  // by preorder number; parent[0] = 0
  host::LargeVector<std::uint32_t> size;    // by preorder number
  std::uint32_t count = 0;                  // numbers given
};

// The vertices `root` marks are numbered 0 with the tree's first vertex (vertex 1, or the one
// that stands for another fixed part), as one vertex: strongly connected by fixed arcs, they
// are joined by no bridge (each link between two of them lies on a cycle of their fixed arcs),
// and a link with an end outside them is a bridge of the graph exactly when it is one of the
// graph with them merged. The tree of the rest keeps its order, each vertex whose parent is
// among them hung from the first.
PreorderTree NumberTree(const Graph& graph, SpanningTree& tree, const SeenMarks& root) {
  const std::uint32_t n = graph.n;
  std::uint32_t* order = tree.order.data();
  std::uint32_t* came_from = tree.came_from.data();
  // Every pass goes through the tree's places in turn. A parent's place lies a little before its
  // children's, near those of its siblings' parents, so what a pass reads or writes there is
  // mostly in the caches; only what goes by vertex or by preorder number lies at random, and it
  // is fetched a few dozen places ahead.
  //
  // The root's vertices leave the order: slot[i] is place i's new place, 0 for theirs, read at
  // the children's, which come after.
  host::LargeVector<std::uint32_t> slot_array(std::size_t{tree.count} + 1);
  std::uint32_t* slot = slot_array.data();
  slot[0] = 0;
  std::uint32_t count = 1;
  for (std::uint32_t i = 1; i < tree.count; ++i) {
    const std::uint32_t v = order[i];
    if (root.Marked(v)) {
      slot[i] = 0;
      continue;
    }
    slot[i] = count;
    came_from[count] = slot[came_from[i]];
    order[count++] = v;
  }
  // slot[i]: the size of place i's subtree until it is numbered, then the next number free for
  // its children, which take consecutive intervals after its own; once every vertex is
  // numbered, the end of its interval, its number plus its size.
  std::fill(slot, slot + count, 1);
  for (std::uint32_t i = count; i-- > 1;) slot[came_from[i]] += slot[i];
  // Numbered in the tree's order: each place's number where its parent's place was (read once,
  // here), and where its vertex was, its parent's number.
  host::LargeVector<std::uint32_t> pre_array(std::size_t{n} + 1, 0);
  std::uint32_t* pre = pre_array.data();
  constexpr std::uint32_t Ahead = 32;
  slot[0] = 1;
  came_from[0] = 0;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (i + Ahead < count) __builtin_prefetch(&pre[order[i + Ahead]], 1);
    const std::uint32_t p = came_from[i];
    const std::uint32_t number = slot[p];
    slot[p] += slot[i];
    slot[i] = number + 1;
    pre[order[i]] = number;
    order[i] = came_from[p];
    came_from[i] = number;
  }
  PreorderTree numbered;
  numbered.count = count;
  numbered.parent.resize(count);
  std::uint32_t* parent_number = numbered.parent.data();
  parent_number[0] = 0;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (i + Ahead < count) __builtin_prefetch(&parent_number[came_from[i + Ahead]], 1);
    parent_number[came_from[i]] = order[i];
  }
  // The parents' numbers are all read before the order's array takes the sizes.
  numbered.size = std::move(tree.order);
  std::uint32_t* size = numbered.size.data();
  size[0] = count;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (i + Ahead < count) __builtin_prefetch(&size[came_from[i + Ahead]], 1);
    size[came_from[i]] = slot[i] - came_from[i];
  }
  numbered.pre = std::move(pre_array);
  tree.came_from = {};
  return numbered;
}

// Marks the tree's bridges: size[c] becomes 0 where the tree edge into the vertex numbered c
// is one. False when there is none, the common case.
bool MarkBridges(const Graph& graph, const NoWayRows& rows, PreorderTree& tree,
                 const SeenMarks& root) {
  const std::uint32_t n = graph.n;
  const std::uint32_t count = tree.count;
  const std::uint32_t* pre = tree.pre.data();
  const std::uint32_t* parent = tree.parent.data();
  std::uint32_t* size = tree.size.data();
  // The lowest and highest preorder number each subtree reaches by a link other than its tree
  // edge, by preorder number: the first link to the parent is the tree edge, a second one a
  // parallel link. Only the links at vertices outside the root count: a link between two of its
  // vertices joins nothing, and one with an end outside is counted there. In vertex order, so
  // that each row is read where it lies; pre[w] is fetched at random, and the parent's number
  // and where the result goes, both by preorder number, a few vertices ahead.
  struct Reach {
    std::uint32_t low;
    std::uint32_t high;
  };
  host::LargeVector<Reach> reach_array(count);
  Reach* reach = reach_array.data();
  constexpr std::uint32_t Ahead = 16;
  // Each segment's rows lie in vertex order, so the entries a few dozen past this vertex's are
  // those of the vertices soon to come: their numbers are fetched now, as many as this vertex
  // reads.
  constexpr std::uint32_t EntriesAhead = 64;
  const std::uint32_t* fixed_target = rows.fixed.entries.data();
  const std::uint32_t fixed_total = static_cast<std::uint32_t>(rows.fixed.entries.size());
  const Side* sides = rows.switchable.entries.data();
  const std::uint32_t switchable_total = static_cast<std::uint32_t>(rows.switchable.entries.size());
  // The rows themselves, read in three streams with gaps where the root's vertices lie, are
  // fetched further on still, so that their numbers' fetches do not wait on them (the pass a
  // tenth shorter).
  constexpr std::uint32_t LinesAhead = 4 * EntriesAhead;
  const std::uint32_t fixed_last = std::max(fixed_total, 1u) - 1;
  const std::uint32_t switchable_last = std::max(switchable_total, 1u) - 1;
  root.EachUnmarked(n, [&](std::uint32_t v) {
    if (v + Ahead <= n) {
      __builtin_prefetch(&reach[pre[v + Ahead]], 1);
      __builtin_prefetch(&parent[pre[v + Ahead]]);
    }
    __builtin_prefetch(&fixed_target[std::min(rows.fixed.Begin(v, 0) + LinesAhead, fixed_last)]);
    __builtin_prefetch(&fixed_target[std::min(rows.fixed.Begin(v, 1) + LinesAhead, fixed_last)]);
    __builtin_prefetch(&sides[std::min(rows.switchable.Begin(v) + LinesAhead, switchable_last)]);
    for (std::uint32_t a = rows.fixed.Begin(v, 0) + EntriesAhead,
                       end = std::min(rows.fixed.End(v, 0) + EntriesAhead, fixed_total);
         a < end; ++a) {
      __builtin_prefetch(&pre[fixed_target[a]]);
    }
    for (std::uint32_t a = rows.fixed.Begin(v, 1) + EntriesAhead,
                       end = std::min(rows.fixed.End(v, 1) + EntriesAhead, fixed_total);
         a < end; ++a) {
      __builtin_prefetch(&pre[fixed_target[a]]);
    }
    for (std::uint32_t a = rows.switchable.Begin(v) + EntriesAhead,
                       end = std::min(rows.switchable.End(v) + EntriesAhead, switchable_total);
         a < end; ++a) {
      __builtin_prefetch(&pre[sides[a].target]);
    }
    const std::uint32_t number = pre[v];
    const std::uint32_t parent_number = parent[number];
    std::uint32_t lowest = number;
    std::uint32_t highest = number;
    bool tree_edge_seen = false;
    EachLinkAt(rows, v, [&](std::uint32_t w) {
      const std::uint32_t other = pre[w];
      if (other == parent_number && !tree_edge_seen) {
        tree_edge_seen = true;
        return;
      }
      lowest = std::min(lowest, other);
      highest = std::max(highest, other);
    });
    reach[number] = {lowest, highest};
  });
  // In reverse preorder every subtree is whole when its root comes: test it, then count it in
  // its parent's.
  bool any = false;
  for (std::uint32_t c = count; c-- > 1;) {
    const Reach r = reach[c];
    if (r.low >= c && r.high < c + size[c]) {
      size[c] = 0;
      any = true;
    }
    Reach& up = reach[parent[c]];
    up.low = std::min(up.low, r.low);
    up.high = std::max(up.high, r.high);
  }
  return any;
}

// The lowest switchable edge that is a bridge of the underlying multigraph, or NoEdge; the
// graph must be connected and `numbered` a spanning tree of it (its sizes are used up).
std::uint32_t LowestSwitchableBridge(const Graph& graph, const NoWayRows& rows,
                                     PreorderTree& numbered, const SeenMarks& root,
                                     Phases* phases) {
  bool any = MarkBridges(graph, rows, numbered, root);
  Step(phases, "bridge test: bridges");
  if (!any) return NoEdge;
  const std::uint32_t* pre = numbered.pre.data();
  const std::uint32_t* parent = numbered.parent.data();
  const std::uint32_t* size = numbered.size.data();
  auto bridge_below = [&](std::uint32_t c, std::uint32_t p) {
    return c != 0 && size[c] == 0 && parent[c] == p;
  };
  for (std::uint32_t i = graph.FixedArcs(); i < graph.m; ++i) {
    std::uint32_t a = pre[graph.from[i]];
    std::uint32_t b = pre[graph.to[i]];
    if (a != b && (bridge_below(a, b) || bridge_below(b, a))) return i - graph.FixedArcs();
  }
  return NoEdge;
}

// A graph with more vertices than its links have ends (n > 2m + 1) leaves some vertex without
// any link: nothing connects it, and its arrays of n entries would be sized by the header alone.
// Its links' ends are numbered afresh in order instead, and the lowest vertex that vertex 1
// does not reach (over `each`'s arcs) is found among them and the gaps between them.
bool Sparse(const Graph& graph) {
  return graph.n > 2 * std::uint64_t{graph.m} + 1;
}

template <class Each>
std::uint32_t LowestUnreachedSparse(const Graph& graph, Each each) {
  std::vector<std::uint32_t> ends(graph.from.begin(), graph.from.end());
  ends.insert(ends.end(), graph.to.begin(), graph.to.end());
  ends.push_back(1);
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  auto index = [&](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::lower_bound(ends.begin(), ends.end(), v) - ends.begin());
  };
  std::vector<std::vector<std::uint32_t>> arcs(ends.size());
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    each(i, [&](std::uint32_t u, std::uint32_t v) { arcs[index(u)].push_back(index(v)); });
  }
  std::vector<std::uint8_t> reached(ends.size(), 0);
  std::vector<std::uint32_t> queue{index(1)};
  reached[queue[0]] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (std::uint32_t w : arcs[queue[head]]) {
      if (!reached[w]) {
        reached[w] = 1;
        queue.push_back(w);
      }
    }
  }
  std::uint32_t expected = 1;  // the lowest vertex not yet looked at
  for (std::size_t i = 0; i < ends.size(); ++i) {
    if (ends[i] > expected) return expected;  // a vertex without links
    if (!reached[i]) return ends[i];
    expected = ends[i] + 1;
  }
  return expected;
}

}  // namespace

// The search, and why it finds an orientation whenever there is one.
//
// A depth-first search from vertex 1 follows fixed arcs forward and switchable edges either way,
// and directs each switchable edge the way it first crosses or looks along it: a tree edge from
// parent to child, any other from the vertex that scans it to the one already visited. An edge
// so directed is never followed again from its other end. For each vertex v, low[v] is the
// lowest preorder number that v's subtree reaches by a link directed out of it, the tree edge
// into v aside. When the search returns over a switchable tree edge (p, c) and low[c] >= pre[c],
// the edge is turned around, to run from c to p.
//
// Suppose some orientation connects the graph. By Boesch and Tindell the graph is then
// strongly connected with every switchable edge two-way and no switchable edge is a bridge, so
// the search visits every vertex (a link from a visited vertex to an unvisited one is always
// followed: a fixed arc forward, a switchable edge not yet directed). Take c's subtree T with
// low[c] >= pre[c]. No link is directed out of T except its tree edge: a fixed arc out of T
// would reach a vertex visited before c (so low[c] < pre[c]) or join T; a switchable edge
// scanned first from T likewise; so every other link between T and the rest was scanned from
// outside, after T was finished, and is directed into T. Such a link exists, since the tree
// edge is no bridge; if the tree edge were a fixed arc p to c, T could not be left at all, so
// the graph would not be strongly connected with every edge two-way. Hence the flip is always
// possible, and afterwards T is entered by that link and left by c to p. By induction over the
// subtrees in the order the search finishes them, every subtree is left towards a vertex of
// lower preorder number (through its tree edge, or through the link that gives low[c] < pre[c],
// into a subtree finished earlier that is itself left lower down), so every vertex reaches
// vertex 1; and every vertex is entered from vertex 1 along tree edges, or, below a flipped
// edge, through the link into its subtree, whose tail is reached from vertex 1 by the same
// argument. The result is tested all the same, by the linear test that judges answers.
namespace {

// The search on the rows of "No way". Its state lives in a small frame a vertex on the stack:
// where its scan of its fixed arcs out and of its switchable edges stands and its low number;
// only the preorder numbers are kept for every vertex.
//
// The vertices `root` marks, those strongly connected to vertex 1 by fixed arcs alone, are
// taken as one vertex, the search's root, numbered 1: whatever way the edges among them point,
// they stay connected to each other, so the graph has a connecting orientation exactly when the
// graph with them merged has, and one of the merged graph's, any way for the edges among them,
// is one of the graph's. On many graphs most vertices are there, and the search proper visits
// only the rest.
class RowSearch {
 public:
  RowSearch(const Graph& graph, const NoWayRows& rows, const SeenMarks& root,
            std::vector<std::uint8_t>& bits)
      : n_(graph.n),
        rows_(rows),
        root_(root),
        bits_(bits),
        fixed_bounds_(rows.fixed.bounds.data()),
        fixed_target_(rows.fixed.entries.data()),
        switchable_bounds_(rows.switchable.bounds.data()),
        sides_(rows.switchable.entries.data()),
        pre_(std::size_t{graph.n} + 1, 0) {
    // 0 while an edge is undirected, then its bit: one byte to look at and to set.
    bits_.assign(graph.k, 0);
    for (std::uint32_t v = 1; v <= n_; ++v) pre_[v] = root.Marked(v) ? 1 : 0;
    // Room for the deepest search at once: memory the search never reaches is never touched,
    // and the stack is never copied to grow, which would hold two of it at the deepest point.
    stack_.reserve(std::size_t{n_} + 1);
  }

  // The root's links out, taken at their other ends, so that only the rows of the vertices
  // outside the root are read: a vertex there not yet visited is entered from the root by a
  // fixed arc from it, or else by a switchable edge to it, then directed from the root (no scan
  // has met that edge yet: the root's vertices scan nothing, and the vertex was not visited).
  // Every other link out of the root is one to a vertex visited, whose scan directed its edges,
  // or one inside the root, whose edge may point either way (the last pass gives it '0').
  void FromTheRoot() {
    root_.EachUnmarked(n_, [&](std::uint32_t x) {
      if (pre_[x] != 0) return;
      const LinkFromPart link = FirstLinkFromPart(rows_, root_, x);
      if (!link.found) return;
      if (link.by_fixed_arc) return SearchBelowRoot(x, NoEdge);
      const std::uint32_t side_at_root = link.side ^ 1;
      bits_[side_at_root / 2] = side_at_root % 2 == 0 ? '0' : '1';
      SearchBelowRoot(x, side_at_root / 2);
    });
  }

  // The edges the search never met given '0'; the numbering handed over where asked for. The
  // count of numbers given, the root's 1 included.
  std::uint32_t Finish(host::LargeVector<std::uint32_t>* numbering) {
    for (std::uint8_t& bit : bits_) bit = bit == 0 ? '0' : bit;
    if (numbering != nullptr) *numbering = std::move(pre_);
    return counter_;
  }

 private:
  // The edge a vertex was entered by is the last entry its parent took, which its parent's
  // frame still points just past: it needs no word of its own.
  struct Frame {
    std::uint32_t v;
    std::uint32_t low;
    std::uint32_t next_fixed;
    std::uint32_t next_switchable;
  };

  // A vertex's row is scanned as soon as it is visited, and its neighbours' numbers and row
  // starts are fetched then, all at once: the scan that follows, and the visits it leads to,
  // find them in the caches instead of waiting on each in turn.
  void Visit(std::uint32_t v) {
    pre_[v] = ++counter_;
    const std::uint32_t fixed_begin = fixed_bounds_[v];
    const std::uint32_t switchable_begin = switchable_bounds_[v];
    for (std::uint32_t a = fixed_begin, end = fixed_bounds_[v + 1]; a < end; ++a) {
      std::uint32_t w = fixed_target_[a];
      __builtin_prefetch(&pre_[w]);
      __builtin_prefetch(&fixed_bounds_[w]);
      __builtin_prefetch(&switchable_bounds_[w]);
    }
    for (std::uint32_t a = switchable_begin, end = switchable_bounds_[v + 1]; a < end; ++a) {
      std::uint32_t w = sides_[a].target;
      __builtin_prefetch(&pre_[w]);
      __builtin_prefetch(&bits_[sides_[a].side / 2]);
      __builtin_prefetch(&fixed_bounds_[w]);
      __builtin_prefetch(&switchable_bounds_[w]);
    }
    stack_.push_back({v, counter_, fixed_begin, switchable_begin});
  }

  // The search below a child of the root, entered by switchable edge `edge_in` (NoEdge: by a
  // fixed arc), until it is back at the root.
  void SearchBelowRoot(std::uint32_t child, std::uint32_t edge_in) {
    Visit(child);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      const std::uint32_t v = top.v;
      const std::uint32_t fixed_end = fixed_bounds_[v + 1];
      if (top.next_fixed < fixed_end) {
        std::uint32_t a = top.next_fixed++;
        std::uint32_t w = fixed_target_[a];
        if (pre_[w] == 0) {
          Visit(w);
        } else {
          top.low = std::min(top.low, pre_[w]);
        }
        continue;
      }
      const std::uint32_t switchable_end = switchable_bounds_[v + 1];
      if (top.next_switchable < switchable_end) {
        std::uint32_t a = top.next_switchable++;
        std::uint32_t w = sides_[a].target;
        std::uint32_t side = sides_[a].side;
        std::uint32_t id = side / 2;
        if (bits_[id] != 0) continue;  // the edge in, or one another vertex directed at v
        bits_[id] = side % 2 == 0 ? '0' : '1';
        if (pre_[w] == 0) {
          Visit(w);
        } else {
          top.low = std::min(top.low, pre_[w]);
        }
        continue;
      }
      Leave(edge_in);
    }
  }

  // The vertex on top is done: the edge it was entered by is turned where its subtree reaches
  // nothing numbered before it, and its low passed to its parent otherwise.
  void Leave(std::uint32_t edge_in) {
    Frame done = stack_.back();
    stack_.pop_back();
    std::uint32_t edge = edge_in;
    if (!stack_.empty()) {
      const Frame& parent = stack_.back();
      edge = parent.next_switchable > switchable_bounds_[parent.v]
                 ? sides_[parent.next_switchable - 1].side / 2
                 : NoEdge;
    }
    if (done.low >= pre_[done.v] && edge != NoEdge) {
      bits_[edge] = bits_[edge] == '0' ? '1' : '0';
    } else if (!stack_.empty()) {
      Frame& parent = stack_.back();
      parent.low = std::min(parent.low, done.low);
    }
  }

  const std::uint32_t n_;
  const NoWayRows& rows_;
  const SeenMarks& root_;
  std::vector<std::uint8_t>& bits_;
  const std::uint32_t* fixed_bounds_;
  const std::uint32_t* fixed_target_;
  const std::uint32_t* switchable_bounds_;
  const Side* sides_;
  host::LargeVector<std::uint32_t> pre_;
  host::LargeVector<Frame> stack_;
  std::uint32_t counter_ = 1;
};

std::uint32_t DirectOnRows(const Graph& graph, const NoWayRows& rows, const SeenMarks& root,
                           std::vector<std::uint8_t>& bits,
                           host::LargeVector<std::uint32_t>* numbering = nullptr) {
  RowSearch search(graph, rows, root, bits);
  search.FromTheRoot();
  return search.Finish(numbering);
}

// Whether every fixed arc lies inside the root (as with none at all), so that outside it every
// link is switchable, as the orientation by ears needs. Most graphs with fixed arcs have one
// outside among their first few.
bool OnlySwitchableOutside(const Graph& graph, const SeenMarks& root) {
  for (std::uint32_t i = 0, fixed = graph.FixedArcs(); i < fixed; ++i) {
    if (!root.Marked(graph.from[i]) || !root.Marked(graph.to[i])) return false;
  }
  return true;
}

// The orientation by ears, for graphs whose links outside the root are all switchable (every
// link with k = m): no depth-first search, whose one wait on memory a vertex makes it the
// slowest step of all, but a few passes over the bridge test's tree in its preorder numbers,
// whose accesses do not wait on each other.
//
// Every link not in the tree, f = (a, b), covers the tree path between its ends; let its key
// be (the number of the lowest common ancestor of a and b, f), and give each tree edge (p, c)
// the ear of the least key among the links that cover it: the least key over all the links at
// c's subtree, since those that do not cover (p, c) have their common ancestor inside the
// subtree, numbered c or more, and those that do, above it. Direct f from a to b, a tree edge
// of f's ear whose lower end c is an ancestor of a (or a itself) from p to c, one whose lower
// end is an ancestor of b from c to p: each ear becomes a directed path from a vertex above a's
// side down to a, over f, and up from b.
//
// Why the result is strongly connected, when the multigraph is bridgeless (so every tree edge
// is covered). The edges of f's ear on a's side run without a gap from a up to some vertex x:
// if (p, c) is in it, so is the edge below it on the path to a, since a link covering that edge
// but not (p, c) has its ancestor at c, below f's, and a greater key. x is the common ancestor
// w, or the tree edge above x has an ear of lesser key. In the order of the keys, the first ear
// has its ancestor at the root (every edge at the root is covered, by links whose ancestor is
// the root) and is a cycle through it; each later one runs between two vertices of the ears
// before it: x above, by the lesser key there; w itself, since the edge above w (unless w is
// the root) is covered by a link whose ancestor lies above w, of lesser key. A path added
// between two vertices of a strongly connected part keeps it so, and every vertex but the root
// has its tree edge in some ear. The root's vertices are strongly connected by fixed arcs.
//
// The common ancestors are found by climbing from one end until the subtree's interval holds
// the other, where the two ends do not lie under different children of the root (the root is
// then their ancestor, as it is for most links on most graphs). On a shallow tree, a
// breadth-first one's on most graphs, that is a few steps a link; where the climbs together pass
// `budget` steps, the tree is deep, and GaveUp sends the caller to the bridge test's own pass and
// the depth-first search, which is no slower on such a graph. GaveUp too where the tree does not
// span the links as a spanning tree does.
//
// The ears find the bridges as well: every bridge is a tree edge, and a tree edge is one
// exactly when no other link covers it. Where there are any (Bridge), the lowest is given in
// `bridge` and the bits are not an orientation.
enum class Ears : std::uint8_t { Directed, Bridge, GaveUp };

// By preorder number: the least key at the subtree, which is that of the ear that holds the tree
// edge into it, and that tree edge; `place`, first the root's child whose subtree holds this one
// (while the common ancestors are found), then, once the ears are directed, the vertex's place on
// its ear: its depth on a's side, the depth's complement on b's.
struct Ear {
  std::uint64_t key;
  std::uint32_t tree_edge;
  std::uint32_t place;
};

// What the ears' orientation is checked by, a proof that it is strongly connected: for each
// vertex outside the root (by preorder number c), a link that leads into it from the root or from
// a vertex before it in one order, and one that leads out of it to the root or to a vertex
// before it in another. Every vertex is then reached from the root, by induction over the first
// order, and reaches it, over the second. The orders: (key, place) and (key, complement of
// place). On a's side of an ear the tree edge leads in, from the parent, one place less deep, or
// from an ear of lesser key; the link along the ear leads out, to the child one place deeper, or,
// at a, over f to b, whose place on b's side comes after every place on a's. b's side is the
// same, the directions reversed. `along[c]`: that link along the ear, the tree edge's partner.
struct EarsProof {
  host::LargeVector<Ear> ears;
  host::LargeVector<std::uint32_t> along;
};

Ears DirectByEars(const Graph& graph, const PreorderTree& tree, std::vector<std::uint8_t>& bits,
                  std::uint32_t& bridge, EarsProof& proof) {
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data() + fixed;
  const std::uint32_t* to = graph.to.data() + fixed;
  const std::uint32_t k = graph.k;
  const std::uint32_t count = tree.count;
  const std::uint32_t* pre = tree.pre.data();
  const std::uint32_t* parent = tree.parent.data();
  const std::uint32_t* size = tree.size.data();
  constexpr std::uint64_t NoKey = std::numeric_limits<std::uint64_t>::max();
  proof.ears.assign(count, Ear{NoKey, NoEdge, 0});
  Ear* ears = proof.ears.data();
  for (std::uint32_t c = 1; c < count; ++c) {
    ears[c].place = parent[c] == 0 ? c : ears[parent[c]].place;
  }
  std::uint64_t budget = 16 * std::uint64_t{k} + count;
  // The first link between a vertex and its parent is its tree edge; a second one a link that
  // covers it. The links' numbers are fetched a few dozen ahead, then what they index.
  constexpr std::uint32_t Ahead = 32;
  for (std::uint32_t e = 0; e < k; ++e) {
    if (e + 3 * Ahead < k) {
      __builtin_prefetch(&pre[from[e + 3 * Ahead]]);
      __builtin_prefetch(&pre[to[e + 3 * Ahead]]);
    }
    if (e + 2 * Ahead < k) {
      const std::uint32_t soon_x = pre[from[e + 2 * Ahead]], soon_y = pre[to[e + 2 * Ahead]];
      __builtin_prefetch(&ears[soon_x], 1);
      __builtin_prefetch(&ears[soon_y], 1);
      __builtin_prefetch(&parent[soon_x]);
      __builtin_prefetch(&parent[soon_y]);
      __builtin_prefetch(&size[soon_x]);
    }
    if (e + Ahead < k) {
      const std::uint32_t up = parent[pre[from[e + Ahead]]];
      __builtin_prefetch(&parent[up]);
      __builtin_prefetch(&size[up]);
    }
    const std::uint32_t x = pre[from[e]];
    const std::uint32_t y = pre[to[e]];
    if (x == y) continue;  // a self-loop, or a link inside the root: it joins nothing
    if (parent[y] == x && ears[y].tree_edge == NoEdge) {
      ears[y].tree_edge = e;
      continue;
    }
    if (parent[x] == y && ears[x].tree_edge == NoEdge) {
      ears[x].tree_edge = e;
      continue;
    }
    // Two ends under different children of the root have the root as their common ancestor:
    // on most graphs most links, found without a climb.
    std::uint32_t u = x == 0 || y == 0 || ears[x].place != ears[y].place ? 0 : x;
    while (y < u || y >= u + size[u]) {
      if (budget-- == 0) return Ears::GaveUp;
      u = parent[u];
    }
    const std::uint64_t key = (std::uint64_t{u} << 32) | e;
    ears[x].key = std::min(ears[x].key, key);
    ears[y].key = std::min(ears[y].key, key);
  }
  // In reverse preorder each subtree is whole when its root comes.
  for (std::uint32_t c = count; c-- > 1;) {
    if (c >= Ahead) __builtin_prefetch(&ears[parent[c - Ahead]], 1);
    Ear& up = ears[parent[c]];
    up.key = std::min(up.key, ears[c].key);
  }
  bits.assign(k, '0');
  bridge = NoEdge;
  proof.along.assign(count, NoEdge);
  std::uint32_t* along = proof.along.data();
  ears[0].place = 0;
  for (std::uint32_t c = 1; c < count; ++c) {
    if (c + 2 * Ahead < count) {
      const Ear& soon = ears[c + 2 * Ahead];
      if (soon.key != NoKey) __builtin_prefetch(&from[static_cast<std::uint32_t>(soon.key)]);
      if (soon.tree_edge != NoEdge) __builtin_prefetch(&to[soon.tree_edge]);
    }
    if (c + Ahead < count) {
      const Ear& soon = ears[c + Ahead];
      if (soon.key != NoKey) __builtin_prefetch(&pre[from[static_cast<std::uint32_t>(soon.key)]]);
      if (soon.tree_edge != NoEdge) __builtin_prefetch(&pre[to[soon.tree_edge]]);
      __builtin_prefetch(&ears[parent[c + Ahead]], 1);
    }
    Ear& ear = ears[c];
    if (ear.tree_edge == NoEdge) return Ears::GaveUp;  // not a spanning tree of the links
    if (ear.key == NoKey || (ear.key >> 32) >= c) {    // nothing covers it
      bridge = std::min(bridge, ear.tree_edge);
      continue;
    }
    const std::uint32_t f = static_cast<std::uint32_t>(ear.key);
    const std::uint32_t a = pre[from[f]];
    const bool down = c <= a && a < c + size[c];
    const bool child_at_b = pre[to[ear.tree_edge]] == c;
    bits[ear.tree_edge] = down == child_at_b ? '0' : '1';
    // The parent is directed already: its place gives its depth.
    Ear& up = ears[parent[c]];
    const std::uint32_t depth = (up.place >> 31 ? ~up.place : up.place) + 1;
    ear.place = down ? depth : ~depth;
    // f, unless a child on the same ear takes its place: one does wherever this is not a or b.
    along[c] = f;
    if (parent[c] != 0 && up.key == ear.key) along[parent[c]] = ear.tree_edge;
  }
  return bridge == NoEdge ? Ears::Directed : Ears::Bridge;
}

// Whether `proof` shows the orientation `bits` strongly connected: `tree` must number each vertex
// outside `part` once, 1 .. count - 1, and those of `part`, which the fixed arcs join both ways,
// 0; each vertex's two links must be directed as the proof says, from and to vertices before it
// in their orders. It reads the graph's links and the bits themselves, so that no slip in the
// ears that made them can pass it.
bool EarsProofHolds(const Graph& graph, const SeenMarks& part, const PreorderTree& tree,
                    const EarsProof& proof, const std::uint8_t* bits) {
  const std::uint32_t n = graph.n;
  const std::uint32_t count = tree.count;
  const std::uint32_t* pre = tree.pre.data();
  if (tree.pre.size() != std::size_t{n} + 1 || proof.ears.size() != count ||
      proof.along.size() != count || std::uint64_t{count} - 1 + part.Count() != n) {
    return false;
  }
  // Each number 1 .. count - 1 is then found below at an end of the links its vertex is given:
  // the count - 1 vertices outside the part, numbered among them, take one number each.
  for (std::uint32_t v = 1; v <= n; ++v) {
    const std::uint32_t c = pre[v];
    if (part.Marked(v) ? c != 0 : (c == 0 || c >= count)) return false;
  }
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data() + fixed;
  const std::uint32_t* to = graph.to.data() + fixed;
  const std::uint32_t k = graph.k;
  const Ear* ears = proof.ears.data();
  const std::uint32_t* along = proof.along.data();
  // Whether the vertex numbered p comes before (key, place) in the order of `flip` 0 (into) or
  // all ones (out of).
  auto before = [ears](std::uint32_t p, const Ear& ear, std::uint32_t flip) {
    if (p == 0) return true;
    const Ear& other = ears[p];
    return other.key < ear.key ||
           (other.key == ear.key && (other.place ^ flip) < (ear.place ^ flip));
  };
  // The link e directed: its tail's and head's numbers, false where it is no link.
  auto ends = [&](std::uint32_t e, std::uint32_t& tail, std::uint32_t& head) {
    if (e >= k) return false;
    const bool forward = bits[e] == '0';
    tail = pre[forward ? from[e] : to[e]];
    head = pre[forward ? to[e] : from[e]];
    return true;
  };
  // The two links of the vertex numbered c + 2 Ahead, c + Ahead and c + Ahead / 2 are fetched,
  // then their ends' numbers, then the ears' records there. Written out, link by link: a lambda
  // whose only work is a fetch is compiled to nothing.
  constexpr std::uint32_t Ahead = 32;
  for (std::uint32_t c = 1; c < count; ++c) {
    if (c + 2 * Ahead < count) {
      const std::uint32_t soon = ears[c + 2 * Ahead].tree_edge, soon_along = along[c + 2 * Ahead];
      if (soon < k) {
        __builtin_prefetch(&from[soon]);
        __builtin_prefetch(&to[soon]);
        __builtin_prefetch(&bits[soon]);
      }
      if (soon_along < k) {
        __builtin_prefetch(&from[soon_along]);
        __builtin_prefetch(&to[soon_along]);
        __builtin_prefetch(&bits[soon_along]);
      }
    }
    if (c + Ahead < count) {
      const std::uint32_t soon = ears[c + Ahead].tree_edge, soon_along = along[c + Ahead];
      if (soon < k) {
        __builtin_prefetch(&pre[from[soon]]);
        __builtin_prefetch(&pre[to[soon]]);
      }
      if (soon_along < k) {
        __builtin_prefetch(&pre[from[soon_along]]);
        __builtin_prefetch(&pre[to[soon_along]]);
      }
    }
    if (c + Ahead / 2 < count) {
      const std::uint32_t soon = ears[c + Ahead / 2].tree_edge, soon_along = along[c + Ahead / 2];
      if (soon < k) {
        __builtin_prefetch(&ears[pre[from[soon]]]);
        __builtin_prefetch(&ears[pre[to[soon]]]);
      }
      if (soon_along < k) {
        __builtin_prefetch(&ears[pre[from[soon_along]]]);
        __builtin_prefetch(&ears[pre[to[soon_along]]]);
      }
    }
    const Ear& ear = ears[c];
    const bool down = (ear.place >> 31) == 0;
    std::uint32_t tail = 0, head = 0;
    if (!ends(down ? ear.tree_edge : along[c], tail, head) || head != c || !before(tail, ear, 0)) {
      return false;
    }
    if (!ends(down ? along[c] : ear.tree_edge, tail, head) || tail != c ||
        !before(head, ear, ~std::uint32_t{0})) {
      return false;
    }
  }
  return true;
}

// The orientation by ears on `tree`, the bridge test's or one of its own, numbered into
// `numbered` with `part` as its root, into `bits`, and where it is Directed, `proved` says whether
// its proof holds. The ears and their proof read the tree and the links alone: the rows of
// "No way" are given back before the tree is numbered (those of the fixed arcs kept with
// `keep_fixed`, for a picture), so that they and the numbered tree and the ears' arrays are
// never held at once, and built again where the ears give up, for the bridge test and the
// search.
Ears OrientByEars(const Graph& graph, NoWayRows& rows, SpanningTree& tree, const SeenMarks& part,
                  bool keep_fixed, PreorderTree& numbered, std::vector<std::uint8_t>& bits,
                  std::uint32_t& bridge, bool& proved, Phases* phases = nullptr,
                  const EarsAlteration* alter = nullptr) {
  rows.switchable = {};
  if (!keep_fixed) rows.fixed = {};
  numbered = NumberTree(graph, tree, part);
  Step(phases, "bridge test: numbering");
  EarsProof proof;
  const Ears found = DirectByEars(graph, numbered, bits, bridge, proof);
  Step(phases, "bridge test and orientation: ears");
  if (alter != nullptr && found == Ears::Directed) {
    (*alter)(EarsProofView{bits,
                           {proof.along.data(), proof.along.size()},
                           {numbered.pre.data(), numbered.pre.size()}});
  }
  proved = found == Ears::Directed && EarsProofHolds(graph, part, numbered, proof, bits.data());
  if (found == Ears::Directed) Step(phases, "check");
  if (found == Ears::GaveUp) rows = BuildNoWayRows(graph);
  return found;
}

// Whether the orientation `bits` connects the graph, checked in the numbering the search gave
// its vertices (`numbering`: 1 for the root's, which the fixed arcs join both ways, then 2 ..
// `count` one a vertex, in the order visited). A depth-first search's orientation leads from
// most vertices to the next one it numbered, so its rows in that numbering lie in the order a
// search from vertex 1 reads them: such a search follows long paths, and over the file's
// numbering it waits on memory at every step. Unknown where the numbering is not one number a
// vertex (then it shows nothing, and the caller checks otherwise).
enum class Check : std::uint8_t { Connects, DoesNotConnect, Unknown };

Check ConnectsInNumbering(const Graph& graph, const std::uint8_t* bits, const SeenMarks& root,
                          const host::LargeVector<std::uint32_t>& numbering, std::uint32_t count) {
  const std::uint32_t n = graph.n;
  const std::uint32_t* number = numbering.data();
  if (numbering.size() != std::size_t{n} + 1 || count == 0 || count > n) return Check::Unknown;
  {
    SeenMarks used(count);
    std::uint32_t numbered = 0;
    for (std::uint32_t v = 1; v <= n; ++v) {
      const std::uint32_t x = number[v];
      if (root.Marked(v) ? x != 1 : (x < 2 || x > count || !used.Mark(x))) return Check::Unknown;
      numbered += root.Marked(v) ? 0 : 1;
    }
    if (numbered != count - 1) return Check::Unknown;
  }
  // Rows of two segments: the arcs out of each number, then those into it.
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  const std::size_t slots = (std::size_t{count} + 1) * 2;
  host::LargeVector<std::uint32_t> bounds_memory(slots + 1, 0);
  std::uint32_t* bounds = bounds_memory.data();
  auto ends = [=](std::uint32_t i, std::uint32_t& a, std::uint32_t& b) {
    const bool turned = i >= fixed && bits[i - fixed] == '1';
    a = number[turned ? to[i] : from[i]];
    b = number[turned ? from[i] : to[i]];
  };
  // Every arc as the orientation directs it, in the numbering, those that join two numbers
  // alone (one inside the root, or a self-loop, joins nothing); the numbers of the arcs a few
  // dozen ahead fetched first.
  auto each_arc = [&](auto visit) {
    constexpr std::uint32_t Ahead = 32;
    const std::uint32_t m = graph.m;
    for (std::uint32_t i = 0; i < m; ++i) {
      if (i + Ahead < m) {
        __builtin_prefetch(&number[from[i + Ahead]]);
        __builtin_prefetch(&number[to[i + Ahead]]);
      }
      std::uint32_t a, b;
      ends(i, a, b);
      if (a != b) visit(a, b);
    }
  };
  each_arc([=](std::uint32_t a, std::uint32_t b) {
    ++bounds[2 * std::size_t{a} + 1];
    ++bounds[2 * std::size_t{b} + 2];
  });
  for (std::size_t s = 1; s <= slots; ++s) bounds[s] += bounds[s - 1];
  host::LargeVector<std::uint32_t> entries_memory(bounds[slots]);
  std::uint32_t* entries = entries_memory.data();
  each_arc([=](std::uint32_t a, std::uint32_t b) {
    entries[bounds[2 * std::size_t{a}]++] = b;
    entries[bounds[2 * std::size_t{b} + 1]++] = a;
  });
  for (std::size_t s = slots; s > 0; --s) bounds[s] = bounds[s - 1];
  bounds[0] = 0;
  host::LargeVector<std::uint32_t> queue(std::size_t{count} + 1);
  for (std::uint32_t segment : {0u, 1u}) {
    SeenMarks seen(count);
    Frontier frontier{&seen, queue.data()};
    frontier.Reach(1, 0);
    Drain(
        frontier,
        [=](std::uint32_t x, auto visit) {
          const std::size_t s = 2 * std::size_t{x} + segment;
          for (std::uint32_t e = bounds[s], end = bounds[s + 1]; e < end; ++e) visit(entries[e]);
        },
        [=](std::uint32_t x) { __builtin_prefetch(&bounds[2 * std::size_t{x} + segment]); },
        [=](std::uint32_t x) {
          __builtin_prefetch(&entries[bounds[2 * std::size_t{x} + segment]]);
        });
    if (frontier.tail != count) return Check::DoesNotConnect;
  }
  return Check::Connects;
}

// Whether an orientation found connects the graph: the last step to read `rows`. Where the
// fixed arcs' reach leaves most vertices out, the search's numbering serves the check (`count`
// - 1 vertices outside the root), on rows of its own built from the links, and the rows of "No
// way" are given back first, so that the two are never held at once (with `keep_fixed`, those
// of the switchable edges alone, for a picture); otherwise, or where the
// numbering shows nothing, the check reads the rows of the vertices outside the fixed arcs'
// reach alone.
bool Checked(const Graph& graph, NoWayRows& rows, const std::uint8_t* bits, FixedReach& fixed,
             const SeenMarks& root, const host::LargeVector<std::uint32_t>& numbering,
             std::uint32_t count, bool keep_fixed) {
  if (!numbering.empty() && count > graph.n / 4) {
    rows.switchable = {};
    if (!keep_fixed) rows.fixed = {};
    Check checked = ConnectsInNumbering(graph, bits, root, numbering, count);
    if (checked != Check::Unknown) return checked == Check::Connects;
    rows = BuildNoWayRows(graph);
  }
  return ConnectsOnRows(graph, rows, bits, fixed);
}

// What a wrong "No way" keeps for a picture: the fixed arcs' part of vertex 1 (`root`) as
// bytes, and the rows of the fixed arcs, taken.
void Keep(const Graph& graph, const SeenMarks& root, Rows<2, std::uint32_t>& fixed_rows,
          Found& found) {
  std::vector<std::uint8_t>& joined = found.reach;
  joined.assign(std::size_t{graph.n} + 1, 1);
  joined[0] = 0;
  root.EachUnmarked(graph.n, [&joined](std::uint32_t v) { joined[v] = 0; });
  found.fixed_bounds = std::move(fixed_rows.bounds);
  found.fixed_targets = std::move(fixed_rows.entries);
}

// A finding on `graph`, its kind still to be given.
finding::Finding On(const Graph& graph) {
  finding::Finding finding;
  finding.n = graph.n;
  finding.k = graph.k;
  return finding;
}

}  // namespace

std::vector<std::uint8_t> Reached(const Graph& graph, const std::uint8_t* directions,
                                  bool reversed) {
  const std::uint32_t fixed = graph.FixedArcs();
  Arcs arcs = BuildRows<1, std::uint32_t>(graph, 0, graph.m, [&](std::uint32_t i, auto add) {
    std::uint8_t d = i < fixed ? '0' : directions[i - fixed];
    std::uint32_t a = graph.from[i];
    std::uint32_t b = graph.to[i];
    if (d != '1') reversed ? add(b, 0, a) : add(a, 0, b);
    if (d != '0') reversed ? add(a, 0, b) : add(b, 0, a);
  });
  std::vector<std::uint8_t> reached(std::size_t{graph.n} + 1, 0);
  std::vector<std::uint32_t> queue{1};
  reached[1] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    std::uint32_t v = queue[head];
    for (std::uint32_t a = arcs.Begin(v); a < arcs.End(v); ++a) {
      std::uint32_t w = arcs.entries[a];
      if (!reached[w]) {
        reached[w] = 1;
        queue.push_back(w);
      }
    }
  }
  return reached;
}

std::vector<std::uint32_t> Around(const Graph& graph, const std::vector<std::uint32_t>& seeds,
                                  std::size_t most) {
  Arcs links = LinkRows(graph);
  std::vector<std::uint8_t> taken(std::size_t{graph.n} + 1, 0);
  std::vector<std::uint32_t> order;
  auto take = [&](std::uint32_t v) {
    if (v >= 1 && v <= graph.n && !taken[v] && order.size() < most) {
      taken[v] = 1;
      order.push_back(v);
    }
  };
  for (std::uint32_t v : seeds) take(v);
  for (std::size_t head = 0; head < order.size() && order.size() < most; ++head) {
    std::uint32_t v = order[head];
    for (std::uint32_t a = links.Begin(v); a < links.End(v); ++a) take(links.entries[a]);
  }
  return order;
}

std::vector<std::uint32_t> Found::PathTo(std::uint32_t v) const {
  std::vector<std::uint32_t> path;
  const auto place = std::find(order.begin(), order.end(), v);
  if (place == order.end()) return path;
  for (auto i = static_cast<std::uint32_t>(place - order.begin());; i = came_from[i]) {
    path.push_back(order[i]);
    if (i == 0) return path;
  }
}

finding::Finding JudgeOrientation(const Graph& graph, const std::uint8_t* bits, Phases* phases,
                                  Found* found) {
  finding::Finding finding = On(graph);
  finding.kind = FindingKind::DoesNotConnect;
  if (Sparse(graph)) {
    finding.cut_off_vertex =
        LowestUnreachedSparse(graph, [&graph, bits](std::uint32_t i, auto add) {
          std::uint32_t fixed = graph.FixedArcs();
          bool turned = i >= fixed && bits[i - fixed] == '1';
          turned ? add(graph.to[i], graph.from[i]) : add(graph.from[i], graph.to[i]);
        });
    return finding;
  }
  Arcs arcs;
  for (bool reversed : {false, true}) {
    OrientedArcs(graph, bits, reversed, arcs);
    Step(phases, reversed ? "build backward" : "build forward");
    std::uint32_t cut_off = LowestUnreached(graph, arcs, found);
    Step(phases, reversed ? "search backward" : "search forward");
    if (cut_off != 0) {
      finding.cut_off_vertex = cut_off;
      finding.cannot_reach_1 = reversed;
      return finding;
    }
  }
  finding.kind = FindingKind::Connects;
  return finding;
}

finding::Finding DecideNoWay(const Graph& graph, OrientationSearch search, Phases* phases,
                             Found* found_by_search) {
  finding::Finding finding = On(graph);
  if (Sparse(graph)) {
    finding.kind = FindingKind::CutOffBothWays;
    finding.cut_off_vertex = LowestUnreachedSparse(graph, [&graph](std::uint32_t i, auto add) {
      add(graph.from[i], graph.to[i]);
      if (i >= graph.FixedArcs()) add(graph.to[i], graph.from[i]);
    });
    return finding;
  }
  NoWayRows rows;
  SpanningTree tree;
  // Strong connectivity with every switchable edge usable both ways.
  FixedReach fixed(graph.n);
  bool connected = false;
  std::optional<SearchRoot> elsewhere;
  SeenMarks root(graph.n);  // vertex 1's fixed part, once its fixed reaches are known
  // Whether the ears direct the links from the part the steps after the two-way search start
  // from, once known.
  std::optional<bool> by_ears;
  if (graph.FixedArcs() == 0) {
    // Every link is two-way here: what vertex 1 reaches reaches it back.
    connected = ReachedBothWays(
        [&](bool reversed) {
          return reversed ? std::uint32_t{0} : LowestUnreachedOverLinks(graph, fixed, tree, phases);
        },
        &finding);
    // The rows of "No way" as far as what comes next reads them: all of them for a search given
    // in the ears' place, the fixed arcs' (none) for a picture.
    if (connected && search != nullptr) {
      rows = BuildNoWayRows(graph);
    } else if (connected && found_by_search != nullptr) {
      rows.fixed = FixedRows(graph);
    }
    root = fixed.InBoth();
  } else {
    rows = BuildNoWayRows(graph);
    Step(phases, "build rows");
    // Vertex 1's fixed reaches both ways first, each search's frontier kept for the search over
    // every link that goes on from it; then the largest fixed part found (the bridge test, the
    // orientation and its check start from it: the rest is what they read).
    host::LargeVector<std::uint32_t> unused, backward_queue;
    Frontier forward = SearchFixedArcs(graph, rows, false, fixed, unused, &tree);
    Frontier backward = SearchFixedArcs(graph, rows, true, fixed, backward_queue);
    root = fixed.InBoth();
    elsewhere = LargerFixedPart(graph, rows, fixed, root.Count());
    // Strong connectivity is the same from any vertex, and from a larger part, whose fixed
    // reaches leave little outside them, the search over every link reads the rows of a few
    // vertices where from vertex 1's it would read nearly all. Only a graph that it finds cut
    // is searched from vertex 1, whose search names the vertex cut off.
    connected = elsewhere && ConnectedBeyond(graph, rows, elsewhere->reach);
    if (!connected) {
      // Vertex 1's tree is the ears' where they will read it, in the search's own order, which
      // their orientation follows; any spanning tree serves the bridge test alone. (Where a
      // larger part found the graph cut, the search is for the finding alone.)
      elsewhere.reset();
      by_ears = search == nullptr && OnlySwitchableOutside(graph, root);
      const bool for_the_ears = *by_ears;
      connected = ReachedBothWays(
          [&](bool reversed) {
            Frontier& frontier = reversed ? backward : forward;
            const std::uint32_t cut_off =
                LowestUnreachedBeyond(graph, rows, reversed, fixed, frontier, Every, for_the_ears);
            if (!reversed) tree.count = frontier.tail;
            return cut_off;
          },
          &finding);
    }
  }
  Step(phases, "two-way search");
  if (!connected) {
    finding.kind = FindingKind::CutOffBothWays;
    return finding;
  }
  if (elsewhere) {
    TreeFrom(graph, rows, elsewhere->part, elsewhere->reach.start, tree);
    if (std::uint64_t{tree.count} - 1 + elsewhere->part.Count() != graph.n) {
      // Not a spanning tree, which on a graph strongly connected cannot be: vertex 1's, then.
      elsewhere.reset();
      FixedReach again(graph.n);
      LowestUnreachedFixedFirst(graph, rows, false, again, &tree);
    }
    Step(phases, "another fixed part");
  }
  const SeenMarks& part = elsewhere ? elsewhere->part : root;
  FixedReach& reach = elsewhere ? elsewhere->reach : fixed;
  // Where every link outside the part is switchable, the ears find the bridges and, where there
  // is none, the witness, in place of the bridge test's pass and the depth-first search.
  PreorderTree numbered;
  Ears ears = Ears::GaveUp;
  std::uint32_t bridge = NoEdge;
  bool proved = false;
  if (!by_ears) by_ears = search == nullptr && OnlySwitchableOutside(graph, part);
  if (*by_ears) {
    ears = OrientByEars(graph, rows, tree, part, found_by_search != nullptr, numbered,
                        finding.witness, bridge, proved, phases);
  } else {
    numbered = NumberTree(graph, tree, part);
    Step(phases, "bridge test: numbering");
  }
  if (ears == Ears::GaveUp) {
    bridge = LowestSwitchableBridge(graph, rows, numbered, part, phases);
  }
  if (bridge != NoEdge) {
    finding.kind = FindingKind::SwitchableBridge;
    finding.edge = bridge;
    finding.edge_a = graph.from[graph.FixedArcs() + bridge];
    finding.edge_b = graph.to[graph.FixedArcs() + bridge];
    return finding;
  }
  numbered = {};
  // The witness is checked before it is given: the ears' by their proof, already.
  bool found = true;
  if (ears == Ears::Directed) {
    found = proved;
  } else {
    host::LargeVector<std::uint32_t> numbering;
    std::uint32_t count = 0;
    if (search != nullptr) {
      found = search(graph, finding.witness);
    } else {
      count = DirectOnRows(graph, rows, part, finding.witness, &numbering);
    }
    Step(phases, "orientation search");
    found = found && finding.witness.size() == graph.k &&
            Checked(graph, rows, finding.witness.data(), reach, part, numbering, count,
                    found_by_search != nullptr);
    Step(phases, "check");
  }
  finding.kind = found ? FindingKind::Connectable : FindingKind::Inconsistent;
  if (found_by_search != nullptr && found) Keep(graph, root, rows.fixed, *found_by_search);
  return finding;
}

void FixedPartOf1(const Graph& graph, Found& found) {
  NoWayRows rows;
  rows.fixed = FixedRows(graph);
  Keep(graph, ReachOverFixedArcs(graph, rows).InBoth(), rows.fixed, found);
}

NumberedCheck CheckInNumbering(const Graph& graph, const std::uint8_t* bits,
                               const std::vector<std::uint32_t>& numbering) {
  NoWayRows rows = BuildNoWayRows(graph);
  FixedReach fixed = ReachOverFixedArcs(graph, rows);
  host::LargeVector<std::uint32_t> own(numbering.begin(), numbering.end());
  std::uint32_t count = 0;
  for (std::uint32_t x : numbering) count = std::max(count, x);
  switch (ConnectsInNumbering(graph, bits, fixed.InBoth(), own, count)) {
    case Check::Connects:
      return NumberedCheck::Connects;
    case Check::DoesNotConnect:
      return NumberedCheck::DoesNotConnect;
    case Check::Unknown:
      break;
  }
  return NumberedCheck::NotANumbering;
}

namespace {

// Vertex 1's fixed reach, and with fixed arcs the rows of "No way"; with none, vertex 1 alone,
// and no rows: the ears need none, and get them where they give up.
FixedReach Vertex1sFixedReach(const Graph& graph, NoWayRows& rows) {
  if (graph.FixedArcs() != 0) {
    rows = BuildNoWayRows(graph);
    return ReachOverFixedArcs(graph, rows);
  }
  FixedReach alone(graph.n);
  alone.StartAlone();
  return alone;
}

// The orientation by ears from vertex 1's part `root`, on a spanning tree of its own, as the
// bridge test would take it, with `rows` as Vertex1sFixedReach left them; where it gives up,
// `rows` are the rows of "No way". Nothing where vertex 1 does not reach every vertex even
// with every switchable edge usable both ways: then no orientation connects the graph.
std::optional<Ears> OrientFromVertex1ByEars(const Graph& graph, NoWayRows& rows,
                                            const SeenMarks& root, std::vector<std::uint8_t>& bits,
                                            bool& proved, const EarsAlteration* alter = nullptr) {
  FixedReach own(graph.n);
  SpanningTree tree;
  const std::uint32_t cut_off = graph.FixedArcs() == 0
                                    ? LowestUnreachedOverLinks(graph, own, tree, nullptr)
                                    : LowestUnreachedFixedFirst(graph, rows, false, own, &tree);
  if (cut_off != 0) return std::nullopt;
  PreorderTree numbered;
  std::uint32_t bridge = NoEdge;
  return OrientByEars(graph, rows, tree, root, false, numbered, bits, bridge, proved, nullptr,
                      alter);
}

}  // namespace

bool FindOrientation(const Graph& graph, std::vector<std::uint8_t>& bits) {
  if (Sparse(graph)) {
    bits.assign(graph.k, '0');
    return false;
  }
  NoWayRows rows;
  FixedReach fixed = Vertex1sFixedReach(graph, rows);
  const SeenMarks root = fixed.InBoth();
  if (OnlySwitchableOutside(graph, root)) {
    bool proved = false;
    const std::optional<Ears> ears = OrientFromVertex1ByEars(graph, rows, root, bits, proved);
    if (!ears) {
      bits.assign(graph.k, '0');
      return false;  // cut off: no orientation
    }
    switch (*ears) {
      case Ears::Directed:
        return proved;
      case Ears::Bridge:
        return false;  // a switchable bridge: no orientation, as the judgement decides it
      case Ears::GaveUp:
        break;
    }
  }
  std::optional<SearchRoot> elsewhere = LargerFixedPart(graph, rows, fixed, root.Count());
  FixedReach& reach = elsewhere ? elsewhere->reach : fixed;
  const SeenMarks& part = elsewhere ? elsewhere->part : root;
  host::LargeVector<std::uint32_t> numbering;
  std::uint32_t count = DirectOnRows(graph, rows, part, bits, &numbering);
  return Checked(graph, rows, bits.data(), reach, part, numbering, count, false);
}

std::optional<bool> CheckAlteredEars(const Graph& graph, const EarsAlteration& alter) {
  if (Sparse(graph)) return std::nullopt;
  NoWayRows rows;
  const SeenMarks root = Vertex1sFixedReach(graph, rows).InBoth();
  std::vector<std::uint8_t> bits;
  bool proved = false;
  if (!OnlySwitchableOutside(graph, root) ||
      OrientFromVertex1ByEars(graph, rows, root, bits, proved, &alter) != Ears::Directed) {
    return std::nullopt;
  }
  return proved;
}

}  // namespace large
