#include "base/page_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace klipora::memory {
namespace {

bool allZero(const std::uint8_t* bytes, std::size_t size) {
  return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

// Both sides of the mapping threshold and a 4K screen: the memory is zeroed
// and writable to its last byte, and freeing one block leaves a neighbour
// of the same size intact (an unmapping of the wrong length would not).
TEST(PageMemory, ZeroedWritableAndFreedAlone) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, kMappedFrom - 1, kMappedFrom,
                                 kMappedFrom + 1, std::size_t{3840} * 2160 * 3}) {
    SCOPED_TRACE(size);
    auto* first = static_cast<std::uint8_t*>(allocateZeroed(size));
    auto* second = static_cast<std::uint8_t*>(allocateZeroed(size));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(allZero(first, size));
    EXPECT_TRUE(allZero(second, size));
    first[0] = first[size - 1] = 0xFF;
    freeZeroed(first, size);
    second[0] = second[size - 1] = 0xEE;
    EXPECT_TRUE(allZero(second + 1, size > 2 ? size - 2 : 0));
    freeZeroed(second, size);
  }
  freeZeroed(allocateZeroed(0), 0);
  freeZeroed(nullptr, kMappedFrom);  // like free(nullptr)
}

}  // namespace
}  // namespace klipora::memory
