/*
 * Draws each FTP browser picture at the size for a DPI and wraps its pixels in a 32-bit DIB
 * section. Those sections become either one image list holding every picture or a single icon.
 */
#include "app/browser_image_list.h"

#include <cstring>

#include "app/ui/dpi.h"
#include "upload/browser_pictures.h"

namespace klipora {
namespace {

// A top-down 32-bit DIB section holding the picture's premultiplied pixels.
ui::BitmapHandle pictureBitmap(const upload::Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.size;
  // A negative height makes the rows run top-down, matching the order in which the picture's
  // pixels are copied.
  info.bmiHeader.biHeight = -picture.size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ui::BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap && bits) {
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof picture.pixels[0]);
  }
  return bitmap;
}

}  // namespace

int browserPictureSize(int dpi) { return ui::scaleForDpi(16, dpi); }

ImageListHandle browserImageList(int dpi) {
  const int size = browserPictureSize(dpi);
  ImageListHandle list(ImageList_Create(size, size, ILC_COLOR32, upload::kBrowserImageCount, 0));
  // Pictures are added in enum order, so an image list index equals its BrowserImage value.
  for (int index = 0; index < upload::kBrowserImageCount; ++index) {
    const auto bitmap =
        pictureBitmap(upload::drawBrowserPicture(upload::BrowserImage(index), size));
    // The image list copies the bitmap, so the temporary DIB can be freed at the end of each loop
    // pass.
    ImageList_Add(list.get(), bitmap.get(), nullptr);
  }
  return list;
}

ui::IconHandle browserIcon(upload::BrowserImage image, int dpi) {
  const int size = browserPictureSize(dpi);
  const auto color = pictureBitmap(upload::drawBrowserPicture(image, size));
  // The alpha channel decides; the mask only has to exist.
  ui::BitmapHandle mask(CreateBitmap(size, size, 1, 1, nullptr));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  // CreateIconIndirect copies both bitmaps, so the color bitmap and the mask are released on
  // return.
  return ui::IconHandle(CreateIconIndirect(&info));
}

}  // namespace klipora
