#include "base/page_memory.h"

#include <cstdlib>
#include <new>

#include "base/page_mapping.h"

namespace klipora::memory {

void* allocateZeroed(std::size_t size) {
  // calloc(0) may answer null without failing; one byte keeps null an error.
  void* memory = size >= kMappedFrom ? mapZeroedPages(size) : std::calloc(size > 0 ? size : 1, 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void freeZeroed(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (size >= kMappedFrom) {
    unmapPages(memory, size);
  } else {
    std::free(memory);
  }
}

}  // namespace klipora::memory
