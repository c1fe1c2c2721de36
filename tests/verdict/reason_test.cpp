// The reasons behind verdicts: the same verdict as without them, and every claim true.
#include "verdict/reason.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "support/mixed_graph.h"
#include "support/reference_graph.h"

namespace {

using testing_support::Load;
using testing_support::MixedGraph;
using testing_support::ReferenceGraph;
using verdict::TestData;

using testing_support::Directed;

// The reason for `line`, judged with full evidence as the explaining programs judge.
struct Explained {
  // Its kind is compared with that of a plain judgement, so asking for full evidence may not alter
  // the outcome.
  verdict::ExerciseFinding finding;
  std::string reason;
};
// Judges the line first and then words that same finding. The arc matrix is local, so a plain
// judgement made beside this one shares only the test data with it.
Explained Explain(const TestData& data, const std::string& line) {
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  textio::ByteString bytes = textio::ByteString::From(line);
  verdict::ExerciseFinding finding =
      verdict::JudgeAnswerLine(data, bytes, *arcs, verdict::Evidence::Full);
  return {finding, finding::Explain(verdict::Shared(data, bytes, finding))};
}

// Checks a claim "vertex V cannot be reached from vertex 1" or "vertex V cannot reach vertex
// 1" in `reason` against `r`, and that V is the lowest such vertex.
void CheckVertexClaim(const std::string& reason, const ReferenceGraph& r) {
  // The caller must already have found "vertex " in the reason, because the offset is used
  // unchecked. The first match is the vertex accused: in "vertex 2 cannot reach vertex 1" it gives
  // 2.
  int v = 0;
  if (std::sscanf(reason.c_str() + reason.find("vertex "), "vertex %d", &v) != 1) return;
  bool forward = reason.find("cannot be reached from vertex 1") != std::string::npos;
  ASSERT_TRUE(forward || reason.find("cannot reach vertex 1") != std::string::npos) << reason;
  auto fails = [&](int w) { return forward ? !r.Reaches(1, w) : !r.Reaches(w, 1); };
  EXPECT_TRUE(fails(v)) << reason;
  for (int w = 1; w < v; ++w) EXPECT_FALSE(fails(w)) << reason << ": " << w << " fails first";
  // Reaching vertex 1 may be blamed only when every vertex can be reached from it, so the forward
  // direction takes precedence when both fail.
  if (!forward) {
    for (int w = 1; w <= r.n(); ++w) EXPECT_TRUE(r.Reaches(1, w)) << reason;
  }
}

// Catches a reason that changes the verdict, says what is not so, or breaks the line rules.
TEST(Explain, VerdictsStandAndClaimsAreTrue) {
  // The fixed seed gives the same graphs on every run, so the round and line in a failure's trace
  // are enough to find it again.
  std::mt19937 random(200);
  auto data = std::make_unique<TestData>();
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  int witnesses = 0, bridges = 0, unreachable = 0;
  for (int round = 0; round < 3000; ++round) {
    MixedGraph g;
    g.n = static_cast<int>(random() % 10);
    // Runs from 1 to n + 2, so some arcs and edges touch vertices above n, which must count for
    // nothing. With n = 0 it still yields 1 or 2.
    auto vertex = [&] { return 1 + static_cast<int>(random() % static_cast<unsigned>(g.n + 2)); };
    int fixed = static_cast<int>(random() % static_cast<unsigned>(2 * g.n + 2));
    for (int i = 0; i < fixed; ++i) g.fixed.emplace_back(vertex(), vertex());
    int k = static_cast<int>(random() % 8);
    for (int i = 0; i < k; ++i) g.edges.emplace_back(vertex(), vertex());
    // The x is byte 3, so it spoils the orientation only when k is 3 or more; with k = 2 just 01
    // is judged. With k = 0 the strings of zeros and ones are both empty.
    std::string lines[] = {"No way", std::string(static_cast<std::size_t>(k), '0'),
                           std::string(static_cast<std::size_t>(k), '1'), "01x10", ""};
    for (std::string& line : lines) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " line " << line);
      Load(g, *data);
      verdict::ExerciseFinding plain =
          verdict::JudgeAnswerLine(*data, textio::ByteString::From(line), *arcs);
      Explained j = Explain(*data, line);
      EXPECT_EQ(j.finding.kind, plain.kind);
      std::uint8_t letter = verdict::LetterOf(j.finding);
      const std::string& reason = j.reason;
      ASSERT_FALSE(reason.empty());
      ASSERT_LE(reason.size(), verdict::MaxReasonLength);
      // Reasons are printable ASCII only, whatever bytes the answer held.
      for (char c : reason) ASSERT_TRUE(c >= 32 && c <= 126) << reason;

      if (line == "No way" && letter == 'N' && k > 0) {
        // The 12 skips "orientation " with its blank, and the next k characters are the witness.
        // It must really connect the graph, which proves "No way" wrong. With k = 0 there are no
        // bits to read, hence the condition above.
        std::string bits = reason.substr(reason.find("orientation ") + 12, k);
        EXPECT_TRUE(Directed(g, bits).StronglyConnected()) << reason;
        ++witnesses;
      } else if (line == "No way" && reason.find("bridge") != std::string::npos) {
        int edge = 0;
        ASSERT_EQ(std::sscanf(reason.c_str() + reason.find("edge "), "edge %d", &edge), 1);
        // Reasons number the edges from 1, the vector from 0.
        auto [a, b] = g.edges[edge - 1];
        // Equal positions mean that the first "between " is followed by this edge's own ends, in
        // the order they were given.
        EXPECT_EQ(reason.find("between " + std::to_string(a) + " and " + std::to_string(b)),
                  reason.find("between "))
            << reason;
        EXPECT_TRUE(testing_support::IsBridge(g, static_cast<std::size_t>(edge - 1))) << reason;
        // A '2' leaves an edge usable both ways. The graph must connect like that, or an
        // unreachable vertex would be the true reason and not the bridge.
        EXPECT_TRUE(Directed(g, std::string(static_cast<std::size_t>(k), '2')).StronglyConnected())
            << reason;
        ++bridges;
      } else if (reason.find("vertex ") != std::string::npos && g.n >= 1) {
        // A right "No way" is claimed against the graph with all edges both ways, an orientation
        // against the directions it chose.
        std::string bits = line == "No way" ? std::string(static_cast<std::size_t>(k), '2') : line;
        CheckVertexClaim(reason, Directed(g, bits));
        ++unreachable;
      }
    }
  }
  // These floors keep the test from passing with a branch above hardly ever taken.
  EXPECT_GT(witnesses, 100);
  EXPECT_GT(bridges, 20);
  EXPECT_GT(unreachable, 1000);
}

