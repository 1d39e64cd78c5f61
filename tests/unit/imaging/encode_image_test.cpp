/*
 * Checks that EncodeImage writes the same bytes to a file path as to a MemoryStream for each
 * format, whether it borrows the bitmap or is given it by move, and that bad input or an unusable
 * path throws Error. Each test gets its own temporary folder named after the test, so files from
 * one test cannot mix with another's. readAll loads a written file back so it can be compared with
 * the in-memory bytes.
 */
#include "imaging/encode_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/error.h"
#include "format_fixtures.h"

namespace klipora::imaging {
namespace {

namespace fs = std::filesystem;

class EncodeImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("klipora-encode-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing first clears anything left behind by an earlier run that stopped before TearDown.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A file that cannot be opened reads as an empty vector, which then fails the byte comparison
  // instead of crashing.
  static std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(EncodeImageTest, FileAndMemoryGetTheSameBytes) {
  const Bitmap bitmap = testing::patternBitmap(23, 7, 32);
  for (const ImageFormat format : {ifGIF, ifJPEG, ifBMP, ifPNG, ifTIFF}) {
    SCOPED_TRACE(static_cast<int>(format));
    const EncodeOptions options{format, 3, 1, 75};
    const fs::path path = folder_ / ("image" + std::string(extensionOf(format)));
    EncodeImage(bitmap, options, path.string());
    MemoryStream memory;
    EncodeImage(bitmap, options, memory);
    EXPECT_FALSE(memory.bytes().empty());
    // Compared for each format in turn; SCOPED_TRACE names the format's number in any failure.
    EXPECT_EQ(readAll(path), memory.bytes());
  }
  EXPECT_EQ(bitmap.bitsPerPixel(), 32);  // the caller's bitmap is left alone
}

// The save pipeline gives its capture up; the encoder may then use the
// capture's memory, but the bytes stay the same.
TEST_F(EncodeImageTest, GivenUpBitmapGetsTheSameBytes) {
  const Bitmap bitmap = testing::patternBitmap(23, 7, 32);
  for (const ImageFormat format : {ifGIF, ifJPEG, ifBMP, ifPNG, ifTIFF}) {
    SCOPED_TRACE(static_cast<int>(format));
    const EncodeOptions options{format, 3, 0, 75};
    MemoryStream kept;
    EncodeImage(bitmap, options, kept);
    // The copy is what gets moved from, so the const original stays whole for the later encodes in
    // this loop.
    Bitmap given = bitmap;
    MemoryStream memory;
    EncodeImage(std::move(given), options, memory);
    // Moving the bitmap in must leave the caller's object empty.
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(memory.bytes(), kept.bytes());
    const fs::path path = folder_ / ("image" + std::string(extensionOf(format)));
    // A temporary also takes the rvalue path, this time into a file.
    EncodeImage(Bitmap(bitmap), options, path.string());
    EXPECT_EQ(readAll(path), kept.bytes());
  }
}

// A screen-sized bitmap: pixel memory from the system's pages, more rows
// than one gathered write takes, rows with padding and one with something
// in it.
TEST_F(EncodeImageTest, LargeImagesGetTheSameBytesInAFileAsInMemory) {
  Bitmap bitmap = testing::patternBitmap(1001, 1100, 24);
  // At 24 bits, 1001 pixels fill 3003 bytes, so index 3003 is past the pixel data, in row 500's
  // padding; both targets must still agree.
  bitmap.row(500)[3003] = 0x5A;
  for (const ImageFormat format : {ifJPEG, ifBMP, ifPNG, ifTIFF}) {
    SCOPED_TRACE(static_cast<int>(format));
    const fs::path path = folder_ / ("image" + std::string(extensionOf(format)));
    EncodeImage(bitmap, EncodeOptions{format}, path.string());
    MemoryStream memory;
    EncodeImage(bitmap, EncodeOptions{format}, memory);
    // EXPECT_TRUE on == keeps gtest from printing two multi-megabyte vectors if they differ.
    EXPECT_TRUE(readAll(path) == memory.bytes());
  }
}

TEST_F(EncodeImageTest, FailuresLeaveNoFile) {
  const fs::path path = folder_ / "image001.png";
  // A zero-width bitmap must fail before any file is created at the target path.
  EXPECT_THROW(EncodeImage(Bitmap(0, 5, 24), EncodeOptions{ifPNG}, path.string()), Error);
  EXPECT_FALSE(fs::exists(path));
  MemoryStream memory;
  EXPECT_THROW(EncodeImage(Bitmap(4, 0, 24), EncodeOptions{ifTIFF}, memory), Error);
  // Index 5 is one past the last format, which imageFormatFromIndex also rejects below.
  EXPECT_THROW(EncodeImage(testing::patternBitmap(2, 2, 24),
                           EncodeOptions{static_cast<ImageFormat>(5)}, memory),
               Error);

  // A name that is a folder, and a folder that does not exist.
  EXPECT_THROW(
      EncodeImage(testing::patternBitmap(2, 2, 24), EncodeOptions{ifBMP}, folder_.string()), Error);
  // The parent folder "missing" is never created, so opening the file fails.
  EXPECT_THROW(EncodeImage(testing::patternBitmap(2, 2, 24), EncodeOptions{ifBMP},
                           (folder_ / "missing" / "a.bmp").string()),
               Error);
}

#ifdef __linux__
// Built only on Linux, where /dev/full exists.
TEST_F(EncodeImageTest, FullDiskIsAnError) {
  // /dev/full fails every write with "no space left"; it must stay in place.
  const Bitmap bitmap = testing::patternBitmap(300, 300, 24);
  for (const ImageFormat format : {ifJPEG, ifBMP, ifPNG, ifTIFF}) {
    EXPECT_THROW(EncodeImage(bitmap, EncodeOptions{format}, "/dev/full"), Error);
  }
  EXPECT_TRUE(fs::exists("/dev/full"));
}
#endif

// Indexes 0 to 4 map in order to GIF, JPEG, BMP, PNG and TIFF; anything outside gives an empty
// result.
TEST(ImageFormat, IndexesAndExtensions) {
  const std::pair<int, std::string_view> table[] = {
      {0, ".gif"}, {1, ".jpg"}, {2, ".bmp"}, {3, ".png"}, {4, ".tif"}};
  for (const auto& [index, extension] : table) {
    // ASSERT stops the loop before the next line would dereference an empty result.
    ASSERT_TRUE(imageFormatFromIndex(index));
    EXPECT_EQ(extensionOf(*imageFormatFromIndex(index)), extension);
  }
  EXPECT_FALSE(imageFormatFromIndex(5));
  EXPECT_FALSE(imageFormatFromIndex(-1));
}

}  // namespace
}  // namespace klipora::imaging
