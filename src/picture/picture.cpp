// The picture's marks come from the judgement at any size, and what it needs of a large graph
// from the engine's compact arrays; the layout is Graphviz's own, never one written here.
#include "picture/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "host/large_memory.h"
#include "large/engine.h"
#include "textio/markup.h"

namespace picture {
namespace {

constexpr std::uint32_t NoEdge = std::numeric_limits<std::uint32_t>::max();

// How each switchable edge is drawn, and what is marked.
struct View {
  std::vector<std::uint8_t> direction;  // per switchable edge: 0 undirected, '0' a to b, '1' b to a
  std::uint32_t marked_edge = NoEdge;   // the bridge, or the edge of the first malformed byte
  bool bridge = false;                  // the marked edge is the bridge of a right "No way"
  std::string marked_label;
  // The judgement found the graph strongly connected as drawn: nothing to search for.
  bool all_reached = false;
  bool witness = false;  // the directions are the orientation that shows "No way" wrong
};

View ViewOf(const large::Graph& graph, const large::AnswerLine* line,
            const finding::Finding* judged) {
  View view;
  view.direction.assign(graph.k, 0);
  bool no_way = line == nullptr || (line->whole && line->bytes.size() == 6 &&
                                    std::memcmp(line->bytes.data(), "No way", 6) == 0);
  if (no_way) {
    finding::Finding decided;
    if (judged == nullptr) decided = large::DecideNoWay(graph);
    const finding::Finding& finding = judged != nullptr ? *judged : decided;
    if (finding.kind == large::FindingKind::SwitchableBridge) {
      view.marked_edge = finding.edge;
      view.bridge = true;
      view.marked_label = "bridge";
    } else if (finding.kind == large::FindingKind::Connectable && line != nullptr) {
      view.direction = finding.witness;  // the orientation that shows "No way" wrong
      view.witness = true;
    }
    // Either way strongly connected as drawn: two-way where there is a bridge or no answer,
    // by the witness where it was drawn.
    view.all_reached = finding.kind == large::FindingKind::SwitchableBridge ||
                       finding.kind == large::FindingKind::Connectable;
    return view;
  }
  for (std::uint32_t i = 0; i < graph.k; ++i) {
    std::uint8_t byte = i < line->bytes.size() ? line->bytes[i] : 0;
    if (byte == '0' || byte == '1') {
      view.direction[i] = byte;
      continue;
    }
    view.marked_edge = i;
    view.marked_label = i < line->bytes.size() ? "byte " + std::to_string(i + 1) : "no byte";
    break;
  }
  view.all_reached = view.marked_edge == NoEdge && judged != nullptr &&
                     judged->kind == large::FindingKind::Connects;
  return view;
}

// The legend at the top: the reason a line a row, then the key to what is drawn, in the
// picture itself so that a PNG says it as well as an SVG.
std::string Legend(const std::string& reason, bool unreached, bool unreaching,
                   const std::string& marked_label) {
  std::string rows;
  for (std::size_t start = 0; start <= reason.size();) {
    std::size_t end = std::min(reason.find('\n', start), reason.size());
    rows += "<tr><td colspan=\"5\">" + textio::MarkupEscaped(reason.substr(start, end - start)) +
            "</td></tr>";
    start = end + 1;
  }
  std::string key;
  if (unreached) key += "<td bgcolor=\"salmon\">cannot be reached from vertex 1</td>";
  if (unreaching) key += "<td bgcolor=\"lightblue\">cannot reach vertex 1</td>";
  key += "<td>fixed arc: solid</td><td>switchable edge: dashed, numbered</td>";
  if (!marked_label.empty()) {
    key += "<td><font color=\"red\">" + textio::MarkupEscaped(marked_label) + ": red</font></td>";
  }
  return "<<table border=\"0\" cellspacing=\"4\">" + rows +
         "<tr><td colspan=\"5\"><table border=\"1\" cellborder=\"0\" cellspacing=\"4\"><tr>" + key +
         "</tr></table></td></tr></table>>";
}

// The vertices drawn: all of them in a small graph; in a large one vertex 1, the marked edge's
// ends and the lowest cut-off vertices, and the vertices around them over the links, in
// breadth-first order from them, up to MaxDrawnVertices.
std::vector<std::uint8_t> Drawn(const large::Graph& graph, const View& view,
                                const std::vector<std::uint8_t>& from_1,
                                const std::vector<std::uint8_t>& to_1, std::string& scope) {
  std::vector<std::uint8_t> drawn(std::size_t{graph.n} + 1, graph.n <= MaxDrawnVertices);
  if (graph.n <= MaxDrawnVertices) return drawn;
  std::vector<std::uint32_t> seeds{1};
  if (view.marked_edge != NoEdge) {
    seeds.push_back(graph.from[graph.FixedArcs() + view.marked_edge]);
    seeds.push_back(graph.to[graph.FixedArcs() + view.marked_edge]);
    scope = "switchable edge " + std::to_string(view.marked_edge + 1) + " and vertex 1";
  }
  std::size_t cut_off = 0;
  for (std::uint32_t v = 1; v <= graph.n && cut_off < MaxDrawnVertices / 4; ++v) {
    if (!from_1[v] || !to_1[v]) {
      seeds.push_back(v);
      ++cut_off;
    }
  }
  if (cut_off > 0) scope = "vertex 1 and the lowest vertices cut off";
  if (scope.empty()) scope = "vertex 1";
  for (std::uint32_t v : large::Around(graph, seeds, MaxDrawnVertices)) drawn[v] = 1;
  return drawn;
}

// A thousands-separated count, as the picture's labels give sizes.
std::string Count(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// "1 vertex", "2 vertices": a count with its noun.
std::string Counted(std::uint64_t value, const char* one, const char* many) {
  return Count(value) + " " + (value == 1 ? one : many);
}

// A right "No way" in a graph too large to draw: the bridge alone joins two sides, each drawn
// as one box with its size, and the bridge between them named, so that the fault is what the
// eye meets. The sides are the parts the links leave joined once the bridge is taken away.
std::string BridgePicture(const large::Graph& graph, std::uint32_t edge,
                          const std::string& reason) {
  const std::uint32_t bridge = graph.FixedArcs() + edge;
  // The vertices the links join once the bridge is taken away: one pass over the links, each
  // joining its ends' sets (by the lower one, halving the paths as they are followed).
  std::vector<std::uint32_t> head(std::size_t{graph.n} + 1);
  for (std::uint32_t v = 0; v <= graph.n; ++v) head[v] = v;
  auto find = [&head](std::uint32_t v) {
    while (head[v] != v) v = head[v] = head[head[v]];
    return v;
  };
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    if (i == bridge) continue;
    std::uint32_t x = find(graph.from[i]), y = find(graph.to[i]);
    if (x != y) head[std::max(x, y)] = std::min(x, y);
  }
  std::vector<std::uint8_t> side(std::size_t{graph.n} + 1, 0);
  std::uint64_t vertices_by_1 = 0;
  for (std::uint32_t v = 1; v <= graph.n; ++v) {
    side[v] = find(v) == 1 ? 1 : 0;  // vertex 1 heads its own set: it is the lowest there
    vertices_by_1 += side[v];
  }
  std::uint64_t links_by_1 = 0;
  for (std::uint32_t i = 0; i < graph.m; ++i) links_by_1 += i != bridge && side[graph.from[i]];
  std::uint32_t a = graph.from[bridge], b = graph.to[bridge];
  if (!side[a]) std::swap(a, b);  // a on vertex 1's side
  auto box = [](const std::string& name, const std::string& title, std::uint64_t vertices,
                std::uint64_t links, std::uint32_t end) {
    return "  " + name + " [shape=box, style=filled, fillcolor=\"#eeeeee\", label=\"" + title +
           "\\n" + Counted(vertices, "vertex", "vertices") + ", " +
           Counted(links, "link", "links") + "\\nthe bridge's end: vertex " + std::to_string(end) +
           "\"];\n";
  };
  return "digraph test_data {\n  label=" +
         Legend(reason + "\n(the graph's " + Count(graph.n) +
                    " vertices as the two sides the bridge alone joins)",
                false, false, "bridge") +
         ";\n  labelloc=t;\n  rankdir=LR;\n" +
         box("side_of_1", "vertex 1's side", vertices_by_1, links_by_1, a) +
         box("other_side", "the other side", graph.n - vertices_by_1, graph.m - 1 - links_by_1, b) +
         "  side_of_1 -> other_side [style=dashed, color=red, penwidth=3, dir=none, label=\"" +
         std::to_string(edge + 1) + ": bridge (" + std::to_string(a) + " - " + std::to_string(b) +
         ")\"];\n}\n";
}

// The links between two parts drawn as boxes, counted: (from, to, switchable) -> how many; one
// line each, the switchable ones dashed (and in `switchable_colour` where given).
using Between = std::map<std::tuple<std::uint32_t, std::uint32_t, bool>, std::uint64_t>;
std::string BetweenLines(const Between& between, const char* switchable_colour) {
  std::string dot;
  for (const auto& [key, links] : between) {
    auto [pa, pb, switchable] = key;
    dot += "  part" + std::to_string(pa) + " -> part" + std::to_string(pb) + " [label=\"" +
           (switchable ? Counted(links, "switchable edge", "switchable edges")
                       : Counted(links, "fixed arc", "fixed arcs")) +
           "\"" + (switchable ? std::string(", style=dashed") + switchable_colour : "") + "];\n";
  }
  return dot;
}

// A box a vertex, four bits each: the passes that count links read two a link at random, and
// packed they stay in one core's own cache at a million vertices, where a byte or a word a
// vertex would not.
class Boxes {
 public:
  static constexpr std::uint32_t Most = 16;
  // Vertex v (1..n) in box of(v), a word of sixteen at a time.
  template <class Of>
  Boxes(std::uint32_t n, Of of) : words_(std::size_t{n} / 16 + 1, 0) {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      std::uint64_t word = 0;
      for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint64_t v = w * 16 + i;
        if (v != 0 && v <= n) word |= std::uint64_t{of(static_cast<std::uint32_t>(v))} << (i * 4);
      }
      words_[w] = word;
    }
  }
  std::uint32_t Of(std::uint32_t v) const {
    return static_cast<std::uint32_t>(words_[v / 16] >> (v % 16 * 4)) & 15;
  }

