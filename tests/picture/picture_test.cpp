// Pictures of test data and answers: the marks in the DOT text (not the layout's pixels), the
// part drawn of a large graph, and Graphviz's dot taking the text, through verdict-draw and the
// ICPC validator's picture flag.
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/large_graph.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramOptions;
using testing_support::ProgramResult;
using testing_support::RunProgram;

large::Graph Read(const std::string& data) {
  std::string failure;
  large::Graph graph = testing_support::ReadLargeGraph(data, &failure);
  EXPECT_EQ(failure, "");
  return graph;
}

large::AnswerLine Line(const std::string& text) {
  large::AnswerLine line;
  line.bytes.assign(text.begin(), text.end());
  line.length = text.size();
  line.whole = true;
  return line;
}

bool Has(const std::string& dot, const std::string& part) {
  return dot.find(part) != std::string::npos;
}

const char Square[] = "4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n";
const char Bridge[] = "3 3 1\n1 2\n2 1\n2 3\n";

// Catches a mark on the wrong vertex or edge, an edge drawn against the answer, a switchable
// edge drawn solid, or a legend that is not the reason given.
TEST(Picture, TheFindingIsMarked) {
  large::AnswerLine rejected = Line("10");
  std::string dot = picture::Draw(Read(Square), &rejected, "the reason");
  EXPECT_TRUE(Has(dot, "<td colspan=\"5\">the reason</td>"));
  // The key says what the colours and lines drawn mean.
  EXPECT_TRUE(Has(dot, "<td bgcolor=\"lightblue\">cannot reach vertex 1</td>"));
  EXPECT_FALSE(Has(dot, "bgcolor=\"salmon\""));
  EXPECT_TRUE(Has(dot, "  1 [penwidth=2];\n"));
  EXPECT_TRUE(Has(dot, "  2 [style=filled, fillcolor=lightblue"));
  EXPECT_TRUE(Has(dot, "  1 -> 2;\n"));
  EXPECT_TRUE(Has(dot, "  1 -> 4 [style=dashed, label=\"1\"];\n"));  // "1": from b to a
  EXPECT_TRUE(Has(dot, "  1 -> 3 [style=dashed, label=\"2\"];\n"));

  large::AnswerLine no_way = Line("No way");
  std::string bridge = picture::Draw(Read(Bridge), &no_way, "r");
  EXPECT_TRUE(Has(bridge,
                  "2 -> 3 [style=dashed, color=red, penwidth=3, label=\"1: bridge\", "
                  "dir=none];"));

  large::AnswerLine malformed = Line("0x");
  EXPECT_TRUE(Has(picture::Draw(Read(Square), &malformed, "r"),
                  "1 -> 3 [style=dashed, color=red, penwidth=3, label=\"2: byte 2\", dir=none];"));

  // A wrong "No way" is drawn with the orientation that connects: nothing cut off.
  std::string wrong = picture::Draw(Read(Square), &no_way, "r");
  EXPECT_FALSE(Has(wrong, "fillcolor"));
  EXPECT_FALSE(Has(wrong, "dir=none"));

  // No answer: switchable edges undirected, the legend's quotes escaped.
  std::string plain = picture::Draw(Read(Square), nullptr, "say \"this\" <&>");
  EXPECT_TRUE(Has(plain, "4 -> 1 [style=dashed, label=\"1\", dir=none];"));
  EXPECT_TRUE(Has(plain, "<td colspan=\"5\">say &quot;this&quot; &lt;&amp;&gt;</td>"));
}

