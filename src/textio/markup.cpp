/*
 * Replaces markup bytes in one pass over the input, so text already escaped gets escaped again.
 */
#include "textio/markup.h"

namespace textio {

std::string MarkupEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        // Apostrophes pass unchanged, so an attribute value holding the result needs double
        // quotes.
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace textio
