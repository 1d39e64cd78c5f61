/*
 * Tests LoadSettings and SaveSettings against a real Klipora.ini in a scratch folder. Loading
 * reads the [Options] section key by key and keeps the default for each value it rejects, and it
 * never creates or changes the file. Saving writes every key in a fixed order and keeps foreign
 * lines and sections. It raises an Error with a German message when the file cannot be replaced.
 */
#include "appcore/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "appcore/the_ini_file.h"
#include "base/error.h"
#include "support/test_files.h"

namespace klipora {
namespace {

class SettingsTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    file_ = path("Klipora.ini");
    // With loDefUser, the file lies in DefFilePath, so the ini path is the same as file_.
    ini_.setIniLocation(loDefUser);
    ini_.setDefFilePath(dir_.string());
    ini_.setIniFileName("Klipora.ini");
  }

  std::string file_;
  // There is no Windows or program folder and no message callback, because only the user location
  // is used.
  TTheIniFile ini_{"", "", nullptr};
};

// This is the whole file saved for default settings, with CRLF line ends and keys in write order.
// For example, HotKey1=16506 is 0x4000 | 0x7A, which the shortcut test names Strg+F11.
const char* const kDefaultFile =
    "[Options]\r\n"
    "HotKey1=16506\r\nHotKey2=122\r\nHotKey3=32890\r\nWaitTimeout=0\r\nWaitTime=1\r\n"
    "MouseCursor=0\r\nSaveToFolder=\r\nSaveType=0\r\nLocalNum=4\r\n"
    "CopyScreenshotAsGif2Cllpbrd=0\r\nShowScreenshot=1\r\nSoundFile=\r\nGIFOptColor=3\r\n"
    "GIFDithering=0\r\nJPEGComp=90\r\nFTP=0\r\nDomain=\r\nFTPUpload=1\r\nFTPServer=\r\n"
    "FTPUserName=\r\nFTPPassword=\r\nFTPPort=21\r\nFTPPassive=1\r\nFTPDir=\r\n"
    "HTTPUploadScript=\r\nFTPTLS=1\r\nTrustedCertificates=\r\n";

