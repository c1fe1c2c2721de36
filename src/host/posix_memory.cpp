// Large blocks on POSIX: mapped whole, their start aligned to a large page, and on Linux the
// large pages inside asked for (transparent huge pages, where the system is set to give them
// on request). Under AddressSanitizer they come from operator new, which it watches.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "host/large_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDICT_WATCHED_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VERDICT_WATCHED_MEMORY 1
#endif

namespace host {

#if defined(VERDICT_WATCHED_MEMORY)

void* AllocateLargeBlock(std::size_t bytes) noexcept {
  return ::operator new(bytes, std::nothrow);
}
void FreeLargeBlock(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

#else

namespace {

constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit) {
  return (value + unit - 1) / unit * unit;
}

std::uintptr_t SmallPage() {
  return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) noexcept {
  const std::uintptr_t length = RoundUp(bytes, SmallPage());
  // Room to move the start to a large page's; the unaligned ends are given back at once.
  const std::uintptr_t room = length + LargePage;
  if (length < bytes || room < length) return nullptr;
  void* mapped = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, LargePage);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = aligned + length;
  if (start + room > end) munmap(reinterpret_cast<void*>(end), start + room - end);
#if defined(MADV_HUGEPAGE)
  // Only the whole large pages: the block's last part stays in small pages and takes no more
  // memory than it holds. A request the system may refuse; small pages then serve as well.
  const std::uintptr_t whole = length / LargePage * LargePage;
  if (whole > 0) madvise(reinterpret_cast<void*>(aligned), whole, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  munmap(block, RoundUp(bytes, SmallPage()));
}

#endif

}  // namespace host