 private:
  std::vector<std::uint64_t> words_;
};

// The links of a graph too large to draw, counted by the boxes their ends are in: `inside[b]`
// those with both ends in box b, and `across` those between two, (from, to, switchable) in a
// flat table, since on a graph of millions of links those between boxes may be many.
struct LinkCounts {
  std::size_t boxes;
  std::vector<std::uint64_t> inside, across;

  Between Lines() const {
    Between between;
    for (std::size_t at = 0; at < across.size(); ++at) {
      if (across[at] == 0) continue;
      between[{static_cast<std::uint32_t>(at / 2 / boxes),
               static_cast<std::uint32_t>(at / 2 % boxes), at % 2 == 1}] = across[at];
    }
    return between;
  }
};

// Counts the links, the switchable edges as `direction` directs them (0: both ways, counted
// once, from the lower box to the higher), and calls cross(i, a, b) for each link i between
// boxes, from a to b as drawn.
template <class Cross>
LinkCounts CountLinks(const large::Graph& graph, const std::vector<std::uint8_t>& direction,
                      const Boxes& box, std::size_t boxes, Cross cross) {
  LinkCounts counts{boxes, std::vector<std::uint64_t>(boxes, 0),
                    std::vector<std::uint64_t>(boxes * boxes * 2, 0)};
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t* from = graph.from.data();
  const std::uint32_t* to = graph.to.data();
  auto count = [&](std::uint32_t i, std::uint32_t a, std::uint32_t b, bool switchable,
                   bool both_ways) {
    const std::uint32_t pa = box.Of(a), pb = box.Of(b);
    if (pa == pb) {
      ++counts.inside[pa];
      return;
    }
    const std::uint32_t x = both_ways ? std::min(pa, pb) : pa;
    const std::uint32_t y = both_ways ? std::max(pa, pb) : pb;
    ++counts.across[(x * boxes + y) * 2 + switchable];
    cross(i, a, b);
  };
  for (std::uint32_t i = 0; i < fixed; ++i) count(i, from[i], to[i], false, false);
  for (std::uint32_t i = fixed; i < graph.m; ++i) {
    const std::uint8_t d = direction[i - fixed];
    if (d == '1') {
      count(i, to[i], from[i], true, false);
    } else {
      count(i, from[i], to[i], true, d == 0);
    }
  }
  return counts;
}

