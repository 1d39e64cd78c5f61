#include "image_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/pixel_rows.h"

namespace klipora::kliptool {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One header number of a PPM, after whitespace and comments.
int ppmNumber(std::FILE* file) {
  int c = std::fgetc(file);
  while (c == '#' || std::isspace(c)) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(file);
    }
    c = std::fgetc(file);
  }
  long value = 0;
  if (!std::isdigit(c)) throw Error("Invalid PPM header");
  while (std::isdigit(c)) {
    value = value * 10 + (c - '0');
    if (value > 1'000'000) throw Error("Invalid PPM header");
    c = std::fgetc(file);
  }
  // Exactly one whitespace byte ends the header's last number.
  return static_cast<int>(value);
}

// The file is read a few hundred kilobytes at a time and each row swapped
// from there into the bitmap, so the image never sits in memory twice.
imaging::Bitmap readPpm(std::FILE* file) {
  const int width = ppmNumber(file);
  const int height = ppmNumber(file);
  const int maxValue = ppmNumber(file);
  if (maxValue != 255) throw Error("Only 8-bit PPM files are supported");
  imaging::Bitmap bitmap(width, height, 24);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  if (rowBytes == 0) return bitmap;
  const std::size_t rowsPerRead = std::max<std::size_t>(1, (256 * 1024) / rowBytes);
  std::vector<std::uint8_t> stage(rowsPerRead * rowBytes);
  for (int y = 0; y < height;) {
    const std::size_t rows =
        std::min<std::size_t>(rowsPerRead, static_cast<std::size_t>(height - y));
    if (std::fread(stage.data(), rowBytes, rows, file) != rows)
      throw Error("PPM file is cut short");
    for (std::size_t r = 0; r < rows; ++r, ++y) {
      imaging::swapRedBlue(stage.data() + r * rowBytes, bitmap.row(y),
                           static_cast<std::size_t>(width));
    }
  }
  return bitmap;
}

}  // namespace

imaging::Bitmap readImageFile(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw Error("Cannot open " + path);
  char magic[2] = {};
  if (std::fread(magic, 1, 2, file.get()) != 2) throw Error("Unknown image format: " + path);
  if (magic[0] == 'P' && magic[1] == '6') return readPpm(file.get());
  if (magic[0] != 'B' || magic[1] != 'M') throw Error("Unknown image format: " + path);
  std::vector<std::uint8_t> data(magic, magic + 2);
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    data.insert(data.end(), buffer, buffer + got);
  }
  return imaging::readBmp(data);
}

}  // namespace klipora::kliptool
