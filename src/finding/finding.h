// What a judgement of an answer found, at any size, and the one place it is put in words: both
// engines fill a Finding, and every program that shows a reason explains it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace finding {

enum class Kind : std::uint8_t {
  TooShort,          // an orientation answer of fewer than k bytes: `line_length`
  NotABit,           // byte `byte_index` of the first k is neither "0" nor "1": `byte_value`
  Connects,          // the orientation makes the graph strongly connected
  DoesNotConnect,    // it does not: `cut_off_vertex`
  CutOffBothWays,    // "No way" is right: not strongly connected even with every edge two-way
  SwitchableBridge,  // "No way" is right: switchable edge `edge` is a bridge
  Connectable,       // "No way" is wrong: `witness` connects the graph
  // The theorem says an orientation exists and the search's did not connect the graph when it
  // was checked: the judge is at fault, and no verdict may rest on either.
  Inconsistent,
};

// How a judgement ends, whatever the judging system calls it.
enum class Ending : std::uint8_t {
  Accepted,
  WrongAnswer,   // a well-formed answer that is wrong
  Malformed,     // a first line that is neither k bytes of 0 and 1 at its start nor "No way"
  Inconsistent,  // the judge contradicts itself: no verdict can be given
};

// Whose orientation shows a "No way" wrong: the judge's own search found it, or the jury's answer
// held it and the judgement checked it.
enum class WitnessFrom : std::uint8_t { Search, Jury };

// At most this many bits of an orientation are quoted in a reason.
inline constexpr std::size_t QuotedBits = 64;
// At most this many of the answer's first bytes are kept to tell a near miss of "No way".
inline constexpr std::size_t KeptAnswerBytes = 255;

struct Finding {
  Kind kind = Kind::Connects;
  std::uint32_t n = 0;  // the graph's vertices and switchable edges
  std::uint32_t k = 0;
  // TooShort and NotABit: the answer's first line, its first bytes (at most KeptAnswerBytes)
  // and its whole length.
  std::string answer_start;
  std::uint64_t line_length = 0;
  std::uint32_t byte_index = 0;  // NotABit, 0-based
  std::uint8_t byte_value = 0;
  // SwitchableBridge: the switchable edge, 0-based, and its ends as the test data give them.
  std::uint32_t edge = 0;
  std::uint32_t edge_a = 0;
  std::uint32_t edge_b = 0;
  // DoesNotConnect, CutOffBothWays: the lowest vertex that vertex 1 does not reach, else the
  // lowest that does not reach vertex 1 (`cannot_reach_1`); 0 when the graph has no vertex.
  std::uint32_t cut_off_vertex = 0;
  bool cannot_reach_1 = false;
  std::vector<std::uint8_t> witness;  // Connectable: k bytes '0' (a to b) or '1' (b to a)
  WitnessFrom witness_from = WitnessFrom::Search;
};

Ending EndingOf(Kind kind);

// One line of printable ASCII, a few hundred bytes at most, the same for the same finding, in
// the words of the judging systems, where the solver's file is "the output": a malformed line
// its first fault (or, for a line meant as "No way", that it is not exactly that); a rejected
// orientation the vertex it cuts off; an accepted "No way" its proof; a rejected "No way" an
// orientation that connects, quoted whole up to QuotedBits bits.
std::string Explain(const Finding& finding);

// The whole witness where the reason quotes only its start; empty otherwise.
std::string WitnessBeyondReason(const Finding& finding);

// Why test data were refused, where both sizes refuse them alike; each size words the rest of
// its refusals by its own limits.
enum class RefusalKind : std::uint8_t {
  NoVertex,    // the header's n (`value`) is below 1
  EndOutside,  // `record` (its name: "fixed arc", "switchable edge") number `number` has the
               // end `value`, outside 1..`most`
};
struct Refusal {
  RefusalKind kind = RefusalKind::NoVertex;
  const char* record = "";
  long long number = 0;
  long long value = 0;
  long long most = 0;
};

// The refusal in the words of the judging systems, into `text` (at most `size` bytes with its
// NUL): the same bytes at either size.
void ExplainRefusal(const Refusal& refusal, char* text, std::size_t size);

}  // namespace finding
