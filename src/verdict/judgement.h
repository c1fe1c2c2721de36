// Judging the answer: "No way", or one bit a switchable edge, and the verdict letter.
#pragma once

#include <array>
#include <cstdint>

#include "textio/byte_string.h"
#include "run/run_context.h"
#include "verdict/test_data.h"

namespace verdict {

// The direction given to one switchable edge. The two bits of an answer are AToB (0) and
// BToA (1); BothWays lets the search ask whether any orientation of an edge could still work.
enum class EdgeDirection : std::uint8_t { AToB = 0, BToA = 1, BothWays = 2 };

using Orientation = std::array<EdgeDirection, MaxSwitchableEdges>;

struct Verdict {
  std::uint8_t letter;  // 'Y' or 'N'
  bool line_end;        // CR LF follows only a verdict on a well-formed orientation
};

// Makes data.arcs the fixed arcs plus the arcs of the first k edges as `orientation` directs
// them. Directing an edge never removes a fixed arc, and every edge adds its own arc.
void ApplyOrientation(TestData& data, const Orientation& orientation);

// An orientation needs at least k bytes, the first k each "0" or "1"; the rest is not looked at.
bool ParseOrientation(const textio::ByteString& line, std::int16_t k, Orientation& orientation);

// Advances the first k entries as a binary counter, edge k the lowest bit; false once it has
// wrapped back to all AToB.
bool NextOrientation(Orientation& orientation, std::int16_t k);

// The verdict on "No way": 'Y' when no orientation makes the graph strongly connected. By the
// theorem of Boesch and Tindell (1980), a mixed multigraph has a strongly connected
// orientation exactly when it is strongly connected with every switchable edge usable both
// ways and none of its edges is a bridge (its removal would cut the graph apart with the
// directions forgotten): so one connectivity test and one search for bridges decide, where
// trying every orientation would take up to 65,536 tests.
std::uint8_t SearchOrientations(TestData& data);

// With the graph strongly connected with every switchable edge two-way (data.arcs as
// ApplyOrientation left it for all BothWays): the index of a switchable edge that is a bridge,
// which every orientation would need both ways, or -1 when there is none.
int SwitchableBridge(TestData& data);

// Directs the switchable edges one at a time, each a way that keeps the graph strongly
// connected with the edges not yet directed still two-way, and returns true with the
// orientation in `orientation`; false when "No way" is right. At most 2k + 1 connectivity
// tests: for explaining a rejected "No way" with an orientation that connects the graph.
bool FindConnectingOrientation(TestData& data, Orientation& orientation);

// The verdict on an answer's first line, against the test data in `data`.
Verdict JudgeAnswerLine(TestData& data, const textio::ByteString& answer_line);

// Reads the first line of the answer from the FileStream, already bound: opens it, reads,
// closes it. False when the run ended.
[[nodiscard]] bool ReadAnswerLine(run::RunContext& run, textio::ByteString& answer_line);

// Reads the first line of the answer file `name` (standard input when empty), judges it and
// writes the verdict letter to StandardOutput. Ends the run on a failed open, read, close or
// write, and then returns false.
[[nodiscard]] bool JudgeAnswer(run::RunContext& run, const textio::ByteString& name,
                               TestData& data);

}  // namespace verdict
