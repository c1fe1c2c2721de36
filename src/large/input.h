// Test data and answers of any size, read as a problem setter means the format: whole numbers
// at full width, each file in one pass of large blocks through the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/large_memory.h"

namespace large {

// The header n m k, each number as written, or the reason it is not three plain numbers.
struct Header {
  bool read = false;  // three whole decimal numbers, each optionally signed, at full width
  std::int64_t n = 0;
  std::int64_t m = 0;
  std::int64_t k = 0;
};

struct ReadFailure;

// Reads the header at the start of the file at `path` (standard input when empty),
// for the choice between the exercise's own reading and this one. `header.read` is false when
// its first three tokens are not plain whole numbers that fit 64 bits: the exercise's reading
// then says what is wrong, as it always has. False when the file cannot be opened, read or
// closed, with the reason in the words the exercise's reading would use.
bool PeekHeader(host::Host& host, const char* path, Header& header, ReadFailure& failure);

// The graph: vertices 1..n, then m links, the first m - k fixed arcs from `from[i]` to `to[i]`,
// the last k switchable edges between `from[i]` and `to[i]`. 32-bit throughout.
struct Graph {
  std::uint32_t n = 0;
  std::uint32_t m = 0;
  std::uint32_t k = 0;
  host::LargeVector<std::uint32_t> from;
  host::LargeVector<std::uint32_t> to;

  std::uint32_t FixedArcs() const { return m - k; }
};

// Why a file could not be taken.
struct ReadFailure {
  std::string message;         // one line, for the judge: what is wrong, and where
  host::IoCode open_code = 0;  // the open failed with this code (0: it did not fail)
  bool absent = false;         // the file is not there (no such file or folder)
};

// The largest n and m this reading takes: indices are 32-bit, and every link is listed at both
// of its ends in some arrays.
inline constexpr std::int64_t MaxLargeCount = 0x7FFFFFFF;
// No test data hold this many bytes in a row without a digit; an endless source of blanks
// (/dev/zero, a pipe that sends nothing else) would otherwise be read for ever. A reader of
// test data passes it to the reading that watches for it (frame::ReadOnce).
inline constexpr std::size_t MostWithoutDigit = std::size_t{1} << 20;
// What the judgement says of test data that went past it.
inline constexpr char EndlessReason[] =
    "the test data hold more than 1 MiB in a row without a digit: no test data look so";

// Reads the whole test data at `path` (standard input when empty): the header (n >= 1, 0 <= k <=
// m), m - k fixed arcs, k switchable edges, every end in 1..n, with the exercise's text rules:
// numbers are separated by any bytes 0 to 32 but 26, which ends the data; after the header and
// after each record the rest of its line is passed over (a line ends at CR or LF); a number is
// decimal with an optional sign, written in at most 32 bytes, zeros before it allowed.
// Memory grows with what the file holds, never with what its header announces. False, with the
// reason, when the file cannot be read or is not such test data.
bool ReadTestData(host::Host& host, const char* path, Graph& graph, ReadFailure& failure);

// The answer's first line, as far as it can decide anything: "No way", or at least k bytes of
// which the first k are 0 or 1. A UTF-8 byte order mark at its start is skipped; the line ends
// at CR, LF or byte 26. Only the bytes that can matter are read (k of them, or a few more for
// a line meant as "No way"), so a huge output costs no more than its first line's start.
struct AnswerLine {
  std::vector<std::uint8_t> bytes;  // the line's first bytes, at most max(k, 64)
  std::uint64_t length = 0;         // the line's length, as far as it was read
  bool whole = false;               // `bytes` holds the whole line
};

// Reads the first line of the output at `path` (standard input when empty) for `k` edges.
bool ReadAnswerAtAnySize(host::Host& host, const char* path, std::uint32_t k, AnswerLine& line,
                         ReadFailure& failure);

}  // namespace large
