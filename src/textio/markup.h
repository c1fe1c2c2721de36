// Text put into markup that others read: an XML result file, an SVG picture, an HTML page, a
// Graphviz label.
#pragma once

#include <string>

namespace textio {

// `text` with the bytes that are markup in XML, HTML and Graphviz's HTML-like labels (& < > ")
// escaped; every other byte as it is.
std::string MarkupEscaped(const std::string& text);

}  // namespace textio
