#include "upload/browser_pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace klipora::upload {
namespace {

// Every picture at the sizes of 96, 144 and 192 DPI: drawn, not empty, with
// transparent surroundings, premultiplied (no channel above its alpha, or
// the image list shows light fringes), and no two alike.
TEST(BrowserPictures, DrawnAtEverySizeAsPremultipliedAndDistinct) {
  for (const int size : {16, 24, 32}) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int index = 0; index < kBrowserImageCount; ++index) {
      const auto picture = drawBrowserPicture(BrowserImage(index), size);
      ASSERT_EQ(picture.pixels.size(), std::size_t(size * size));
      int opaque = 0;
      for (const auto pixel : picture.pixels) {
        const auto alpha = pixel >> 24;
        EXPECT_LE((pixel >> 16) & 255, alpha);
        EXPECT_LE((pixel >> 8) & 255, alpha);
        EXPECT_LE(pixel & 255, alpha);
        if (alpha == 255) ++opaque;
      }
      EXPECT_GT(opaque, size) << index << " at " << size;
      EXPECT_LT(opaque, size * size * 3 / 4) << index << " at " << size;
      seen.insert(picture.pixels);
    }
    EXPECT_EQ(seen.size(), std::size_t(kBrowserImageCount));
  }
}

}  // namespace
}  // namespace klipora::upload
