// The judgement of an answer, what it finds, and the writing of the verdict.
#include "verdict/judgement.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "run/end_of_run.h"
#include "textio/reading.h"
#include "textio/writing.h"
#include "verdict/connectivity.h"

namespace verdict {
namespace {

// How many links join u and v in the multigraph: fixed arcs either way (each listed arc once)
// and switchable edges.
int LinksBetween(const TestData& data, int u, int v) {
  int links = (data.fixed.Has(u, v) ? 1 : 0) + (data.fixed.Has(v, u) ? 1 : 0);
  for (int i = 0; i < data.k; ++i) {
    int a = data.edges.a[i];
    int b = data.edges.b[i];
    if ((a == u && b == v) || (a == v && b == u)) ++links;
  }
  return links;
}

bool IsConnectedUnder(const TestData& data, const Orientation& orientation, ArcMatrix& arcs) {
  ApplyOrientation(data, orientation, arcs);
  return StronglyConnected(arcs, data.n);
}

// Names the vertex that shows why the graph in `arcs` is not strongly connected.
void NoteCutOff(const TestData& data, const ArcMatrix& arcs, ExerciseFinding& finding) {
  if (data.n < 1) return;  // no vertex at all
  finding.cut_off_vertex = FirstUnreached(arcs, data.n, false);
  if (finding.cut_off_vertex != 0) return;
  finding.cut_off_vertex = FirstUnreached(arcs, data.n, true);
  finding.cannot_reach_1 = true;
}

}  // namespace

std::uint8_t LetterOf(const ExerciseFinding& finding) {
  switch (finding.kind) {
    case FindingKind::Connects:
    case FindingKind::CutOffBothWays:
    case FindingKind::SwitchableBridge:
      return 'Y';
    default:
      return 'N';
  }
}

bool LineEndAfter(const ExerciseFinding& finding) {
  return finding.kind == FindingKind::Connects || finding.kind == FindingKind::DoesNotConnect;
}

void StartFromFixedArcs(const TestData& data, ArcMatrix& arcs) {
  // Only rows and columns 1..n are ever read; the rest stay as they are.
  std::size_t used = data.n < 1 ? 0 : static_cast<std::size_t>(data.n);
  std::copy_n(data.fixed.rows, used, arcs.rows);
  std::copy_n(data.fixed.columns, used, arcs.columns);
}

void ApplyOrientation(const TestData& data, const Orientation& orientation, ArcMatrix& arcs) {
  const SwitchableEdges& edges = data.edges;
  // First undo every edge's arcs, then add them all: parallel edges each keep their own arc.
  for (int i = 0; i < data.k; ++i) {
    int a = edges.a[i];
    int b = edges.b[i];
    arcs.Set(a, b, data.fixed.Has(a, b));
    arcs.Set(b, a, data.fixed.Has(b, a));
  }
  for (int i = 0; i < data.k; ++i) {
    int a = edges.a[i];
    int b = edges.b[i];
    if (orientation[i] != EdgeDirection::BToA) arcs.Add(a, b);
    if (orientation[i] != EdgeDirection::AToB) arcs.Add(b, a);
  }
}

bool ParseOrientation(const textio::ByteString& line, std::int16_t k, Orientation& orientation) {
  if (line.length < k) return false;
  for (int i = 0; i < k; ++i) {
    if (line.bytes[i] != '0' && line.bytes[i] != '1') return false;
  }
  for (int i = 0; i < k; ++i) {
    orientation[i] = line.bytes[i] == '0' ? EdgeDirection::AToB : EdgeDirection::BToA;
  }
  return true;
}

bool NextOrientation(Orientation& orientation, std::int16_t k) {
  int i = k - 1;
  while (i >= 0 && orientation[i] == EdgeDirection::BToA) orientation[i--] = EdgeDirection::AToB;
  if (i < 0) return false;
  orientation[i] = EdgeDirection::BToA;
  return true;
}

namespace {

constexpr int MaxParts = MaxSwitchableEdges + 1;

// The small multigraph whose vertices are the parts that every link but the candidates joins,
// and whose links are the candidates, each as the two parts it joins.
struct PartGraph {
  int parts = 0;
  int links = 0;
  int ends[MaxSwitchableEdges][2];
};

// A spanning tree of a connected PartGraph, rooted at part 0: each part's parent, the link to
// it, and its depth.
struct SpanningTree {
  bool in_tree[MaxSwitchableEdges] = {};
  int parent[MaxParts];
  int parent_link[MaxParts];
  int depth[MaxParts];
};

SpanningTree RootSpanningTree(const PartGraph& graph) {
  SpanningTree tree;
  std::uint8_t leader[MaxParts];
  for (int p = 0; p < graph.parts; ++p) leader[p] = static_cast<std::uint8_t>(p);
  auto find = [&](int p) {
    while (leader[p] != p) p = leader[p] = leader[leader[p]];
    return p;
  };
  for (int c = 0; c < graph.links; ++c) {
    int x = find(graph.ends[c][0]);
    int y = find(graph.ends[c][1]);
    if (x == y) continue;
    leader[x] = static_cast<std::uint8_t>(y);
    tree.in_tree[c] = true;
  }
  bool placed[MaxParts] = {};
  placed[0] = true;
  tree.depth[0] = 0;
  for (int placed_count = 1, before = 0; placed_count < graph.parts && placed_count != before;) {
    before = placed_count;  // a pass that places nothing would mean a disconnected graph
    for (int c = 0; c < graph.links; ++c) {
      if (!tree.in_tree[c]) continue;
      for (int side = 0; side < 2; ++side) {
        int from = graph.ends[c][side];
        int to = graph.ends[c][1 - side];
        if (placed[from] && !placed[to]) {
          placed[to] = true;
          tree.parent[to] = from;
          tree.parent_link[to] = c;
          tree.depth[to] = tree.depth[from] + 1;
          ++placed_count;
        }
      }
    }
  }
  return tree;
}

// The bridges of a connected multigraph are the links of a spanning tree that no other link's
// cycle covers: the first such link, or -1.
int FirstBridge(const PartGraph& graph) {
  SpanningTree tree = RootSpanningTree(graph);
  bool covered[MaxSwitchableEdges] = {};
  for (int c = 0; c < graph.links; ++c) {
    if (tree.in_tree[c]) continue;
    int x = graph.ends[c][0];
    int y = graph.ends[c][1];
    while (x != y) {
      if (tree.depth[x] < tree.depth[y]) std::swap(x, y);
      covered[tree.parent_link[x]] = true;
      x = tree.parent[x];
    }
  }
  for (int c = 0; c < graph.links; ++c) {
    if (tree.in_tree[c] && !covered[c]) return c;
  }
  return -1;
}

}  // namespace

int FindSwitchableBridge(const TestData& data, const ArcMatrix& arcs) {
  // Strongly connected: only a link that alone joins its two ends can be a bridge, and such a
  // link is a switchable edge. These candidates are cut, the vertices joined by every other
  // link into parts, and the bridges sought among the candidates between the parts.
  VertexPair candidates[MaxSwitchableEdges];
  int edge_of[MaxSwitchableEdges];
  int count = 0;
  for (int i = 0; i < data.k; ++i) {
    int a = data.edges.a[i];
    int b = data.edges.b[i];
    if (a != b && a <= data.n && b <= data.n && LinksBetween(data, a, b) == 1) {
      edge_of[count] = i;
      candidates[count++] = {data.edges.a[i], data.edges.b[i]};
    }
  }
  if (count == 0) return -1;
  std::uint8_t part[MaxVertices];
  PartGraph graph;
  graph.parts = LabelParts(arcs, data.n, candidates, count, part);
  // Cutting c links of a connected graph leaves at most c + 1 parts.
  if (graph.parts > MaxParts) return -1;  // cannot happen: the graph is connected
  graph.links = count;
  for (int c = 0; c < count; ++c) {
    graph.ends[c][0] = part[candidates[c].u - 1];
    graph.ends[c][1] = part[candidates[c].v - 1];
  }
  int bridge = FirstBridge(graph);
  return bridge < 0 ? -1 : edge_of[bridge];
}

ExerciseFinding DecideNoWay(const TestData& data, ArcMatrix& arcs, Evidence evidence) {
  StartFromFixedArcs(data, arcs);
  ExerciseFinding finding;
  Orientation orientation;
  orientation.fill(EdgeDirection::BothWays);
  if (!IsConnectedUnder(data, orientation, arcs)) {
    finding.kind = FindingKind::CutOffBothWays;
    if (evidence == Evidence::Full) NoteCutOff(data, arcs, finding);
    return finding;
  }
  finding.index = FindSwitchableBridge(data, arcs);
  if (finding.index >= 0) {
    finding.kind = FindingKind::SwitchableBridge;
    return finding;
  }
  finding.kind = FindingKind::Connectable;
  if (evidence == Evidence::Full) {
    bool found = FindConnectingOrientation(data, arcs, finding.witness);
    assert(found && "a graph without a switchable bridge has a connecting orientation");
    (void)found;
  }
  return finding;
}

bool FindConnectingOrientation(const TestData& data, ArcMatrix& arcs, Orientation& orientation) {
  orientation.fill(EdgeDirection::BothWays);
  if (!IsConnectedUnder(data, orientation, arcs)) return false;
  for (int i = 0; i < data.k; ++i) {
    orientation[i] = EdgeDirection::AToB;
    if (IsConnectedUnder(data, orientation, arcs)) continue;
    orientation[i] = EdgeDirection::BToA;
    if (IsConnectedUnder(data, orientation, arcs)) continue;
    return false;  // edge i is a bridge
  }
  return true;
}

ExerciseFinding JudgeAnswerLine(const TestData& data, const textio::ByteString& answer_line,
                                ArcMatrix& arcs, Evidence evidence) {
  if (answer_line.View() == NoWayAnswer) return DecideNoWay(data, arcs, evidence);
  ExerciseFinding finding;
  if (answer_line.length < data.k) return finding;  // TooShort
  Orientation orientation{};
  if (!ParseOrientation(answer_line, data.k, orientation)) {
    finding.kind = FindingKind::NotABit;
    finding.index = 0;
    while (answer_line.bytes[finding.index] == '0' || answer_line.bytes[finding.index] == '1') {
      ++finding.index;
    }
    return finding;
  }
  StartFromFixedArcs(data, arcs);
  if (IsConnectedUnder(data, orientation, arcs)) {
    finding.kind = FindingKind::Connects;
    return finding;
  }
  finding.kind = FindingKind::DoesNotConnect;
  if (evidence == Evidence::Full) NoteCutOff(data, arcs, finding);
  return finding;
}

bool ReadAnswerLine(run::RunContext& context, textio::ByteString& answer_line, RestOfAnswer rest) {
  using run::ErrorLocation;
  textio::TextStream& stream = context.file_stream;
  textio::OpenForReading(context, stream);
  if (!run::CheckIoError(context, ErrorLocation::AnswerOpen)) return false;
  textio::ReadLine(context, stream, answer_line, textio::MaxByteStringLength);
  if (rest == RestOfAnswer::Skipped) textio::SkipToNextLine(context, stream);
  if (!run::CheckIoError(context, ErrorLocation::AnswerRead)) return false;
  textio::CloseStream(context, stream);
  return run::CheckIoError(context, ErrorLocation::AnswerClose);
}

bool JudgeAnswer(run::RunContext& context, const textio::ByteString& name, const TestData& data,
                 ArcMatrix& arcs) {
  textio::BindStream(context.file_stream, name);
  textio::ByteString answer_line;
  if (!ReadAnswerLine(context, answer_line)) return false;
  ExerciseFinding finding = JudgeAnswerLine(data, answer_line, arcs);
  textio::WriteLetter(context, context.standard_output, LetterOf(finding), 0);
  if (LineEndAfter(finding)) {
    textio::WriteLineEnd(context, context.standard_output);
  } else {
    textio::EndWrite(context, context.standard_output);
  }
  return run::CheckIoError(context, run::ErrorLocation::VerdictWrite);
}

}  // namespace verdict
