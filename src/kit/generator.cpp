// The generator's kinds. Randomness is splitmix64 with a plain modulo, written out here, so the
// bytes depend on nothing but the arguments: not on the standard library's distributions.
#include "kit/generator.h"

#include <algorithm>
#include <utility>

#include "verdict/exercise.h"

namespace kit {
namespace {

using verdict::MaxEdges;
using verdict::MaxSwitchableEdges;
using verdict::MaxVertices;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0..bound-1; bound at least 1.
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
  // from..to, both included.
  int Between(int from, int to) { return from + Below(to - from + 1); }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }
  }

 private:
  std::uint64_t state_;
};

using Link = std::pair<int, int>;

struct Graph {
  int n = 0;
  std::vector<Link> fixed;
  std::vector<Link> edges;  // switchable
  // Vertex ranges that are strongly connected by fixed arcs alone, where more arcs change
  // nothing the kind promises; none: only self-loops may be added.
  std::vector<Link> cores;

  std::string Bytes() const {
    std::string text = std::to_string(n) + " " + std::to_string(fixed.size() + edges.size()) + " " +
                       std::to_string(edges.size()) + "\r\n";
    text.reserve(text.size() + (fixed.size() + edges.size()) * 16);
    for (const auto* list : {&fixed, &edges}) {
      for (auto [u, v] : *list) {
        AppendNumber(text, u);
        text += ' ';
        AppendNumber(text, v);
        text += "\r\n";
      }
    }
    return text;
  }

  // Digits written by hand: a million records in well under a second.
  static void AppendNumber(std::string& text, int value) {
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (count > 0) text += digits[--count];
  }
};

// The cycle from..to..from through consecutive vertices, as fixed arcs.
void AddCycle(Graph& g, int from, int to) {
  for (int v = from; v < to; ++v) g.fixed.emplace_back(v, v + 1);
  if (to > from) g.fixed.emplace_back(to, from);
}

// A switchable edge between two vertices of from..to, either end first.
Link EdgeWithin(Random& random, int from, int to) {
  return {random.Between(from, to), random.Between(from, to)};
}

struct Range {
  int min_n, max_n, min_k, max_k;
  // n must also be at least k + this (a chain of k links beyond a core); 0: no such bound.
  int min_n_beyond_k = 0;
};

struct Kind {
  GeneratorKind about;
  Range range;
  int default_n_max;  // the seed picks n in min_n..default_n_max when none is asked for
  void (*build)(Graph& g, int k, Random& random);
  // A kind for any size builds all m links itself, its switchable edges among them; m is 4n
  // when none is asked for. Null for the exercise's kinds.
  void (*build_sized)(Graph& g, int k, int m, Random& random) = nullptr;
  bool k_at_most_n = false;  // a kind for any size whose switchable edges are links of a ring
  // A kind for any size needs m >= n + this and keeps this many fixed arcs: its cycles, its
  // joining edges and a few self-loops. A kind whose one cycle is all it needs takes 0, so that
  // every link may be switchable (k = m).
  long long slack = 6;
};

// Half the files hide a strongly connected orientation: a cycle through every vertex in a
// random order, some of its links switchable and listed either way, among random links. The
// other half are random links alone, seldom connectable.
void BuildRandom(Graph& g, int k, Random& random) {
  int arcs = random.Between(0, 3 * g.n);
  if (random.Below(2) && g.n >= 2) {
    std::vector<int> order;
    for (int v = 1; v <= g.n; ++v) order.push_back(v);
    random.Shuffle(order);
    for (int i = 0; i < g.n; ++i) {
      Link link{order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>((i + 1) % g.n)]};
      if (static_cast<int>(g.edges.size()) < k && random.Below(4) == 0) {
        g.edges.push_back(random.Below(2) ? link : Link{link.second, link.first});
      } else {
        g.fixed.push_back(link);
      }
    }
    g.cores.emplace_back(1, g.n);
  }
  for (int i = 0; i < arcs; ++i) g.fixed.push_back(EdgeWithin(random, 1, g.n));
  while (static_cast<int>(g.edges.size()) < k) g.edges.push_back(EdgeWithin(random, 1, g.n));
  random.Shuffle(g.fixed);
  random.Shuffle(g.edges);
}

