#pragma once
// An in-memory bitmap laid out like a Windows DIB section: rows addressable
// top-down, each padded to a multiple of 4 bytes, 24-bit pixels in the order
// blue, green, red; indexed depths (1, 4, 8) carry a colour table.
// 16-bit pixels are little-endian 5-5-5 (bit 15 unused), 32-bit pixels are
// blue, green, red and an unused byte.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "base/page_memory.h"

namespace klipora::imaging {

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::vector<PaletteEntry>;

class Bitmap {
  // Pixel memory starts zeroed from the allocator (for a screen-sized
  // bitmap, pages fresh from the system), so a bitmap is not cleared twice
  // before its pixels are written. Elements are only created in storage the
  // allocator has just zeroed: the pixels never grow after a shrink.
  template <typename T>
  struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
      if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
      return static_cast<T*>(memory::allocateZeroed(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
      memory::freeZeroed(memory, count * sizeof(T));
    }
    // Value-initialisation would write the zeros the allocator already gave.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
      return true;
    }
  };

 public:
  // The pixel memory, as releasePixels hands it over.
  using Pixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

  // Pixel memory is capped so that a corrupt or hostile size fails cleanly
  // instead of exhausting memory.
  static constexpr std::size_t kMaxPixelBytes = std::size_t{1} << 30;

  Bitmap() = default;
  Bitmap(const Bitmap&) = default;
  Bitmap& operator=(const Bitmap&) = default;
  // A bitmap moved from is empty, not a size without pixels.
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept {
    if (this != &other) {
      width_ = std::exchange(other.width_, 0);
      height_ = std::exchange(other.height_, 0);
      bitsPerPixel_ = std::exchange(other.bitsPerPixel_, 0);
      stride_ = std::exchange(other.stride_, 0);
      pixels_ = std::move(other.pixels_);
      other.pixels_.clear();
      palette_ = std::move(other.palette_);
      other.palette_.clear();
    }
    return *this;
  }
  // Pixels start zeroed. Depth is one of 1, 4, 8, 16, 24, 32; a width or
  // height of 0 gives an empty bitmap. Throws klipora::Error on a negative
  // size, another depth or more than kMaxPixelBytes of pixels.
  Bitmap(int width, int height, int bitsPerPixel);
  // A bitmap of this size and depth in memory another bitmap has released,
  // which must hold at least strideFor(width, bitsPerPixel) * height bytes.
  // The bytes stay as they are; only as many as the new bitmap needs are
  // kept in use.
  Bitmap(int width, int height, int bitsPerPixel, Pixels pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return bitsPerPixel_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::size_t stride() const { return stride_; }

  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * stride_;
  }

  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }

  // Bytes per row for a width and depth, padded to 4 bytes.
  static std::size_t strideFor(int width, int bitsPerPixel);

  // Hands over the pixel memory (stride() bytes per row, top row first) and
  // leaves an empty bitmap behind.
  Pixels releasePixels();

  // Converts the pixels to 24 bits per pixel in place (the colour table is
  // dropped). A 24-bit bitmap is left as it is.
  void convertTo24Bits();

 private:
  // Checks and takes the size and depth; the pixel memory is the caller's.
  void setSize(int width, int height, int bitsPerPixel);

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  std::size_t stride_ = 0;
  Pixels pixels_;
  Palette palette_;
};

}  // namespace klipora::imaging
