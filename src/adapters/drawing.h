// Pictures of a judgement from the bytes it read: the same graph and the same first line that
// were judged, never a second reading of the files, and Graphviz's dot run within bounds.
#pragma once

#include <cstdint>
#include <string>

#include "adapters/adapter.h"
#include "host/programs.h"

namespace adapters {

// What dot may take: a picture that needs more is not made.
inline constexpr int DotTimeLimitMs = 10000;
inline constexpr std::size_t MaxSvgBytes = std::size_t{1} << 24;
inline constexpr std::uint64_t DotMemoryBytes = std::uint64_t{1} << 30;

// The DOT text of the judged files, with the output's first line drawn when `with_answer`, and
// `legend` as its label. False, with why not in `why`, when the kept bytes cannot give one.
bool DrawKept(const KeptFiles& kept, bool with_answer, const std::string& legend, std::string& dot,
              std::string& why);

// The SVG that Graphviz's dot makes of `dot`. False, with why not in `why`: dot missing, failed,
// slower than DotTimeLimitMs, larger than MaxSvgBytes or over DotMemoryBytes, or its run failed
// (never a picture cut short).
bool RenderSvg(host::Programs& programs, const std::string& dot, std::string& svg,
               std::string& why);

}  // namespace adapters
