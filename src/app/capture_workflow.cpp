#include "app/capture_workflow.h"

#include <mmsystem.h>

#include <exception>
#include <memory>

#include "app/hotkeys.h"
#include "app/message_box.h"
#include "app/ui/wide_text.h"
#include "appcore/save_settings.h"
#include "appcore/tools.h"
#include "base/strings.h"
#include "capture/clipboard.h"
#include "capture/screen_capture.h"

namespace klipora {

void ShellSaveActions::playSound(const std::string& file) {
  PlaySoundW(ui::toWide(file).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void ShellSaveActions::showSaveError(const std::string& text) {
  ShowMessageBox(text, text::AppTitle, mkError, btOK);
}

void ShellSaveActions::showScreenshotWindow(const std::string& label,
                                            const std::string& picturePath, bool saved) {
  if (openWindow) openWindow(label, picturePath, saved);
}

namespace {

// Tells the user what a capture met, when it was not a plain success.
void reportCapture(capture::CaptureResult result) {
  using capture::CaptureResult;
  switch (result) {
    case CaptureResult::captured:
      break;
    case CaptureResult::capturedPartly:
      ShowMessageBox(text::PartlyOffScreen, "", mkWarning, btOK);
      break;
    case CaptureResult::noTarget:
      ShowMessageBox(text::NothingToCapture, "", mkWarning, btOK);
      break;
    case CaptureResult::emptyTarget:
      ShowMessageBox(text::EmptyCaptureArea, "", mkWarning, btOK);
      break;
    case CaptureResult::outOfMemory:
      ShowMessageBox(text::CaptureOutOfMemory, "", mkError, btOK);
      break;
  }
}

}  // namespace

void CaptureWorkflow::HandleHotKeyMessage(WPARAM id) {
  if (settings_.WaitTimeout) MyTools.WaitMilliseconds(settings_.WaitTime * 1000);
  capture::TCaptureKind kind;
  if (!captureKindForHotKey(id, kind)) return;
  // Each press owns its bitmap; it goes on every path out of here.
  capture::ScreenBitmap screen;
  const auto result = capture::CaptureArea(screen, kind, settings_.MouseCursor);
  reportCapture(result);
  if (!capture::succeeded(result)) return;
  auto pixels = std::make_unique<imaging::Bitmap>(capture::toBitmap24(screen));
  // A clipboard that another program holds must not cost the user the
  // saved file: the failure is reported and the pipeline still runs.
  try {
    copyToClipboard(screen, *pixels);
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), "", mkError, btOK);
  }
  screen.reset();
  pipeline_.SaveCapture(pixels, saveOptionsFrom(settings_));
}

void CaptureWorkflow::copyToClipboard(const capture::ScreenBitmap& screen,
                                      const imaging::Bitmap& pixels) {
  if (settings_.CopyScreenshotAsGif2Cllpbrd) {
    capture::copyGifToClipboard(owner_, pixels, settings_.GIFOptColor, settings_.GIFDithering);
  } else {
    capture::copyBitmapToClipboard(owner_, screen);
  }
}

}  // namespace klipora
