#include "viewer/fit_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "base/error.h"
#include "imaging/pixel_rows.h"

namespace klipora::viewer {
namespace {

using imaging::Bitmap;
using Colour = std::array<std::uint8_t, 3>;  // blue, green, red

// Every pixel tells where it came from: blue = x + 1, green = y + 1.
Bitmap coordinates(int width, int height, int depth) {
  Bitmap bitmap(width, height, depth);
  const int bytes = depth / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.row(y)[bytes * x] = static_cast<std::uint8_t>(x + 1);
      bitmap.row(y)[bytes * x + 1] = static_cast<std::uint8_t>(y + 1);
      bitmap.row(y)[bytes * x + 2] = 7;
    }
  }
  return bitmap;
}

Colour pixel(const Bitmap& bitmap, int x, int y) {
  std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(bitmap.width()));
  imaging::readBgr24Row(bitmap, y, row.data());
  return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

constexpr Colour kBlack{0, 0, 0};

Colour from(int x, int y) {
  return {static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(y + 1), 7};
}

TEST(FittedSize, AspectKeptHalvesToEvenAndNeverZero) {
  struct Case {
    int srcW, srcH, W, H;
    FitSize expected;
  };
  const Case cases[] = {
      {800, 600, 400, 600, {400, 300}},  // landscape: the width rules
      {800, 600, 400, 300, {400, 300}},
      {600, 800, 300, 800, {600, 800}},  // portrait: the height rules, cut off at the right
      {100, 100, 50, 80, {80, 80}},      // square counts as portrait
      {10, 5, 5, 9, {5, 2}},             // 2.5 rounds to 2
      {10, 7, 5, 9, {5, 4}},             // 3.5 rounds to 4
      {1000, 1, 10, 10, {10, 1}},        // 0.01 would be 0
      {1, 1000, 10, 10, {1, 10}},
      {4, 2, 40, 30, {40, 20}},  // larger both ways
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.W << "x" << c.H);
    EXPECT_EQ(fittedSize(c.srcW, c.srcH, c.W, c.H), c.expected);
  }
}

TEST(FitPicture, SameSizeIsAnExactCopy) {
  for (const int depth : {24, 32}) {
    const Bitmap source = coordinates(9, 5, depth);
    const Bitmap target = fitPicture(source, 9, 5, 32);
    ASSERT_EQ(target.bitsPerPixel(), depth);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 9; ++x) ASSERT_EQ(pixel(target, x, y), from(x, y));
    }
  }
}

// 8 x 6 into 4 x 6: scaled to 4 x 3 by dropping every other row and
// column, black below.
TEST(FitPicture, OtherRatioLeavesTheRestBlack) {
  const Bitmap target = fitPicture(coordinates(8, 6, 24), 4, 6, 32);
  ASSERT_EQ(target.width(), 4);
  ASSERT_EQ(target.height(), 6);
  EXPECT_EQ(target.bitsPerPixel(), 24);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(pixel(target, x, y), y < 3 ? from(2 * x, 2 * y) : kBlack);
    }
  }
}

// 6 x 8 into 3 x 8: drawn at 6 x 8, of which the left three columns remain.
TEST(FitPicture, PortraitTallerTargetIsCutAtTheRight) {
  const Bitmap target = fitPicture(coordinates(6, 8, 24), 3, 8, 32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(target, x, y), from(x, y));
  }
}

TEST(FitPicture, EnlargingRepeatsPixelsInTheDisplayFormat) {
  const Bitmap target = fitPicture(coordinates(3, 2, 24), 6, 9, 32);
  ASSERT_EQ(target.bitsPerPixel(), 32);
  // Landscape: drawn 6 x 4, black below.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(pixel(target, x, y), y < 4 ? from(x / 2, y / 2) : kBlack);
      EXPECT_EQ(target.row(y)[4 * x + 3], 0);
    }
  }
}

// Indexed pictures (a GIF is shown as one) keep their depth and colours;
// black is painted with the table's black, added when it is missing.
TEST(FitPicture, IndexedDepthsKeepTheirTableAndGetBlack) {
  for (const int depth : {1, 4, 8}) {
    SCOPED_TRACE(depth);
    Bitmap source(5, 2, depth);
    // A 1-bit table is full: its black must already be there.
    const imaging::PaletteEntry second =
        depth == 1 ? imaging::PaletteEntry{0, 0, 0, 0} : imaging::PaletteEntry{200, 100, 50, 0};
    source.palette() = {{10, 20, 30, 0}, second};
    for (int x = 0; x < 5; ++x) {
      // Pixels alternate between the two entries along the row.
      const int bits = depth;
      const int value = x % 2;
      const int perByte = 8 / bits;
      const int shift = 8 - bits - (x % perByte) * bits;
      source.row(0)[x / perByte] |= static_cast<std::uint8_t>(value << shift);
    }
    const Bitmap target = fitPicture(source, 5, 3, 32);
    ASSERT_EQ(target.bitsPerPixel(), depth);
    ASSERT_EQ(target.palette().size(), depth == 1 ? 2u : 3u);
    for (int x = 0; x < 5; ++x) {
      const Colour expected =
          x % 2 ? Colour{second.blue, second.green, second.red} : Colour{30, 20, 10};
      EXPECT_EQ(pixel(target, x, 0), expected);
      EXPECT_EQ(pixel(target, x, 2), kBlack);  // 5 x 2 drawn, third row background
    }
  }
}

TEST(FitPicture, FullTableWithoutBlackFallsBackToTrueColour) {
  Bitmap source(2, 1, 1);
  source.palette() = {{255, 255, 255, 0}, {255, 0, 0, 0}};
  source.row(0)[0] = 0x40;  // pixel 1 uses entry 1
  const Bitmap target = fitPicture(source, 2, 2, 32);
  EXPECT_EQ(target.bitsPerPixel(), 24);
  EXPECT_EQ(pixel(target, 0, 0), (Colour{255, 255, 255}));
  EXPECT_EQ(pixel(target, 1, 0), (Colour{0, 0, 255}));
  EXPECT_EQ(pixel(target, 0, 1), kBlack);
}

TEST(FitPicture, ImpossibleSizeRaises) {
  EXPECT_THROW(fitPicture(coordinates(2, 2, 24), 32767, 32767, 32), Error);
}

}  // namespace
}  // namespace klipora::viewer