// Catches a large graph drawn whole, or its part chosen away from the finding and not said.
TEST(Picture, ALargeGraphIsDrawnAroundTheFinding) {
  std::string ring = "1000 1000 0\n";
  for (int v = 1; v <= 1000; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 1000 + 1) + "\n";
  // The arc 500 -> 501 turned around: 501..1000 cannot be reached, and 2..500 lead to the dead
  // end 500: the lowest vertices cut off are drawn, with their neighbours, and none far away.
  ring.replace(ring.find("\n500 501\n") + 1, 7, "501 500");
  large::AnswerLine empty = Line("");
  std::string dot = picture::Draw(Read(ring), &empty, "cut");
  // Too large to draw vertex by vertex: the parts their reach makes, each a box with its size,
  // and the links between them counted on one line each way.
  EXPECT_TRUE(Has(dot,
                  "(the graph's 1,000 vertices as the parts their reach from and to vertex "
                  "1 makes)"))
      << dot;
  for (const char* part :
       {"label=\"vertex 1's part: reached from it and reaching it\\n1 vertex, 0 links inside\\n"
        "vertex 1\"",
        "label=\"cannot be reached from vertex 1\\n500 vertices, 499 links inside\\nthe "
        "lowest: vertex 501\"",
        "label=\"cannot reach vertex 1\\n499 vertices, 498 links inside\\nthe lowest: vertex "
        "2\"",
        "part0 -> part2 [label=\"1 fixed arc\"]", "part1 -> part2 [label=\"1 fixed arc\"]",
        "part1 -> part0 [label=\"1 fixed arc\"]"}) {
    EXPECT_TRUE(Has(dot, part)) << part << "\n" << dot;
  }
  EXPECT_FALSE(Has(dot, "part3")) << "no vertex is neither reached nor reaching";
}

// Catches a wrong "No way" at size drawn as a hairball, or with parts or directions other than
// the fixed arcs' and the witness's: three rings of 100 fixed arcs, joined by two switchable
// edges between each two, are three parts of 100, and the orientation that connects the graph
// leads out of and into each.
TEST(Picture, AWrongNoWayAtSizeIsItsFixedPartsAndTheWitness) {
  std::string data;
  for (int ring = 0; ring < 3; ++ring) {
    for (int v = 1; v <= 100; ++v) {
      data +=
          std::to_string(ring * 100 + v) + " " + std::to_string(ring * 100 + v % 100 + 1) + "\n";
    }
  }
  data += "1 101\n150 50\n101 201\n250 120\n201 1\n30 230\n";
  large::Graph graph = Read("300 306 6\n" + data);
  finding::Finding found = large::DecideNoWay(graph);
  ASSERT_EQ(found.kind, large::FindingKind::Connectable);
  large::AnswerLine no_way = Line("No way");
  std::string dot = picture::Draw(graph, &no_way, "wrong", &found);
  EXPECT_TRUE(Has(dot,
                  "(the graph's 300 vertices as the 3 parts its fixed arcs alone make "
                  "strongly connected"))
      << dot;
  EXPECT_TRUE(Has(dot, "label=\"vertex 1's part\\n100 vertices, 100 links inside\\nvertex 1\""))
      << dot;
  for (const char* lowest : {"101", "201"}) {
    EXPECT_TRUE(Has(dot, std::string("a part strongly connected by its fixed arcs\\n100 "
                                     "vertices, 100 links inside\\nthe lowest: vertex ") +
                             lowest + "\""))
        << dot;
  }
  // Each part has a switchable edge out and one in: the orientation joins them.
  for (const char* part : {"part0", "part1", "part2"}) {
    EXPECT_TRUE(Has(dot, std::string("  ") + part + " -> ")) << part << dot;
    EXPECT_TRUE(Has(dot, std::string(" -> ") + part + " [label=\"")) << part << dot;
  }
  EXPECT_FALSE(Has(dot, "part3"));

  // One ring of fixed arcs and no switchable edge: one part, said so.
  std::string ring;
  for (int v = 1; v <= 300; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 300 + 1) + "\n";
  large::Graph one = Read("300 300 0\n" + ring);
  finding::Finding joined = large::DecideNoWay(one);
  ASSERT_EQ(joined.kind, large::FindingKind::Connectable);
  dot = picture::Draw(one, &no_way, "wrong", &joined);
  EXPECT_TRUE(Has(dot, "(the graph's 300 vertices as the 1 part its fixed arcs alone make")) << dot;
  EXPECT_TRUE(Has(dot, "label=\"vertex 1's part\\n300 vertices, 300 links inside")) << dot;
}

