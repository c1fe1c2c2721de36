// The test data validator: test data accepted only when written exactly as the exercise writes
// them, so that every file a problem ships is one the checker reads as it was meant.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "verdict/exercise.h"

namespace kit {

struct ValidatorOptions {
  bool lf = false;      // lines end with LF instead of CR LF
  bool simple = false;  // no self-loop, no arc listed twice, no second edge between two ends
  // The limits: the exercise's unless a problem of another size asks for its own (at most
  // 2,147,483,647 each, what the judgement at any size takes).
  long long max_n = verdict::MaxVertices;
  long long max_m = verdict::MaxEdges;
  long long max_k = verdict::MaxSwitchableEdges;
};

struct Validation {
  bool valid = true;
  bool read_failed = false;  // the bytes could not be read: neither valid nor invalid
  int line = 0;              // 1-based, where the first fault is
  int column = 0;            // 1-based byte in that line
  std::string expected;
  // Where a limit of the exercise refused the file: how to check a version of another size.
  std::string hint;

  // "line 3, column 5: expected a blank after u"
  std::string Message() const;
};

// Where the validator's bytes come from, a block at a time, so that a file of any size is
// checked in the memory of one block.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`: how many, 0 at the end, or -1 when the read failed.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// The header `n m k` on one line, then m - k lines `u v` and k lines `a b`: plain decimals (no
// sign, no leading zero, no '$') separated by one blank, every line ended, nothing after the
// last line end; 1 <= n <= max_n, 0 <= k <= max_k, k <= m <= max_m, every end in 1..n. Reads
// only as far as the first fault, in the memory of one block (with `simple`, and a set of the
// links read).
Validation ValidateTestData(ByteSource& source, const ValidatorOptions& options);
Validation ValidateTestData(std::string_view bytes, const ValidatorOptions& options);

}  // namespace kit