// At most this many parts are drawn as boxes of their own in a wrong "No way" at size; the
// rest are one box.
constexpr std::size_t MaxDrawnParts = 12;
static_assert(MaxDrawnParts + 1 <= Boxes::Most, "the parts and the box of the rest each a box");

// The parts the fixed arcs alone make strongly connected, a number a vertex (index 0 unused),
// numbered from 0, the part of vertex 1 first: Tarjan's search, without recursion, over the
// judgement's rows of the fixed arcs that `found` keeps. Vertex 1's part, which `found` marks,
// is placed at once, and the search goes only over the rest (arcs into a placed part are arcs
// out of the rest's parts).
host::LargeVector<std::uint32_t> FixedParts(const large::Graph& graph, const large::Found& found,
                                            std::uint32_t& count) {
  const std::uint32_t n = graph.n;
  const std::vector<std::uint8_t>& joined = found.reach;
  const std::uint32_t* bounds = found.fixed_bounds.data();  // arcs out of v from bounds[v]
  const std::uint32_t* targets = found.fixed_targets.data();
  // In large pages, as the engine keeps its arrays: the search reads them at random. A vertex's
  // place in its scan and its low number live in its frame on the search's path, so that only
  // these two are kept for every vertex.
  constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
  host::LargeVector<std::uint32_t> part(std::size_t{n} + 1, None), order(std::size_t{n} + 1, 0);
  struct Frame {
    std::uint32_t v, next, end, low;
  };
  std::vector<Frame> path;
  std::vector<std::uint32_t> open;  // the vertices not yet placed
  std::uint32_t visited = 0;
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (joined[v]) order[v] = ++visited, part[v] = 0;
  }
  count = 1;
  // A vertex's neighbours' marks are fetched as it is entered, all at once: the search goes as
  // deep as the graph, and would otherwise wait on memory at every step.
  auto enter = [&](std::uint32_t v) {
    order[v] = ++visited;
    open.push_back(v);
    const std::uint32_t begin = bounds[v], end = bounds[v + 1];
    path.push_back({v, begin, end, visited});
    for (std::uint32_t a = begin; a < end; ++a) {
      __builtin_prefetch(&order[targets[a]]);
      __builtin_prefetch(&part[targets[a]]);
    }
  };
  for (std::uint32_t root = 1; root <= n; ++root) {
    if (order[root] != 0) continue;
    enter(root);
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next < frame.end) {
        const std::uint32_t w = targets[frame.next++];
        if (order[w] == 0) {
          enter(w);  // `frame` may move: not read again
        } else if (part[w] == None) {
          frame.low = std::min(frame.low, order[w]);
        }
        continue;
      }
      const Frame done = frame;
      path.pop_back();
      if (!path.empty()) path.back().low = std::min(path.back().low, done.low);
      if (done.low != order[done.v]) continue;
      for (std::uint32_t w = None; w != done.v;) {
        w = open.back();
        open.pop_back();
        part[w] = count;
      }
      ++count;
    }
  }
  return part;
}

