// The reasons behind verdicts: a finding put in words, the same at every size.
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "finding/finding.h"

namespace finding {
namespace {

// Formats into a fixed buffer, so a longer text is cut to 511 bytes; the witness and the quoted
// line are joined as strings instead. The attribute lets the compiler check the arguments against
// the format.
[[gnu::format(printf, 1, 2)]] std::string Say(const char* format, ...) {
  char text[512];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

const char* Plural(unsigned long long count) {
  return count == 1 ? "" : "s";
}

// Why the graph is not strongly connected, from the vertex the finding names.
std::string WhyNotConnected(const Finding& finding, const char* lead) {
  // Vertices count from 1, so 0 is free to mean a graph without any; it is tested first, or the
  // reason would name a vertex 0.
  if (finding.cut_off_vertex == 0) {
    return Say("%sthe graph has no vertex (n = %u)", lead, finding.n);
  }
  if (finding.cannot_reach_1) {
    return Say("%svertex %u cannot reach vertex 1", lead, finding.cut_off_vertex);
  }
  return Say("%svertex %u cannot be reached from vertex 1", lead, finding.cut_off_vertex);
}

// A first line that a person meant as "No way" but wrote otherwise: the same letters in any
// case, blanks anywhere, maybe more after them.
bool LooksLikeNoWay(std::string_view line) {
  // The loop stops at the fifth matched letter, so whatever follows is ignored: "NO  WAY!"
  // matches, "no-way" fails at the hyphen, and "no" ends with only two matched.
  constexpr std::string_view Letters = "noway";
  std::size_t matched = 0;
  for (std::size_t i = 0; i < line.size() && matched < Letters.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(line[i]);
    if (byte == ' ') continue;
    // Setting bit 0x20 turns a capital into its small letter ('N' 0x4E becomes 'n' 0x6E), and no
    // byte other than the two cases of a letter can equal it.
    if ((byte | 0x20) != Letters[matched]) return false;
    ++matched;
  }
  return matched == Letters.size();
}

// The near miss, quoted: printable bytes as they are, others as '?', at most 40 of them.
std::string NotExactlyNoWay(std::string_view line) {
  constexpr std::size_t MaxQuoted = 40;
  std::string quoted;
  for (std::size_t i = 0; i < line.size() && i < MaxQuoted; ++i) {
    auto byte = static_cast<std::uint8_t>(line[i]);
    quoted += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '?';
  }
  // A line of exactly 40 bytes is quoted without dots; one of 41 shows its first 40 and then the
  // dots.
  if (line.size() > MaxQuoted) quoted += "...";
  return "the first line is \"" + quoted + "\", not exactly \"No way\"";
}

const char* ByteName(int value) {
  switch (value) {
    case 0:
      return " (NUL)";
    case 9:
      return " (a tab)";
    case 11:
      return " (a vertical tab)";
    case 12:
      return " (a form feed)";
    case 13:
      return " (a carriage return)";
    case 127:
      return " (DEL)";
    default:
      return "";
  }
}

}  // namespace

// Accepted covers a connecting orientation and both proofs that "No way" is right.
Ending EndingOf(Kind kind) {
  switch (kind) {
    case Kind::TooShort:
    case Kind::NotABit:
      return Ending::Malformed;
    case Kind::DoesNotConnect:
    case Kind::Connectable:
      return Ending::WrongAnswer;
    case Kind::Inconsistent:
      return Ending::Inconsistent;
    case Kind::Connects:
    case Kind::CutOffBothWays:
    case Kind::SwitchableBridge:
      break;
  }
  return Ending::Accepted;
}

std::string Explain(const Finding& finding) {
  switch (finding.kind) {
    case Kind::TooShort:
      if (LooksLikeNoWay(finding.answer_start)) return NotExactlyNoWay(finding.answer_start);
      return Say(
          "the first line of the output has %llu byte%s, fewer than the %u switchable edge%s",
          static_cast<unsigned long long>(finding.line_length), Plural(finding.line_length),
          finding.k, Plural(finding.k));
    case Kind::NotABit:
      if (LooksLikeNoWay(finding.answer_start)) return NotExactlyNoWay(finding.answer_start);
      if (finding.byte_value >= 32 && finding.byte_value <= 126) {
        return Say("byte %u of the output is '%c', not 0 or 1", finding.byte_index + 1,
                   finding.byte_value);
      }
      // A byte that prints as nothing (or as something else) is shown as its value in hex,
      // with its name where it has a common one, so that a NUL reads as no "0".
      return Say("byte %u of the output is the byte 0x%02X%s, not 0 or 1", finding.byte_index + 1,
                 finding.byte_value, ByteName(finding.byte_value));
    case Kind::Connects:
      return "the orientation makes the graph strongly connected";
    case Kind::DoesNotConnect:
      return WhyNotConnected(finding, "with this orientation ");
    case Kind::CutOffBothWays:
      return WhyNotConnected(
          finding, "\"No way\" is right: even with every switchable edge usable both ways, ");
    case Kind::SwitchableBridge:
      return Say(
          "\"No way\" is right: switchable edge %u (between %u and %u) is a bridge, needed in "
          "both directions",
          finding.edge + 1, finding.edge_a, finding.edge_b);
    case Kind::Connectable:
      break;
    case Kind::Inconsistent:
      return "the judge contradicts itself on this graph: its orientation search found no "
             "orientation where the theorem says there is one; no verdict is given";
  }
  if (finding.k == 0) {
    return "\"No way\" is wrong: the fixed arcs alone make the graph strongly connected";
  }
  std::string bits(finding.witness.begin(), finding.witness.end());
  // The search's witness is "the orientation", as it always was; the jury's is named as such.
  const char* whose =
      finding.witness_from == WitnessFrom::Jury ? "the jury's orientation" : "the orientation";
  if (bits.size() <= QuotedBits) {
    return std::string("\"No way\" is wrong: ") + whose + " " + bits +
           " makes the graph strongly connected";
  }
  return std::string("\"No way\" is wrong: ") + whose + " that starts " +
         bits.substr(0, QuotedBits) + " (" + std::to_string(QuotedBits) + " of its " +
         std::to_string(bits.size()) + " bits) makes the graph strongly connected";
}

// Uses the same bound as Explain, so a witness is returned exactly when the reason cut it short:
// 64 bits give an empty string, 65 give all 65.
std::string WitnessBeyondReason(const Finding& finding) {
  if (finding.kind != Kind::Connectable || finding.witness.size() <= QuotedBits) return {};
  return std::string(finding.witness.begin(), finding.witness.end());
}

void ExplainRefusal(const Refusal& refusal, char* text, std::size_t size) {
  switch (refusal.kind) {
    case RefusalKind::NoVertex:
      std::snprintf(text, size, "the test data have n = %lld: the graph has no vertex",
                    refusal.value);
      return;
    case RefusalKind::EndOutside:
      std::snprintf(text, size, "the test data: %s %lld has the end %lld, outside 1..%lld",
                    refusal.record, refusal.number, refusal.value, refusal.most);
      return;
  }
  if (size > 0) text[0] = '\0';
}

}  // namespace finding
