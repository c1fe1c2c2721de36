// The test data validator: one pass over the bytes as they are read, the first fault named by
// its place, and nothing read after it.
#include "kit/validator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "verdict/exercise.h"

namespace kit {
namespace {

// The digits of the largest number the limits allow.
constexpr int DigitsOf(long long value) {
  return value < 10 ? 1 : 1 + DigitsOf(value / 10);
}

constexpr std::size_t BlockSize = 65536;

std::string Range(long long from, long long to) {
  return std::to_string(from) + ".." + std::to_string(to);
}

class Reader {
 public:
  Reader(ByteSource& source, const ValidatorOptions& options)
      : source_(source),
        options_(options),
        block_(BlockSize),
        max_digits_(DigitsOf(std::max({options.max_n, options.max_m, options.max_k, 1LL}))) {}

  bool failed() const { return !result_.valid; }
  const Validation& result() const { return result_; }
  void Hint(const std::string& hint) { result_.hint = hint; }
  bool AtEnd() { return Peek() < 0; }
  int column() const { return column_; }

  // A plain decimal: digits, no sign, no leading zero; its value, or -1 after a fault.
  long long Number(const std::string& what) {
    if (failed()) return -1;
    number_column_ = column_;
    if (line_ == 1 && column_ == 0 && Peek() == 0xEF) {
      return Fail(column_, "a number: " + what + ", not a byte order mark");
    }
    long long value = 0;
    int digits = 0;
    int first = -1;
    for (int byte = Peek(); byte >= '0' && byte <= '9'; byte = Peek()) {
      if (digits == max_digits_ + 1) {
        return Fail(number_column_,
                    what + " of at most " + std::to_string(max_digits_) + " digits");
      }
      if (first < 0) first = byte;
      value = value * 10 + (byte - '0');
      ++digits;
      Advance();
    }
    if (digits == 0) return Fail(number_column_, "a number: " + what);
    if (first == '0' && digits > 1) return Fail(number_column_, what + " without a leading zero");
    return value;
  }

  void Blank(const std::string& after) {
    if (failed()) return;
    if (Peek() == ' ') {
      Advance();
      return;
    }
    Fail(column_, "a blank after " + after);
  }

  void LineEnd() {
    if (failed()) return;
    int at = column_;
    int byte = Peek();
    if (options_.lf && byte == '\n') {
      Advance();
      NewLine();
      return;
    }
    if (!options_.lf && byte == '\r') {
      Advance();
      if (Peek() == '\n') {
        Advance();
        NewLine();
        return;
      }
    }
    std::string expected = options_.lf ? "the line end LF" : "the line end CR LF";
    if (byte == ' ') {
      expected += ", not a blank";
    } else if (options_.lf && byte == '\r') {
      expected += ", not CR LF";
    } else if (!options_.lf && byte == '\n') {
      expected += ", not LF alone";
    }
    Fail(at, expected);
  }

  // Records the fault at byte `column` (0-based) of the current line; returns -1 for
  // Number's sake.
  long Fail(int column, std::string expected) {
    if (failed()) return -1;
    result_.valid = false;
    result_.line = line_;
    result_.column = column + 1;
    result_.expected = std::move(expected);
    return -1;
  }
  // A fault of the whole number just read, at its first byte.
  void FailNumber(std::string expected) { Fail(number_column_, std::move(expected)); }

 private:
  // The next byte, or -1 at the end of the input (or after a failed read).
  int Peek() {
    if (at_ == end_ && !ended_) Refill();
    return at_ < end_ ? static_cast<std::uint8_t>(block_[at_]) : -1;
  }
  void Advance() {
    ++at_;
    ++column_;
  }
  void NewLine() {
    ++line_;
    column_ = 0;
  }
  void Refill() {
    at_ = end_ = 0;
    long count = source_.Read(block_.data(), block_.size());
    if (count > 0) {
      end_ = static_cast<std::size_t>(count);
      return;
    }
    ended_ = true;
    if (count < 0) {
      Fail(column_, "bytes that can be read");
      result_.read_failed = true;
    }
  }

