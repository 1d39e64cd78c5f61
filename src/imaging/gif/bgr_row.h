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

// Whether the nine pixels from `first` on all have one colour: then each of
// the last 24 bytes equals the byte three before it. Screens are mostly
// runs; the passes over the pixels skip eight pixels that repeat the one
// before them with this one test.
inline bool sameNinePixels(const std::uint8_t* first) {
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
  };
  const std::uint8_t* p = first + 3;
  return ((word(p - 3) ^ word(p)) | (word(p + 5) ^ word(p + 8)) | (word(p + 13) ^ word(p + 16))) ==
         0;
}

}  // namespace klipora::imaging::gif