// Catches DOT that Graphviz refuses, a missing dot reported as anything but what it is, and a
// validator that asked for a picture and left none.
TEST(Picture, GraphvizTakesIt) {
  testing_support::TempFolder folder;
  std::string square = folder.Write("square.dat", Square);
  std::string answer = folder.Write("answer", "10\n");
  std::string draw = std::string(VERDICT_BUILD_DIR) + "/verdict-draw";
  ProgramResult nowhere =
      RunProgram("/usr/bin/env", {"PATH=/nonexistent", draw, "--svg", square}, "");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.errors.find("--svg: Graphviz's dot cannot be started here"), std::string::npos)
      << nowhere.errors;
  if (!std::filesystem::exists("/usr/bin/dot")) GTEST_SKIP() << "Graphviz is not installed";
  ProgramResult svg = RunProgram(draw, {"--svg", square, answer}, "");
  EXPECT_EQ(svg.status, 0) << svg.errors;
  EXPECT_NE(svg.output.find("<svg"), std::string::npos);
  EXPECT_NE(svg.output.find("with this orientation vertex 2 cannot reach vertex 1"),
            std::string::npos);
  std::string feedback = folder.path() + "/";
  ProgramResult judged = RunProgram(std::string(VERDICT_BUILD_DIR) + "/verdict-icpc",
                                    {square, "x", feedback, "picture"}, "10\n");
  EXPECT_EQ(judged.status, 43);
  std::ifstream image(feedback + "judgeimage.svg");
  std::string text((std::istreambuf_iterator<char>(image)), {});
  EXPECT_NE(text.find("<svg"), std::string::npos);
}

}  // namespace

namespace {

// Catches a picture made of what a failing read left, with exit status 0: an answer that cannot
// be read is a failure of the picture's own, and its legend is never the failure.
TEST(VerdictDraw, AnAnswerThatCannotBeReadFails) {
  testing_support::TempFolder folder;
  std::string square = folder.Write("square.dat", Square);
  std::string draw = std::string(VERDICT_BUILD_DIR) + "/verdict-draw";
  ProgramResult unreadable = RunProgram(draw, {square, folder.path()}, "");
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.output, "");
  EXPECT_NE(unreadable.errors.find("verdict-draw: the output cannot be opened"), std::string::npos)
      << unreadable.errors;
  ProgramResult missing = RunProgram(draw, {folder.path() + "/none.dat"}, "");
  EXPECT_EQ(missing.status, 1);
}

// Catches parallel links drawn one by one and a line break of the legend shown as a backslash
// and an n.
TEST(Picture, ParallelLinksAreOneLineAndTheLegendBreaksItsLines) {
  std::string records = "2 3\n3 1\n";
  for (int i = 0; i < 1000; ++i) records += "1 2\n";
  large::Graph graph = Read("3 1004 2\n" + records + "1 3\n2 1\n");
  std::string dot = picture::Draw(graph, nullptr, "why");
  EXPECT_TRUE(Has(dot, "  1 -> 2 [label=\"x1000\"];\n")) << dot;
  std::size_t arrows = 0;
  for (std::size_t at = 0; (at = dot.find(" -> ", at)) != std::string::npos; ++at) ++arrows;
  EXPECT_EQ(arrows, 5u);
  std::string ring;
  for (int v = 1; v <= 300; ++v)
    ring += std::to_string(v) + " " + std::to_string(v % 300 + 1) + "\n";
  std::string wide = picture::Draw(Read("300 300 0\n" + ring), nullptr, "why");
  EXPECT_TRUE(
      Has(wide, "<td colspan=\"5\">why</td></tr><tr><td colspan=\"5\">(200 of 300 vertices drawn"))
      << wide.substr(0, 200);
  EXPECT_FALSE(Has(wide, "\\\\n"));
  // Exactly the lines it may draw are all drawn; one more, and the legend says what is left.
  std::string all;
  for (int a = 1; a <= 20; ++a) {
    for (int b = 1; b <= 20; ++b) all += std::to_string(a) + " " + std::to_string(b) + "\n";
  }
  EXPECT_FALSE(Has(picture::Draw(Read("20 400 0\n" + all), nullptr, "why"), "lines drawn for"));
  EXPECT_TRUE(Has(picture::Draw(Read("20 401 1\n" + all + "1 2\n"), nullptr, "why"),
                  "(400 lines drawn for 400 of the 401 links among them)"));
}

}  // namespace

