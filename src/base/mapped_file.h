#pragma once
// A whole file mapped read-only into memory: large inputs are read in place,
// without a copy into a buffer first. A reader going through a large file
// lets go of what it has read, so the file never sits in the process's
// memory whole. Paths are UTF-8 with Windows
// backslashes; the POSIX side reads '\' as '/'.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace klipora::fs {

class MappedFile {
 public:
  // Throws klipora::Error with the path when the file cannot be opened or
  // mapped. An empty file gives empty bytes.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  // A hint, no effect on the bytes: the range will not be read again, so
  // its pages leave the process (the file keeps them).
  void release(std::size_t offset, std::size_t size) const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace klipora::fs
