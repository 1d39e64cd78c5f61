#include "viewer/fit_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "imaging/pixel_rows.h"

namespace klipora::viewer {
namespace {

using imaging::Bitmap;

// The source's pixels at 24 bits, read straight into one new bitmap.
Bitmap bgr24Of(const Bitmap& source) {
  Bitmap out(source.width(), source.height(), 24);
  for (int y = 0; y < source.height(); ++y) imaging::readBgr24Row(source, y, out.row(y));
  return out;
}

// Rounds half to even, as the default floating-point rounding mode does.
int roundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The source coordinate each of `count` target coordinates takes its pixel
// from, for a source side of srcSize drawn over drawnSize target pixels.
std::vector<int> sourceIndexes(int count, int srcSize, int drawnSize) {
  std::vector<int> indexes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    indexes[static_cast<std::size_t>(i)] =
        static_cast<int>(static_cast<long long>(i) * srcSize / drawnSize);
  }
  return indexes;
}

int pixelAt(const std::uint8_t* row, int x, int bits) {
  const int perByte = 8 / bits;
  const int shift = 8 - bits - (x % perByte) * bits;
  return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

void setPixelAt(std::uint8_t* row, int x, int bits, int value) {
  const int perByte = 8 / bits;
  const int shift = 8 - bits - (x % perByte) * bits;
  const int mask = ((1 << bits) - 1) << shift;
  row[x / perByte] = static_cast<std::uint8_t>((row[x / perByte] & ~mask) | (value << shift));
}

// The colour-table index that paints black, adding black when the table
// has room; nothing when a full table lacks it.
std::optional<int> blackIndex(Bitmap& target) {
  imaging::Palette& palette = target.palette();
  const imaging::PaletteEntry black{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const imaging::PaletteEntry& entry = palette[i];
    if (entry.red == 0 && entry.green == 0 && entry.blue == 0) return static_cast<int>(i);
  }
  if (palette.size() >= (std::size_t{1} << target.bitsPerPixel())) return std::nullopt;
  palette.push_back(black);
  return static_cast<int>(palette.size() - 1);
}

void fillIndexed(Bitmap& target, int index) {
  if (index == 0) return;  // pixels start zeroed
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x)
      setPixelAt(target.row(y), x, target.bitsPerPixel(), index);
  }
}

// Copies the drawn part, row by row; a target row that repeats the source
// row of the one above is copied from there.
void drawScaled(const Bitmap& source, Bitmap& target, FitSize drawn) {
  const int columns = std::min(drawn.width, target.width());
  const int rows = std::min(drawn.height, target.height());
  if (columns <= 0 || rows <= 0) return;
  const std::vector<int> fromX = sourceIndexes(columns, source.width(), drawn.width);
  const std::vector<int> fromY = sourceIndexes(rows, source.height(), drawn.height);
  const int srcBits = source.bitsPerPixel();
  const int dstBits = target.bitsPerPixel();
  const std::size_t srcBytes = static_cast<std::size_t>(srcBits / 8);
  const std::size_t dstBytes = static_cast<std::size_t>(dstBits / 8);
  // Bytes of a pixel that are colour: a 24-bit source into 32 bits leaves
  // the unused fourth byte zero.
  const std::size_t copied = std::min(srcBytes, dstBytes);
  const std::size_t usedRowBytes = (static_cast<std::size_t>(columns) * dstBits + 7) / 8;
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* out = target.row(y);
    if (y > 0 && fromY[static_cast<std::size_t>(y)] == fromY[static_cast<std::size_t>(y) - 1]) {
      std::memcpy(out, target.row(y - 1), usedRowBytes);
      continue;
    }
    const std::uint8_t* in = source.row(fromY[static_cast<std::size_t>(y)]);
    if (srcBits < 8) {
      for (int x = 0; x < columns; ++x) {
        setPixelAt(out, x, dstBits, pixelAt(in, fromX[static_cast<std::size_t>(x)], srcBits));
      }
    } else {
      for (int x = 0; x < columns; ++x) {
        std::memcpy(out + static_cast<std::size_t>(x) * dstBytes,
                    in + static_cast<std::size_t>(fromX[static_cast<std::size_t>(x)]) * srcBytes,
                    copied);
      }
    }
  }
}

}  // namespace

FitSize fittedSize(int srcW, int srcH, int W, int H) {
  if (srcW <= 0 || srcH <= 0) return {};
  const bool enlarges = W > srcW && H > srcH;
  FitSize size;
  if (srcW > srcH) {
    size = {W, roundEven(static_cast<double>(srcH) * W / srcW)};
  } else {
    size = {roundEven(static_cast<double>(srcW) * H / srcH), H};
  }
  if (!enlarges) {
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
  }
  return size;
}

Bitmap fitPicture(const Bitmap& source, int W, int H, int displayBitsPerPixel) {
  const bool enlarges = W > source.width() && H > source.height();
  const int displayBits = displayBitsPerPixel == 32 ? 32 : 24;
  const int depth = enlarges || source.bitsPerPixel() == 0 ? displayBits : source.bitsPerPixel();
  Bitmap target(W, H, depth);
  if (source.empty() || target.empty()) return target;
  const FitSize drawn = fittedSize(source.width(), source.height(), W, H);
  if (depth <= 8) {
    target.palette() = source.palette();
    if (const std::optional<int> black = blackIndex(target)) {
      fillIndexed(target, *black);
    } else {
      // A full colour table without black cannot paint the background.
      Bitmap target24(W, H, 24);
      drawScaled(bgr24Of(source), target24, drawn);
      return target24;
    }
  }
  if (depth == source.bitsPerPixel() || source.bitsPerPixel() >= 24) {
    drawScaled(source, target, drawn);
  } else {
    drawScaled(bgr24Of(source), target, drawn);
  }
  return target;
}

}  // namespace klipora::viewer
