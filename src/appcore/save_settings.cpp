#include "appcore/save_settings.h"

namespace klipora {

imaging::SaveOptions saveOptionsFrom(const TSettings& settings) {
  imaging::SaveOptions options;
  options.soundFile = settings.SoundFile;
  options.folder = settings.SaveToFolder;
  options.toUploadTarget = settings.FTP;
  options.digits = settings.LocalNum;
  options.encode = encodeOptionsFrom(settings);
  options.upload = settings.Upload;
  options.showWindow = settings.ShowScreenshot;
  return options;
}

imaging::EncodeOptions encodeOptionsFrom(const TSettings& settings) {
  imaging::EncodeOptions options;
  // A stored format outside the known ones (a hand-edited file) saves as
  // GIF, the default, rather than losing the capture.
  options.format = imaging::imageFormatFromIndex(settings.SaveType).value_or(imaging::ifGIF);
  options.gifColour = settings.GIFOptColor;
  options.gifDither = settings.GIFDithering;
  options.jpegQuality = settings.JPEGComp;
  return options;
}

}  // namespace klipora
