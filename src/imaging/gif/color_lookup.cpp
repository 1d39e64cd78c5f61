/*
 * Builds and fills the fast lookup's cache of 32768 cells. At construction each palette entry
 * claims the cell it falls in; any cell still empty is filled on its first lookup by a full
 * search.
 */
#include "imaging/gif/color_lookup.h"

#include <algorithm>

namespace klipora::imaging::gif {

namespace {

// Keeps the top five bits of each channel; red 200, green 100, blue 50 give 6*1024 + 12*32 + 25 =
// 6553.
unsigned cellOf(int red, int green, int blue) {
  return static_cast<unsigned>((blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3));
}

}  // namespace

TFastColorLookup::TFastColorLookup(const Palette& palette)
    : TColorLookup(static_cast<int>(std::min<std::size_t>(palette.size(), 256))),
      cells_(std::make_unique<std::uint32_t[]>(kCells)) {
  for (int i = 0; i < colorCount_; ++i) {
    const PaletteEntry& e = palette[static_cast<std::size_t>(i)];
    entries_[static_cast<std::size_t>(i)] = {e.red, e.green, e.blue};
  }
  empty_ = answerFor(0) ^ 0x100;
  std::fill(cells_.get(), cells_.get() + kCells, empty_);
  for (int i = 0; i < colorCount_; ++i) {
    const Rgb& e = entries_[static_cast<std::size_t>(i)];
    std::uint32_t& cell = cells_[cellOf(e.red, e.green, e.blue)];
    // When two entries share a cell, the lower index keeps it.
    if (cell == empty_) cell = answerFor(i);
  }
}

std::uint32_t TFastColorLookup::answerFor(int index) const {
  const Rgb& e = entries_[static_cast<std::size_t>(index)];
  return static_cast<std::uint32_t>(index) | (std::uint32_t{e.red} << 8) |
         (std::uint32_t{e.green} << 16) | (std::uint32_t{e.blue} << 24);
}

std::uint32_t TFastColorLookup::fill(unsigned cell, int red, int green, int blue) {
  int best = 0;
  // Above any reachable distance (at most 3 * 255 = 765), so entry 0 is taken first; strict <
  // keeps the lowest index on ties.
  int bestDistance = 196608;
  for (int i = 0; i < colorCount_; ++i) {
    const Rgb& e = entries_[static_cast<std::size_t>(i)];
    const int distance =
        std::abs(e.red - red) + std::abs(e.green - green) + std::abs(e.blue - blue);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // Later colours in the same cell reuse this answer without searching, even where another entry
  // would be nearer to them.
  return cells_[cell] = answerFor(best);
}

}  // namespace klipora::imaging::gif
