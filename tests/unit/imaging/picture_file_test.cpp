#include "imaging/picture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/error.h"
#include "imaging/encode_image.h"
#include "imaging/pixel_rows.h"
#include "support/test_files.h"

namespace klipora::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Blocks of colours every GIF palette holds exactly, so that even the GIF
// round trip is lossless; blocks of 8 x 8 keep JPEG close to the original.
Bitmap blocks(int width, int height) {
  static const std::uint8_t colours[][3] = {
      {0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}};
  Bitmap bitmap(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto& colour = colours[(x / 16 + y / 16 * 3) % 5];
      std::copy(colour, colour + 3, bitmap.row(y) + 3 * x);
    }
  }
  return bitmap;
}

Bytes encoded(const Bitmap& bitmap, ImageFormat format) {
  MemoryStream out;
  EncodeImage(bitmap, EncodeOptions{format, 3, 0, 95}, out);
  return out.bytes();
}

// Largest difference of any colour channel between the two pictures; with
// `inner` only inside the blocks, away from the edges JPEG blurs.
int largestDifference(const Bitmap& a, const Bitmap& b, bool inner) {
  std::vector<std::uint8_t> rowA(3 * static_cast<std::size_t>(a.width()));
  std::vector<std::uint8_t> rowB(rowA.size());
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    readBgr24Row(a, y, rowA.data());
    readBgr24Row(b, y, rowB.data());
    for (std::size_t i = 0; i < rowA.size(); ++i) {
      const int x = static_cast<int>(i / 3);
      if (inner && (x % 16 < 3 || x % 16 > 12 || y % 16 < 3 || y % 16 > 12)) continue;
      largest = std::max(largest, std::abs(rowA[i] - rowB[i]));
    }
  }
  return largest;
}

struct FormatCase {
  ImageFormat format;
  const char* name;
  PictureKind kind;
  int tolerance;
};

const FormatCase kFormats[] = {{ifGIF, "shot.gif", PictureKind::gif, 0},
                               {ifJPEG, "shot.jpg", PictureKind::jpeg, 8},
                               {ifBMP, "shot.bmp", PictureKind::bmp, 0},
                               {ifPNG, "shot.png", PictureKind::png, 0},
                               {ifTIFF, "shot.tif", PictureKind::tiff, 0}};

class PictureFileTest : public klipora::testing::TempDirTest {
 protected:
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string file = path(name);
    put(file, std::string(bytes.begin(), bytes.end()));
    return file;
  }
};

TEST_F(PictureFileTest, EveryWrittenFormatLoadsBackByItsExtension) {
  const Bitmap original = blocks(37, 21);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const Picture picture = loadPictureFile(write(c.name, encoded(original, c.format)));
    EXPECT_EQ(picture.kind, c.kind);
    ASSERT_EQ(picture.bitmap.width(), 37);
    ASSERT_EQ(picture.bitmap.height(), 21);
    EXPECT_LE(largestDifference(picture.bitmap, original, c.tolerance > 0), c.tolerance);
  }
}

TEST(PictureKind, ByExtensionIgnoringCase) {
  const std::pair<const char*, std::optional<PictureKind>> cases[] = {
      {"C:\\Shots\\image001.gif", PictureKind::gif},
      {"X.JPEG", PictureKind::jpeg},
      {"a.Jpg", PictureKind::jpeg},
      {"a.jpe", PictureKind::jpeg},
      {"a.BMP", PictureKind::bmp},
      {"a.b.png", PictureKind::png},
      {"a.tif", PictureKind::tiff},
      {"a.tiff", std::nullopt},
      {"a.txt", std::nullopt},
      {"C:\\dir.png\\name", std::nullopt},
      {"noextension", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [name, kind] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pictureKindOfName(name), kind);
  }
}

TEST(PictureKind, ByContentFindsEveryWrittenFormat) {
  const Bitmap original = blocks(9, 9);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pictureKindOfContent(encoded(original, c.format)), c.kind);
  }
  EXPECT_EQ(pictureKindOfContent(Bytes{'h', 'e', 'l', 'l', 'o'}), std::nullopt);
}

// Empty, cut short or of another format: an error that names the file,
// never a crash or a picture of garbage.
TEST_F(PictureFileTest, BadFilesRaiseAnErrorNamingTheFile) {
  const Bitmap original = blocks(64, 48);
  std::vector<std::pair<std::string, Bytes>> files;
  for (const FormatCase& c : kFormats) {
    const Bytes whole = encoded(original, c.format);
    files.emplace_back(std::string("empty-") + c.name, Bytes{});
    files.emplace_back(std::string("cut-") + c.name,
                       Bytes(whole.begin(), whole.begin() + whole.size() / 2));
  }
  // Each format's bytes under the next format's extension.
  for (std::size_t i = 0; i < std::size(kFormats); ++i) {
    const FormatCase& next = kFormats[(i + 1) % std::size(kFormats)];
    files.emplace_back(std::string("wrong-") + next.name, encoded(original, kFormats[i].format));
  }
  files.emplace_back("unknown.txt", encoded(original, ifPNG));
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string file = write(name, bytes);
    try {
      loadPictureFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(loadPictureFile(path("missing.png")), Error);
}

}  // namespace
}  // namespace klipora::imaging
