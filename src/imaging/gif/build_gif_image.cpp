/*
 * Maps the two stored GIF settings to reduction and dither modes, reduces the bitmap's colours
 * with them, and wraps the 8-bit result in a new image. The progress receiver is set on the image
 * before the frame is assigned.
 */
#include "imaging/gif/build_gif_image.h"

#include <utility>

#include "imaging/gif/color_reduction.h"

namespace klipora::imaging::gif {

namespace {

std::unique_ptr<TGIFImage> imageOf(Bitmap&& reduced, GifProgressReceiver* progress) {
  auto image = std::make_unique<TGIFImage>();
  image->setProgressReceiver(progress);
  image->assign(std::move(reduced));
  return image;
}

}  // namespace

std::unique_ptr<TGIFImage> BuildGifImage(Bitmap& bitmap, int colorIndex, int ditherIndex,
                                         GifProgressReceiver* progress) {
  const GifModes modes = GifModesFromSettings(colorIndex, ditherIndex);
  return imageOf(ReduceBitmapColors(bitmap, modes.reduction, modes.dither, 0, nullptr), progress);
}

std::unique_ptr<TGIFImage> BuildGifImage(Bitmap&& bitmap, int colorIndex, int ditherIndex,
                                         GifProgressReceiver* progress) {
  const GifModes modes = GifModesFromSettings(colorIndex, ditherIndex);
  // The moved bitmap's pixel memory is reused for the reduced result, so nothing the caller held
  // keeps its pixels.
  return imageOf(ReduceBitmapColors(std::move(bitmap), modes.reduction, modes.dither), progress);
}

}  // namespace klipora::imaging::gif
