/*
 * Gets a picture off the clipboard as a GIF image, either by reading a complete "GIF Image" stream
 * or by importing a bitmap as the image's frame. loadGifFromClipboard either works on a handle it
 * is given or opens the clipboard itself and fetches the data. A bitmap with neither data nor
 * palette given goes through bitmapFromClipboard, which opens the clipboard on its own.
 * clipboardPictureFormat picks which of the two formats to ask for.
 */
#include "capture/clipboard_picture.h"

#include <cstdint>
#include <optional>
#include <span>

#include "app/ui/handles.h"
#include "base/error.h"
#include "base/strings.h"
#include "capture/clipboard.h"
#include "capture/screen_bitmap.h"

namespace klipora::capture {
namespace {

// Only these two formats have a reading path below; every other format is refused before any
// clipboard access.
bool isPictureFormat(UINT format) { return format == gifClipboardFormat() || format == CF_BITMAP; }

}  // namespace

imaging::Bitmap bitmapFromClipboard(HWND owner) {
  const ClipboardScope open(owner);
  const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!bitmap) throw Error(text::ClipboardFormatUnsupported);
  // The palette is fetched only when the clipboard offers one, so a bitmap without a palette is
  // read with nullptr.
  const auto palette = IsClipboardFormatAvailable(CF_PALETTE)
                           ? static_cast<HPALETTE>(GetClipboardData(CF_PALETTE))
                           : nullptr;
  return bitmapPixels24(bitmap, palette);
}

std::unique_ptr<imaging::gif::TGIFImage> loadGifFromClipboard(HWND owner, UINT format, HANDLE data,
                                                              HPALETTE palette) {
  if (!isPictureFormat(format)) throw Error(text::ClipboardFormatUnsupported);
  auto image = std::make_unique<imaging::gif::TGIFImage>();
  // This path returns before `open` is declared, so the clipboard is never opened twice at once.
  if (format == CF_BITMAP && !data && !palette) {
    image->assign(bitmapFromClipboard(owner));
    return image;
  }
  // The scope lives until the function returns, so a handle fetched here is read while the
  // clipboard is still open; a caller-supplied handle opens nothing.
  std::optional<ClipboardScope> open;
  if (!data) {
    open.emplace(owner);
    data = GetClipboardData(format);
    if (format == CF_BITMAP && !palette && IsClipboardFormatAvailable(CF_PALETTE)) {
      palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    }
  }
  if (!data) throw Error(text::ClipboardFormatUnsupported);

  if (format == CF_BITMAP) {
    image->assign(bitmapPixels24(static_cast<HBITMAP>(data), palette));
    return image;
  }
  // The block may be larger than the stream; the reader stops at the trailer.
  const SIZE_T size = GlobalSize(data);
  ui::GlobalLockScope locked(data);
  // A block that cannot be locked is reported as unsupported data, not as a reader error.
  if (!locked.data()) throw Error(text::ClipboardFormatUnsupported);
  image->loadFromMemory(std::span<const std::uint8_t>(locked.data(), size));
  return image;
}

UINT clipboardPictureFormat(HWND owner) {
  ClipboardScope open(owner);
  // EnumClipboardFormats yields 0 after the last format, so the first match wins; with CF_BITMAP
  // listed before "GIF Image", CF_BITMAP is returned.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (isPictureFormat(format)) return format;
  }
  throw Error(text::ClipboardNoPicture);
}

}  // namespace klipora::capture
