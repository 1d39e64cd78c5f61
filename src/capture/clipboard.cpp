#include "capture/clipboard.h"

#include <cstring>

#include "base/error.h"
#include "base/strings.h"
#include "imaging/encode_image.h"

namespace klipora::capture {

ClipboardScope::ClipboardScope(HWND owner) : ui::ClipboardOpenScope(owner) {
  if (!isOpen()) throw Error(text::ClipboardBusy);
}

void copyBitmapToClipboard(HWND owner, const ScreenBitmap& bitmap) {
  // The clipboard takes ownership of what it is given, so it gets a copy
  // and the caller keeps its bitmap. The copy stays ours until it is taken.
  ui::BitmapHandle copy(static_cast<HBITMAP>(CopyImage(bitmap.handle(), IMAGE_BITMAP, 0, 0, 0)));
  if (!copy) throw Error(text::ClipboardBusy);
  ClipboardScope open(owner);
  EmptyClipboard();
  if (!SetClipboardData(CF_BITMAP, copy.get())) throw Error(text::ClipboardBusy);
  copy.release();
}

UINT gifClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"GIF Image");
  return format;
}

void copyGifToClipboard(HWND owner, const imaging::Bitmap& capture, int colour, int dither) {
  // The same bytes a save writes: one encoder for both.
  imaging::MemoryStream stream;
  imaging::EncodeOptions options;
  options.format = imaging::ifGIF;
  options.gifColour = colour;
  options.gifDither = dither;
  imaging::EncodeImage(capture, options, stream);
  const std::vector<std::uint8_t>& bytes = stream.bytes();

  ui::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!block) throw Error(text::ClipboardOutOfMemory);
  {
    ui::GlobalLockScope locked(block.get());
    if (!locked.data()) throw Error(text::ClipboardOutOfMemory);
    std::memcpy(locked.data(), bytes.data(), bytes.size());
  }
  ClipboardScope open(owner);
  EmptyClipboard();
  if (!SetClipboardData(gifClipboardFormat(), block.get())) {
    throw Error(text::GifClipboardRejected);
  }
  block.release();
}

}  // namespace klipora::capture
