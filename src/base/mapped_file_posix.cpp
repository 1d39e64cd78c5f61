/*
 * Maps a whole file read-only and private with mmap. The descriptor is closed once mapping is
 * done. release passes whole pages of a finished range to madvise, and the destructor unmaps.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/mapped_file.h"
#include "base/posix_file.h"

namespace klipora::fs {
namespace {

// The whole pages inside [offset, offset + size).
std::span<std::uint8_t> innerPages(const std::uint8_t* data, std::size_t fileSize,
                                   std::size_t offset, std::size_t size) {
  // Start is rounded up and end down to page boundaries, so only pages lying wholly inside the
  // range are released. With 4096-byte pages, data at 0x10000, offset 100 and size 8192 give begin
  // 0x10064 and end 0x12064, so one page from 0x11000 is released.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (offset >= fileSize) return {};
  size = std::min(size, fileSize - offset);
  const auto begin = reinterpret_cast<std::uintptr_t>(data + offset);
  const auto end = begin + size;
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = end / page * page;
  if (last <= first) return {};
  return {reinterpret_cast<std::uint8_t*>(first), last - first};
}

[[noreturn]] void fail(const std::string& path, const char* reason) {
  throw Error("Cannot open " + path + " (" + reason + ")");
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
  const Fd file(open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) fail(path, std::strerror(errno));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) fail(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) fail(path, "not a file");
  size_ = static_cast<std::size_t>(status.st_size);
  // mmap refuses a length of 0, so an empty file stays unmapped: data_ is null and bytes() is
  // empty.
  if (size_ == 0) return;
  void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (data == MAP_FAILED) fail(path, std::strerror(errno));
  data_ = static_cast<const std::uint8_t*>(data);  // the mapping outlives the descriptor
}

void MappedFile::release(std::size_t offset, std::size_t size) const {
  const auto range = innerPages(data_, size_, offset, size);
  // For a private, unmodified file mapping, MADV_DONTNEED drops the pages. A later read loads them
  // again from the file, so the bytes stay the same.
  if (!range.empty()) madvise(range.data(), range.size(), MADV_DONTNEED);
}

MappedFile::~MappedFile() {
  // data_ is null for an empty file, and then there is nothing to unmap.
  if (data_) munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace klipora::fs
