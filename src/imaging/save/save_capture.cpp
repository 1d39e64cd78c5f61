#include "imaging/save/save_capture.h"

#include <exception>
#include <utility>

#include "app/strings.h"
#include "base/error.h"
#include "base/file_system.h"
#include "imaging/encode_image.h"
#include "imaging/save/file_naming.h"
#include "imaging/save/remote_name.h"
#include "upload/byte_input_stream.h"
#include "upload/ftp_upload_class.h"

namespace klipora::imaging {
namespace {

EncodeOptions encodeOptionsFrom(const TSettings& settings) {
  EncodeOptions options;
  // A stored format outside the known ones (a hand-edited file) saves as
  // GIF, the default, rather than losing the capture.
  options.format = imageFormatFromIndex(settings.SaveType).value_or(ifGIF);
  options.gifColour = settings.GIFOptColor;
  options.gifDither = settings.GIFDithering;
  options.jpegQuality = settings.JPEGComp;
  return options;
}

std::string withTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string cannotSave(const std::string& name) {
  return std::string(text::CannotSaveFileBefore) + name + text::CannotSaveFileAfter;
}

}  // namespace

void SavePipeline::SaveCapture(std::unique_ptr<Bitmap>& capture, const TSettings& settings) {
  if (!capture) return;
  if (!settings.SoundFile.empty()) actions_.playSound(settings.SoundFile);
  const bool branchDue = settings.FTP ? engine_ != nullptr : !settings.SaveToFolder.empty();
  std::shared_ptr<Bitmap> owned;
  if (branchDue) owned = std::move(capture);
  queue_.run(
      [this, owned = std::move(owned), settings]() mutable { store(std::move(owned), settings); });
}

void SavePipeline::store(std::shared_ptr<Bitmap> capture, const TSettings& settings) {
  std::string resultName;
  if (capture) {
    // The capture is released here anyway, so the encoder may use its
    // memory.
    resultName = settings.FTP ? upload(std::move(*capture), settings)
                              : saveLocally(std::move(*capture), settings);
    capture.reset();
  }
  if (!settings.ShowScreenshot) return;
  if (resultName.empty()) {
    actions_.showScreenshotWindow({}, {}, false);
  } else if (settings.FTP) {
    actions_.showScreenshotWindow(resultName, {}, true);
  } else {
    actions_.showScreenshotWindow(resultName, resultName, true);
  }
}

// Writes the next numbered file; the full path, or empty after a failure
// that has been reported.
std::string SavePipeline::saveLocally(Bitmap&& capture, const TSettings& settings) {
  // A failure here shows up as the write's failure below.
  fs::createDirectories(settings.SaveToFolder);
  const EncodeOptions options = encodeOptionsFrom(settings);
  std::string path = withTrailingBackslash(settings.SaveToFolder);
  try {
    path += NextLocalName(path, extensionOf(options.format), settings.LocalNum);
    EncodeImage(std::move(capture), options, path);
    return path;
  } catch (const std::exception&) {
    actions_.showSaveError(cannotSave(path));
    return {};
  }
}

// Uploads under the next free remote number; the remote name, or empty when
// nothing was uploaded (every failure has been reported by then).
std::string SavePipeline::upload(Bitmap&& capture, const TSettings& settings) {
  if (!engine_) return {};
  upload::TFTPUploadClass& engine = *engine_;
  engine.Settings = settings.Upload;
  const EncodeOptions options = encodeOptionsFrom(settings);
  std::string name;
  try {
    name = NextRemoteName(engine, extensionOf(options.format), settings.LocalNum);
  } catch (const Error& error) {
    actions_.showSaveError(error.what());
    return {};
  }
  MemoryStream encoded;
  try {
    EncodeImage(std::move(capture), options, encoded);
  } catch (const std::exception&) {
    actions_.showSaveError(cannotSave(name));
    return {};
  }
  upload::ByteInputStream stream(encoded.bytes());
  // A failed upload has shown its message; the window must not call the
  // capture saved.
  return engine.UploadStream(name, stream) ? name : std::string();
}

}  // namespace klipora::imaging
