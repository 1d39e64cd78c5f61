/*
 * Checks how stored settings become save options. saveOptionsFrom copies each field across to its
 * counterpart and turns the stored SaveType into an image format. Any stored type it does not know
 * becomes GIF.
 */
#include "appcore/save_settings.h"

#include <gtest/gtest.h>

namespace klipora {
namespace {

TEST(SaveSettingsTest, EverySettingReachesItsOption) {
  TSettings s;
  s.SoundFile = "klick.wav";
  s.SaveToFolder = "C:\\Bilder";
  s.FTP = true;
  s.LocalNum = 7;
  s.SaveType = 4;
  s.GIFOptColor = 1;
  s.GIFDithering = 6;
  s.JPEGComp = 55;
  s.ShowScreenshot = false;
  s.Upload.Domain = "http://example.org/";
  s.Upload.FTPPort = 2121;
  const imaging::SaveOptions o = saveOptionsFrom(s);
  EXPECT_EQ(o.soundFile, "klick.wav");
  EXPECT_EQ(o.folder, "C:\\Bilder");
  EXPECT_TRUE(o.toUploadTarget);
  EXPECT_EQ(o.digits, 7);
  EXPECT_EQ(o.encode.format, imaging::ifTIFF);
  EXPECT_EQ(o.encode.gifColour, 1);
  EXPECT_EQ(o.encode.gifDither, 6);
  EXPECT_EQ(o.encode.jpegQuality, 55);
  EXPECT_FALSE(o.showWindow);
  EXPECT_EQ(o.upload, s.Upload);
}

TEST(SaveSettingsTest, AnUnknownStoredFormatSavesAsGif) {
  // These values lie on both sides of the known types, while 4 still gives TIFF in the test above.
  for (const int stored : {-1, 5, 9}) {
    TSettings s;
    s.SaveType = stored;
    EXPECT_EQ(saveOptionsFrom(s).encode.format, imaging::ifGIF) << stored;
  }
}

}  // namespace
}  // namespace klipora