TEST_F(SettingsTest, FirstStartGivesDefaultsAndCreatesNoFile) {
  EXPECT_EQ(LoadSettings(ini_), TSettings());
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(SettingsTest, SaveWritesExactlyTheKeysInOrder) {
  SaveSettings(ini_, TSettings());
  EXPECT_EQ(get(file_), kDefaultFile);
}

TEST_F(SettingsTest, LoadRulesPerKey) {
  struct Case {
    std::string stored;
    std::function<void(TSettings&)> expect;  // changes from the defaults
  };
  // Each case writes one key, and the lambda turns a default TSettings into the expected result.
  // An empty lambda means the value is rejected. HotKey -1 keeps its low 16 bits, 0xFFFF.
  // ShowScreenshot reads abc or an empty value as false, while FTPPassive keeps its default for
  // abc and reads 2 as false. INIERROR counts as absent. The accepted ranges are GIFOptColor 0 to
  // 3, GIFDithering 0 to 6, JPEGComp 1 to 100 and FTPTLS 0 to 2, while SaveType and WaitTime take
  // any integer.
  const std::vector<Case> cases = {
      {"HotKey1=0", [](TSettings& s) { s.HotKey1 = 0; }},
      {"HotKey1=-1", [](TSettings& s) { s.HotKey1 = 0xFFFF; }},
      {"HotKey2=65659", [](TSettings& s) { s.HotKey2 = 123; }},  // 0x1007B: low 16 bits
      {"HotKey3=abc", [](TSettings&) {}},
      {"HotKey3=99999999999", [](TSettings&) {}},
      {"ShowScreenshot=abc", [](TSettings& s) { s.ShowScreenshot = false; }},
      {"ShowScreenshot=", [](TSettings& s) { s.ShowScreenshot = false; }},
      {"ShowScreenshot=INIERROR", [](TSettings&) {}},
      {"ShowScreenshot=0", [](TSettings& s) { s.ShowScreenshot = false; }},
      {"FTPPassive=abc", [](TSettings&) {}},
      {"FTPPassive=2", [](TSettings& s) { s.Upload.FTPPassive = false; }},
      {"WaitTimeout=1", [](TSettings& s) { s.WaitTimeout = true; }},
      {"WaitTimeout=-1", [](TSettings&) {}},
      {"GIFOptColor=4", [](TSettings&) {}},
      {"GIFOptColor=-1", [](TSettings&) {}},
      {"GIFOptColor=0", [](TSettings& s) { s.GIFOptColor = 0; }},
      {"GIFDithering=7", [](TSettings&) {}},
      {"GIFDithering=6", [](TSettings& s) { s.GIFDithering = 6; }},
      {"JPEGComp=0", [](TSettings&) {}},
      {"JPEGComp=101", [](TSettings&) {}},
      {"JPEGComp=1", [](TSettings& s) { s.JPEGComp = 1; }},
      {"SaveType=9", [](TSettings& s) { s.SaveType = 9; }},
      {"SaveType=x", [](TSettings&) {}},
      {"WaitTime=-3", [](TSettings& s) { s.WaitTime = -3; }},
      {"WaitTime=", [](TSettings&) {}},
      {"LocalNum=abc", [](TSettings&) {}},
      {"FTPPort=2121", [](TSettings& s) { s.Upload.FTPPort = 2121; }},
      {"FTPPort=abc", [](TSettings&) {}},
      {"FTPTLS=2", [](TSettings& s) { s.Upload.FTPTLS = 2; }},
      {"FTPTLS=0", [](TSettings& s) { s.Upload.FTPTLS = 0; }},
      {"FTPTLS=3", [](TSettings&) {}},
      {"TrustedCertificates=ftp.example.org=" + std::string(64, 'a') + ",broken",
       [](TSettings& s) {
         // The entry is split at '=' into host and hash, the hash comes back upper-case, and the
         // malformed entry after the comma is dropped.
         s.Upload.TrustedCertificates = {{"ftp.example.org", std::string(64, 'A')}};
       }},
      {"SaveToFolder= C:\\Bilder ", [](TSettings& s) { s.SaveToFolder = "C:\\Bilder"; }},
      {"FTPPassword=\xFC"
       "ber",
       [](TSettings& s) { s.Upload.FTPPassword = "über"; }},
  };
  // The file is rewritten for every case, so no key carries over from an earlier case. The byte
  // 0xFC is read as Windows-1252 and comes back as UTF-8 ü.
  for (const Case& c : cases) {
    put(file_, "[Options]\r\n" + c.stored + "\r\n");
    TSettings expected;
    c.expect(expected);
    EXPECT_EQ(LoadSettings(ini_), expected) << c.stored;
  }
}

TEST_F(SettingsTest, BadFilesGiveDefaultsAndAreLeftAlone) {
  // None of these files may change a setting. They are binary junk, a 1 MiB line without '=', a
  // file with only a foreign section, and a file with an invalid first JPEGComp and a second
  // [Options] section. So only a key's first value and the first section count. The last case is
  // an empty file.
  const std::vector<std::string> files = {
      std::string("\0\xFF\xFE\x01[Options\r\n=\r\n\x1A\0", 14),
      "[Options]\r\n" + std::string(1 << 20, 'A') + "\r\n",
      "[Other]\r\nHotKey1=1\r\nJPEGComp=50\r\n",
      "[Options]\r\nJPEGComp=abc\r\nJPEGComp=50\r\n[Options]\r\nHotKey1=1\r\n",
      "",
  };
  for (const std::string& content : files) {
    put(file_, content);
    EXPECT_EQ(LoadSettings(ini_), TSettings()) << content.substr(0, 40);
    // Loading leaves a file it could not use exactly as it was.
    EXPECT_EQ(get(file_), content);
  }
}

TEST_F(SettingsTest, SaveThenLoadGivesTheSameSettings) {
  put(file_, "; eigene Notiz\r\n[Options]\r\nHotKey1=1\r\n[Andere]\r\nX=1\r\n");
  TSettings s;
  s.HotKey1 = 0;
  s.HotKey2 = 0x6000 | 0x7B;
  s.HotKey3 = 0x8000 | 0x41;
  s.WaitTimeout = true;
  s.WaitTime = 30;
  s.MouseCursor = true;
  s.SaveToFolder = "C:\\Eigene Bilder\\Größe ";
  s.SaveType = 4;
  s.LocalNum = 10;
  s.CopyScreenshotAsGif2Cllpbrd = true;
  s.ShowScreenshot = false;
  s.SoundFile = "\"klick.wav\"";
  s.GIFOptColor = 1;
  s.GIFDithering = 6;
  s.JPEGComp = 100;
  s.FTP = true;
  // The aggregate follows the key order of the saved file, from Domain to TrustedCertificates. The
  // blanks in the password and at the end of SaveToFolder must survive the round trip, even though
  // loading trims a hand-written SaveToFolder.
  s.Upload = {"http://example.org/bilder/",
              false,
              "ftp.example.org",
              "benutzer",
              " geheim ",
              2121,
              false,
              "/bilder",
              "https://example.org/upload.php",
              2,
              {{"example.org", std::string(64, 'B')}, {"127.0.0.1", std::string(64, 'C')}}};
  SaveSettings(ini_, s);
  EXPECT_EQ(LoadSettings(ini_), s);
  // Lines that are not ours stay.
  const std::string written = *get(file_);
  EXPECT_TRUE(written.starts_with("; eigene Notiz\r\n[Options]\r\nHotKey1=0\r\n")) << written;
  EXPECT_TRUE(written.ends_with("[Andere]\r\nX=1\r\n")) << written;
}

TEST_F(SettingsTest, SaveWritesNothingWhenTheFileCannotBeOpened) {
  put(path("NotAFolder"), "");
  // The default folder is a regular file, so the ini file cannot be opened. Saving then does
  // nothing and raises nothing, and loading gives the defaults.
  ini_.setDefFilePath(path("NotAFolder"));
  TSettings s;
  s.JPEGComp = 50;
  EXPECT_NO_THROW(SaveSettings(ini_, s));
  EXPECT_EQ(LoadSettings(ini_), TSettings());
  EXPECT_EQ(get(path("NotAFolder")), "");
}

TEST_F(SettingsTest, RefusedSaveRaisesAndKeepsTheFile) {
  put(file_, "[Options]\r\nJPEGComp=50\r\n");
  // The replacement file cannot be created where a folder of its name lies.
  std::filesystem::create_directory(file_ + ".~tmp");
  try {
    SaveSettings(ini_, TSettings());
    FAIL() << "no error raised";
  } catch (const Error& e) {
    // The message names the full path with a backslash separator, and the original file keeps its
    // content.
    EXPECT_EQ(std::string(e.what()),
              "In " + dir_.string() + "\\Klipora.ini kann nicht geschrieben werden");
  }
  EXPECT_EQ(get(file_), "[Options]\r\nJPEGComp=50\r\n");
}

}  // namespace
}  // namespace klipora
