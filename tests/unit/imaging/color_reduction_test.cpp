/*
 * Tests the GIF colour reduction. GifModesFromSettings turns the stored colour and dither numbers
 * into modes. ReduceBitmapColors makes an 8-bit bitmap with a 256-entry palette, or a 24-bit copy
 * for ReductionNone. A source passed by reference is converted to 24 bits in place first, and a
 * source passed by move holds the result and is left empty. Unknown modes give an empty bitmap,
 * while a zero-width source raises.
 */
#include "imaging/gif/color_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "base/error.h"
#include "imaging/gif/gif_exception.h"
#include "reduce_test_images.h"

namespace klipora::imaging::gif {
namespace {

using testing::grey;
using testing::makeImage;

TEST(GifModes, FromSettings) {
  struct Case {
    int color, dither;
    GifModes expected;
  };
  // Colours 0, 1 and 2 pick monochrome, web 216 and halftone, and 3 or any other value, such as 7
  // or -1, picks the Windows octree. The dither number is cast as it is, so 9 passes through.
  const Case cases[] = {
      {0, 0, {ReductionMonochrome, DitherNearest}},
      {1, 2, {ReductionWeb216, DitherStucki}},
      {2, 1, {ReductionHalftone256, DitherFloydSteinberg}},
      {3, 0, {ReductionOctreeWindows, DitherNearest}},
      {3, 6, {ReductionOctreeWindows, DitherBurkes}},
      {7, 5, {ReductionOctreeWindows, DitherStevensonArce}},
      {-1, 4, {ReductionOctreeWindows, DitherJarvisJudiceNinke}},
      {1, 9, {ReductionWeb216, static_cast<TDitherMode>(9)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GifModesFromSettings(c.color, c.dither), c.expected) << c.color << "/" << c.dither;
  }
}

Bitmap threeColours() {
  // These are diagonal stripes: pixel (x, y) is red, green or blue by (x + y) % 3, so row 0 starts
  // red, green, blue.
  return makeImage(5, 3, [](int x, int y) {
    const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    return colours[(x + y) % 3];
  });
}

TEST(ReduceBitmapColors, ResultIsEightBitWithAFullColourTable) {
  Bitmap source(4, 2, 32);
  source.row(1)[4 * 3 + 2] = 200;  // a red-ish pixel at (3, 1)
  const Bitmap result = ReduceBitmapColors(source, ReductionMonochrome, DitherNearest);
  EXPECT_EQ(source.bitsPerPixel(), 24);  // the source is converted on the way
  ASSERT_EQ(result.bitsPerPixel(), 8);
  EXPECT_EQ(result.width(), 4);
  EXPECT_EQ(result.height(), 2);
  // Monochrome uses two entries, black in the zeroed entry 0 and white at 1, and the other 254
  // stay zero.
  Palette expected(256);
  expected[1] = {255, 255, 255, 0};
  EXPECT_EQ(result.palette(), expected);
}

TEST(ReduceBitmapColors, OctreeWindowsPaletteLayout) {
  Bitmap source = threeColours();
  const Bitmap result = ReduceBitmapColors(source, ReductionOctreeWindows, DitherNearest);
  const Palette system = builtinStockDefaultPalette();
  ASSERT_EQ(system.size(), 20u);
  Palette expected(256);
  // The octree-Windows layout puts the first ten system colours at 0 to 9 and the image's colours
  // from 10, then zero entries, then the last ten system colours at 246 to 255.
  std::copy(system.begin(), system.begin() + 10, expected.begin());
  expected[10] = {0, 0, 255, 0};
  expected[11] = {0, 255, 0, 0};
  expected[12] = {255, 0, 0, 0};
  std::copy(system.begin() + 10, system.end(), expected.begin() + 246);
  EXPECT_EQ(result.palette(), expected);
  // Pure red, green and blue are also system colours 13 to 16 ... but entries
  // 0 to 9 come first; the lookup takes the first entry that owns the cell.
  EXPECT_EQ(result.row(0)[0], 12);
  EXPECT_EQ(result.row(0)[1], 11);
  EXPECT_EQ(result.row(0)[2], 10);
}

TEST(ReduceBitmapColors, OctreeWithReductionBits) {
  Bitmap source = makeImage(16, 16, [](int x, int y) { return grey(x * 16 + y); });
  // Two reduction bits allow at most four colours, so every index is below 4 and the entries from
  // 4 up stay zero. Nine bits are refused with an Error.
  const Bitmap result = ReduceBitmapColors(source, ReductionOctree, DitherNearest, 2);
  ASSERT_EQ(result.palette().size(), 256u);
  for (std::size_t i = 4; i < 256; ++i) EXPECT_EQ(result.palette()[i], PaletteEntry{});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_LT(result.row(y)[x], 4);
  }
  EXPECT_THROW(ReduceBitmapColors(source, ReductionOctree, DitherNearest, 9), Error);
}

TEST(ReduceBitmapColors, HalftonePaletteIsFixed) {
  Bitmap a = threeColours();
  Bitmap b = makeImage(3, 3, [](int x, int) { return grey(x * 100); });
  Palette expected = builtinHalftonePalette();
  expected.resize(256);
  // The halftone palette is the built-in one padded to 256 entries, whatever the image or dither.
  EXPECT_EQ(ReduceBitmapColors(a, ReductionHalftone256, DitherNearest).palette(), expected);
  EXPECT_EQ(ReduceBitmapColors(b, ReductionHalftone256, DitherSierra).palette(), expected);
}

TEST(ReduceBitmapColors, NoneGivesA24BitCopyAndLeavesTheSource) {
  Bitmap source(3, 2, 32);
  source.row(1)[4 * 2] = 9;  // blue of (2, 1)
  const Bitmap copy = ReduceBitmapColors(source, ReductionNone, DitherNearest);
  // ReductionNone leaves the source at 32 bits, unlike the reducing modes. The blue byte moves
  // from offset 4 * 2 to offset 3 * 2 in the 24-bit copy.
  EXPECT_EQ(source.bitsPerPixel(), 32);
  ASSERT_EQ(copy.bitsPerPixel(), 24);
  EXPECT_EQ(copy.row(1)[3 * 2], 9);
}

TEST(ReduceBitmapColors, UnknownModesAndEmptyPalettesGiveAnEmptyBitmap) {
  const Palette none;
  struct Case {
    TColorReduction reduction;
    TDitherMode dither;
    const Palette* custom;
  };
  // Reductions 10 and -1, dithers 7 and -1, and a custom-palette mode with an empty palette or
  // none all give an empty result instead of raising.
  for (const Case& c : {Case{static_cast<TColorReduction>(10), DitherNearest, nullptr},
                        Case{static_cast<TColorReduction>(-1), DitherNearest, nullptr},
                        Case{ReductionWeb216, static_cast<TDitherMode>(7), nullptr},
                        Case{ReductionGray4, static_cast<TDitherMode>(-1), nullptr},
                        Case{ReductionCustomPalette, DitherNearest, &none},
                        Case{ReductionCustomPalette, DitherNearest, nullptr}}) {
    Bitmap source = threeColours();
    EXPECT_TRUE(ReduceBitmapColors(source, c.reduction, c.dither, 0, c.custom).empty())
        << c.reduction << "/" << c.dither;
  }
}

TEST(ReduceBitmapColors, EmptySourceIsAnError) {
  for (TColorReduction reduction :
       {ReductionWeb216, ReductionMonochrome, ReductionOctreeWindows, ReductionHalftone256}) {
    // A zero-width source with non-zero height raises GIFException for these modes, while
    // ReductionNone with a 0 by 0 source just gives an empty bitmap.
    Bitmap source(0, 7, 24);
    try {
      ReduceBitmapColors(source, reduction, DitherFloydSteinberg);
      ADD_FAILURE() << "no error for mode " << reduction;
    } catch (const GIFException& e) {
      EXPECT_STREQ(e.what(), "Invalid image dimensions");
    }
  }
  Bitmap source(0, 0, 24);
  EXPECT_TRUE(ReduceBitmapColors(source, ReductionNone, DitherNearest).empty());
}

// Runs of a few colours broken up by noise: work for the run handling, the
// lookup cache and the error rows alike. 32-bit sources are converted in
// place first.
Bitmap runsAndNoise(int width, int height, int depth) {
  testing::ByteNoise noise(static_cast<std::uint32_t>(width * 131 + depth));
  Bitmap bitmap(width, height, depth);
  const int bytes = depth / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.row(y) + bytes * x;
      // Columns go in groups of three, and a group is plain unless (x / 3 + y) % 4 is 0. Plain
      // bytes are 60 * (c + y % 3), at most 240, and the fourth byte of a 32-bit pixel is left as
      // created.
      const bool plain = (x / 3 + y) % 4 != 0;
      for (int c = 0; c < 3; ++c) {
        p[c] = plain ? static_cast<std::uint8_t>(60 * (c + y % 3)) : noise.next();
      }
    }
  }
  return bitmap;
}

