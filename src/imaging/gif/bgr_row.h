#pragma once
// The colours of a 24-bit row (blue, green, red per pixel) as one number
// each, blue | green << 8 | red << 16. Nothing past the row is read.
#include <bit>
#include <cstdint>
#include <cstring>

namespace klipora::imaging::gif {

inline std::uint32_t bgrAt(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// p[3] must be readable.
inline std::uint32_t bgrWordAt(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word & 0xFFFFFF;
  } else {
    return bgrAt(p);
  }
}

// The colour of pixel x of a row of `width` pixels: one four-byte read for
// every pixel but the last, which is read byte by byte.
inline std::uint32_t bgrOf(const std::uint8_t* row, int x, int width) {
  const std::uint8_t* p = row + 3 * x;
  return x < width - 1 ? bgrWordAt(p) : bgrAt(p);
}

}  // namespace klipora::imaging::gif
