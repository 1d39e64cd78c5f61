#include "imaging/save/save_capture.h"

#include <exception>
#include <utility>

#include "base/error.h"
#include "base/file_system.h"
#include "base/strings.h"
#include "imaging/encode_image.h"
#include "imaging/save/file_naming.h"
#include "imaging/save/remote_name.h"
#include "upload/byte_input_stream.h"
#include "upload/ftp_upload_class.h"

namespace klipora::imaging {
namespace {

std::string withTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string cannotSave(const std::string& name) {
  return std::string(text::CannotSaveFileBefore) + name + text::CannotSaveFileAfter;
}

}  // namespace

void SavePipeline::SaveCapture(std::unique_ptr<Bitmap>& capture, const SaveOptions& options) {
  if (!capture) return;
  if (!options.soundFile.empty()) actions_.playSound(options.soundFile);
  const bool branchDue = options.toUploadTarget ? engine_ != nullptr : !options.folder.empty();
  std::shared_ptr<Bitmap> owned;
  if (branchDue) owned = std::move(capture);
  queue_.run(
      [this, owned = std::move(owned), options]() mutable { store(std::move(owned), options); });
}

void SavePipeline::store(std::shared_ptr<Bitmap> capture, const SaveOptions& options) {
  std::string resultName;
  if (capture) {
    // The capture is released here anyway, so the encoder may use its
    // memory.
    resultName = options.toUploadTarget ? upload(std::move(*capture), options)
                                        : saveLocally(std::move(*capture), options);
    capture.reset();
  }
  if (!options.showWindow) return;
  if (resultName.empty()) {
    actions_.showScreenshotWindow({}, {}, false);
  } else if (options.toUploadTarget) {
    actions_.showScreenshotWindow(resultName, {}, true);
  } else {
    actions_.showScreenshotWindow(resultName, resultName, true);
  }
}

// Writes the next numbered file; the full path, or empty after a failure
// that has been reported.
std::string SavePipeline::saveLocally(Bitmap&& capture, const SaveOptions& options) {
  // A failure here shows up as the write's failure below.
  fs::createDirectories(options.folder);
  std::string path = withTrailingBackslash(options.folder);
  try {
    path += NextLocalName(path, extensionOf(options.encode.format), options.digits);
    EncodeImage(std::move(capture), options.encode, path);
    return path;
  } catch (const std::exception&) {
    actions_.showSaveError(cannotSave(path));
    return {};
  }
}

// Uploads under the next free remote number; the remote name, or empty when
// nothing was uploaded (every failure has been reported by then).
std::string SavePipeline::upload(Bitmap&& capture, const SaveOptions& options) {
  if (!engine_) return {};
  upload::TFTPUploadClass& engine = *engine_;
  engine.Settings = options.upload;
  std::string name;
  try {
    name = NextRemoteName(engine, extensionOf(options.encode.format), options.digits);
  } catch (const Error& error) {
    actions_.showSaveError(error.what());
    return {};
  }
  MemoryStream encoded;
  try {
    EncodeImage(std::move(capture), options.encode, encoded);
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
