// Compressed adjacency arrays with 32-bit indices, built by counting: one pass for the degrees,
// one to fill. Every search keeps its own stack or queue in an array of n entries.
#include "large/engine.h"

#include <algorithm>
#include <limits>

namespace large {
namespace {

constexpr std::uint32_t NoEdge = std::numeric_limits<std::uint32_t>::max();

// Arcs out of each vertex: those of vertex v are target[start[v]] .. target[start[v + 1] - 1].
struct Adjacency {
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> target;
};

// Builds the arcs that `each(i, add)` gives for every link i, add(u, v) being an arc from u to
// v; with `reversed`, every arc turned around.
template <class Each>
Adjacency BuildArcs(const Graph& graph, bool reversed, Each each) {
  Adjacency arcs;
  arcs.start.assign(std::size_t{graph.n} + 2, 0);
  std::uint32_t* start = arcs.start.data();
  // The links are read in order and the counts and rows they touch are random: fetched a few
  // dozen links ahead, so that the misses overlap.
  constexpr std::uint32_t Ahead = 32;
  const std::uint32_t* ends = reversed ? graph.to.data() : graph.from.data();
  const std::uint32_t* others = reversed ? graph.from.data() : graph.to.data();
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    if (i + Ahead < graph.m) {
      __builtin_prefetch(&start[ends[i + Ahead]]);
      __builtin_prefetch(&start[others[i + Ahead]]);
    }
    each(i, [&](std::uint32_t u, std::uint32_t v) { ++start[(reversed ? v : u) + 1]; });
  }
  for (std::uint32_t v = 1; v <= graph.n + 1; ++v) start[v] += start[v - 1];
  arcs.target.resize(start[graph.n + 1]);
  std::uint32_t* target = arcs.target.data();
  // Filled through `start`, which then stands one vertex ahead; shifted back after.
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    // Two steps: the count a link will read, then, once it is in, the row it will write.
    if (i + 2 * Ahead < graph.m) {
      __builtin_prefetch(&start[ends[i + 2 * Ahead]]);
      __builtin_prefetch(&start[others[i + 2 * Ahead]]);
    }
    if (i + Ahead < graph.m) {
      __builtin_prefetch(&target[start[ends[i + Ahead]]], 1);
      __builtin_prefetch(&target[start[others[i + Ahead]]], 1);
    }
    each(i, [&](std::uint32_t u, std::uint32_t v) {
      if (reversed) std::swap(u, v);
      target[start[u]++] = v;
    });
  }
  for (std::uint32_t v = graph.n + 1; v > 0; --v) start[v] = start[v - 1];
  start[0] = 0;
  return arcs;
}

// The lowest vertex that a breadth-first search from vertex 1 over `arcs` does not reach, or 0.
std::uint32_t LowestUnreached(const Graph& graph, const Adjacency& arcs) {
  std::vector<std::uint8_t> reached(std::size_t{graph.n} + 1, 0);
  std::vector<std::uint32_t> queue(std::size_t{graph.n} + 1);
  const std::uint32_t* start = arcs.start.data();
  const std::uint32_t* target = arcs.target.data();
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  queue[tail++] = 1;
  reached[1] = 1;
  // The queue says which vertices come next, so their rows are fetched ahead: the search then
  // waits on many cache misses at once instead of one after another.
  constexpr std::uint32_t Ahead = 8;
  while (head < tail) {
    if (head + 2 * Ahead < tail) __builtin_prefetch(&start[queue[head + 2 * Ahead]]);
    if (head + Ahead < tail) __builtin_prefetch(&target[start[queue[head + Ahead]]]);
    std::uint32_t v = queue[head++];
    for (std::uint32_t a = start[v]; a < start[v + 1]; ++a) {
      std::uint32_t w = target[a];
      if (!reached[w]) {
        reached[w] = 1;
        queue[tail++] = w;
      }
    }
  }
  if (tail == graph.n) return 0;
  for (std::uint32_t v = 1; v <= graph.n; ++v) {
    if (!reached[v]) return v;
  }
  return 0;
}

