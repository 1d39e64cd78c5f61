/*
 * Maps a bitmap's screen size to a printer rectangle: both sides are scaled by one factor and then
 * shifted by the margin.
 */
#include "viewer/print_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace klipora::viewer {
namespace {

// Truncated, and kept within what a GDI coordinate can hold.
int scaledSide(int side, double factor) {
  const double scaled = std::trunc(side * factor);
  // Capping at int max minus the margin keeps the right and bottom sums in printRect from
  // overflowing; for example 800 px at 600 dpi over 96 gives 5000, so right is 5020.
  const double highest = std::numeric_limits<int>::max() - kPrintMargin;
  return static_cast<int>(std::clamp(scaled, 0.0, highest));
}

}  // namespace

PrintRect printRect(int bitmapWidth, int bitmapHeight, int dpiX, int dpiY, int screenDpi) {
  const double factor =
      static_cast<double>(std::max(dpiX, dpiY)) / (screenDpi > 0 ? screenDpi : 96);
  return {kPrintMargin, kPrintMargin, kPrintMargin + scaledSide(bitmapWidth, factor),
          kPrintMargin + scaledSide(bitmapHeight, factor)};
}

}  // namespace klipora::viewer
