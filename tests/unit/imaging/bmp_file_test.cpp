#include "imaging/bmp_file.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "format_fixtures.h"

namespace klipora::imaging {
namespace {

using testing::le16;
using testing::le32;
using testing::patternBitmap;

std::vector<std::uint8_t> encode(const Bitmap& bitmap) {
  MemoryStream out;
  writeBmp(bitmap, out);
  return out.bytes();
}

TEST(BmpFile, HeaderTableAndRowsAtTheBitmapsOwnDepth) {
  // depth, colour table entries, bytes per row for width 5
  const std::tuple<int, unsigned, unsigned> cases[] = {{1, 2, 4},   {4, 16, 4},  {8, 256, 8},
                                                       {16, 0, 12}, {24, 0, 16}, {32, 0, 20}};
  for (const auto& [depth, colours, stride] : cases) {
    SCOPED_TRACE(depth);
    const Bitmap bitmap = patternBitmap(5, 3, depth);
    const auto file = encode(bitmap);
    const std::uint32_t offset = 54 + 4 * colours;
    ASSERT_EQ(file.size(), offset + 3 * stride);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(file, 2), file.size());
    EXPECT_EQ(le32(file, 10), offset);
    EXPECT_EQ(le32(file, 14), 40u);
    EXPECT_EQ(le32(file, 18), 5u);
    EXPECT_EQ(le32(file, 22), 3u);
    EXPECT_EQ(le16(file, 28), static_cast<unsigned>(depth));
    EXPECT_EQ(le32(file, 30), 0u);
    EXPECT_EQ(le32(file, 34), 3 * stride);
    EXPECT_EQ(le32(file, 46), colours);
    if (colours > 0) {
      const PaletteEntry& last = bitmap.palette()[colours - 1];
      EXPECT_EQ((std::vector<std::uint8_t>(file.begin() + offset - 4, file.begin() + offset)),
                (std::vector<std::uint8_t>{last.blue, last.green, last.red, 0}));
    }
    // Bottom row first, padding zero.
    EXPECT_TRUE(std::equal(bitmap.row(2), bitmap.row(2) + stride, file.begin() + offset));
    EXPECT_TRUE(
        std::equal(bitmap.row(0), bitmap.row(0) + stride, file.begin() + offset + 2 * stride));
    EXPECT_TRUE(testing::samePixels(readBmp(file), bitmap));
    if (depth <= 8) {
      EXPECT_EQ(readBmp(file).palette(), bitmap.palette());
    }
  }
}

// Rows go out from the bitmap's own memory; a row whose padding holds
// something still gets zeros there.
TEST(BmpFile, PaddingIsWrittenAsZeros) {
  Bitmap bitmap = patternBitmap(5, 3, 24);  // 15 bytes of pixels, 16 a row
  bitmap.row(1)[15] = 0xEE;
  const auto file = encode(bitmap);
  ASSERT_EQ(file.size(), 54u + 3 * 16);
  EXPECT_TRUE(std::equal(bitmap.row(1), bitmap.row(1) + 15, file.begin() + 54 + 16));
  EXPECT_EQ(file[54 + 16 + 15], 0);
  EXPECT_TRUE(std::equal(bitmap.row(0), bitmap.row(0) + 16, file.begin() + 54 + 32));
}

TEST(BmpFile, ReaderTakesTopDownAndBitFieldFiles) {
  // A 2x2 top-down 16-bit 5-6-5 file: red, green / blue, white.
  // clang-format off
  const std::vector<std::uint8_t> file = {
      'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,  // file header, pixels at 66
      40, 0, 0, 0,                                   // info header size
      2, 0, 0, 0,                                    // width
      0xFE, 0xFF, 0xFF, 0xFF,                        // height -2: top-down
      1, 0, 16, 0,                                   // planes, bits per pixel
      3, 0, 0, 0,                                    // BI_BITFIELDS
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,  // red, green, blue masks
      0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
  // clang-format on
  const Bitmap bitmap = readBmp(file);
  ASSERT_EQ(bitmap.bitsPerPixel(), 24);
  EXPECT_EQ((std::vector<std::uint8_t>(bitmap.row(0), bitmap.row(0) + 6)),
            (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0}));
  EXPECT_EQ((std::vector<std::uint8_t>(bitmap.row(1), bitmap.row(1) + 6)),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255}));

  EXPECT_THROW(readBmp(std::vector<std::uint8_t>(file.begin(), file.end() - 1)), Error);
  EXPECT_THROW(readBmp(std::vector<std::uint8_t>{'B', 'M', 1}), Error);
}

}  // namespace
}  // namespace klipora::imaging
