#include "imaging/gif/octree.h"

#include <algorithm>

#include "base/error.h"
#include "imaging/gif/bgr_row.h"

namespace klipora::imaging::gif {

namespace {

std::uint32_t packColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | std::uint32_t{blue};
}

// The child taken at the level whose bit is `shift`: red is the most
// significant part of the branch index.
std::size_t branchOf(std::uint32_t color, int shift) {
  return (((color >> (16 + shift)) & 1) << 2) | (((color >> (8 + shift)) & 1) << 1) |
         ((color >> shift) & 1);
}

}  // namespace

TColorQuantizer::TColorQuantizer(int maxColors, int colorBits)
    : maxColors_(maxColors), colorBits_(colorBits) {
  if (colorBits > 8 || colorBits < 0) throw Error("ColorBits must be 8 or less");
  if (maxColors < 1) throw Error("Invalid maximum colour count");
}

std::int32_t TColorQuantizer::createNode(int level) {
  std::int32_t index;
  if (!freeNodes_.empty()) {
    index = freeNodes_.back();
    freeNodes_.pop_back();
    nodes_[static_cast<std::size_t>(index)] = Node{};
    sums_[static_cast<std::size_t>(index)] = Sums{};
  } else {
    index = static_cast<std::int32_t>(nodes_.size());
    nodes_.emplace_back();
    sums_.emplace_back();
  }
  Node& node = nodes_[static_cast<std::size_t>(index)];
  if (level == colorBits_) {
    node.isLeaf = true;
    ++leafCount_;
  } else {
    node.next = reducible_[static_cast<std::size_t>(level)];
    reducible_[static_cast<std::size_t>(level)] = index;
  }
  return index;
}

std::int32_t TColorQuantizer::AddPixelColor(std::uint8_t red, std::uint8_t green,
                                            std::uint8_t blue) {
  const std::uint32_t color = packColor(red, green, blue);
  if (root_ == kNone) root_ = createNode(0);
  std::int32_t node = root_;
  for (int level = 0;; ++level) {
    if (nodes_[static_cast<std::size_t>(node)].isLeaf) {
      addTo(node, color, 1);
      return node;
    }
    const std::size_t branch = branchOf(color, 7 - level);
    std::int32_t child = nodes_[static_cast<std::size_t>(node)].children[branch];
    if (child == kNone) {
      child = createNode(level + 1);  // may move nodes_, so index again below
      nodes_[static_cast<std::size_t>(node)].children[branch] = child;
    }
    node = child;
  }
}

void TColorQuantizer::addTo(std::int32_t leaf, std::uint32_t color, std::uint32_t count) {
  Sums& sums = sums_[static_cast<std::size_t>(leaf)];
  sums.pixelCount += count;
  sums.red += std::int64_t{color >> 16} * count;
  sums.green += std::int64_t{(color >> 8) & 0xFF} * count;
  sums.blue += std::int64_t{color & 0xFF} * count;
}

void TColorQuantizer::addKnown(std::uint32_t color, std::uint32_t count) {
  std::int32_t node = root_;
  for (int shift = 7; !nodes_[static_cast<std::size_t>(node)].isLeaf; --shift) {
    node = nodes_[static_cast<std::size_t>(node)].children[branchOf(color, shift)];
  }
  addTo(node, color, count);
}

bool TColorQuantizer::ReduceOnce() {
  int level = colorBits_ - 1;
  while (level > 0 && reducible_[static_cast<std::size_t>(level)] == kNone) --level;
  if (level < 0) return false;
  const std::int32_t index = reducible_[static_cast<std::size_t>(level)];
  if (index == kNone) return false;
  Node& node = nodes_[static_cast<std::size_t>(index)];
  Sums& sums = sums_[static_cast<std::size_t>(index)];
  reducible_[static_cast<std::size_t>(level)] = node.next;
  Sums total;
  int children = 0;
  for (std::int32_t& child : node.children) {
    if (child == kNone) continue;
    const Sums& c = sums_[static_cast<std::size_t>(child)];
    total.pixelCount += c.pixelCount;
    total.red += c.red;
    total.green += c.green;
    total.blue += c.blue;
    freeNodes_.push_back(child);
    child = kNone;
    ++children;
  }
  node.isLeaf = true;
  sums.pixelCount += total.pixelCount;
  sums.red = total.red;
  sums.green = total.green;
  sums.blue = total.blue;
  leafCount_ -= children - 1;
  return true;
}

