// The kinds of host request a failure can happen in: some failures map by it.
#pragma once

#include <cstdint>

namespace host {

enum class Request : std::uint8_t { Open, Read, Write, Close };

}  // namespace host
