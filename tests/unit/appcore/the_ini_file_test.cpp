/*
 * Tests TTheIniFile on files in a scratch folder. After setOpen(true), Open() tells whether the
 * file can be used, and ErrorCode() holds the outcome of the last call. Writes go straight to
 * disk. The codes seen are 0 for success, 2 for a missing file, 3 for an unusable folder, -1 for a
 * missing key or a failed open, and -2 for a value that is not an integer.
 */
#include "appcore/the_ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/error.h"
#include "support/test_files.h"

namespace klipora {
namespace {

class TheIniFileTest : public testing::TempDirTest {
 protected:
  // A file in the scratch folder, opened through the user location.
  TTheIniFile& openAt(const std::string& file) {
    // With loUser, the file name given is used as the path, and here it is a full path in the
    // scratch folder.
    ini_.setIniLocation(loUser);
    ini_.setIniFileName(file);
    ini_.setSection("Options");
    ini_.setOpen(true);
    return ini_;
  }

  std::vector<std::string> messages_;
  // The constructor takes the Windows folder, the program folder and a message callback. messages_
  // collects the messages so that a test can check that none was shown.
  TTheIniFile ini_{"C:\\Windows\\", "C:\\Programme\\",
                   [this](const std::string& text) { messages_.push_back(text); }};
};

TEST_F(TheIniFileTest, OpeningAMissingFileSucceedsWithoutCreatingIt) {
  const std::string file = path("Klipora.ini");
  openAt(file);
  EXPECT_EQ(ini_.ErrorCode(), 2);
  EXPECT_TRUE(ini_.Open());
  EXPECT_FALSE(std::filesystem::exists(file));

  // Reading a missing file gives the default and still creates nothing. Only the first write
  // creates the file, together with its section header.
  EXPECT_EQ(ini_.ReadString("Key", "def"), "def");
  EXPECT_EQ(ini_.ErrorCode(), -1);
  EXPECT_FALSE(std::filesystem::exists(file));

  ini_.WriteInteger("Key", -5);
  EXPECT_EQ(ini_.ErrorCode(), 0);
  EXPECT_EQ(get(file), "[Options]\r\nKey=-5\r\n");
}

TEST_F(TheIniFileTest, UnwritableFolderFailsTheOpenAndWritesNothing) {
  // A folder that is a regular file: refused even for root.
  put(path("NotAFolder"), "");
  const std::string file = path("NotAFolder") + "\\Klipora.ini";
  openAt(file);
  EXPECT_EQ(ini_.ErrorCode(), 3);
  EXPECT_FALSE(ini_.Open());

  // After a failed open, reads give their defaults and writes do nothing, both with code -1.
  EXPECT_EQ(ini_.ReadInteger("Key", 7), 7);
  EXPECT_EQ(ini_.ErrorCode(), -1);
  ini_.WriteString("Key", "x");
  EXPECT_EQ(ini_.ErrorCode(), -1);
  EXPECT_EQ(get(path("NotAFolder")), "");
}

TEST_F(TheIniFileTest, ReadOnlyFileIsMadeWritable) {
  const std::string file = path("Klipora.ini");
  put(file, "[Options]\r\nKey=1\r\n");
  makeReadOnly(file);
  openAt(file);
  // The open clears the read-only flag without a message, so the later write succeeds.
  EXPECT_EQ(ini_.ErrorCode(), 0);
  EXPECT_TRUE(ini_.Open());
  EXPECT_TRUE(messages_.empty());
  ini_.WriteString("Key", "2");
  EXPECT_EQ(get(file), "[Options]\r\nKey=2\r\n");
}

TEST_F(TheIniFileTest, RefusedWriteRaisesAndKeepsTheFile) {
  const std::string file = path("Klipora.ini");
  put(file, "[Options]\r\nKey=1\r\n");
  openAt(file);
  // The file is made read-only after the open, so the write itself is refused and raises, and the
  // file keeps its old line.
  makeReadOnly(file);
  try {
    ini_.WriteString("Key", "2");
    FAIL() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "In " + file + " kann nicht geschrieben werden");
  }
  EXPECT_EQ(get(file), "[Options]\r\nKey=1\r\n");
}

TEST_F(TheIniFileTest, ReadsReportWhatTheyFound) {
  const std::string file = path("Klipora.ini");
  put(file,
      "[Options]\r\nMissing=INIERROR\r\nText=abc\r\nHuge=99999999999\r\nEmpty=\r\n"
      "Minus=-1\r\nPlus=+7\r\nTwo=2\r\nOne=1\r\nMax=2147483647\r\nMin=-2147483648\r\n");
  openAt(file);

  struct IntCase {
    const char* key;
    int value;
    int error;
  };
  // INIERROR reads as absent. Overflow, an empty value and text give -2. A leading plus and the
  // full int range are accepted.
  for (const IntCase& c : std::vector<IntCase>{{"Missing", 42, -1},
                                               {"Absent", 42, -1},
                                               {"Text", 42, -2},
                                               {"Huge", 42, -2},
                                               {"Empty", 42, -2},
                                               {"Minus", -1, 0},
                                               {"Plus", 7, 0},
                                               {"Max", 2147483647, 0},
                                               {"Min", -2147483647 - 1, 0}}) {
    EXPECT_EQ(ini_.ReadInteger(c.key, 42), c.value) << c.key;
    EXPECT_EQ(ini_.ErrorCode(), c.error) << c.key;
  }

  struct BoolCase {
    const char* key;
    bool defaultValue;
    bool value;
    int error;
  };
  // Only 1 reads as true, and other integers such as 2 and +7 read as false. Text gives the
  // default, with code 0.
  for (const BoolCase& c : std::vector<BoolCase>{{"Missing", true, true, -1},
                                                 {"Text", true, true, 0},
                                                 {"Text", false, false, 0},
                                                 {"Two", true, false, 0},
                                                 {"Plus", true, false, 0},
                                                 {"One", false, true, 0}}) {
    EXPECT_EQ(ini_.ReadBool(c.key, c.defaultValue), c.value) << c.key;
    EXPECT_EQ(ini_.ErrorCode(), c.error) << c.key;
  }

  EXPECT_EQ(ini_.ReadString("Missing", "d"), "d");
  EXPECT_EQ(ini_.ErrorCode(), -1);
  // An empty value counts as found, so it gives the empty string and not the default.
  EXPECT_EQ(ini_.ReadString("Empty", "d"), "");
  EXPECT_EQ(ini_.ErrorCode(), 0);

  // With no section set, no key is found.
  ini_.setSection("");
  EXPECT_EQ(ini_.ReadString("Text", "d"), "d");
  EXPECT_EQ(ini_.ErrorCode(), -1);
}

TEST_F(TheIniFileTest, LocationsAndNameChanges) {
  TTheIniFile ini(path("win") + "\\", path("prog") + "\\", nullptr);
  ini.setIniFileName("Klipora.ini");
  ini.setDefFilePath(path("user"));
  // A trailing backslash is added once and never doubled, and an empty path stays empty.
  EXPECT_EQ(ini.DefFilePath(), path("user") + "\\");
  ini.setDefFilePath(path("user") + "\\");
  EXPECT_EQ(ini.DefFilePath(), path("user") + "\\");

  const std::vector<std::pair<TIniLocation, std::string>> cases = {
      {loWinDir, path("win") + "\\Klipora.ini"},
      {loProgDir, path("prog") + "\\Klipora.ini"},
      {loDefUser, path("user") + "\\Klipora.ini"}};
  // The three folders are created so that each location opens.
  for (const char* folder : {"win", "prog", "user"})
    std::filesystem::create_directory(path(folder));
  for (const auto& [location, expected] : cases) {
    ini.setIniLocation(location);
    ini.setOpen(true);
    EXPECT_TRUE(ini.Open()) << location;
    EXPECT_EQ(ini.FilePath(), expected) << location;
  }

  ini.setIniFileName("Other.ini");
  // Changing the file name closes the file until it is opened again.
  EXPECT_FALSE(ini.Open());
  ini.setDefFilePath("");
  EXPECT_EQ(ini.DefFilePath(), "");
}

}  // namespace
}  // namespace klipora
