#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "base/page_mapping.h"

namespace klipora::memory {
namespace {

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// Whole pages; unmapPages finds the same length from the requested size.
std::size_t mappedLength(std::size_t size) {
  return (size + pageSize() - 1) / pageSize() * pageSize();
}

}  // namespace

void* mapZeroedPages(std::size_t size) noexcept {
  const std::size_t length = mappedLength(size);
  if (length < size) return nullptr;
#ifdef MADV_HUGEPAGE
  // Huge pages need a start on a huge-page boundary: map one huge page more
  // and give back what lies before and after the aligned part. Only whole
  // huge pages are advised, so a tail does not take a huge page of memory
  // for a few bytes.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (length + kHugePage < length) return nullptr;
  void* raw =
      mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (rawStart + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
  if (start > rawStart) munmap(raw, start - rawStart);
  if (const std::size_t tail = rawStart + kHugePage - start; tail > 0) {
    munmap(reinterpret_cast<void*>(start + length), tail);
  }
  void* memory = reinterpret_cast<void*>(start);
  // Only advice: without huge pages the mapping works as well, a little slower.
  if (const std::size_t whole = size / kHugePage * kHugePage; whole > 0) {
    madvise(memory, whole, MADV_HUGEPAGE);
  }
  return memory;
#else
  void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
#endif
}

void unmapPages(void* memory, std::size_t size) noexcept { munmap(memory, mappedLength(size)); }

}  // namespace klipora::memory
