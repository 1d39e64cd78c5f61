#pragma once
// PNG files through libpng, for the screenshot window and kliptool.
#include <cstdint>
#include <span>

#include "imaging/bitmap.h"

namespace klipora::imaging {

// Decodes a whole PNG stream into a 24-bit bitmap (transparent pixels are
// laid on black). Raises klipora::Error on a damaged, cut-short or foreign
// stream.
Bitmap readPng(std::span<const std::uint8_t> data);

}  // namespace klipora::imaging
