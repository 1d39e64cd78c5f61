#include "appcore/save_settings.h"

namespace klipora {

imaging::SaveOptions saveOptionsFrom(const TSettings& settings) {
  imaging::SaveOptions options;
  options.soundFile = settings.SoundFile;
  options.folder = settings.SaveToFolder;
  options.toUploadTarget = settings.FTP;
  options.digits = settings.LocalNum;
  // A stored format outside the known ones (a hand-edited file) saves as
  // GIF, the default, rather than losing the capture.
  options.encode.format = imaging::imageFormatFromIndex(settings.SaveType).value_or(imaging::ifGIF);
  options.encode.gifColour = settings.GIFOptColor;
  options.encode.gifDither = settings.GIFDithering;
  options.encode.jpegQuality = settings.JPEGComp;
  options.upload = settings.Upload;
  options.showWindow = settings.ShowScreenshot;
  return options;
}

}  // namespace klipora
