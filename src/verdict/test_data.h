// The exercise's test data: the header n m k, the fixed arcs and the switchable edges.
#pragma once

#include <cstdint>

#include "run/run_context.h"
#include "textio/byte_string.h"
#include "verdict/arc_matrix.h"
#include "verdict/exercise.h"

namespace verdict {

// Edge i (0-based here) joins a[i] and b[i], in file order.
struct SwitchableEdges {
  std::int16_t a[MaxSwitchableEdges] = {};
  std::int16_t b[MaxSwitchableEdges] = {};
};

// Why test data were refused (code 201), for programs that explain it.
enum class RefusalKind : std::uint8_t {
  None,
  HeaderCutShort,    // the data end before n, m or k is written
  TooManyVertices,   // n above MaxVertices (`value`)
  EdgeCountOutside,  // k outside 0..MaxSwitchableEdges (`value`)
  DataEnd,           // the data end before record `record` of its section is complete
  EndOutside,        // record `record` has the end `value`, outside 1..MaxVertices
};

struct Refusal {
  RefusalKind kind = RefusalKind::None;
  int record = 0;  // 1-based, within the fixed arcs or the switchable edges
  int value = 0;
};

struct TestData {
  std::int16_t n = 0;       // vertices 1..n; below 1, never strongly connected
  std::int16_t m = 0;       // edges, fixed and switchable together
  std::int16_t k = 0;       // switchable edges, 0..16
  ArcMatrix fixed{};        // every fixed arc the data list, each once however often listed
  SwitchableEdges edges{};  // entries 0..k-1 used
  Refusal refusal{};        // set when the data were refused
};

// Reads the test data from the file `name` (standard input when empty) into `data`, which must
// be zero-filled. Every number keeps its low 16 bits. Ends the run on a failed open, read or
// close, on a malformed number (106), and on data outside the exercise's limits (201): n above
// MaxVertices or k outside 0..MaxSwitchableEdges after the header, a record end outside
// 1..MaxVertices before it is stored.
// False when the run ended.
[[nodiscard]] bool ReadTestData(run::RunContext& context, const textio::ByteString& name,
                                TestData& data);

// The same from the file_stream, already bound (by a program that takes its file names as
// arguments, say): opens it, reads, closes it.
[[nodiscard]] bool ReadBoundTestData(run::RunContext& context, TestData& data);

}  // namespace verdict
