// Large blocks: what they hold survives growth and release at every size around the boundary
// between the two allocators, a block asks for large pages where the system gives them, and a
// size no system can give is refused as memory, not as a crash.
#include "host/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Watched = true;
#else
constexpr bool Watched = false;
#endif
#elif defined(__SANITIZE_ADDRESS__)
constexpr bool Watched = true;
#else
constexpr bool Watched = false;
#endif

TEST(LargeMemory, WhatABlockHoldsSurvivesGrowthAtEverySize) {
  constexpr std::size_t Boundary = host::LargeBlockMinimum / sizeof(std::uint32_t);
  for (std::size_t count : {std::size_t{1000}, Boundary - 1, Boundary, Boundary + 1,
                            (std::size_t{2} << 20) + 1023, std::size_t{9} << 20}) {
    host::LargeVector<std::uint32_t> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint32_t>(i * 7 + 1);
    // Past its capacity, so that the block is copied into a larger one and given back.
    values.resize(values.capacity() + 5, 3);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(values[i], static_cast<std::uint32_t>(i * 7 + 1)) << count << " at " << i;
    }
    EXPECT_EQ(values.back(), 3u) << count;
  }
}

TEST(LargeMemory, ASizeNoSystemGivesIsRefusedAsMemory) {
  if (Watched) GTEST_SKIP() << "AddressSanitizer's allocator decides what such a size does";
  host::LargeAllocator<std::uint64_t> allocator;
  EXPECT_THROW(static_cast<void>(allocator.allocate(std::size_t{1} << 60)), std::bad_alloc);
  // Sizes whose rounding to pages, or the room to align them, would wrap around.
  EXPECT_EQ(host::AllocateLargeBlock(~std::size_t{0}), nullptr);
  EXPECT_EQ(host::AllocateLargeBlock(~std::size_t{0} - 4096), nullptr);
}

#if defined(__linux__)
// The flags of the mapping that holds `address`, as the kernel lists them.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

TEST(LargeMemory, ABlockStartsOnALargePageAndAsksForThem) {
  if (Watched) GTEST_SKIP() << "under AddressSanitizer blocks come from operator new";
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "this kernel has no large pages to give on request";
  }
  constexpr std::size_t Bytes = (std::size_t{8} << 20) + 12;
  void* block = host::AllocateLargeBlock(Bytes);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t{2} << 20), 0u);
  EXPECT_NE(FlagsOfMappingAt(block).find(" hg"), std::string::npos) << FlagsOfMappingAt(block);
  // The last part, short of a whole large page, is left in small pages.
  EXPECT_EQ(FlagsOfMappingAt(static_cast<char*>(block) + Bytes - 1).find(" hg"), std::string::npos);
  host::FreeLargeBlock(block, Bytes);
}
#endif

}  // namespace