  ByteSource& source_;
  const ValidatorOptions& options_;
  std::vector<char> block_;
  int max_digits_;  // of the largest number the limits allow
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  int line_ = 1;
  int column_ = 0;
  int number_column_ = 0;
  Validation result_;
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  long Read(char* buffer, std::size_t size) override {
    std::size_t count = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<long>(count);
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::string Validation::Message() const {
  if (valid) return "valid";
  if (read_failed) return "the test data cannot be read";
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected " +
         expected + hint;
}

Validation ValidateTestData(std::string_view bytes, const ValidatorOptions& options) {
  StringSource source(bytes);
  return ValidateTestData(source, options);
}

Validation ValidateTestData(ByteSource& source, const ValidatorOptions& options) {
  Reader in(source, options);
  long long n = in.Number("n");
  if (!in.failed() && (n < 1 || n > options.max_n))
    in.FailNumber("n in " + Range(1, options.max_n));
  in.Blank("n");
  long long m = in.Number("m");
  if (!in.failed() && m > options.max_m) {
    in.FailNumber("m of at most " + std::to_string(options.max_m));
  }
  in.Blank("m");
  long long k = in.Number("k");
  if (!in.failed() && k > options.max_k) in.FailNumber("k in " + Range(0, options.max_k));
  if (!in.failed() && k > m) in.FailNumber("k of at most m");
  in.LineEnd();
  // A header past the exercise's own limits is most often a larger version of the problem,
  // whose limits the validator takes as flags.
  bool header_refused = in.failed() && in.result().line == 1;
  bool exercise_limits = options.max_n == verdict::MaxVertices &&
                         options.max_m == verdict::MaxEdges &&
                         options.max_k == verdict::MaxSwitchableEdges;
  bool over = n > options.max_n || m > options.max_m || k > options.max_k ||
              in.result().expected.find(" digits") != std::string::npos;
  if (header_refused && exercise_limits && over) {
    in.Hint(" (the exercise's limits: n <= " + std::to_string(verdict::MaxVertices) +
            ", m <= " + std::to_string(verdict::MaxEdges) +
            ", k <= " + std::to_string(verdict::MaxSwitchableEdges) +
            "; a larger version is checked with --max-n N --max-m M --max-k K)");
  }

  // Bounded by the limits just checked: at most max_m entries each, a pair of ends in a word.
  std::unordered_set<std::uint64_t> arcs;   // fixed arcs, as listed
  std::unordered_set<std::uint64_t> links;  // every link with its ends in order
  auto key = [](long long first, long long second) {
    return static_cast<std::uint64_t>(first) << 32 | static_cast<std::uint64_t>(second);
  };
  for (long long record = 0; record < m && !in.failed(); ++record) {
    bool fixed = record < m - k;
    // The names the statement gives the ends: an arc from u to v, an edge between a and b.
    const std::string first = fixed ? "u" : "a";
    const std::string second = fixed ? "v" : "b";
    long long u = in.Number(first);
    if (!in.failed() && (u < 1 || u > n)) in.FailNumber(first + " in 1..n");
    in.Blank(first);
    long long v = in.Number(second);
    if (!in.failed() && (v < 1 || v > n)) in.FailNumber(second + " in 1..n");
    if (!in.failed() && options.simple) {
      std::uint64_t link = key(std::min(u, v), std::max(u, v));
      if (u == v) {
        in.FailNumber("no self-loop");
      } else if (fixed && !arcs.insert(key(u, v)).second) {
        in.FailNumber("an arc not listed before");
      } else if (!fixed && links.count(link) != 0) {
        in.FailNumber("a switchable edge between ends no other link joins");
      }
      links.insert(link);
    }
    in.LineEnd();
  }
  if (!in.failed() && !in.AtEnd()) in.Fail(in.column(), "the end of the file");
  return in.result();
}

}  // namespace kit