void BuildRing(Graph& g, int k, Random& random) {
  std::vector<Link> ring;
  for (int v = 1; v <= g.n; ++v) ring.emplace_back(v, v % g.n + 1);
  random.Shuffle(ring);
  int switchable_ring = std::min(k / 2, g.n);
  for (int i = 0; i < g.n; ++i) {
    auto [u, v] = ring[static_cast<std::size_t>(i)];
    if (i < switchable_ring) {
      g.edges.push_back(random.Below(2) ? Link{u, v} : Link{v, u});  // listed either way
    } else {
      g.fixed.emplace_back(u, v);
    }
  }
  int chords = random.Between(0, g.n);
  for (int i = 0; i < chords; ++i) g.fixed.push_back(EdgeWithin(random, 1, g.n));
  while (static_cast<int>(g.edges.size()) < k) g.edges.push_back(EdgeWithin(random, 1, g.n));
  random.Shuffle(g.edges);
  g.cores.emplace_back(1, g.n);  // once the ring is directed along, any arc is harmless
}

void BuildBridge(Graph& g, int k, Random& random) {
  AddCycle(g, 1, g.n - 1);
  for (int i = 1; i < k; ++i) g.edges.push_back(EdgeWithin(random, 1, g.n - 1));
  int core = random.Between(1, g.n - 1);
  g.edges.push_back(random.Below(2) ? Link{core, g.n} : Link{g.n, core});
  random.Shuffle(g.edges);
  g.cores.emplace_back(1, g.n - 1);
}

// Two cycles, 1..split and split+1..n, whose own arcs may grow.
int TwoCycles(Graph& g, Random& random) {
  int split = random.Between(2, g.n - 2);
  AddCycle(g, 1, split);
  AddCycle(g, split + 1, g.n);
  g.cores.emplace_back(1, split);
  g.cores.emplace_back(split + 1, g.n);
  return split;
}

void BuildTwoParts(Graph& g, int k, Random& random) {
  int split = TwoCycles(g, random);
  for (int i = 0; i < k; ++i) {
    Link edge{random.Between(1, split), random.Between(split + 1, g.n)};
    g.edges.push_back(random.Below(2) ? edge : Link{edge.second, edge.first});
  }
}

// A ring whose one arc is listed `times` times, and switchable chords that cannot replace it.
// Any other arc could make it unnecessary: it grows by self-loops only.
void BuildListed(Graph& g, int k, Random& random, int times) {
  int listed = random.Between(1, g.n);
  for (int v = 1; v <= g.n; ++v) {
    int copies = v == listed ? times : 1;
    for (int c = 0; c < copies; ++c) g.fixed.emplace_back(v, v % g.n + 1);
  }
  random.Shuffle(g.fixed);
  for (int i = 0; i < k; ++i) {
    int u = listed;
    while (u == listed) u = random.Between(1, g.n);
    g.edges.emplace_back(u, u % g.n + 1);  // a second way along the ring, never beside `listed`
  }
}
void BuildListedTwice(Graph& g, int k, Random& random) {
  BuildListed(g, k, random, 2);
}
void BuildListed256(Graph& g, int k, Random& random) {
  BuildListed(g, k, random, 256);
}

// Two cycles joined only by two switchable edges between the same two vertices, which work
// only when directed opposite ways; `opposite` lists the second with its ends swapped.
void BuildDoubleLink(Graph& g, int k, Random& random, bool opposite) {
  int split = TwoCycles(g, random);
  int a = random.Between(1, split);
  int b = random.Between(split + 1, g.n);
  g.edges.emplace_back(a, b);
  g.edges.push_back(opposite ? Link{b, a} : Link{a, b});
  while (static_cast<int>(g.edges.size()) < k) g.edges.push_back(EdgeWithin(random, 1, split));
  random.Shuffle(g.edges);
}
void BuildParallel(Graph& g, int k, Random& random) {
  BuildDoubleLink(g, k, random, false);
}
void BuildOpposite(Graph& g, int k, Random& random) {
  BuildDoubleLink(g, k, random, true);
}

