// Large blocks on Windows come from operator new: its large pages need a privilege that a
// judge is not given, and its usual allocator maps a block this size whole already.
#include "host/large_memory.h"

namespace host {

void* AllocateLargeBlock(std::size_t bytes) noexcept {
  return ::operator new(bytes, std::nothrow);
}
void FreeLargeBlock(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

}  // namespace host