// A wrong "No way" in a graph too large to draw: the parts its fixed arcs alone make strongly
// connected, vertex 1's and the largest others each a box with its size (the rest one box), and
// the links between them counted on one line each way, the switchable edges directed as the
// orientation that connects the graph directs them, so that how it joins the parts is seen.
std::string WitnessPicture(const large::Graph& graph, const View& view, const large::Found* found,
                           const std::string& reason) {
  // A witness the jury gave comes with no search of the fixed arcs: their part of vertex 1 is
  // found here as the judgement finds it, and the rest searched on the same rows.
  large::Found own;
  if (found == nullptr || found->reach.empty()) {
    large::FixedPartOf1(graph, own);
    found = &own;
  }
  std::uint32_t count = 0;
  const host::LargeVector<std::uint32_t> part = FixedParts(graph, *found, count);
  std::vector<std::uint64_t> size(count, 0);
  std::vector<std::uint32_t> lowest(count, 0);
  for (std::uint32_t v = 1; v <= graph.n; ++v) {
    if (size[part[v]]++ == 0) lowest[part[v]] = v;
  }
  // Vertex 1's part, then the largest (the lowest vertex first among equals).
  std::vector<std::uint32_t> chosen(count);
  for (std::uint32_t p = 0; p < count; ++p) chosen[p] = p;
  std::size_t shown = std::min<std::size_t>(count, MaxDrawnParts);
  std::partial_sort(chosen.begin() + 1, chosen.begin() + static_cast<std::ptrdiff_t>(shown),
                    chosen.end(), [&](std::uint32_t x, std::uint32_t y) {
                      return size[x] != size[y] ? size[x] > size[y] : lowest[x] < lowest[y];
                    });
  const std::uint32_t rest = static_cast<std::uint32_t>(shown);  // the box of the others
  std::vector<std::uint32_t> box(count, rest);
  for (std::size_t i = 0; i < shown; ++i) box[chosen[i]] = static_cast<std::uint32_t>(i);
  std::vector<std::uint64_t> vertices(shown + 1, 0);
  for (std::uint32_t p = 0; p < count; ++p) vertices[box[p]] += size[p];
  const Boxes boxes(graph.n, [&](std::uint32_t v) { return box[part[v]]; });
  const LinkCounts links =
      CountLinks(graph, view.direction, boxes, shown + 1, [](std::uint32_t, auto, auto) {});
  std::string dot = "digraph test_data {\n  label=" +
                    Legend(reason + "\n(the graph's " + Count(graph.n) + " vertices as the " +
                               Counted(count, "part", "parts") +
                               " its fixed arcs alone make strongly connected, the "
                               "switchable edges directed by the orientation that connects them)",
                           false, false, "") +
                    ";\n  labelloc=t;\n  rankdir=LR;\n";
  for (std::uint32_t i = 0; i <= rest; ++i) {
    if (vertices[i] == 0) continue;
    std::string title = i == 0     ? "vertex 1's part"
                        : i < rest ? "a part strongly connected by its fixed arcs"
                                   : Count(count - shown) + " other parts";
    std::string which = i == 0     ? "vertex 1"
                        : i < rest ? "the lowest: vertex " + std::to_string(lowest[chosen[i]])
                                   : "each strongly connected by its fixed arcs";
    dot += "  part" + std::to_string(i) + " [shape=box, style=filled, fillcolor=" +
           (i == 0     ? "white, penwidth=2"
            : i < rest ? "\"#eeeeee\""
                       : "\"#dddddd\"") +
           ", label=\"" + title + "\\n" + Counted(vertices[i], "vertex", "vertices") + ", " +
           Counted(links.inside[i], "link", "links") + " inside\\n" + which + "\"];\n";
  }
  return dot + BetweenLines(links.Lines(), ", color=blue") + "}\n";
}