void TColorQuantizer::addPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  AddPixelColor(red, green, blue);
  while (leafCount_ > maxColors_ && ReduceOnce()) {
  }
}

void TColorQuantizer::ProcessBitmap(const Bitmap& bgr24) {
  // Only a colour's first pixel can change the shape of the tree. Every
  // later pixel of it adds to the leaf its path ends in, and a merge moves
  // those sums up the same path, so such pixels may be added at any later
  // time with the same result. They are counted per colour in a table of
  // recent colours and added in bulk when a colour leaves it or at the end.
  struct Pending {
    std::uint32_t color = kNoColor;
    std::uint32_t count = 0;
  };
  constexpr int kSlotBits = 15;
  std::vector<Pending> pending(std::size_t{1} << kSlotBits);
  const auto slotOf = [](std::uint32_t color) { return (color * 2654435761u) >> (32 - kSlotBits); };

  const auto visit = [&](std::uint32_t color) -> Pending& {
    Pending& slot = pending[slotOf(color)];
    if (slot.color == color) {
      ++slot.count;
      return slot;
    }
    if (slot.count > 0) addKnown(slot.color, slot.count);
    addPixel(static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
             static_cast<std::uint8_t>(color));
    slot = {color, 0};
    return slot;
  };
  // Pixels go in blocks of eight. A block that only repeats the pixel
  // before it adds to that colour's count at once; any other block goes
  // pixel by pixel. Grainy areas then cost one extra test per block, and
  // long runs one test per eight pixels.
  constexpr int kBlock = 8;
  const int width = bgr24.width();
  for (int y = 0; y < bgr24.height(); ++y) {
    const std::uint8_t* row = bgr24.row(y);
    Pending* last = nullptr;
    for (int x = 0; x < width;) {
      if (last && width - x >= kBlock && sameNinePixels(row + 3 * (x - 1))) {
        last->count += kBlock;
        x += kBlock;
        continue;
      }
      if (width - x > kBlock) {
        // Not the row's last pixel: a word read of each stays in the row.
        for (const int end = x + kBlock; x < end; ++x) last = &visit(bgrWordAt(row + 3 * x));
      } else {
        for (; x < width; ++x) last = &visit(bgrOf(row, x, width));
      }
    }
  }
  for (const Pending& slot : pending) {
    if (slot.count > 0) addKnown(slot.color, slot.count);
  }
}

int TColorQuantizer::WriteColorTable(std::span<PaletteEntry> table) const {
  int written = 0;
  if (root_ == kNone) return 0;
  // Depth-first, children in branch order; the explicit stack holds at most
  // 8 entries per level.
  std::vector<std::int32_t> stack{root_};
  while (!stack.empty()) {
    const std::size_t index = static_cast<std::size_t>(stack.back());
    const Node& node = nodes_[index];
    stack.pop_back();
    if (node.isLeaf) {
      if (static_cast<std::size_t>(written) >= table.size()) break;
      PaletteEntry entry{};
      const Sums& sums = sums_[index];
      if (sums.pixelCount > 0) {
        entry.red = static_cast<std::uint8_t>(sums.red / sums.pixelCount);
        entry.green = static_cast<std::uint8_t>(sums.green / sums.pixelCount);
        entry.blue = static_cast<std::uint8_t>(sums.blue / sums.pixelCount);
      }
      table[static_cast<std::size_t>(written++)] = entry;
      continue;
    }
    for (int i = 7; i >= 0; --i) {
      if (node.children[static_cast<std::size_t>(i)] != kNone) {
        stack.push_back(node.children[static_cast<std::size_t>(i)]);
      }
    }
  }
  return written;
}

}  // namespace klipora::imaging::gif
