// How Windows' error numbers map onto the run's codes. Written with the numbers themselves, not
// <windows.h>, so that the table is the same code, and tested, on every host.
#pragma once

#include <cstdint>

#include "host/code.h"
#include "host/request.h"

namespace host {

// Windows' file errors 2 to 6 are DOS's own; its critical device errors are DOS's 0 to 12 plus
// 19 (write-protected 19 ... general failure 31), so they become 150 + (error - 19).
IoCode CodeForWindowsError(std::uint32_t error, Request request);

}  // namespace host
