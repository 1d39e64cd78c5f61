#include "image_input.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/mapped_file.h"
#include "imaging/bmp_file.h"
#include "imaging/pixel_rows.h"

namespace klipora::kliptool {
namespace {

using Bytes = std::span<const std::uint8_t>;

// How much of the file is read before it is let go again.
constexpr std::size_t kReadAtOnce = 1 << 20;

// One header number of a PPM, after whitespace and comments; `at` moves past
// it and the one whitespace byte that ends it.
int ppmNumber(Bytes file, std::size_t& at) {
  while (at < file.size() && (file[at] == '#' || std::isspace(file[at]))) {
    if (file[at] == '#') {
      while (at < file.size() && file[at] != '\n') ++at;
    } else {
      ++at;
    }
  }
  if (at >= file.size() || !std::isdigit(file[at])) throw Error("Invalid PPM header");
  long value = 0;
  for (; at < file.size() && std::isdigit(file[at]); ++at) {
    value = value * 10 + (file[at] - '0');
    if (value > 1'000'000) throw Error("Invalid PPM header");
  }
  ++at;  // exactly one whitespace byte ends a number
  return static_cast<int>(value);
}

// The mapped file's rows are swapped straight into the bitmap, a megabyte at
// a time: the image is never copied into a buffer first, nor held in memory
// twice.
imaging::Bitmap readPpm(const fs::MappedFile& mapped) {
  const Bytes file = mapped.bytes();
  std::size_t at = 2;
  const int width = ppmNumber(file, at);
  const int height = ppmNumber(file, at);
  const int maxValue = ppmNumber(file, at);
  if (maxValue != 255) throw Error("Only 8-bit PPM files are supported");
  imaging::Bitmap bitmap(width, height, 24);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // Within the bitmap's own size cap, so the product cannot overflow.
  const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
  if (at > file.size() || file.size() - at < pixelBytes) throw Error("PPM file is cut short");
  if (rowBytes == 0) return bitmap;
  const std::size_t rowsAtOnce = std::max<std::size_t>(1, kReadAtOnce / rowBytes);
  for (int y = 0; y < height;) {
    const int last = static_cast<int>(std::min<std::size_t>(y + rowsAtOnce, height));
    const std::size_t from = at + static_cast<std::size_t>(y) * rowBytes;
    const std::size_t size = static_cast<std::size_t>(last - y) * rowBytes;
    for (; y < last; ++y) {
      imaging::swapRedBlue(file.data() + at + static_cast<std::size_t>(y) * rowBytes, bitmap.row(y),
                           static_cast<std::size_t>(width));
    }
    mapped.release(from, size);
  }
  return bitmap;
}

}  // namespace

imaging::Bitmap readImageFile(const std::string& path) {
  const fs::MappedFile file(path);
  const Bytes bytes = file.bytes();
  if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6') return readPpm(file);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return imaging::readBmp(bytes);
  throw Error("Unknown image format: " + path);
}

}  // namespace klipora::kliptool
