#pragma once
// Reading a picture back from the clipboard: the GIF data Klipora places
// there, or a bitmap.
#include <windows.h>

#include <memory>

#include "imaging/gif/gif_image.h"

namespace klipora::capture {

// A GIF image from clipboard data of `format`: "GIF Image" (the complete GIF
// stream) or CF_BITMAP (imported as the image's frame, `palette` giving a
// palette bitmap's colours). Without `data` the data is fetched from the
// clipboard, opened for `owner`. Raises "Format der Zwischenablage wird
// nicht unterstützt" for other formats and missing data, and the reader's
// errors for damaged GIF data.
std::unique_ptr<imaging::gif::TGIFImage> loadGifFromClipboard(HWND owner, UINT format,
                                                              HANDLE data = nullptr,
                                                              HPALETTE palette = nullptr);

// The clipboard's bitmap as 24-bit pixels (a palette bitmap through the
// clipboard's palette). Raises "Format der Zwischenablage wird nicht
// unterstützt" when there is none.
imaging::Bitmap bitmapFromClipboard(HWND owner);

// The first format on the clipboard, in the clipboard's own order, that a
// picture can be read from ("GIF Image" or CF_BITMAP). Raises
// "Ungültiges Zwischenablagenformat" when there is none.
UINT clipboardPictureFormat(HWND owner);

}  // namespace klipora::capture