void BuildSelfLoops(Graph& g, int k, Random& random) {
  AddCycle(g, 1, g.n);
  int loops = random.Between(1, g.n);
  for (int i = 0; i < loops; ++i) {
    int v = random.Between(1, g.n);
    g.fixed.emplace_back(v, v);
  }
  random.Shuffle(g.fixed);
  for (int i = 0; i < k; ++i) {
    int v = random.Between(1, g.n);
    g.edges.push_back(i % 2 == 0 ? Link{v, v} : EdgeWithin(random, 1, g.n));
  }
  g.cores.emplace_back(1, g.n);
}

// Two cycles joined by a fixed arc a -> b and a switchable edge between the same ends: it must
// be directed from b to a, and directing it so keeps the fixed arc.
void BuildEdgeBesideArc(Graph& g, int k, Random& random) {
  int split = TwoCycles(g, random);
  int a = random.Between(1, split);
  int b = random.Between(split + 1, g.n);
  g.fixed.emplace_back(a, b);
  g.edges.push_back(random.Below(2) ? Link{a, b} : Link{b, a});
  while (static_cast<int>(g.edges.size()) < k) g.edges.push_back(EdgeWithin(random, 1, g.n));
  random.Shuffle(g.edges);
}

void BuildNoSwitchable(Graph& g, int, Random& random) {
  BuildRandom(g, 0, random);
  if (random.Below(2)) {  // half of them connected
    AddCycle(g, 1, g.n);
    g.cores.emplace_back(1, g.n);
  }
}

void BuildSingleVertex(Graph& g, int k, Random& random) {
  int loops = random.Between(0, 3);
  for (int i = 0; i < loops; ++i) g.fixed.emplace_back(1, 1);
  for (int i = 0; i < k; ++i) g.edges.emplace_back(1, 1);
}

void BuildDense(Graph& g, int k, Random& random) {
  int arcs = random.Between(g.n * g.n / 4, g.n * g.n / 2);
  for (int i = 0; i < arcs; ++i) g.fixed.push_back(EdgeWithin(random, 1, g.n));
  for (int i = 0; i < k; ++i) g.edges.push_back(EdgeWithin(random, 1, g.n));
}

// A strongly connected core, then a chain of k switchable links out of it to the last vertex
// and, when `closed`, back to vertex 1: closed, each link must point along the chain, so one
// orientation alone connects; open, every link is a bridge and none does.
void BuildChain(Graph& g, int k, Random& random, bool closed) {
  int first = g.n - k + 1;  // the chain's vertices, first..n, hang off the core 1..first-1
  AddCycle(g, 1, first - 1);
  if (closed) g.fixed.emplace_back(first - 1, first);
  int from = closed ? first : first - 1;
  for (int v = from; v < g.n; ++v) {
    g.edges.push_back(random.Below(2) ? Link{v, v + 1} : Link{v + 1, v});
  }
  if (closed) g.edges.push_back(random.Below(2) ? Link{g.n, 1} : Link{1, g.n});
  random.Shuffle(g.edges);
  random.Shuffle(g.fixed);
  g.cores.emplace_back(1, first - 1);
}
void BuildOnlyOne(Graph& g, int k, Random& random) {
  BuildChain(g, k, random, true);
}
void BuildNoneConnects(Graph& g, int k, Random& random) {
  BuildChain(g, k, random, false);
}

// Tops the fixed arcs up so that the file has `m` edges, with arcs inside the cores (picked
// by their size), or self-loops where there is none.
void TopUp(Graph& g, std::size_t m, Random& random) {
  int core_vertices = 0;
  for (auto [from, to] : g.cores) core_vertices += to - from + 1;
  while (g.fixed.size() + g.edges.size() < m) {
    if (core_vertices == 0) {
      int v = random.Between(1, g.n);
      g.fixed.emplace_back(v, v);
      continue;
    }
    int pick = random.Below(core_vertices);
    for (auto [from, to] : g.cores) {
      if (pick <= to - from) {
        g.fixed.push_back(EdgeWithin(random, from, to));
        break;
      }
      pick -= to - from + 1;
    }
  }
}

// The kinds for any size. Each hides its answer in its construction: a strongly connected
// orientation (a cycle through every vertex in a random order, every other link a random arc
// that the cycle keeps harmless), or a cut that no orientation crosses both ways.

