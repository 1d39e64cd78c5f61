#include "imaging/pixel_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "format_fixtures.h"

namespace klipora::imaging {
namespace {

// The wide steps of the red-blue exchange handle several pixels at once and
// leave the rest to a pixel loop: every width around those steps must give
// exactly the pixels, and write nothing beyond the row (the output buffers
// are sized to the byte, so the sanitizer sees any overrun).
TEST(PixelRows, RgbRowsAtEveryWidthAroundTheWideSteps) {
  for (const int depth : {24, 32}) {
    for (int width = 1; width <= 40; ++width) {
      SCOPED_TRACE(::testing::Message() << depth << " bits, width " << width);
      const Bitmap bitmap = testing::patternBitmap(width, 2, depth);
      const std::uint8_t* in = bitmap.row(1);
      const std::size_t step = static_cast<std::size_t>(depth) / 8;
      std::vector<std::uint8_t> expected;
      for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        expected.insert(expected.end(), {in[x * step + 2], in[x * step + 1], in[x * step]});
      }
      std::vector<std::uint8_t> out(expected.size());
      readRgb24Row(bitmap, 1, out.data());
      EXPECT_EQ(out, expected);

      if (depth == 24) {
        std::vector<std::uint8_t> inPlace(in, in + expected.size());
        swapRedBlue(inPlace.data(), inPlace.data(), static_cast<std::size_t>(width));
        EXPECT_EQ(inPlace, expected);
      }
    }
  }
}

}  // namespace
}  // namespace klipora::imaging