namespace {

std::string Ring(int n) {
  std::string ring = std::to_string(n) + " " + std::to_string(n) + " 0\n";
  for (int v = 1; v <= n; ++v) ring += std::to_string(v) + " " + std::to_string(v % n + 1) + "\n";
  return ring;
}

// Catches an undirected switchable edge taken one way only (vertex 2 drawn cut off), the
// boundary of the part drawn moved, and a line drawn to a vertex the picture leaves out.
TEST(Picture, ReachThePartDrawnAndItsLines) {
  std::string both_ways = picture::Draw(Read("2 2 1\n1 2\n1 2\n"), nullptr, "r");
  EXPECT_FALSE(Has(both_ways, "  2 [style=filled")) << both_ways;
  EXPECT_FALSE(Has(picture::Draw(Read(Ring(200)), nullptr, "r"), "vertices drawn"));
  std::string past = picture::Draw(Read(Ring(201)), nullptr, "r");
  EXPECT_TRUE(Has(past, "(200 of 201 vertices drawn")) << past.substr(0, 300);
  std::set<std::string> declared;
  std::istringstream lines(past);
  for (std::string text; std::getline(lines, text);) {
    if (text.size() < 3 || text[2] < '0' || text[2] > '9') continue;
    std::size_t arrow = text.find(" -> ");
    if (arrow == std::string::npos) {
      declared.insert(text.substr(2, text.find_first_of(" ;", 2) - 2));
      continue;
    }
    std::string from = text.substr(2, arrow - 2);
    std::string to = text.substr(arrow + 4, text.find_first_of(" ;", arrow + 4) - arrow - 4);
    EXPECT_TRUE(declared.count(from) && declared.count(to)) << text;
  }
}

}  // namespace

namespace {

// Catches marks lost at the largest sizes: at n = 10^6 the bridge is drawn red with its two
// ends, vertex 1 is there, and the legend says what part is drawn.
TEST(Picture, TheFindingIsMarkedAtAMillionVertices) {
  // Two rings of half a million vertices each, joined by one switchable edge: a bridge.
  large::Graph graph;
  graph.n = 1000000;
  for (std::uint32_t half : {0u, 500000u}) {
    for (std::uint32_t v = 1; v <= 500000; ++v) {
      graph.from.push_back(half + v);
      graph.to.push_back(half + v % 500000 + 1);
    }
  }
  graph.from.push_back(250000);
  graph.to.push_back(750000);
  graph.m = static_cast<std::uint32_t>(graph.from.size());
  graph.k = 1;
  finding::Finding finding = large::DecideNoWay(graph);
  ASSERT_EQ(finding.kind, large::FindingKind::SwitchableBridge);
  large::AnswerLine no_way = Line("No way");
  std::string dot = picture::Draw(graph, &no_way, "the reason", &finding);
  std::uint32_t i = graph.FixedArcs() + finding.edge;
  std::string a = std::to_string(graph.from[i]);
  std::string b = std::to_string(graph.to[i]);
  // Too large to draw vertex by vertex: the two sides the bridge alone joins, each one box with
  // its size, and the bridge between them, named with its ends.
  EXPECT_TRUE(Has(dot,
                  "label=\"vertex 1's side\\n500,000 vertices, 500,000 links\\nthe "
                  "bridge's end: vertex " +
                      a + "\""))
      << dot;
  EXPECT_TRUE(Has(dot,
                  "label=\"the other side\\n500,000 vertices, 500,000 links\\nthe "
                  "bridge's end: vertex " +
                      b + "\""))
      << dot;
  EXPECT_TRUE(Has(dot,
                  "side_of_1 -> other_side [style=dashed, color=red, penwidth=3, dir=none, "
                  "label=\"" +
                      std::to_string(finding.edge + 1) + ": bridge (" + a + " - " + b + ")\"]"))
      << dot;
  EXPECT_TRUE(Has(dot, "(the graph's 1,000,000 vertices as the two sides the bridge alone joins)"));
}

}  // namespace
