#pragma once
// Save as, resize and print all work on a copy of the shown picture, never
// on the picture itself.
#include "imaging/picture_file.h"

namespace klipora::viewer {

// A GIF as its rendered 8-bit bitmap, the other kinds as their decoded
// pixels: the shown picture already holds exactly that.
inline void CopyPictureToBitmap(const imaging::Picture& picture, imaging::Bitmap& bitmap) {
  bitmap = picture.bitmap;
}

}  // namespace klipora::viewer
