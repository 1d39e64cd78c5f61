#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/mapped_file.h"
#include "base/win32_file.h"

namespace klipora::fs {
namespace {

[[noreturn]] void fail(const std::string& path) {
  throw Error("Cannot open " + path + " (system error " + std::to_string(GetLastError()) + ")");
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
  const FileHandle file(CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) fail(path);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) fail(path);
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    fail(path);
  }
  size_ = static_cast<std::size_t>(size.QuadPart);
  if (size_ == 0) return;
  // CreateFileMapping answers failure with null, not INVALID_HANDLE_VALUE.
  HANDLE mapping = CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) fail(path);
  const FileHandle mappingHandle(mapping);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) fail(path);
  data_ = static_cast<const std::uint8_t*>(view);  // the view outlives both handles
}

void MappedFile::release(std::size_t offset, std::size_t size) const {
  if (offset >= size_) return;
  // On pages that are not locked, VirtualUnlock takes them out of the
  // working set; its "not locked" failure is the expected answer.
  VirtualUnlock(const_cast<std::uint8_t*>(data_) + offset, std::min(size, size_ - offset));
}

MappedFile::~MappedFile() {
  if (data_) UnmapViewOfFile(data_);
}

}  // namespace klipora::fs
