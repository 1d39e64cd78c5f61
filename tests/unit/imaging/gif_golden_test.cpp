// The exact GIF bytes for realistic images under all 4 x 7 colour and dither
// settings, pinned as hashes. Any changed byte fails here, so speed work on
// the reduction, the lookup, the dithering or the LZW encoder cannot change
// the output unnoticed. The Win32 build runs this same file under Wine
// against the same table, so both builds write identical files.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/gif/build_gif_image.h"
#include "imaging/gif/gif_image.h"
#include "support/synthetic_images.h"

namespace klipora::imaging::gif {
namespace {

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

Bitmap fromRgb(const std::vector<std::uint8_t>& rgb, int width, int height) {
  Bitmap bitmap(width, height, 24);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
    std::uint8_t* out = bitmap.row(y);
    for (int x = 0; x < 3 * width; x += 3) {
      out[x] = in[x + 2];
      out[x + 1] = in[x + 1];
      out[x + 2] = in[x];
    }
  }
  return bitmap;
}

struct GoldenImage {
  const char* name;
  int width;
  int height;
  std::vector<std::uint8_t> (*draw)(int width, int height);
  // Per colour setting 0 to 3, per dither setting 0 to 6.
  std::uint64_t hashes[4][7];
};

std::vector<std::uint8_t> screenshot(int width, int height) {
  return testing::drawScreenshot(width, height);
}
std::vector<std::uint8_t> plasma(int width, int height) {
  return testing::drawPlasma(width, height, 1);
}

// A screenshot with UI, text, a terminal and a grainy wallpaper, at an odd
// width so that rows carry padding in the 24-bit and the 8-bit bitmap; a
// photo-like plasma that keeps the octree merging; and a 3-pixel-wide strip
// whose error diffusion runs mostly through the edge slots.
const GoldenImage kImages[] = {
    {"screenshot 517x323",
     517,
     323,
     screenshot,
     {{0x81125f325ae7a486ull, 0xd014acfa79754a09ull, 0x1441fd94b5cd4fdeull, 0x62dbb2f2d5ff30a9ull,
       0x165075439ca7c4feull, 0x8ee2ba6e4f156429ull, 0x1cb73492099b2c7aull},
      {0x4545194bc0a9a5beull, 0x62f4b2e5217f6216ull, 0xe4bdab46acea7b54ull, 0x35b05f1d9069b4fbull,
       0x6fab552e2b76f916ull, 0x21040c3586aeb009ull, 0x2bb9dd27c67fa5ebull},
      {0xeaeed56ce49f3153ull, 0x70accea3f2b2d0c3ull, 0xef645786ce9d32daull, 0x8490f675efc2f4e8ull,
       0x1ddab7bf25cd7935ull, 0x528565fefc749ad2ull, 0xdc9c07266964fcf2ull},
      {0x1f46d9b5fcbd2867ull, 0xfe05b9f126db09f4ull, 0x1b0446323b68646full, 0xca614232286b0879ull,
       0x3230cb909b7143dbull, 0x0d2c24a0b1db66d1ull, 0x38479d737938c987ull}}},
    {"plasma 300x211",
     300,
     211,
     plasma,
     {{0x965565ab895e04f1ull, 0x4abf11f9ce7b751eull, 0x618cbfb97cde1ba8ull, 0xc3599848b033175bull,
       0xb4483d51075540b6ull, 0xd1beccff33552f20ull, 0x690c7ade1e1241b9ull},
      {0x6c57fb8564f65cc2ull, 0x99a17f0bc296b2a6ull, 0x6d7245f336f052baull, 0x5f97d7c73951f0dbull,
       0xfb46ae41fe39d83aull, 0x487b4cdf0869f6b3ull, 0xb9d828349ac69ed6ull},
      {0x6fe72226ffbd0f0full, 0xe9ec1cf276691490ull, 0x50e5fb9a2153f6aeull, 0x0ff8a5fd6968b522ull,
       0x974129c6254e7ff4ull, 0xae9f2175ceb56a2eull, 0x9d2b1b4218d3a7d7ull},
      {0x37c1ec5dea2878f7ull, 0x9c85e92626628aebull, 0x38d456357825a929ull, 0x85d71f5831ada453ull,
       0x868690d296ff0638ull, 0x513d3a14fa7dd89full, 0x8c30d968d2234917ull}}},
    {"plasma 3x61",
     3,
     61,
     plasma,
     {{0x1cbc47eafbc4fc3aull, 0x3c72ccb8f0a74a56ull, 0xd9e2a798a666d920ull, 0x135bfc8b1d0c4488ull,
       0x6fbb6ec5dd201e14ull, 0x81ba2adbb6bb3f64ull, 0xcb3d9624dbb984c4ull},
      {0x86d25a7b55e3f6efull, 0x7a39ea0c3b4c3812ull, 0xdaf6a0ec85afd847ull, 0xe1c54058cacf985full,
       0xf51ff440deb2c8a8ull, 0x00f3a7719e4ea0ebull, 0xa5cd22dd1724264eull},
      {0x529d0c11c44807d1ull, 0x988f104591f60548ull, 0x7ac9745d7cd4747aull, 0xf28ea95e5520d123ull,
       0x30d1ad839bace672ull, 0xde0220ed03f4ec2bull, 0xda04c8900557683bull},
      {0x2cc92a66fbf22188ull, 0x74dd1b4be96276c6ull, 0xcf18739abe31fee7ull, 0x7b8b1cfed225ac10ull,
       0x8034f2f8f692f432ull, 0xca935fe8cda025b2ull, 0xda9b6a91409fb9eeull}}},
};

TEST(GifGolden, EverySettingWritesTheKnownBytes) {
  std::string table;
  bool same = true;
  for (const GoldenImage& image : kImages) {
    const std::vector<std::uint8_t> rgb = image.draw(image.width, image.height);
    table += std::string("    {\"") + image.name + "\", ..., {\n";
    for (int colour = 0; colour < 4; ++colour) {
      table += "        {";
      for (int dither = 0; dither < 7; ++dither) {
        Bitmap capture = fromRgb(rgb, image.width, image.height);
        const std::uint64_t hash = fnv1a(BuildGifImage(capture, colour, dither)->saveToMemory());
        char text[32];
        std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull%s", hash, dither < 6 ? ", " : "");
        table += text;
        if (hash != image.hashes[colour][dither]) {
          same = false;
          ADD_FAILURE() << image.name << ", colour " << colour << ", dither " << dither
                        << ": bytes changed";
        }
      }
      table += "},\n";
    }
    table += "    }},\n";
  }
  if (!same) std::printf("Hashes of this build:\n%s", table.c_str());
}

}  // namespace
}  // namespace klipora::imaging::gif
