#pragma once
// A picture's pixels as the device-independent bitmap GDI draws from: the
// header and colour table for its rows, which already have the DIB layout.
#include <windows.h>

#include "imaging/bitmap.h"

namespace klipora::viewer {

struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// `rows` rows of `bitmap` from any row on, described as a top-down image of
// their own.
DibInfo dibInfoOf(const imaging::Bitmap& bitmap, int rows);

}  // namespace klipora::viewer