// At most this many vertices of a path are drawn, half at either end; the rest are one node.
constexpr std::size_t MaxPathVertices = 24;

// The link of a rejected orientation's cut that its picture draws: between the part the search
// reached and the cut-off vertex, or where that vertex has none, the lowest cut-off vertex that
// has one. Offered each link across the cut, it keeps the one to draw.
struct CutLink {
  std::uint32_t cut_off = 0;
  std::uint32_t link = NoEdge;
  std::uint32_t inside = 0, outside = 0;  // its ends: reached, and cut off
  void Offer(std::uint32_t i, std::uint32_t reached_end, std::uint32_t cut_end) {
    if (outside == cut_off && link != NoEdge) return;
    if (link == NoEdge || cut_end == cut_off || cut_end < outside) {
      link = i;
      inside = reached_end;
      outside = cut_end;
    }
  }
};

// That link drawn vertex by vertex where the search went: the link, which points the other way,
// in red, and the search's shortest path from vertex 1 to its reached end (`backward`: from that
// end to vertex 1), as DOT lines of a cluster. Empty where there is no such link.
std::string PathLines(const large::Graph& graph, const View& view, const large::Found& found,
                      const CutLink& cut, bool backward) {
  const std::uint32_t fixed = graph.FixedArcs();
  const std::uint32_t link = cut.link, inside = cut.inside, outside = cut.outside;
  if (link == NoEdge) return "";
  const std::vector<std::uint32_t> chain = found.PathTo(inside);  // to vertex 1
  std::vector<std::string> nodes;  // the path in its order of travel, names of DOT nodes
  auto node = [](std::uint32_t v) { return "path" + std::to_string(v); };
  std::string dot = "  subgraph cluster_path {\n    label=\"" +
                    std::string(backward ? "the search's shortest path to vertex 1 from vertex "
                                         : "the search's shortest path from vertex 1 to vertex ") +
                    std::to_string(inside) + ", and the link with vertex " +
                    std::to_string(outside) + ", which points the other way\";\n";
  std::size_t skipped = chain.size() > MaxPathVertices ? chain.size() - MaxPathVertices : 0;
  std::vector<std::string> order;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // Half the drawn ones at either end; in between one node says how many are left out.
    if (skipped > 0 && i == MaxPathVertices / 2) {
      order.push_back("path_more");
      dot += "    path_more [shape=plaintext, label=\"... " +
             Counted(skipped, "vertex", "vertices") + " more ...\"];\n";
      i += skipped - 1;
      continue;
    }
    order.push_back(node(chain[i]));
    dot += "    " + node(chain[i]) + " [label=\"" + std::to_string(chain[i]) + "\"" +
           (chain[i] == 1 ? ", penwidth=2" : "") + "];\n";
  }
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    // The tree leads from vertex 1 forward, and to it backward.
    dot += "    " +
           (backward ? order[i] + " -> " + order[i + 1] : order[i + 1] + " -> " + order[i]) + ";\n";
  }
  bool switchable = link >= fixed;
  std::uint8_t d = switchable ? view.direction[link - fixed] : '0';
  std::uint32_t tail = d == '1' ? graph.to[link] : graph.from[link];
  dot += "    " + node(outside) + " [label=\"" + std::to_string(outside) +
         "\", style=filled, fillcolor=" + (backward ? "lightblue" : "salmon") + "];\n    " +
         (tail == outside ? node(outside) + " -> " + node(inside)
                          : node(inside) + " -> " + node(outside)) +
         " [color=red, penwidth=2" + (switchable ? ", style=dashed" : "") + ", label=\"" +
         (switchable ? "switchable edge " + std::to_string(link - fixed + 1)
                     : std::string("fixed arc")) +
         "\"];\n  }\n";
  return dot;
}

