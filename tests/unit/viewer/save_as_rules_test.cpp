/*
 * Checks completeSaveName and saveFormatOfName together. The typed name plus the dialog's filter
 * index gives the file name, and that name's extension picks the format. Filters 1 to 5 add .gif,
 * .jpg, .bmp, .png or .tif when no extension is typed. A typed extension is kept over the filter,
 * an unknown one gives no format, and a dot in a folder name is not an extension.
 */
#include "viewer/save_as_rules.h"

#include <gtest/gtest.h>

namespace klipora::viewer {
namespace {

TEST(SaveAsRules, NameAndFilterGiveFileAndFormat) {
  struct Case {
    const char* typed;
    int filter;
    const char* file;
    std::optional<imaging::ImageFormat> format;
  };
  const Case cases[] = {
      {"C:\\shots\\name", 4, "C:\\shots\\name.png", imaging::ifPNG},
      {"name", 1, "name.gif", imaging::ifGIF},
      {"name", 2, "name.jpg", imaging::ifJPEG},
      {"name", 3, "name.bmp", imaging::ifBMP},
      {"name", 5, "name.tif", imaging::ifTIFF},
      {"x.gif", 4, "x.gif", imaging::ifGIF},  // the typed extension wins
      {"x.JPEG", 4, "x.JPEG", imaging::ifJPEG},
      {"X.JPG", 1, "X.JPG", imaging::ifJPEG},
      {"x.jpe", 1, "x.jpe", imaging::ifJPEG},
      {"x.txt", 4, "x.txt", std::nullopt},  // writes nothing
      {"x.tiff", 5, "x.tiff", std::nullopt},
      {"C:\\a.b\\name", 4, "C:\\a.b\\name.png", imaging::ifPNG},
      {"name", 9, "name", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The format is judged from the completed name, not the typed one.
    const std::string file = completeSaveName(c.typed, c.filter);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(saveFormatOfName(file), c.format);
  }
}

}  // namespace
}  // namespace klipora::viewer
