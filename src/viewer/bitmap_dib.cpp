/*
 * Fills a GDI bitmap header and colour table from a bitmap's width, depth and palette.
 */
#include "viewer/bitmap_dib.h"

#include <algorithm>

namespace klipora::viewer {

DibInfo dibInfoOf(const imaging::Bitmap& bitmap, int rows) {
  DibInfo info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = bitmap.width();
  // A negative height marks the rows as top-down, so row 0 is drawn at the top.
  info.header.biHeight = -rows;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitmap.bitsPerPixel());
  info.header.biCompression = BI_RGB;
  const std::size_t colours = std::min<std::size_t>(bitmap.palette().size(), 256);
  info.header.biClrUsed = static_cast<DWORD>(colours);
  for (std::size_t i = 0; i < colours; ++i) {
    const imaging::PaletteEntry& entry = bitmap.palette()[i];
    // RGBQUAD orders blue, green, red, then a reserved zero.
    info.colours[i] = {entry.blue, entry.green, entry.red, 0};
  }
  return info;
}

}  // namespace klipora::viewer
