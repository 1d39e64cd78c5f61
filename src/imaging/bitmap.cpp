/*
 * Checks bitmap sizes and depths, computes padded row lengths and converts any supported depth to
 * 24 bits per pixel. The constructors and setSize set the geometry only after every check has
 * passed. The pixel vector relies on the zeroing allocator, so resizing adds memory without
 * writing to it.
 */
#include "imaging/bitmap.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/error.h"
#include "imaging/pixel_rows.h"

namespace klipora::imaging {

namespace {

bool supportedDepth(int bits) {
  // Any other depth, including 0, is rejected by setSize.
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::size_t Bitmap::strideFor(int width, int bitsPerPixel) {
  // Rounds the row up to whole 32-bit words: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
  // bytes, and a width of 5 at 1 bit gives 4 bytes.
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel) {
  setSize(width, height, bitsPerPixel);
  // The allocator's argument-free construct writes nothing, so this resize only takes zeroed
  // memory.
  pixels_.resize(stride_ * static_cast<std::size_t>(height_));  // zeroed by the allocator
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel, Pixels pixels) {
  setSize(width, height, bitsPerPixel);
  const std::size_t size = stride_ * static_cast<std::size_t>(height_);
  if (pixels.size() < size) throw Error("Pixel memory too small for the bitmap");
  pixels_ = std::move(pixels);
  // This only shrinks or keeps the size, since the check above ensured enough bytes; the surplus
  // is dropped and the kept bytes are untouched.
  pixels_.resize(size);
}

void Bitmap::setSize(int width, int height, int bitsPerPixel) {
  if (!supportedDepth(bitsPerPixel)) {
    throw Error("Unsupported bitmap depth: " + std::to_string(bitsPerPixel));
  }
  if (width < 0 || height < 0) throw Error("Invalid bitmap size");
  const std::size_t stride = strideFor(width, bitsPerPixel);
  // The division avoids overflowing stride * height, and the height test keeps it from dividing by
  // zero.
  if (height != 0 && stride > kMaxPixelBytes / static_cast<std::size_t>(height)) {
    throw Error("Bitmap too large: " + std::to_string(width) + " x " + std::to_string(height));
  }
  // The fields change only after all checks, so a throw leaves the bitmap as it was.
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  stride_ = stride;
}

Bitmap::Pixels Bitmap::releasePixels() {
  Pixels pixels = std::move(pixels_);
  *this = Bitmap();
  return pixels;
}

void Bitmap::convertTo24Bits() {
  // Depth 0 is a default-constructed bitmap with nothing to convert.
  if (bitsPerPixel_ == 24 || bitsPerPixel_ == 0) return;
  const std::size_t stride24 = strideFor(width_, 24);
  // A 32-bit row is width * 4 bytes, never shorter than the 24-bit stride. Within a row,
  // destination 3x never passes source 4x, and each pixel's bytes are read before they are
  // written.
  if (bitsPerPixel_ == 32) {
    // The 24-bit image is never larger, and every pixel lands at or before
    // the place it is read from, so the conversion needs no second buffer.
    std::uint8_t* base = pixels_.data();
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* src = base + static_cast<std::size_t>(y) * stride_;
      std::uint8_t* dst = base + static_cast<std::size_t>(y) * stride24;
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t b = src[4 * x], g = src[4 * x + 1], r = src[4 * x + 2];
        dst[3 * x] = b;
        dst[3 * x + 1] = g;
        dst[3 * x + 2] = r;
      }
      // Zeroes the tail of the row, which still holds leftover 32-bit bytes.
      std::memset(dst + 3 * static_cast<std::size_t>(width_), 0,
                  stride24 - 3 * static_cast<std::size_t>(width_));
    }
    pixels_.resize(stride24 * static_cast<std::size_t>(height_));
  } else {
    // The other depths grow to 24 bits, so they need a new buffer; the colour table is dropped
    // only after every row has been read.
    decltype(pixels_) out(stride24 * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      readBgr24Row(*this, y, out.data() + static_cast<std::size_t>(y) * stride24);
    }
    pixels_ = std::move(out);
  }
  bitsPerPixel_ = 24;
  stride_ = stride24;
  palette_.clear();
}

}  // namespace klipora::imaging
