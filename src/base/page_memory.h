#pragma once
// Zeroed memory for large buffers such as screen-sized bitmaps. Small
// requests come from calloc; large ones are mapped from the system directly,
// where fresh pages are zero already. On Linux a large mapping is aligned to
// and advised for huge pages: a 4K screen then costs a dozen page faults
// instead of six thousand, each clearing its page in one sweep.
#include <cstddef>

namespace klipora::memory {

// From this size on a request gets its own mapping.
inline constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

// Throws std::bad_alloc when the memory cannot be had.
void* allocateZeroed(std::size_t size);
// `size` is the one given to allocateZeroed.
void freeZeroed(void* memory, std::size_t size) noexcept;

}  // namespace klipora::memory