// A graph too large to draw whose judgement found vertices cut off (a rejected orientation, or a
// right "No way" with vertices that no orientation joins): its vertices as the parts their
// reach makes (vertex 1's, those vertex 1 cannot reach, those that cannot reach it, those
// neither way), each one box with its size, and the links between parts counted on one line
// each way, so that what cuts the graph is what the eye meets. `from_1` and `to_1` mark the
// vertices vertex 1 reaches and those reaching it, a byte a vertex; null, every vertex. Without
// `both_ways` only the reach from vertex 1 is known: its part is then what vertex 1 reaches.
// With `found`, the path of the search that found the cut too (see PathLines), its link chosen
// among those between parts.
std::string PartsPicture(const large::Graph& graph, const View& view,
                         const std::vector<std::uint8_t>* from_1,
                         const std::vector<std::uint8_t>* to_1, const std::string& reason,
                         bool both_ways, const large::Found* found = nullptr,
                         std::uint32_t cut_off = 0, bool backward = false) {
  const char* const names[] = {
      both_ways ? "vertex 1's part: reached from it and reaching it" : "reached from vertex 1",
      "cannot be reached from vertex 1", "cannot reach vertex 1", "neither reached nor reaching"};
  static const char* const fills[] = {"white", "salmon", "lightblue", "plum"};
  std::uint64_t vertices[4] = {0, 0, 0, 0};
  std::uint32_t lowest[4] = {0, 0, 0, 0};
  const Boxes boxes(graph.n, [&](std::uint32_t v) {
    const bool reached = from_1 == nullptr || (*from_1)[v];
    const bool reaching = to_1 == nullptr || (*to_1)[v];
    const std::uint32_t p = (reached ? 0u : 1u) + (reaching ? 0u : 2u);
    if (vertices[p]++ == 0) lowest[p] = v;
    return p;
  });
  // A switchable edge usable both ways counts once, under its two parts in order.
  CutLink cut{cut_off};
  const LinkCounts links =
      CountLinks(graph, view.direction, boxes, 4, [&](std::uint32_t i, auto a, auto b) {
        if (found == nullptr) return;
        const bool a_reached = found->reach[a] != 0;
        cut.Offer(i, a_reached ? a : b, a_reached ? b : a);
      });
  const std::uint64_t* inside = links.inside.data();
  const std::string path = found != nullptr ? PathLines(graph, view, *found, cut, backward) : "";
  std::string dot =
      "digraph test_data {\n  label=" +
      Legend(reason + "\n(the graph's " + Count(graph.n) +
                 (both_ways ? " vertices as the parts their reach from and to vertex 1 "
                              "makes)"
                            : " vertices as the parts vertex 1's reach makes)"),
             vertices[1] + vertices[3] > 0, vertices[2] + vertices[3] > 0, "") +
      ";\n  labelloc=t;\n  rankdir=LR;\n";
  for (int p = 0; p < 4; ++p) {
    if (vertices[p] == 0) continue;
    dot += "  part" + std::to_string(p) + " [shape=box, style=filled, fillcolor=" + fills[p] +
           ", penwidth=" + (p == 0 ? "2" : "1") + ", label=\"" + names[p] + "\\n" +
           Counted(vertices[p], "vertex", "vertices") + ", " + Counted(inside[p], "link", "links") +
           " inside\\n" +
           (p == 0 ? "vertex 1" : "the lowest: vertex " + std::to_string(lowest[p])) + "\"];\n";
  }
  return dot + BetweenLines(links.Lines(), "") + path + "}\n";
}

}  // namespace

