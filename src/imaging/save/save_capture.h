#pragma once
// What happens to a capture after it is on the clipboard: the sound, the
// numbered file in the save folder or the upload, then the screenshot
// window.
#include <memory>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/save/save_options.h"
#include "imaging/save/save_queue.h"

namespace klipora::upload {
class TFTPUploadClass;
}

namespace klipora::imaging {

// The platform actions the pipeline triggers; the shell supplies the real
// ones (winmm, message box, screenshot window), tests record them.
class SaveActions {
 public:
  virtual ~SaveActions() = default;
  // Starts playing a WAV file and returns at once; failures stay silent.
  virtual void playSound(const std::string& file) = 0;
  // An error message with caption "Klipora" and an OK button.
  virtual void showSaveError(const std::string& text) = 0;
  // Opens a screenshot window: on the written file (label and picture path
  // set, saved), after an upload on the clipboard image under the remote
  // name (saved), or on the clipboard image alone (both empty, not saved).
  virtual void showScreenshotWindow(const std::string& label, const std::string& picturePath,
                                    bool saved) = 0;
};

class SavePipeline {
 public:
  explicit SavePipeline(SaveActions& actions) : actions_(actions) {}

  // Uploads go through this engine; without one the upload branch does not
  // run (the shell makes it right after the hotkeys).
  void setUploadEngine(upload::TFTPUploadClass* engine) { engine_ = engine; }

  // Plays the sound at once, then saves or uploads the capture and opens
  // the window. A capture that arrives while an earlier one is still being
  // saved (a hotkey handled during a network wait or a message box) is
  // saved after it, with the options of its own moment. Once a branch is
  // due, the pipeline owns the capture (the reference is empty); with no
  // branch to run, the caller keeps it. Reports every failure itself.
  void SaveCapture(std::unique_ptr<Bitmap>& capture, const SaveOptions& options);

  // True while a save step runs.
  bool busy() const { return queue_.busy(); }

 private:
  void store(std::shared_ptr<Bitmap> capture, const SaveOptions& options);
  // Both use the capture up.
  std::string saveLocally(Bitmap&& capture, const SaveOptions& options);
  std::string upload(Bitmap&& capture, const SaveOptions& options);

  SaveActions& actions_;
  upload::TFTPUploadClass* engine_ = nullptr;
  SaveQueue queue_;
};

}  // namespace klipora::imaging
