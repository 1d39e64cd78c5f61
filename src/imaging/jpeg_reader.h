#pragma once
// JPEG files through libjpeg, for the screenshot window and kliptool.
#include <cstdint>
#include <span>

#include "imaging/bitmap.h"

namespace klipora::imaging {

// Decodes a baseline or progressive JPEG stream into a 24-bit bitmap.
// Raises klipora::Error on a foreign stream and also on damaged or cut-short
// data, which libjpeg would otherwise only warn about and fill with grey.
Bitmap readJpeg(std::span<const std::uint8_t> data);

}  // namespace klipora::imaging