std::string Draw(const large::Graph& graph, const large::AnswerLine* line,
                 const std::string& reason, const finding::Finding* finding,
                 const large::Found* found) {
  View view = ViewOf(graph, line, finding);
  if (graph.n > MaxDrawnVertices && view.bridge) {
    return BridgePicture(graph, view.marked_edge, reason);
  }
  if (graph.n > MaxDrawnVertices && view.witness) {
    const bool by_judgement =
        finding != nullptr && finding->kind == large::FindingKind::Connectable;
    return WitnessPicture(graph, view, by_judgement ? found : nullptr, reason);
  }
  // A large rejected orientation drawn from the cut its judgement found: the vertices the
  // search reached and those it did not. Where vertex 1 reaches every vertex, that search went
  // backward, and the parts are those reaching vertex 1 and those not; otherwise what the
  // unreached ones reach is not known, and not needed to see the cut.
  if (graph.n > MaxDrawnVertices && found != nullptr &&
      found->reach.size() == graph.n + std::size_t{1} && finding != nullptr &&
      finding->kind == large::FindingKind::DoesNotConnect && view.marked_edge == NoEdge) {
    const bool backward = finding->cannot_reach_1;
    const large::Found* path = found->order.empty() ? nullptr : found;
    const std::uint32_t c = finding->cut_off_vertex;
    return backward
               ? PartsPicture(graph, view, nullptr, &found->reach, reason, true, path, c, true)
               : PartsPicture(graph, view, &found->reach, nullptr, reason, false, path, c, false);
  }
  std::vector<std::uint8_t> from_1(std::size_t{graph.n} + 1, 1);
  std::vector<std::uint8_t> to_1(std::size_t{graph.n} + 1, 1);
  if (!view.all_reached) {
    from_1 = large::Reached(graph, view.direction.data(), false);
    to_1 = large::Reached(graph, view.direction.data(), true);
  }
  if (graph.n > MaxDrawnVertices && !view.all_reached && view.marked_edge == NoEdge) {
    return PartsPicture(graph, view, &from_1, &to_1, reason, true);
  }
  std::string scope;
  std::vector<std::uint8_t> drawn = Drawn(graph, view, from_1, to_1, scope);
  std::size_t count = static_cast<std::size_t>(std::count(drawn.begin() + 1, drawn.end(), 1));

  // Links between the same two drawn vertices, of the same kind and drawn the same way, are one
  // line with their count: a million parallel arcs are one arrow, not a million.
  struct Line {
    std::uint32_t a, b;
    bool fixed;
    std::uint8_t direction;
    std::uint32_t first_edge;  // a switchable edge's number, 0-based
    std::uint64_t count;
  };
  std::vector<Line> lines;
  std::map<std::tuple<std::uint32_t, std::uint32_t, bool, std::uint8_t>, std::size_t> line_of;
  std::uint64_t links_drawn = 0;
  std::uint64_t links_near = 0;
  std::string marked;
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    std::uint32_t a = graph.from[i];
    std::uint32_t b = graph.to[i];
    if (!drawn[a] || !drawn[b]) continue;
    bool fixed = i < graph.FixedArcs();
    std::uint32_t edge = fixed ? NoEdge : i - graph.FixedArcs();
    std::uint8_t d = fixed ? '0' : view.direction[edge];
    if (d == '1') std::swap(a, b);
    if (!fixed && edge == view.marked_edge) {
      marked = "  " + std::to_string(a) + " -> " + std::to_string(b) +
               " [style=dashed, color=red, penwidth=3, label=\"" + std::to_string(edge + 1) + ": " +
               view.marked_label + "\"" + (d == 0 ? ", dir=none" : "") + "];\n";
      continue;
    }
    ++links_near;
    auto key = std::tuple{a, b, fixed, d};
    auto same = line_of.find(key);
    if (same != line_of.end()) {
      ++lines[same->second].count;
      ++links_drawn;
      continue;
    }
    if (lines.size() >= MaxDrawnLines) continue;
    line_of.emplace(key, lines.size());
    lines.push_back({a, b, fixed, d, edge, 1});
    ++links_drawn;
  }
  std::string legend = reason;
  if (graph.n > MaxDrawnVertices) {
    legend += "\n(" + std::to_string(count) + " of " + std::to_string(graph.n) +
              " vertices drawn: those around " + scope + ")";
  }
  if (links_drawn < links_near) {
    legend += "\n(" + std::to_string(lines.size()) + " lines drawn for " +
              std::to_string(links_drawn) + " of the " + std::to_string(links_near) +
              " links among them)";
  }
  std::string vertices;
  bool unreached = false;
  bool unreaching = false;
  for (std::uint32_t v = 1; v <= graph.n; ++v) {
    if (!drawn[v]) continue;
    vertices += "  " + std::to_string(v);
    if (v == 1) {
      vertices += " [penwidth=2]";
    } else if (!from_1[v]) {
      vertices += " [style=filled, fillcolor=salmon, tooltip=\"cannot be reached from vertex 1\"]";
      unreached = true;
    } else if (!to_1[v]) {
      vertices += " [style=filled, fillcolor=lightblue, tooltip=\"cannot reach vertex 1\"]";
      unreaching = true;
    }
    vertices += ";\n";
  }
  // Scaled down to about 1,000 pixels where the layout is larger. The part of a large graph is
  // laid out by springs (neato), which keeps it about as high as wide; a whole small graph by
  // Graphviz's layers, which show its arcs' directions best.
  std::string dot = "digraph test_data {\n  label=" +
                    Legend(legend, unreached, unreaching, marked.empty() ? "" : view.marked_label) +
                    ";\n  labelloc=t;\n  size=\"13.9,13.9\";\n";
  if (graph.n > MaxDrawnVertices) dot += "  layout=neato;\n  overlap=false;\n";
  dot += "  node [shape=circle];\n" + vertices;
  for (const Line& each : lines) {
    std::string attributes;
    if (!each.fixed) {
      attributes = "style=dashed, label=\"" + std::to_string(each.first_edge + 1) +
                   (each.count > 1 ? " and " + std::to_string(each.count - 1) + " more" : "") +
                   "\"";
      if (each.direction == 0) attributes += ", dir=none";
    } else if (each.count > 1) {
      attributes = "label=\"x" + std::to_string(each.count) + "\"";
    }
    dot += "  " + std::to_string(each.a) + " -> " + std::to_string(each.b);
    if (!attributes.empty()) dot += " [" + attributes + "]";
    dot += ";\n";
  }
  dot += marked;
  return dot + "}\n";
}

}  // namespace picture
