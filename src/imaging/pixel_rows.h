#pragma once
// Reading any bitmap depth as 24-bit rows, for the encoders that take RGB.
#include <cstddef>
#include <cstdint>

#include "imaging/bitmap.h"

namespace klipora::imaging {

// Writes width() pixels of row y as blue, green, red into out (3 bytes a
// pixel). Indexed depths go through the colour table (indexes beyond it give
// black), 16 bits are 5-5-5, 32 bits are blue, green, red and an unused byte.
void readBgr24Row(const Bitmap& bitmap, int y, std::uint8_t* out);

// Same as readBgr24Row with the bytes of each pixel in the order red, green, blue.
void readRgb24Row(const Bitmap& bitmap, int y, std::uint8_t* out);

// Copies 3-byte pixels with their first and third bytes exchanged (blue,
// green, red <-> red, green, blue). `in` and `out` are the same buffer or do
// not overlap at all.
void swapRedBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels);

}  // namespace klipora::imaging
