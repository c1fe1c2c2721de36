// printf-style formatting into a string, for the reasons and refusals of the judgement at any
// size: short lines, so a fixed buffer holds them.
#pragma once

#include <cstdio>
#include <string>

namespace large {

template <class... Values>
std::string Format(const char* format, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace large
