/*
 * Owns bitmaps compatible with the screen and reads any device-dependent bitmap out as 24-bit
 * top-down pixels through GetDIBits, with an optional palette applied on the screen DC.
 */
#include "capture/screen_bitmap.h"

#include "base/error.h"
#include "base/strings.h"

namespace klipora::capture {

bool ScreenBitmap::create(int width, int height) {
  // Resetting first means a refused or zero size leaves the object empty with width and height 0.
  reset();
  if (width <= 0 || height <= 0) return false;
  ui::WindowDc screen(nullptr);
  handle_.reset(CreateCompatibleBitmap(screen.get(), width, height));
  if (!handle_) return false;
  width_ = width;
  height_ = height;
  return true;
}

void ScreenBitmap::reset() {
  handle_.reset();
  width_ = height_ = 0;
}

imaging::Bitmap bitmapPixels24(HBITMAP bitmap, HPALETTE palette) {
  BITMAP size{};
  if (!bitmap || !GetObjectW(bitmap, sizeof size, &size) || size.bmWidth <= 0 ||
      size.bmHeight <= 0) {
    throw Error(text::NoPicture);
  }
  imaging::Bitmap out(size.bmWidth, size.bmHeight, 24);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.bmWidth;
  info.bmiHeader.biHeight = -size.bmHeight;  // top-down, as the bitmap type keeps its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  ui::WindowDc dc(nullptr);
  // The palette is selected and realised on the screen DC so GetDIBits maps palette indices
  // through it; the previous palette is put back afterwards.
  const HPALETTE previous = palette ? SelectPalette(dc.get(), palette, FALSE) : nullptr;
  if (palette) RealizePalette(dc.get());
  const int rows = GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(size.bmHeight), out.row(0),
                             &info, DIB_RGB_COLORS);
  if (previous) SelectPalette(dc.get(), previous, FALSE);
  // GetDIBits returns the number of rows copied; anything short of the full height, including 0 on
  // failure, is refused.
  if (rows != size.bmHeight) throw Error(text::PictureUnreadable);
  return out;
}

// No palette is passed, so a screen bitmap is read with the screen DC's current colours.
imaging::Bitmap toBitmap24(const ScreenBitmap& screen) { return bitmapPixels24(screen.handle()); }

}  // namespace klipora::capture
