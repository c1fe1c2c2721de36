// Memory for the arrays of a graph of any size. A search over millions of vertices reads its
// arrays at random, and beyond a few megabytes what it waits on is less the caches than the
// translation of each address: with 4 KiB pages nearly every access to a 100 MiB array misses
// the processor's translation buffer as well. Where the system offers large pages (2 MiB on
// Linux, given on request), one entry covers 512 times as much, and the same search waits far
// less. Only whole large pages inside a block are asked for: its ends stay in small pages, so
// that a block takes no more memory than it holds, and it is not touched before it is used.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace host {

// Blocks below this size come from the usual allocator: a large page would not pay for itself.
inline constexpr std::size_t LargeBlockMinimum = std::size_t{1} << 20;

// A block of at least `bytes` (LargeBlockMinimum or more), aligned to the system's large page
// where it has one, or nullptr when the system has no memory to give.
void* AllocateLargeBlock(std::size_t bytes) noexcept;
// Gives back a block that AllocateLargeBlock(bytes) returned.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// An allocator that takes large blocks from the above and the rest from operator new: the
// size decides, at both ends, so nothing is stored beside a block.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  constexpr LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    std::size_t bytes = count * sizeof(T);
    if (bytes < LargeBlockMinimum) return static_cast<T*>(::operator new(bytes));
    void* block = AllocateLargeBlock(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t count) noexcept {
    std::size_t bytes = count * sizeof(T);
    if (bytes < LargeBlockMinimum) {
      ::operator delete(p);
    } else {
      FreeLargeBlock(p, bytes);
    }
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

// An array that may grow to the size of a graph.
template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace host
