// One pass over each file in large blocks: a token scanner that never calls out per byte, with
// a sentinel after the bytes in hand so the digit loop tests nothing but the digit.
#include "large/input.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#include "finding/finding.h"
#include "host/code.h"
#include "large/format.h"
#include "run/error_location.h"

namespace large {
namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
// A number is written in at most this many bytes (a sign, zeros before it, its digits), as the
// exercise's reading takes a token; with a few more in hand the scanner never meets the end of a
// block inside one.
constexpr std::size_t MaxTokenLength = 32;
constexpr std::size_t Lookahead = MaxTokenLength + 8;
constexpr std::uint8_t EndOfData = 26;

// The exercise's text rules: numbers are separated by any bytes 0 to 32 but 26, which ends the
// data; a line ends at CR or LF.
bool IsSeparator(std::uint8_t byte) {
  return byte <= 32 && byte != EndOfData;
}
bool IsLineEnd(std::uint8_t byte) {
  return byte == '\r' || byte == '\n';
}
// A separator within a line.
bool IsBlank(std::uint8_t byte) {
  return IsSeparator(byte) && !IsLineEnd(byte);
}

// The bytes of one open file, a block at a time, with byte 26 after those in hand: neither a
// digit nor a separator, it stops every scan at the end of what is in hand without a test of
// the position.
class BlockReader {
 public:
  BlockReader(host::Host& host, int handle) : host_(host), handle_(handle) {
    buffer_.resize(BlockSize + Lookahead + 1);
    buffer_[0] = EndOfData;
  }

  // Makes at least `want` bytes available from `position_` on, unless the input ends first.
  // False when a read failed or met a break (`code_`, `user_break_`).
  bool Ensure(std::size_t want) {
    while (!ended_ && end_ - position_ < want) {
      if (position_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
        end_ -= position_;
        position_ = 0;
      }
      host::TransferReply reply = host_.Read(handle_, buffer_.data() + end_, BlockSize);
      if (reply.user_break || reply.code != 0) {
        user_break_ = reply.user_break;
        code_ = reply.code;
        ended_ = true;
        buffer_[end_] = EndOfData;
        return false;
      }
      if (reply.count == 0) ended_ = true;
      end_ += reply.count;
      buffer_[end_] = EndOfData;
    }
    return true;
  }

  const std::uint8_t* At() const { return buffer_.data() + position_; }
  std::size_t Available() const { return end_ - position_; }
  void Advance(std::size_t count) { position_ += count; }
  bool Ended() const { return ended_ && position_ == end_; }
  host::IoCode code() const { return code_; }
  bool user_break() const { return user_break_; }