// Links of a hidden strongly connected orientation on from..to: a cycle in random order, then
// random arcs up to `links`, in the hidden direction.
void HiddenLinks(std::vector<Link>& out, int from, int to, int links, Random& random) {
  std::vector<int> order;
  for (int v = from; v <= to; ++v) order.push_back(v);
  random.Shuffle(order);
  std::size_t start = out.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    out.emplace_back(order[i], order[(i + 1) % order.size()]);
  }
  while (out.size() - start < static_cast<std::size_t>(links)) {
    out.push_back(EdgeWithin(random, from, to));  // braced: its two draws in order
  }
}

// Makes `k` of the links switchable (listed either way), the rest fixed as they are.
void Scatter(Graph& g, std::vector<Link>& links, int k, Random& random) {
  random.Shuffle(links);
  for (std::size_t i = 0; i < links.size(); ++i) {
    Link link = links[i];
    if (static_cast<int>(i) < k) {
      g.edges.push_back(random.Below(2) ? link : Link{link.second, link.first});
    } else {
      g.fixed.push_back(link);
    }
  }
  random.Shuffle(g.fixed);
}

void BuildHidden(Graph& g, int k, int m, Random& random) {
  std::vector<Link> links;
  HiddenLinks(links, 1, g.n, m, random);
  Scatter(g, links, k, random);
}

// Two hidden halves; the last switchable edge joins them and is a bridge.
void BuildSplit(Graph& g, int k, int m, Random& random) {
  int half = g.n / 2;
  std::vector<Link> links;
  HiddenLinks(links, 1, half, (m - 1) / 2, random);
  HiddenLinks(links, half + 1, g.n, m - 1 - static_cast<int>(links.size()), random);
  Scatter(g, links, k - 1, random);
  // Drawn one after the other: the order of a call's arguments is the compiler's choice.
  Link bridge{random.Between(1, half), random.Between(half + 1, g.n)};
  g.edges.push_back(bridge);
  random.Shuffle(g.edges);
}

// A hidden graph on 1..n-1, and vertex n reached by one switchable edge alone (and its own
// self-loops, which join nothing).
void BuildPendant(Graph& g, int k, int m, Random& random) {
  std::vector<Link> links;
  int loops = std::min(3, m - g.n);
  HiddenLinks(links, 1, g.n - 1, m - 1 - loops, random);
  Scatter(g, links, k - 1, random);
  g.edges.emplace_back(g.n, random.Between(1, g.n - 1));
  for (int i = 0; i < loops; ++i) g.fixed.emplace_back(g.n, g.n);
  random.Shuffle(g.edges);
  random.Shuffle(g.fixed);
}

// A ring 1 - 2 - ... - n whose first k links are switchable, listed either way, and chords back
// by a few vertices: a depth-first search goes n deep before it returns.
void BuildDeepPath(Graph& g, int k, int m, Random& random) {
  for (int v = 1; v <= g.n; ++v) {
    Link link{v, v % g.n + 1};
    if (v <= k) {
      g.edges.push_back(random.Below(2) ? link : Link{link.second, link.first});
    } else {
      g.fixed.push_back(link);
    }
  }
  while (static_cast<int>(g.fixed.size() + g.edges.size()) < m) {
    int v = random.Between(1, g.n);
    g.fixed.emplace_back(v, std::max(1, v - random.Between(0, 3)));
  }
}

// The traps of multigraphs around one cut: two hidden halves joined by two switchable edges
// between the same two vertices (listed the same way or opposite: parallel links, so no
// bridge), with switchable self-loops and switchable edges beside fixed arcs. A search that
// takes the two joining edges for one link, or a self-loop for a link, answers "No way".
void BuildTraps(Graph& g, int k, int m, Random& random) {
  int half = g.n / 2;
  int loops = std::min(k - 2, 4);
  std::vector<Link> links;
  HiddenLinks(links, 1, half, (m - 2 - loops) / 2, random);
  HiddenLinks(links, half + 1, g.n, m - 2 - loops - static_cast<int>(links.size()), random);
  Scatter(g, links, k - 2 - loops, random);
  int a = random.Between(1, half);
  int b = random.Between(half + 1, g.n);
  g.edges.emplace_back(a, b);
  g.edges.push_back(random.Below(2) ? Link{a, b} : Link{b, a});
  for (int i = 0; i < loops; ++i) {
    int v = random.Between(1, g.n);
    g.edges.emplace_back(v, v);
  }
  random.Shuffle(g.edges);
}

