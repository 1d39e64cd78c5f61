#pragma once
// The colours of a 24-bit row (blue, green, red per pixel) as one number
// each, blue | green << 8 | red << 16, in either direction. Every pixel but
// the row's last is read with one four-byte load; the last one byte by
// byte, so nothing past the row is touched.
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

// Calls visit(color, x) for x = first, first + step, ... while 0 <= x < width,
// and returns the first x outside.
template <class Visit>
int forEachBgr(const std::uint8_t* row, int width, int first, int step, Visit&& visit) {
  int x = first;
  for (; x >= 0 && x < width; x += step) {
    const std::uint8_t* p = row + 3 * x;
    visit(x < width - 1 ? bgrWordAt(p) : bgrAt(p), x);
  }
  return x;
}

}  // namespace klipora::imaging::gif