// Strong connectivity from vertex 1, forward then backward, with each direction's arrays built
// only when needed and freed before the next: the lowest vertex cut off, as Finding says it.
template <class Each>
bool ConnectedFromVertex1(const Graph& graph, Each each, Finding& finding) {
  for (bool reversed : {false, true}) {
    std::uint32_t cut_off = LowestUnreached(graph, BuildArcs(graph, reversed, each));
    if (cut_off != 0) {
      finding.cut_off_vertex = cut_off;
      finding.cannot_reach_1 = reversed;
      return false;
    }
  }
  return true;
}

// The arcs of an orientation: fixed arcs as they are, switchable edge i as bits[i] says.
auto OrientedBy(const Graph& graph, const std::uint8_t* bits) {
  return [&graph, bits](std::uint32_t i, auto add) {
    std::uint32_t fixed = graph.FixedArcs();
    if (i >= fixed && bits[i - fixed] == '1') {
      add(graph.to[i], graph.from[i]);
    } else {
      add(graph.from[i], graph.to[i]);
    }
  };
}

// The arcs with every switchable edge usable both ways.
auto BothWays(const Graph& graph) {
  return [&graph](std::uint32_t i, auto add) {
    add(graph.from[i], graph.to[i]);
    if (i >= graph.FixedArcs()) add(graph.to[i], graph.from[i]);
  };
}

