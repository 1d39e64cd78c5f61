/*
 * Backs large zeroed buffers with VirtualAlloc, whose fresh committed pages arrive zeroed; release
 * frees the whole reservation.
 */
#include <windows.h>

#include "base/page_mapping.h"

namespace klipora::memory {

void* mapZeroedPages(std::size_t size) noexcept {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void unmapPages(void* memory, std::size_t) noexcept { VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace klipora::memory
