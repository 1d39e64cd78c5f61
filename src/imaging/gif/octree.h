#pragma once
// Octree colour quantizer: sees every pixel once, merges the deepest, most
// recently created branch whenever there are more leaves than allowed, and
// writes the average colour of each leaf in tree order.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap.h"

namespace klipora::imaging::gif {

class TColorQuantizer {
 public:
  // colorBits is the depth of the tree's bottom level, at most 8.
  TColorQuantizer(int maxColors, int colorBits);

  // Feeds every pixel of a 24-bit bitmap, rows top to bottom.
  void ProcessBitmap(const Bitmap& bgr24);
  // Adds one pixel and merges until the leaf limit holds again.
  void addPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  int leafCount() const { return leafCount_; }

  // Writes the leaf colours from table[0] on (at most table.size() of them)
  // and leaves the rest alone; returns the number written.
  int WriteColorTable(std::span<PaletteEntry> table) const;

 private:
  static constexpr std::int32_t kNone = -1;
  static constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;  // above any 24-bit colour

  // The descent reads only the children and the leaf flag, so the sums live
  // apart and a node takes 40 bytes.
  struct Node {
    std::array<std::int32_t, 8> children{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::int32_t next = kNone;
    bool isLeaf = false;
  };
  // 64-bit so that large images cannot overflow the sums.
  struct Sums {
    std::int64_t pixelCount = 0;
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
  };

  std::int32_t createNode(int level);
  std::int32_t AddPixelColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // False when there is nothing left to merge.
  bool ReduceOnce();
  // Adds `count` pixels of a colour whose path already ends in a leaf.
  void addKnown(std::uint32_t color, std::uint32_t count);
  void addTo(std::int32_t leaf, std::uint32_t color, std::uint32_t count);

  // Nodes live in one pool and refer to each other by index; merged nodes'
  // slots are reused, so memory follows the leaf limit, not the image.
  std::vector<Node> nodes_;
  std::vector<Sums> sums_;
  std::vector<std::int32_t> freeNodes_;
  std::int32_t root_ = kNone;
  int leafCount_ = 0;
  std::array<std::int32_t, 9> reducible_{kNone, kNone, kNone, kNone, kNone,
                                         kNone, kNone, kNone, kNone};
  int maxColors_;
  int colorBits_;
};

}  // namespace klipora::imaging::gif