// The lowest switchable edge that is a bridge of the underlying multigraph, or NoEdge; the
// graph must be connected. Tarjan's bridge test on a breadth-first spanning tree instead of a
// depth-first one: preorder numbers of the tree and subtree sizes, computed in breadth-first
// order and its reverse, make the test a few passes over arrays whose accesses do not wait on
// each other. A tree edge (p, c) is a bridge when no other link joins c's subtree, the
// preorder interval [pre[c], pre[c] + size[c]), to a vertex outside it.
std::uint32_t LowestSwitchableBridge(const Graph& graph) {
  const std::uint32_t n = graph.n;
  // Every link at both ends, self-loops left out: they join nothing.
  Adjacency links = BuildArcs(graph, false, [&graph](std::uint32_t i, auto add) {
    if (graph.from[i] == graph.to[i]) return;
    add(graph.from[i], graph.to[i]);
    add(graph.to[i], graph.from[i]);
  });
  const std::uint32_t* start = links.start.data();
  const std::uint32_t* target = links.target.data();
  std::vector<std::uint32_t> parent(n + 1, 0);
  std::vector<std::uint32_t> order(std::size_t{n} + 1);
  std::uint32_t count = 0;
  order[count++] = 1;
  parent[1] = 1;
  for (std::uint32_t head = 0; head < count; ++head) {
    std::uint32_t v = order[head];
    for (std::uint32_t a = start[v]; a < start[v + 1]; ++a) {
      std::uint32_t w = target[a];
      if (parent[w] == 0) {
        parent[w] = v;
        order[count++] = w;
      }
    }
  }
  std::vector<std::uint32_t> size(n + 1, 1);
  for (std::uint32_t i = count; i-- > 1;) size[parent[order[i]]] += size[order[i]];
  // Preorder: each vertex's children take consecutive intervals after its own number.
  std::vector<std::uint32_t> pre(std::size_t{n} + 1, 0);  // pre[1] = 0: the root
  std::vector<std::uint32_t> next(std::size_t{n} + 1, 1);
  for (std::uint32_t i = 1; i < count; ++i) {
    std::uint32_t c = order[i];
    std::uint32_t p = parent[c];
    pre[c] = next[p];
    next[p] += size[c];
    next[c] = pre[c] + 1;
  }
  // The lowest and highest preorder number each subtree reaches by a link other than its tree
  // edge: the first link to the parent is the tree edge, a second one a parallel link.
  std::vector<std::uint32_t> low(n + 1);
  std::vector<std::uint32_t> high(n + 1);
  // In vertex order, so that each row is read where it lies; only pre[w] is fetched at random.
  for (std::uint32_t v = 1; v <= n; ++v) {
    std::uint32_t lowest = pre[v];
    std::uint32_t highest = pre[v];
    bool tree_edge_seen = v == 1;
    for (std::uint32_t a = start[v]; a < start[v + 1]; ++a) {
      std::uint32_t w = target[a];
      if (w == parent[v] && !tree_edge_seen) {
        tree_edge_seen = true;
        continue;
      }
      lowest = std::min(lowest, pre[w]);
      highest = std::max(highest, pre[w]);
    }
    low[v] = lowest;
    high[v] = highest;
  }
  for (std::uint32_t i = count; i-- > 1;) {
    std::uint32_t v = order[i];
    std::uint32_t p = parent[v];
    low[p] = std::min(low[p], low[v]);
    high[p] = std::max(high[p], high[v]);
  }
  // The bridges' lower ends, in one pass; a graph without any (the common case) is done.
  std::vector<std::uint8_t> bridge_below(std::size_t{n} + 1, 0);
  bool any = false;
  for (std::uint32_t c = 2; c <= n; ++c) {
    if (low[c] >= pre[c] && high[c] < pre[c] + size[c]) {
      bridge_below[c] = 1;
      any = true;
    }
  }
  if (!any) return NoEdge;
  for (std::uint32_t i = graph.FixedArcs(); i < graph.m; ++i) {
    std::uint32_t a = graph.from[i];
    std::uint32_t b = graph.to[i];
    if (a == b) continue;
    if ((bridge_below[a] && parent[a] == b) || (bridge_below[b] && parent[b] == a)) {
      return i - graph.FixedArcs();
    }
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

std::vector<std::uint8_t> Reached(const Graph& graph, const std::uint8_t* directions,
                                  bool reversed) {
  Adjacency arcs = BuildArcs(graph, reversed, [&graph, directions](std::uint32_t i, auto add) {
    std::uint32_t fixed = graph.FixedArcs();
    std::uint8_t d = i < fixed ? '0' : directions[i - fixed];
    if (d != '1') add(graph.from[i], graph.to[i]);
    if (d != '0') add(graph.to[i], graph.from[i]);
  });
  std::vector<std::uint8_t> reached(std::size_t{graph.n} + 1, 0);
  std::vector<std::uint32_t> queue(std::size_t{graph.n} + 1);
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  queue[tail++] = 1;
  reached[1] = 1;
  while (head < tail) {
    std::uint32_t v = queue[head++];
    for (std::uint32_t a = arcs.start[v]; a < arcs.start[v + 1]; ++a) {
      std::uint32_t w = arcs.target[a];
      if (!reached[w]) {
        reached[w] = 1;
        queue[tail++] = w;
      }
    }
  }
  return reached;
}

std::vector<std::uint32_t> Around(const Graph& graph, const std::vector<std::uint32_t>& seeds,
                                  std::size_t most) {
  Adjacency links = BuildArcs(graph, false, [&graph](std::uint32_t i, auto add) {
    add(graph.from[i], graph.to[i]);
    add(graph.to[i], graph.from[i]);
  });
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
    for (std::uint32_t a = links.start[v]; a < links.start[v + 1]; ++a) take(links.target[a]);
  }
  return order;
}

namespace {

// A finding on `graph`, its kind still to be given.
Finding On(const Graph& graph) {
  Finding finding;
  finding.n = graph.n;
  finding.k = graph.k;
  return finding;
}

}  // namespace

Finding JudgeOrientation(const Graph& graph, const std::uint8_t* bits) {
  Finding finding = On(graph);
  if (Sparse(graph)) {
    finding.kind = FindingKind::DoesNotConnect;
    finding.cut_off_vertex = LowestUnreachedSparse(graph, OrientedBy(graph, bits));
    return finding;
  }
  finding.kind = ConnectedFromVertex1(graph, OrientedBy(graph, bits), finding)
                     ? FindingKind::Connects
                     : FindingKind::DoesNotConnect;
  return finding;
}

Finding DecideNoWay(const Graph& graph, OrientationSearch search) {
  Finding finding = On(graph);
  if (Sparse(graph)) {
    finding.kind = FindingKind::CutOffBothWays;
    finding.cut_off_vertex = LowestUnreachedSparse(graph, BothWays(graph));
    return finding;
  }
  if (!ConnectedFromVertex1(graph, BothWays(graph), finding)) {
    finding.kind = FindingKind::CutOffBothWays;
    return finding;
  }
  std::uint32_t bridge = LowestSwitchableBridge(graph);
  if (bridge != NoEdge) {
    finding.kind = FindingKind::SwitchableBridge;
    finding.edge = bridge;
    finding.edge_a = graph.from[graph.FixedArcs() + bridge];
    finding.edge_b = graph.to[graph.FixedArcs() + bridge];
    return finding;
  }
  finding.kind =
      search(graph, finding.witness) ? FindingKind::Connectable : FindingKind::Inconsistent;
  return finding;
}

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

// The search itself; its arrays are gone by the time the result is tested.
void DirectBySearch(const Graph& graph, std::vector<std::uint8_t>& bits) {
  const std::uint32_t n = graph.n;
  const std::uint32_t fixed = graph.FixedArcs();
  // Each vertex's links: fixed arcs out (edge NoEdge) and switchable edges at either end, the
  // other end and the edge side by side, so that one fetch brings both.
  struct Entry {
    std::uint32_t target;
    std::uint32_t edge;
  };
  constexpr std::uint32_t Ahead = 32;
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  std::vector<std::uint32_t> start(std::size_t{n} + 2, 0);
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    if (i + Ahead < graph.m) {
      __builtin_prefetch(&start[from[i + Ahead] + 1]);
      __builtin_prefetch(&start[to[i + Ahead] + 1]);
    }
    ++start[from[i] + 1];
    if (i >= fixed) ++start[to[i] + 1];
  }
  for (std::uint32_t v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  std::vector<Entry> entries(start[n + 1]);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < graph.m; ++i) {
      if (i + 2 * Ahead < graph.m) {
        __builtin_prefetch(&fill[from[i + 2 * Ahead]]);
        __builtin_prefetch(&fill[to[i + 2 * Ahead]]);
      }
      if (i + Ahead < graph.m) {
        __builtin_prefetch(&entries[fill[from[i + Ahead]]], 1);
        __builtin_prefetch(&entries[fill[to[i + Ahead]]], 1);
      }
      std::uint32_t a = from[i];
      std::uint32_t b = to[i];
      // A switchable edge's entry at its end a says 2 id, at its end b 2 id + 1: which way
      // the bit points is known without looking the edge up again.
      std::uint32_t id = i >= fixed ? 2 * (i - fixed) : NoEdge;
      entries[fill[a]++] = {b, id};
      if (i >= fixed) entries[fill[b]++] = {a, id + 1};
    }
  }
  // 0 while an edge is undirected, then its bit: one byte to look at and to set.
  bits.assign(graph.k, 0);
  std::vector<std::uint32_t> pre(n + 1, 0);
  std::vector<std::uint32_t> low(n + 1, 0);
  std::vector<std::uint32_t> tree_edge(n + 1, NoEdge);  // the switchable edge into v, if any
  std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
  std::vector<std::uint32_t> stack;
  stack.reserve(n);
  std::uint32_t counter = 0;
  auto visit = [&](std::uint32_t v) {
    pre[v] = low[v] = ++counter;
    stack.push_back(v);
  };
  visit(1);
  while (!stack.empty()) {
    std::uint32_t v = stack.back();
    if (next[v] < start[v + 1]) {
      std::uint32_t a = next[v]++;
      if (a + 4 < start[v + 1]) {
        __builtin_prefetch(&pre[entries[a + 4].target]);
        if (entries[a + 4].edge != NoEdge) __builtin_prefetch(&bits[entries[a + 4].edge / 2]);
      }
      std::uint32_t w = entries[a].target;
      std::uint32_t side = entries[a].edge;
      if (side != NoEdge) {
        std::uint32_t id = side / 2;
        if (bits[id] != 0) continue;  // the edge in, or one another vertex directed at v
        bits[id] = side % 2 == 0 ? '0' : '1';
        if (pre[w] == 0) tree_edge[w] = id;
      }
      if (pre[w] == 0) {
        visit(w);
      } else {
        low[v] = std::min(low[v], pre[w]);
      }
      continue;
    }
    stack.pop_back();
    if (stack.empty()) break;
    std::uint32_t p = stack.back();
    if (low[v] >= pre[v] && tree_edge[v] != NoEdge) {
      bits[tree_edge[v]] = bits[tree_edge[v]] == '0' ? '1' : '0';
    } else {
      low[p] = std::min(low[p], low[v]);
    }
  }
  for (std::uint8_t& bit : bits) bit = bit == 0 ? '0' : bit;  // edges the search never met
}

}  // namespace

bool FindOrientation(const Graph& graph, std::vector<std::uint8_t>& bits) {
  if (Sparse(graph)) {
    bits.assign(graph.k, '0');
    return false;
  }
  DirectBySearch(graph, bits);
  return JudgeOrientation(graph, bits.data()).kind == FindingKind::Connects;
}

}  // namespace large