// The largest n the kinds for any size make: far beyond today's judges, and within the
// engine's 31-bit counts with m = 4n.
constexpr int MaxSizedVertices = 100000000;
constexpr int MaxSizedLinks = 0x7FFFFFFF;

using enum Promise;

const Kind Kinds[] = {
    {{"random", "a random mixed graph, half of them hiding a connecting orientation", Either},
     {1, MaxVertices, 0, MaxSwitchableEdges},
     30,
     BuildRandom},
    {{"ring", "a ring, some of its links switchable, with chords", Connectable},
     {2, MaxVertices, 0, MaxSwitchableEdges},
     40,
     BuildRing},
    {{"bridge", "strongly connected but for one switchable bridge: \"No way\"", NoWay},
     {3, MaxVertices, 1, MaxSwitchableEdges},
     40,
     BuildBridge},
    {{"two-parts", "two strongly connected parts joined only by switchable edges", Connectable},
     {4, MaxVertices, 2, MaxSwitchableEdges},
     40,
     BuildTwoParts},
    {{"listed-twice", "a ring with one arc listed twice", Connectable},
     {2, MaxVertices, 0, MaxSwitchableEdges},
     30,
     BuildListedTwice},
    {{"listed-256", "a ring with one arc listed 256 times", Connectable},
     {2, MaxVertices, 0, MaxSwitchableEdges},
     30,
     BuildListed256},
    {{"parallel-edges", "two parts joined by two parallel switchable edges", Connectable},
     {4, MaxVertices, 2, MaxSwitchableEdges},
     30,
     BuildParallel},
    {{"opposite-edges", "two parts joined by two switchable edges listed opposite ways",
      Connectable},
     {4, MaxVertices, 2, MaxSwitchableEdges},
     30,
     BuildOpposite},
    {{"self-loops", "a ring with fixed and switchable self-loops", Connectable},
     {1, MaxVertices, 0, MaxSwitchableEdges},
     30,
     BuildSelfLoops},
    {{"edge-beside-arc", "a switchable edge beside a fixed arc between the same ends", Connectable},
     {4, MaxVertices, 1, MaxSwitchableEdges},
     30,
     BuildEdgeBesideArc},
    {{"no-switchable", "k = 0: the fixed arcs alone", Either},
     {1, MaxVertices, 0, 0},
     40,
     BuildNoSwitchable},
    {{"single-vertex", "n = 1, with self-loops", Connectable},
     {1, 1, 0, MaxSwitchableEdges},
     1,
     BuildSingleVertex},
    {{"dense", "many random arcs", Either},
     {1, MaxVertices, 0, MaxSwitchableEdges},
     MaxVertices,
     BuildDense},
    {{"only-one", "k switchable links of a chain: one orientation alone connects", Connectable},
     {3, MaxVertices, 2, MaxSwitchableEdges, 2},
     MaxVertices,
     BuildOnlyOne},
    {{"none-connects", "k switchable links of a chain to a dead end: none connects", NoWay},
     {2, MaxVertices, 1, MaxSwitchableEdges, 2},
     MaxVertices,
     BuildNoneConnects},
    {{"hidden", "any size: a hidden strongly connected orientation, k edges scattered over it",
      Connectable, true},
     {1, MaxSizedVertices, 0, MaxSizedLinks},
     100000,
     nullptr,
     BuildHidden,
     false,
     0},
    {{"split", "any size: two strongly connected halves joined by one switchable bridge", NoWay,
      true},
     {2, MaxSizedVertices, 1, MaxSizedLinks},
     100000,
     nullptr,
     BuildSplit},
    {{"pendant", "any size: one vertex reached by a single switchable edge", NoWay, true},
     {3, MaxSizedVertices, 1, MaxSizedLinks},
     100000,
     nullptr,
     BuildPendant},
    {{"deep-path", "any size: a ring of switchable links a search goes n deep in", Connectable,
      true},
     {2, MaxSizedVertices, 0, MaxSizedLinks},
     100000,
     nullptr,
     BuildDeepPath,
     true},
    {{"traps", "any size: parallel, opposite, self-loop and arc-beside switchable edges at a cut",
      Connectable, true},
     {4, MaxSizedVertices, 2, MaxSizedLinks},
     100000,
     nullptr,
     BuildTraps},
};

