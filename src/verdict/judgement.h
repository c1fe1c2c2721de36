// Judging the answer: "No way", or one bit a switchable edge; what the judgement finds, and the
// verdict letter that follows from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "finding/finding.h"
#include "run/run_context.h"
#include "textio/byte_string.h"
#include "verdict/arc_matrix.h"
#include "verdict/test_data.h"

namespace verdict {

// The one answer that says no orientation exists, byte for byte.
inline constexpr std::string_view NoWayAnswer = "No way";

// The direction given to one switchable edge. The two bits of an answer are AToB (0) and
// BToA (1); BothWays lets the search ask whether any orientation of an edge could still work.
enum class EdgeDirection : std::uint8_t { AToB = 0, BToA = 1, BothWays = 2 };

using Orientation = std::array<EdgeDirection, MaxSwitchableEdges>;

// What the judgement of an answer found, in the kinds every size shares; the verdict follows
// from the kind alone. This engine gives none of them Inconsistent: its witness is the result
// of trying orientations, each tested.
using FindingKind = finding::Kind;

// How much evidence the judgement gathers beyond the verdict: a verdict program needs none,
// an explanation all of it (at most 2k + 1 more connectivity tests and two plain passes).
enum class Evidence : std::uint8_t { None, Full };

// The finding at the exercise's size, compact enough for the run's fixed storage (its witness
// k bytes at most); Shared() gives it as the finding::Finding that every size fills.
struct ExerciseFinding {
  FindingKind kind = FindingKind::TooShort;
  int index = -1;  // NotABit: the byte, SwitchableBridge: the edge; 0-based
  // With full evidence. DoesNotConnect and CutOffBothWays: the lowest vertex that vertex 1
  // does not reach, else the lowest that does not reach vertex 1 (`cannot_reach_1`); 0 when
  // the graph has no vertex at all. Connectable: an orientation that connects the graph.
  int cut_off_vertex = 0;
  bool cannot_reach_1 = false;
  Orientation witness{};
};

// 'Y' or 'N'.
std::uint8_t LetterOf(const ExerciseFinding& finding);

// CR LF follows only a verdict on a well-formed orientation.
bool LineEndAfter(const ExerciseFinding& finding);

// Makes `arcs` the test data's fixed arcs, rows and columns 1..n: where every judgement starts.
void StartFromFixedArcs(const TestData& data, ArcMatrix& arcs);

// Makes `arcs`, which holds the fixed arcs or an earlier orientation of the same test data, the
// fixed arcs plus the arcs of the first k edges as `orientation` directs them. Directing an
// edge never removes a fixed arc, and every edge adds its own arc.
void ApplyOrientation(const TestData& data, const Orientation& orientation, ArcMatrix& arcs);

// An orientation needs at least k bytes, the first k each "0" or "1"; the rest is not looked at.
bool ParseOrientation(const textio::ByteString& line, std::int16_t k, Orientation& orientation);

// Advances the first k entries as a binary counter, edge k the lowest bit; false once it has
// wrapped back to all AToB.
bool NextOrientation(Orientation& orientation, std::int16_t k);

// Decides "No way" without trying every orientation. By the theorem of Boesch and Tindell
// (1980), a mixed multigraph has a strongly connected orientation exactly when it is strongly
// connected with every switchable edge usable both ways and none of its edges is a bridge (its
// removal would cut the graph apart with the directions forgotten): so one connectivity test
// and one search for bridges decide, where trying every orientation would take up to 65,536
// tests. `arcs` is scratch.
ExerciseFinding DecideNoWay(const TestData& data, ArcMatrix& arcs,
                            Evidence evidence = Evidence::None);

// With the graph strongly connected with every switchable edge two-way (`arcs` as
// ApplyOrientation left it for all BothWays): the index of a switchable edge that is a bridge,
// which every orientation would need both ways, or -1 when there is none.
int FindSwitchableBridge(const TestData& data, const ArcMatrix& arcs);

// Directs the switchable edges one at a time, each a way that keeps the graph strongly
// connected with the edges not yet directed still two-way, and returns true with the
// orientation in `orientation`; false when "No way" is right. At most 2k + 1 connectivity
// tests. `arcs` as StartFromFixedArcs or ApplyOrientation left it; it is scratch.
bool FindConnectingOrientation(const TestData& data, ArcMatrix& arcs, Orientation& orientation);

// Judges an answer's first line against the test data, with `arcs` as scratch.
ExerciseFinding JudgeAnswerLine(const TestData& data, const textio::ByteString& answer_line,
                                ArcMatrix& arcs, Evidence evidence = Evidence::None);

// What reading the answer's first line does with the rest of that line.
enum class RestOfAnswer : std::uint8_t {
  Skipped,  // passed over with its line end, as the run's statement does: on a shared
            // standard input the next reader starts on the next line
  Unread,   // left unread: a program that reads nothing after it stops at the 255th byte
};

// Reads the first line of the answer from the file_stream, already bound: opens it, reads,
// closes it. False when the run ended.
[[nodiscard]] bool ReadAnswerLine(run::RunContext& context, textio::ByteString& answer_line,
                                  RestOfAnswer rest = RestOfAnswer::Skipped);

// Reads the first line of the answer file `name` (standard input when empty), judges it and
// writes the verdict letter to standard_output. Ends the run on a failed open, read, close or
// write, and then returns false.
[[nodiscard]] bool JudgeAnswer(run::RunContext& context, const textio::ByteString& name,
                               const TestData& data, ArcMatrix& arcs);

}  // namespace verdict
