// One judgement at both sizes: the exercise's engine and the one for any size fill the same
// finding from the same graph and answer, so that a reason reads the same whichever judged.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "finding/finding.h"
#include "large/judgement.h"
#include "support/large_graph.h"
#include "support/mixed_graph.h"
#include "support/reference_graph.h"
#include "verdict/judgement.h"
#include "verdict/reason.h"

namespace {

using testing_support::Directed;
using testing_support::MixedGraph;

// The answer's first line as the reading at any size hands it over.
large::AnswerLine LineOf(const std::string& text, std::uint32_t k) {
  large::AnswerLine line;
  std::size_t kept = std::max<std::size_t>(k, 64);
  line.bytes.assign(text.begin(), text.begin() + static_cast<long>(std::min(kept, text.size())));
  line.length = text.size();
  line.whole = text.size() <= kept;
  return line;
}

// Catches a field one engine fills and the other leaves, or fills otherwise: the reasons would
// differ with the size of the test data.
TEST(Finding, BothSizesFillTheSameFinding) {
  std::mt19937 random(2026);
  auto data = std::make_unique<verdict::TestData>();
  auto arcs = std::make_unique<verdict::ArcMatrix>();
  int kinds[8] = {};
  for (int round = 0; round < 3000; ++round) {
    MixedGraph g;
    g.n = 1 + static_cast<int>(random() % 7);
    auto vertex = [&] { return 1 + static_cast<int>(random() % static_cast<unsigned>(g.n)); };
    int fixed = static_cast<int>(random() % 10);
    for (int i = 0; i < fixed; ++i) g.fixed.emplace_back(vertex(), vertex());
    int k = static_cast<int>(random() % 7);
    for (int i = 0; i < k; ++i) g.edges.emplace_back(vertex(), vertex());
    std::string bits;
    for (int i = 0; i < k; ++i) bits += random() % 2 ? '1' : '0';
    const std::string lines[] = {
        "No way",        bits,       bits + " 1", bits.substr(0, k / 2), "no way",
        "0a\x7f" + bits, "No  way!", ""};
    testing_support::Load(g, *data);
    large::Graph graph = testing_support::ToLarge(g);
    for (const std::string& text : lines) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " line '" << text << "'");
      textio::ByteString line = textio::ByteString::From(text);
      finding::Finding small = verdict::Shared(
          *data, line, verdict::JudgeAnswerLine(*data, line, *arcs, verdict::Evidence::Full));
      finding::Finding any = large::JudgeAtAnySize(graph, LineOf(text, graph.k));
      ASSERT_EQ(small.kind, any.kind);
      ++kinds[static_cast<int>(small.kind)];
      EXPECT_EQ(finding::EndingOf(small.kind), finding::EndingOf(any.kind));
      if (small.kind == finding::Kind::Connectable) {
        // Each engine has a search of its own: any witness that connects is a right one.
        for (const auto* found : {&small, &any}) {
          std::string witness(found->witness.begin(), found->witness.end());
          EXPECT_TRUE(Directed(g, witness).StronglyConnected()) << witness;
        }
        std::string words = finding::Explain(any);
        std::size_t bits_at = words.find("orientation ") + 12;
        EXPECT_EQ(finding::Explain(small).substr(0, bits_at), words.substr(0, bits_at));
        continue;
      }
      if (small.kind == finding::Kind::SwitchableBridge) {
        EXPECT_EQ(small.edge, any.edge);
        EXPECT_EQ(small.edge_a, any.edge_a);
        EXPECT_EQ(small.edge_b, any.edge_b);
      }
      EXPECT_EQ(finding::Explain(small), finding::Explain(any));
    }
  }
  for (int kind = 0; kind < 7; ++kind) EXPECT_GT(kinds[kind], 20) << "kind " << kind;
}

// Catches a long witness quoted whole in the one-line reason, or lost.
TEST(Finding, ALongWitnessIsQuotedByItsStartAndGivenWhole) {
  finding::Finding found;
  found.kind = finding::Kind::Connectable;
  found.k = 70;
  found.witness.assign(70, '1');
  std::string reason = finding::Explain(found);
  EXPECT_EQ(reason, "\"No way\" is wrong: the orientation that starts " + std::string(64, '1') +
                        " (64 of its 70 bits) makes the graph strongly connected");
  EXPECT_EQ(finding::WitnessBeyondReason(found), std::string(70, '1'));
  found.witness.resize(64);
  EXPECT_EQ(finding::WitnessBeyondReason(found), "");
  // One of exactly the bits quoted is quoted whole, and not said to be cut.
  found.k = 64;
  EXPECT_EQ(finding::Explain(found), "\"No way\" is wrong: the orientation " +
                                         std::string(64, '1') +
                                         " makes the graph strongly connected");
  EXPECT_EQ(finding::WitnessBeyondReason(found), "");
}

}  // namespace
