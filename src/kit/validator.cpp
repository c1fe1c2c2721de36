// The test data validator: one pass over the bytes, the first fault named by its place.
#include "kit/validator.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "verdict/arc_matrix.h"
#include "verdict/test_data.h"

namespace kit {
namespace {

// The largest m whose m - k the checker's 16-bit arithmetic still gets right.
constexpr long MaxEdges = 32767;

class Reader {
 public:
  Reader(std::string_view bytes, const ValidatorOptions& options)
      : bytes_(bytes), options_(options) {}

  bool failed() const { return !result_.valid; }
  const Validation& result() const { return result_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::size_t position() const { return at_; }

  // A plain decimal: digits, no sign, no leading zero; its value, or -1 after a fault.
  long Number(const char* what) {
    if (failed()) return -1;
    std::size_t start = at_;
    while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
      if (at_ - start == 6) return Fail(start, std::string(what) + " of at most 5 digits");
      ++at_;
    }
    if (at_ == start) return Fail(start, std::string("a number: ") + what);
    if (bytes_[start] == '0' && at_ - start > 1) {
      return Fail(start, std::string(what) + " without a leading zero");
    }
    long value = 0;
    for (std::size_t i = start; i < at_; ++i) value = value * 10 + (bytes_[i] - '0');
    return value;
  }

  void Blank(const char* after) {
    if (failed()) return;
    if (at_ < bytes_.size() && bytes_[at_] == ' ') {
      ++at_;
      return;
    }
    Fail(at_, std::string("a blank after ") + after);
  }

  void LineEnd() {
    if (failed()) return;
    std::string_view end = options_.lf ? "\n" : "\r\n";
    if (bytes_.substr(at_, end.size()) == end) {
      at_ += end.size();
      ++line_;
      line_start_ = at_;
      return;
    }
    Fail(at_, options_.lf ? "the line end LF" : "the line end CR LF");
  }

  // Records the fault at byte `position` of the input; returns -1 for Number's sake.
  long Fail(std::size_t position, std::string expected) {
    if (failed()) return -1;
    result_.valid = false;
    result_.line = line_;
    result_.column = static_cast<int>(position - line_start_) + 1;
    result_.expected = std::move(expected);
    return -1;
  }
  // A fault of a whole number just read, at its first byte.
  void FailNumber(long value, std::string expected) {
    std::size_t digits = value == 0 ? 1 : 0;
    for (long v = value; v > 0; v /= 10) ++digits;
    Fail(at_ - digits, std::move(expected));
  }

 private:
  std::string_view bytes_;
  const ValidatorOptions& options_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
  Validation result_;
};

}  // namespace

std::string Validation::Message() const {
  if (valid) return "valid";
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected " +
         expected;
}

Validation ValidateTestData(std::string_view bytes, const ValidatorOptions& options) {
  Reader in(bytes, options);
  long n = in.Number("n");
  if (!in.failed() && (n < 1 || n > verdict::MaxVertices)) in.FailNumber(n, "n in 1..210");
  in.Blank("n");
  long m = in.Number("m");
  if (!in.failed() && m > MaxEdges) in.FailNumber(m, "m of at most 32767");
  in.Blank("m");
  long k = in.Number("k");
  if (!in.failed() && k > verdict::MaxSwitchableEdges) in.FailNumber(k, "k in 0..16");
  if (!in.failed() && k > m) in.FailNumber(k, "k of at most m");
  in.LineEnd();

  std::set<std::pair<long, long>> arcs;   // fixed arcs, as listed
  std::set<std::pair<long, long>> links;  // every link with its ends in order
  for (long record = 0; record < m && !in.failed(); ++record) {
    bool fixed = record < m - k;
    const char* first = fixed ? "the tail" : "the first end";
    const char* second = fixed ? "the head" : "the second end";
    long u = in.Number(first);
    if (!in.failed() && (u < 1 || u > n)) in.FailNumber(u, std::string(first) + " in 1..n");
    in.Blank(first);
    long v = in.Number(second);
    if (!in.failed() && (v < 1 || v > n)) in.FailNumber(v, std::string(second) + " in 1..n");
    if (!in.failed() && options.simple) {
      std::pair<long, long> link = std::minmax(u, v);
      if (u == v) {
        in.FailNumber(v, "no self-loop");
      } else if (fixed && !arcs.insert({u, v}).second) {
        in.FailNumber(v, "an arc not listed before");
      } else if (!fixed && links.count(link) != 0) {
        in.FailNumber(v, "a switchable edge between ends no other link joins");
      }
      links.insert(link);
    }
    in.LineEnd();
  }
  if (!in.failed() && !in.AtEnd()) in.Fail(in.position(), "the end of the file");
  return in.result();
}

}  // namespace kit
