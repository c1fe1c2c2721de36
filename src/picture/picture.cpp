// The picture's marks come from the judgement at any size; the layout is Graphviz's own, never
// one written here.
#include "picture/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "large/engine.h"

namespace picture {
namespace {

constexpr std::uint32_t NoEdge = std::numeric_limits<std::uint32_t>::max();

// How each switchable edge is drawn, and what is marked.
struct View {
  std::vector<std::uint8_t> direction;  // per switchable edge: 0 undirected, '0' a to b, '1' b to a
  std::uint32_t marked_edge = NoEdge;   // the bridge, or the edge of the first malformed byte
  std::string marked_label;
};

View ViewOf(const large::Graph& graph, const large::AnswerLine* line) {
  View view;
  view.direction.assign(graph.k, 0);
  bool no_way = line == nullptr || (line->whole && line->bytes.size() == 6 &&
                                    std::memcmp(line->bytes.data(), "No way", 6) == 0);
  if (no_way) {
    large::Finding finding = large::DecideNoWay(graph);
    if (finding.kind == large::FindingKind::SwitchableBridge) {
      view.marked_edge = finding.edge;
      view.marked_label = "bridge";
    } else if (finding.kind == large::FindingKind::Connectable && line != nullptr) {
      view.direction = finding.witness;  // the orientation that shows "No way" wrong
    }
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
  return view;
}

// reached[v]: v is reached from vertex 1 (`forward`), or reaches it, over the arcs the view
// draws (an undirected switchable edge both ways).
std::vector<std::uint8_t> Reached(const large::Graph& graph, const View& view, bool forward) {
  std::vector<std::vector<std::uint32_t>> arcs(std::size_t{graph.n} + 1);
  auto add = [&](std::uint32_t u, std::uint32_t v) {
    forward ? arcs[u].push_back(v) : arcs[v].push_back(u);
  };
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    std::uint32_t a = graph.from[i];
    std::uint32_t b = graph.to[i];
    std::uint8_t d = i < graph.FixedArcs() ? '0' : view.direction[i - graph.FixedArcs()];
    if (d != '1') add(a, b);
    if (d != '0') add(b, a);
  }
  std::vector<std::uint8_t> seen(std::size_t{graph.n} + 1, 0);
  std::vector<std::uint32_t> queue{1};
  seen[1] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (std::uint32_t w : arcs[queue[head]]) {
      if (!seen[w]) {
        seen[w] = 1;
        queue.push_back(w);
      }
    }
  }
  return seen;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";  // a line break of the label, in DOT's own escape
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The vertices drawn: all of them in a small graph; in a large one those around the finding
// (the cut-off vertices, else the marked edge's ends, else vertex 1) and their neighbours, in
// breadth-first order over the links, up to MaxDrawnVertices.
std::vector<std::uint8_t> Drawn(const large::Graph& graph, const View& view,
                                const std::vector<std::uint8_t>& cut_off, std::string& scope) {
  std::vector<std::uint8_t> drawn(std::size_t{graph.n} + 1, graph.n <= MaxDrawnVertices);
  if (graph.n <= MaxDrawnVertices) return drawn;
  std::vector<std::uint32_t> queue;
  auto take = [&](std::uint32_t v) {
    if (!drawn[v] && queue.size() < MaxDrawnVertices) {
      drawn[v] = 1;
      queue.push_back(v);
    }
  };
  for (std::uint32_t v = 1; v <= graph.n && queue.size() < MaxDrawnVertices / 2; ++v) {
    if (cut_off[v]) take(v);
  }
  if (!queue.empty()) {
    scope = "the vertices cut off";
  } else if (view.marked_edge != NoEdge) {
    take(graph.from[graph.FixedArcs() + view.marked_edge]);
    take(graph.to[graph.FixedArcs() + view.marked_edge]);
    scope = "switchable edge " + std::to_string(view.marked_edge + 1);
  } else {
    take(1);
    scope = "vertex 1";
  }
  std::vector<std::vector<std::uint32_t>> links(std::size_t{graph.n} + 1);
  for (std::uint32_t i = 0; i < graph.m; ++i) {
    links[graph.from[i]].push_back(graph.to[i]);
    links[graph.to[i]].push_back(graph.from[i]);
  }
  for (std::size_t head = 0; head < queue.size() && queue.size() < MaxDrawnVertices; ++head) {
    for (std::uint32_t w : links[queue[head]]) take(w);
  }
  return drawn;
}

}  // namespace

std::string Draw(const large::Graph& graph, const large::AnswerLine* line,
                 const std::string& reason) {
  View view = ViewOf(graph, line);
  std::vector<std::uint8_t> from_1 = Reached(graph, view, true);
  std::vector<std::uint8_t> to_1 = Reached(graph, view, false);
  std::vector<std::uint8_t> cut_off(std::size_t{graph.n} + 1, 0);
  for (std::uint32_t v = 1; v <= graph.n; ++v) cut_off[v] = !from_1[v] || !to_1[v];
  std::string scope;
  std::vector<std::uint8_t> drawn = Drawn(graph, view, cut_off, scope);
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
    auto found = line_of.find(key);
    if (found != line_of.end()) {
      ++lines[found->second].count;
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
  std::string dot = "digraph test_data {\n  label=" + Quoted(legend) +
                    ";\n  labelloc=t;\n  node [shape=circle];\n";
  for (std::uint32_t v = 1; v <= graph.n; ++v) {
    if (!drawn[v]) continue;
    dot += "  " + std::to_string(v);
    if (!from_1[v]) {
      dot += " [style=filled, fillcolor=salmon, tooltip=\"cannot be reached from vertex 1\"]";
    } else if (!to_1[v]) {
      dot += " [style=filled, fillcolor=lightblue, tooltip=\"cannot reach vertex 1\"]";
    }
    dot += ";\n";
  }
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