 private:
  host::Host& host_;
  int handle_;
  std::vector<std::uint8_t> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  host::IoCode code_ = 0;
  bool user_break_ = false;
};

enum class TokenKind : std::uint8_t { Number, End, NotANumber, TooLong, ReadFailed };

struct Token {
  TokenKind kind = TokenKind::End;
  std::int64_t value = 0;
  std::uint8_t byte = 0;  // NotANumber: the first byte that is none
};

// The next whole number: blanks and line ends before it skipped, the end of the data (its end
// or byte 26) where none is left.
Token NextToken(BlockReader& in) {
  Token token;
  // Until a token starts with a whole lookahead in hand (or the data end): the blanks skipped
  // may have used up what the last refill brought.
  for (;;) {
    if (!in.Ensure(Lookahead)) {
      token.kind = TokenKind::ReadFailed;
      return token;
    }
    if (in.Ended()) return token;  // End
    const std::uint8_t* p = in.At();
    std::size_t available = in.Available();
    std::size_t skipped = 0;
    while (skipped < available && IsSeparator(p[skipped])) ++skipped;
    in.Advance(skipped);
    if (skipped == 0) break;
  }
  const std::uint8_t* start = in.At();
  const std::uint8_t* p = start;
  if (*p == EndOfData) return token;
  bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const std::uint8_t* digits = p;
  while (*p == '0') ++p;  // zeros before a number change nothing
  const std::uint8_t* significant = p;
  std::uint64_t value = 0;
  for (unsigned digit; (digit = static_cast<unsigned>(*p) - '0') < 10; ++p) {
    value = value * 10 + digit;
  }
  std::size_t count = static_cast<std::size_t>(p - digits);
  std::size_t length = static_cast<std::size_t>(p - start);
  bool too_long = p - significant > 18 || length > MaxTokenLength;
  bool at_end = length == in.Available();
  if (count == 0 || !(at_end || IsSeparator(*p) || *p == EndOfData)) {
    token.kind = too_long ? TokenKind::TooLong : TokenKind::NotANumber;
    token.byte = *p;
    return token;
  }
  if (too_long) {
    token.kind = TokenKind::TooLong;
    return token;
  }
  in.Advance(static_cast<std::size_t>(p - start));
  token.kind = TokenKind::Number;
  token.value = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return token;
}

std::string DescribeByte(std::uint8_t byte) {
  if (byte >= 33 && byte <= 126) return Format("'%c'", byte);
  return Format("a byte of value %d", byte);
}

// A refusal in the words every size of the judgement gives it.
std::string Refused(const finding::Refusal& refusal) {
  char text[256];
  finding::ExplainRefusal(refusal, text, sizeof text);
  return text;
}

// "fixed arc 17" or "switchable edge 3", numbered from 1 within its kind.
std::string RecordName(const Graph& graph, std::uint64_t index) {
  if (index < graph.FixedArcs()) return Format("fixed arc %llu", index + 1ULL);
  return Format("switchable edge %llu", index - graph.FixedArcs() + 1ULL);
}

// A host failure in the words the exercise's own reading uses for it: "the test data: CODE at
// PLACE" for the jury's file, "the output cannot be opened: CODE" and "the output cannot be
// read: CODE at PLACE" for the contestant's, so that the judging systems see one wording.
std::string HostFailure(bool test_data, bool user_break, host::IoCode code, const char* place) {
  if (user_break) return run::UserBreakReason;
  const char* description = host::DescribeCode(code);
  if (test_data) {
    return Format("the test data: %s (code %d) at %s the test data", description, code, place);
  }
  if (std::strcmp(place, "opening") == 0) {
    return Format("the output cannot be opened: %s (code %d)", description, code);
  }
  return Format("the output cannot be read: %s (code %d) at %s the output", description, code,
                place);
}

// Why a token that should be a number is none, at `place` ("the header", "fixed arc 3").
std::string TokenFailure(const Token& token, const std::string& place, bool header) {
  switch (token.kind) {
    case TokenKind::End:
      return header ? "the test data end before the header n m k is complete"
                    : "the test data end before " + place;
    case TokenKind::TooLong:
      return "the test data: " + place +
             " holds a number of more than 18 digits, or written in "
             "more than " +
             std::to_string(MaxTokenLength) + " bytes";
    default:
      return "the test data: " + place + " holds " + DescribeByte(token.byte) +
             " where a number should be";
  }
}

// Passes over the rest of the line and its line end, as the exercise's reading does after the
// header and after every record: whatever else the line holds is not read. False when a read
// failed.
bool SkipRestOfLine(BlockReader& in) {
  for (;;) {
    if (!in.Ensure(1)) return false;
    if (in.Ended()) return true;
    const std::uint8_t* p = in.At();
    std::size_t available = in.Available();
    std::size_t skipped = 0;
    while (skipped < available && !IsLineEnd(p[skipped]) && p[skipped] != EndOfData) ++skipped;
    if (skipped < available) {
      in.Advance(skipped + (p[skipped] == EndOfData ? 0 : 1));
      return true;
    }
    in.Advance(skipped);
  }
}

bool ReadHeader(BlockReader& in, Header& header, std::string& why) {
  std::int64_t* fields[] = {&header.n, &header.m, &header.k};
  for (std::int64_t* field : fields) {
    Token token = NextToken(in);
    if (token.kind == TokenKind::ReadFailed) {
      why = HostFailure(true, in.user_break(), in.code(), "reading");
      return false;
    }
    if (token.kind != TokenKind::Number) {
      why = TokenFailure(token, "the header n m k", true);
      return false;
    }
    *field = token.value;
  }
  header.read = true;
  return true;
}

bool HeaderFits(const Header& header, std::string& why) {
  if (header.n < 1) {
    why = Refused({finding::RefusalKind::NoVertex, "", 0, static_cast<long long>(header.n), 0});
  } else if (header.n > MaxLargeCount) {
    why = Format("the test data have n = %lld vertices, more than %lld, the most this judge takes",
                 static_cast<long long>(header.n), static_cast<long long>(MaxLargeCount));
  } else if (header.m < 0 || header.m > MaxLargeCount) {
    why = Format("the test data have m = %lld edges, outside 0..%lld",
                 static_cast<long long>(header.m), static_cast<long long>(MaxLargeCount));
  } else if (header.k < 0 || header.k > header.m) {
    why = Format("the test data have k = %lld switchable edges, outside 0..m = %lld",
                 static_cast<long long>(header.k), static_cast<long long>(header.m));
  } else {
    return true;
  }
  return false;
}

// The digits at `p`, fewer than eight, and their value, read eight bytes at once: 0 for none,
// and for eight or more, which the plain reading then takes. `p` has eight bytes to read.
inline std::size_t Digits(const std::uint8_t* p, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    std::size_t length = 0;
    for (value = 0; length < 8 && p[length] - static_cast<unsigned>('0') < 10; ++length) {
      value = value * 10 + (p[length] - '0');
    }
    return length < 8 ? length : 0;
  }
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  // A byte's high bit set where it is below '0' (the subtraction wraps) or above '9' (adding
  // 0x76 to 10 or more passes 0x7F); up to the first such byte nothing borrows or carries.
  std::uint64_t offset = word - 0x3030303030303030u;
  std::uint64_t other = (offset | (offset + 0x7676767676767676u)) & 0x8080808080808080u;
  if (other == 0) return 0;
  std::size_t length = static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
  if (length == 0) return 0;
  // The digits moved to the top, zeros before them, then summed in pairs, fours and eights.
  std::uint64_t digits = word << (8 * (8 - length));
  digits = (digits & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
  digits = (digits & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
  value = (digits & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;
  return length;
}

// The common records, each two plain numbers after blanks or line ends, then nothing but blanks
// up to the line's end, parsed in place from the block with their line ends and stored, at most
// `most` of them: how many. Stops, with nothing of it consumed, at the first record of any other
// form or too near the block's end, which NextToken and SkipRestOfLine then take at their own
// pace. The block's end is the same for every record, so it is looked at once.
std::uint64_t QuickRecords(BlockReader& in, Graph& graph, std::uint64_t most) {
  constexpr std::size_t Room = 2 * Lookahead + 16;
  if (in.Available() < Room) return 0;
  const std::uint8_t* const first = in.At();
  const std::uint8_t* const end = first + in.Available();
  // A record starts with Room bytes in hand, and each of its numbers with Lookahead.
  const std::uint8_t* const last_start = end - Room;
  const std::uint8_t* const limit = end - Lookahead;
  const std::uint64_t n = graph.n;
  const std::uint8_t* p = first;
  std::uint64_t taken = 0;
  while (taken < most && p <= last_start) {
    const std::uint8_t* q = p;
    std::uint64_t values[2];
    bool plain = true;
    for (std::uint64_t& value : values) {
      while (IsSeparator(*q)) ++q;
      std::size_t length = q < limit ? Digits(q, value) : 0;
      q += length;
      // 1..n, in one test: 0 wraps around to the largest.
      if (length == 0 || !IsSeparator(*q) || value - 1 >= n) {
        plain = false;
        break;
      }
    }
    if (!plain) break;
    while (IsBlank(*q)) ++q;
    if (q >= limit || !IsLineEnd(*q)) break;
    graph.from.push_back(static_cast<std::uint32_t>(values[0]));
    graph.to.push_back(static_cast<std::uint32_t>(values[1]));
    p = q + 1;
    ++taken;
  }
  in.Advance(static_cast<std::size_t>(p - first));
  return taken;
}

// The records, each end checked as it is stored.
bool ReadRecords(BlockReader& in, Graph& graph, std::string& why) {
  const std::uint64_t n = graph.n;
  for (std::uint64_t i = 0; i < graph.m; ++i) {
    i += QuickRecords(in, graph, graph.m - i);
    if (i == graph.m) break;
    std::uint32_t ends[2];
    for (std::uint32_t& end : ends) {
      Token token = NextToken(in);
      if (token.kind == TokenKind::ReadFailed) {
        why = HostFailure(true, in.user_break(), in.code(), "reading");
        return false;
      }
      if (token.kind != TokenKind::Number) {
        why = TokenFailure(token, RecordName(graph, i), false);
        return false;
      }
      if (token.value < 1 || static_cast<std::uint64_t>(token.value) > n) {
        bool fixed = i < graph.FixedArcs();
        why = Refused({finding::RefusalKind::EndOutside, fixed ? "fixed arc" : "switchable edge",
                       static_cast<long long>(fixed ? i + 1 : i - graph.FixedArcs() + 1),
                       static_cast<long long>(token.value), static_cast<long long>(n)});
        return false;
      }
      end = static_cast<std::uint32_t>(token.value);
    }
    if (!SkipRestOfLine(in)) {
      why = HostFailure(true, in.user_break(), in.code(), "reading");
      return false;
    }
    graph.from.push_back(ends[0]);
    graph.to.push_back(ends[1]);
  }
  return true;
}

}  // namespace

bool PeekHeader(host::Host& host, const char* path, Header& header, ReadFailure& failure) {
  // The places the exercise's reading names: it fails where this peek does.
  auto failed = [&failure](bool user_break, host::IoCode code, const char* place) {
    failure.message = user_break ? run::UserBreakReason
                                 : Format("the test data: %s (code %d) at %s",
                                          host::DescribeCode(code), code, place);
    return false;
  };
  header = Header{};
  host::OpenReply file;
  file.handle = 0;
  if (path[0] != '\0') file = host.OpenForReading(path);
  if (file.code != 0 || file.user_break) {
    failure.open_code = file.code;
    failure.absent = file.absent;
    return failed(file.user_break, file.code, "opening the test data");
  }
  BlockReader in(host, file.handle);
  std::string ignored;
  if (!ReadHeader(in, header, ignored)) header = Header{};
  if (in.code() != 0 || in.user_break()) {
    if (file.handle != 0) host.Close(file.handle);
    return failed(in.user_break(), in.code(), "reading the header n m k");
  }
  if (file.handle == 0) return true;
  host::Reply closed = host.Close(file.handle);
  if (closed.code != 0 || closed.user_break) {
    return failed(closed.user_break, closed.code, "closing the test data");
  }
  return true;
}

bool ReadTestData(host::Host& host, const char* path, Graph& graph, ReadFailure& failure) {
  host::OpenReply file;
  file.handle = 0;
  if (path[0] != '\0') file = host.OpenForReading(path);
  if (file.code != 0 || file.user_break) {
    failure.message = HostFailure(true, file.user_break, file.code, "opening");
    failure.absent = file.absent;
    failure.open_code = file.code;
    return false;
  }
  BlockReader in(host, file.handle);
  Header header;
  std::string why;
  bool read = false;
  try {
    bool fits = ReadHeader(in, header, why) && HeaderFits(header, why);
    if (fits && !SkipRestOfLine(in)) {
      why = HostFailure(true, in.user_break(), in.code(), "reading");
      fits = false;
    }
    if (fits) {
      graph.n = static_cast<std::uint32_t>(header.n);
      graph.m = static_cast<std::uint32_t>(header.m);
      graph.k = static_cast<std::uint32_t>(header.k);
      // Room for what the file can hold (a record takes at least four bytes), not for what the
      // header says: a header may announce far more records than follow it.
      std::int64_t size = host.FileSize(file.handle);
      std::uint64_t room = size >= 0 ? static_cast<std::uint64_t>(size) / 4 + 1 : 1 << 16;
      room = room < graph.m ? room : graph.m;
      graph.from.reserve(room);
      graph.to.reserve(room);
      read = ReadRecords(in, graph, why);
    }
  } catch (const std::bad_alloc&) {
    why = Format("the test data need more memory than this judge has (m = %lld edges)",
                 static_cast<long long>(header.m));
    read = false;
  }
  if (!read) {
    failure.message = why;
  }
  host::Reply closed;
  if (file.handle != 0) closed = host.Close(file.handle);
  if (read && (closed.code != 0 || closed.user_break)) {
    failure.message = HostFailure(true, closed.user_break, closed.code, "closing");
    return false;
  }
  return read;
}

bool ReadAnswerAtAnySize(host::Host& host, const char* path, std::uint32_t k, AnswerLine& line,
                         ReadFailure& failure) {
  int handle = 0;
  if (path[0] != '\0') {
    host::OpenReply file = host.OpenForReading(path);
    if (file.code != 0 || file.user_break) {
      failure.message = HostFailure(false, file.user_break, file.code, "opening");
      failure.absent = file.absent;
      failure.open_code = file.code;
      return false;
    }
    handle = file.handle;
  }
  // Enough bytes to decide: k for an orientation, a few more to quote a near miss of "No way".
  const std::size_t wanted = k > 64 ? k : 64;
  BlockReader in(host, handle);
  bool read = true;
  bool first = true;
  try {
    line.bytes.reserve(wanted);
    while (!line.whole && line.bytes.size() < wanted) {
      if (!in.Ensure(3)) {
        read = false;
        break;
      }
      if (first && in.Available() >= 3 && std::memcmp(in.At(), "\xEF\xBB\xBF", 3) == 0) {
        in.Advance(3);
      }
      first = false;
      const std::uint8_t* p = in.At();
      std::size_t available = in.Available();
      std::size_t taken = 0;
      while (taken < available && line.bytes.size() < wanted) {
        std::uint8_t byte = p[taken];
        if (byte == '\r' || byte == '\n' || byte == EndOfData) {
          line.whole = true;
          break;
        }
        line.bytes.push_back(byte);
        ++taken;
      }
      in.Advance(taken);
      if (in.Ended()) line.whole = true;
    }
  } catch (const std::bad_alloc&) {
    failure.message = "the output's first line needs more memory than this judge has";
    read = false;
  }
  if (!read && failure.message.empty()) {
    failure.message = HostFailure(false, in.user_break(), in.code(), "reading");
  }
  line.length = line.bytes.size();
  if (handle != 0) {
    host::Reply closed = host.Close(handle);
    if (read && (closed.code != 0 || closed.user_break)) {
      failure.message = HostFailure(false, closed.user_break, closed.code, "closing");
      return false;
    }
  }
  return read;
}

}  // namespace large