// Catches a fault described wrongly: the exact words for each kind of rejection.
TEST(Explain, WordsForEachKind) {
  auto data = std::make_unique<TestData>();
  // A 0 keeps an edge as written and a 1 turns it round. So 00 closes the cycle by 4->1, while 10
  // gives 1->4 and leaves no arc into vertex 1; vertex 2 is the lowest that cannot get back.
  MixedGraph square{4, {{1, 2}, {2, 3}, {3, 4}}, {{4, 1}, {1, 3}}};
  struct Case {
    std::string line, reason;
  };
  // An unprintable byte is given in hex when it is the fault itself, but as ? inside a quoted
  // line. The NUL case is built from a count and a character, since a plain literal would end at
  // the NUL.
  const Case cases[] = {
      {"00", "the orientation makes the graph strongly connected"},
      {"10", "with this orientation vertex 2 cannot reach vertex 1"},
      {"0", "the first line of the output has 1 byte, fewer than the 2 switchable edges"},
      {"", "the first line of the output has 0 bytes, fewer than the 2 switchable edges"},
      {"0x", "byte 2 of the output is 'x', not 0 or 1"},
      {std::string("0\t"), "byte 2 of the output is the byte 0x09 (a tab), not 0 or 1"},
      {std::string(1, '\0') + "0", "byte 1 of the output is the byte 0x00 (NUL), not 0 or 1"},
      {std::string("1\xEF"), "byte 2 of the output is the byte 0xEF, not 0 or 1"},
      {"no way", "the first line is \"no way\", not exactly \"No way\""},
      {"No way ", "the first line is \"No way \", not exactly \"No way\""},
      {"NO  WAY\x01", "the first line is \"NO  WAY?\", not exactly \"No way\""},
      {"Nowhere", "byte 1 of the output is 'N', not 0 or 1"},
      {"nowa", "byte 1 of the output is 'n', not 0 or 1"},  // only the whole letters are meant
      {"Noway", "the first line is \"Noway\", not exactly \"No way\""},
      {"No way", "\"No way\" is wrong: the orientation 00 makes the graph strongly connected"},
  };
  for (const Case& c : cases) {
    Load(square, *data);
    EXPECT_EQ(Explain(*data, c.line).reason, c.reason);
  }
  // A single edge checks the singular "edge".
  MixedGraph one_edge{2, {{1, 2}}, {{1, 2}}};
  Load(one_edge, *data);
  EXPECT_EQ(Explain(*data, "").reason,
            "the first line of the output has 0 bytes, fewer than the 1 switchable edge");
  // Vertices 1 and 2 already reach each other, so the edge to 3 is the only obstacle and is blamed
  // by number.
  MixedGraph bridge{3, {{1, 2}, {2, 1}}, {{2, 3}}};
  Load(bridge, *data);
  EXPECT_EQ(Explain(*data, "No way").reason,
            "\"No way\" is right: switchable edge 1 (between 2 and 3) is a bridge, needed in both "
            "directions");
  // With k = 0 the empty line is a complete orientation, so the missing vertices are the reason
  // and not a short line.
  MixedGraph empty{0, {}, {}};
  Load(empty, *data);
  EXPECT_EQ(Explain(*data, "").reason, "with this orientation the graph has no vertex (n = 0)");
  // No arc or edge touches vertex 3, so it is unreachable and there is no bridge to name.
  MixedGraph apart{3, {{1, 2}, {2, 1}}, {}};
  Load(apart, *data);
  EXPECT_EQ(Explain(*data, "No way").reason,
            "\"No way\" is right: even with every switchable edge usable both ways, vertex 3 "
            "cannot be reached from vertex 1");
}

}  // namespace