std::string RangeText(long long from, long long to) {
  return std::to_string(from) + ".." + std::to_string(to);
}

}  // namespace

const std::vector<GeneratorKind>& GeneratorKinds() {
  static const std::vector<GeneratorKind> kinds = [] {
    std::vector<GeneratorKind> list;
    for (const Kind& kind : Kinds) list.push_back(kind.about);
    return list;
  }();
  return kinds;
}

namespace {

// A kind for any size: n from the seed when not asked for, m = 4n and k = n by default.
Generated GenerateSized(const Kind& kind, const GeneratorRequest& request, Random& random,
                        bool build) {
  const Range& range = kind.range;
  std::string name(kind.about.name);
  long long n = request.n >= 0 ? request.n : random.Between(range.min_n, kind.default_n_max);
  if (n < range.min_n || n > range.max_n) {
    return {"", name + ": n in " + RangeText(range.min_n, range.max_n)};
  }
  long long m = request.m >= 0 ? request.m : 4 * n;
  if (m < n + kind.slack || m > MaxSizedLinks) {
    return {"", name + ": m in " + RangeText(n + kind.slack, MaxSizedLinks) +
                    " for n = " + std::to_string(n)};
  }
  long long max_k = kind.k_at_most_n ? n : m - kind.slack;
  long long k = request.k >= 0 ? request.k : std::min(n, max_k);
  if (k < range.min_k || k > max_k) {
    return {"", name + ": k in " + RangeText(range.min_k, max_k) + " for n = " + std::to_string(n) +
                    " and m = " + std::to_string(m)};
  }
  if (!build) return {};
  Graph g;
  g.n = static_cast<int>(n);
  kind.build_sized(g, static_cast<int>(k), static_cast<int>(m), random);
  return {g.Bytes(), ""};
}

// The request checked, and with `build` the test data made: the checks draw from the seed in
// the order the building does, so that a request refused without building is refused with it.
Generated Make(const GeneratorRequest& request, bool build) {
  const Kind* kind = nullptr;
  for (const Kind& candidate : Kinds) {
    if (candidate.about.name == request.kind) kind = &candidate;
  }
  if (kind == nullptr) return {"", "unknown kind " + std::string(request.kind)};
  const Range& range = kind->range;
  std::string name(kind->about.name);
  Random random(request.seed);
  if (kind->build_sized != nullptr) return GenerateSized(*kind, request, random, build);
  // The seed picks n first and k second, as it always has: the same arguments keep their bytes.
  long long n = request.n >= 0 ? request.n : random.Between(range.min_n, kind->default_n_max);
  long long k = request.k >= 0 ? request.k : random.Between(range.min_k, range.max_k);
  if (k < range.min_k || k > range.max_k) {
    return {"", name + ": k in " + RangeText(range.min_k, range.max_k)};
  }
  int min_n = range.min_n;
  if (range.min_n_beyond_k > 0) {
    min_n = std::max(min_n, static_cast<int>(k) + range.min_n_beyond_k);
    if (request.n < 0) n = std::max<long long>(n, min_n);
  }
  if (n < min_n || n > range.max_n) {
    return {"", name + ": n in " + RangeText(min_n, range.max_n) +
                    (range.min_n_beyond_k > 0 ? " for k = " + std::to_string(k) : "")};
  }
  if (!build) return {};
  Graph g;
  g.n = static_cast<int>(n);
  kind->build(g, static_cast<int>(k), random);
  std::size_t built = g.fixed.size() + g.edges.size();
  if (request.m >= 0) {
    if (request.m < static_cast<long long>(built) || request.m > MaxEdges) {
      return {"", name + ": m in " + RangeText(static_cast<long long>(built), MaxEdges) +
                      " for this seed, n and k"};
    }
    TopUp(g, static_cast<std::size_t>(request.m), random);
  }
  return {g.Bytes(), ""};
}

}  // namespace

Generated Generate(const GeneratorRequest& request) {
  return Make(request, true);
}

std::string GeneratorRefusal(const GeneratorRequest& request) {
  return Make(request, false).error;
}

void ToLineFeeds(std::string& text) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < text.size(); ++from) {
    if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n') continue;
    text[to++] = text[from];
  }
  text.resize(to);
}

}  // namespace kit