// A source the caller gives up takes the result in its own memory, written
// over the pixels as they are read: the narrow widths put result rows onto
// source rows still being read. Same bytes, padding included, as the
// reduction into a new bitmap, for every mode and engine.
TEST(ReduceBitmapColors, GivenUpSourceGivesTheSameResultInItsOwnMemory) {
  const Palette custom = {{10, 200, 30, 0}, {250, 250, 250, 0}, {0, 0, 0, 0}};
  for (const int width : {1, 2, 3, 4, 5, 6, 7, 45}) {
    for (const int depth : {24, 32}) {
      const Bitmap image = runsAndNoise(width, 9, depth);
      // Every reduction from ReductionNone to ReductionCustomPalette runs with every dither up to
      // DitherBurkes. Three reduction bits and the three-entry custom palette serve the modes that
      // use them.
      for (int reduction = ReductionNone; reduction <= ReductionCustomPalette; ++reduction) {
        for (int dither = DitherNearest; dither <= DitherBurkes; ++dither) {
          SCOPED_TRACE(::testing::Message() << width << " wide, " << depth << " bits, mode "
                                            << reduction << ", dither " << dither);
          const auto mode = static_cast<TColorReduction>(reduction);
          const auto engine = static_cast<TDitherMode>(dither);
          // kept is a copy, so the reference call may convert it without touching image. given is
          // moved from and must come back empty.
          Bitmap kept = image;
          const Bitmap expected = ReduceBitmapColors(kept, mode, engine, 3, &custom);
          Bitmap given = image;
          const Bitmap actual = ReduceBitmapColors(std::move(given), mode, engine, 3, &custom);
          EXPECT_TRUE(given.empty());
          ASSERT_EQ(actual.bitsPerPixel(), expected.bitsPerPixel());
          ASSERT_EQ(actual.stride(), expected.stride());
          // Rows are compared over the full stride, so the padding bytes must match too.
          for (int y = 0; y < expected.height(); ++y) {
            ASSERT_TRUE(
                std::equal(expected.row(y), expected.row(y) + expected.stride(), actual.row(y)))
                << "row " << y;
          }
          EXPECT_EQ(actual.palette(), expected.palette());
        }
      }
    }
  }
}

}  // namespace
}  // namespace klipora::imaging::gif
