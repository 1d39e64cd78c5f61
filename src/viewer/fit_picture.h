#pragma once
// The resize command's scaling: the picture scaled with its aspect ratio
// kept, nearest neighbour (rows and columns repeated or dropped, no
// filtering), at the top-left of a black canvas of exactly the asked size.
#include "imaging/bitmap.h"

namespace klipora::viewer {

struct FitSize {
  int width = 0;
  int height = 0;
  bool operator==(const FitSize&) const = default;
};

// The size a srcW x srcH picture is drawn at in a W x H canvas: the full
// width for a landscape source, else the full height, the other side in
// proportion (rounded half to even, and never 0 unless the canvas is larger
// than the source both ways). It may exceed the canvas, which cuts it off.
FitSize fittedSize(int srcW, int srcH, int W, int H);

// A W x H bitmap with `source` fitted in. It keeps the source's depth (and
// colour table, black added when missing) unless it is larger than the
// source both ways; then it has `displayBitsPerPixel` (24 or 32; anything
// else gives 24). Raises klipora::Error for a size no bitmap can have.
imaging::Bitmap fitPicture(const imaging::Bitmap& source, int W, int H, int displayBitsPerPixel);

}  // namespace klipora::viewer
