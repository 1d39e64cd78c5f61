#include "appcore/autostart_path.h"

#include <gtest/gtest.h>

namespace klipora {
namespace {

TEST(AutostartPathTest, ShortFolderAndLongNameInGermanUpperCase) {
  struct Case {
    const char* folder;
    const char* file;
    const char* expected;
  } cases[] = {
      {"C:\\PROGRA~1\\Klipora\\", "Klipora.exe", "C:\\PROGRA~1\\KLIPORA\\KLIPORA.EXE"},
      // A folder without its separator gets one.
      {"C:\\Tools", "klipora.exe", "C:\\TOOLS\\KLIPORA.EXE"},
      // Umlauts upper-cased, ß kept; other letters of other scripts untouched.
      {"D:\\Bücher\\straße\\", "Klipöra.exe", "D:\\BÜCHER\\STRAßE\\KLIPÖRA.EXE"},
      {"E:\\é一\\", "ä.exe", "E:\\é一\\Ä.EXE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autostartPath(c.folder, c.file), c.expected) << c.folder << c.file;
  }
}

TEST(AutostartPathTest, UpperCasingLeavesOtherUtf8Intact) {
  // A lead byte C3 of letters other than ä ö ü, and a sequence cut short.
  EXPECT_EQ(upperCaseGermanUtf8("àéößü"), "àéÖßÜ");
  EXPECT_EQ(upperCaseGermanUtf8("a\xC3"), "A\xC3");
  // E4 starts a three-byte sequence in UTF-8 and is no "ä" here.
  EXPECT_EQ(upperCaseGermanUtf8("\xE4\xB8\x80x"), "\xE4\xB8\x80X");
}

TEST(AutostartPathTest, StoredValueMatchesOnlyThisPathInAnyCase) {
  const std::string path = autostartPath("C:\\PROGRA~1\\KLIPORA\\", "Klipora.exe");
  EXPECT_TRUE(autostartValueMatches(path, path));
  EXPECT_TRUE(autostartValueMatches("c:\\progra~1\\klipora\\klipora.exe", path));
  // The long form, quotes or arguments name the program differently.
  EXPECT_FALSE(autostartValueMatches("C:\\Program Files\\Klipora\\Klipora.exe", path));
  EXPECT_FALSE(autostartValueMatches("\"" + path + "\"", path));
  EXPECT_FALSE(autostartValueMatches(path + " /min", path));
  EXPECT_FALSE(autostartValueMatches("", path));
}

}  // namespace
}  // namespace klipora
