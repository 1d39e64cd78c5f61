#pragma once
// The platform half of page_memory: whole zeroed pages straight from the
// system, one mapping a request.
#include <cstddef>

namespace klipora::memory {

// Null when the system refuses.
void* mapZeroedPages(std::size_t size) noexcept;
// `size` is the one given to mapZeroedPages.
void unmapPages(void* memory, std::size_t size) noexcept;

}  // namespace klipora::memory
