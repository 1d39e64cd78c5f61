/*
 * Keeps each opened screenshot window in a list of owned pointers and destroys it only after it
 * has closed. ShowScreenshotWindow loads the picture, creates and lists the window, and connects
 * the window's close callback to the Reaper. When a window closes, it posts itself to the Reaper's
 * message-only window. Only when that message is handled is the window removed from the list,
 * which destroys it, by then outside its own handlers.
 */
#include "viewer/screenshot_windows.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/message_box.h"
#include "base/error.h"
#include "base/strings.h"
#include "capture/clipboard_picture.h"
#include "viewer/screenshot_wnd.h"

namespace klipora::viewer {

// A closed window cannot destroy itself inside its own handler: it posts
// itself here, and this message-only window destroys it afterwards.
class ScreenshotWindows::Reaper : public ui::Window {
 public:
  static constexpr UINT kRelease = WM_APP + 1;

  explicit Reaper(ScreenshotWindows& windows) : windows_(windows) {
    registerClass(kClassName);
    create(kClassName, L"", 0, 0, 0, 0, 0, 0, HWND_MESSAGE);
  }
  ~Reaper() override { destroy(); }

  void release(TScreenshotWnd* window) {
    PostMessageW(hwnd(), kRelease, 0, reinterpret_cast<LPARAM>(window));
  }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRelease) {
      auto* closed = reinterpret_cast<TScreenshotWnd*>(lParam);
      // Removing the owning pointer destroys the window. A pointer no longer in the list matches
      // nothing, so the message is ignored.
      windows_.windows_.remove_if([closed](const auto& window) { return window.get() == closed; });
      return 0;
    }
    return defaultHandling(message, wParam, lParam);
  }

 private:
  static constexpr wchar_t kClassName[] = L"KliporaScreenshotReaper";
  ScreenshotWindows& windows_;
};

ScreenshotWindows::ScreenshotWindows(HWND owner, const TSettings& settings,
                                     InfoStrip::Actions infoActions)
    : owner_(owner),
      settings_(settings),
      infoActions_(std::move(infoActions)),
      reaper_(std::make_unique<Reaper>(*this)) {}

// Clearing in the body destroys every remaining window while the reaper still exists.
ScreenshotWindows::~ScreenshotWindows() { windows_.clear(); }

void ScreenshotWindows::ShowScreenshotWindow(const std::string& label,
                                             const std::string& picturePath, bool saved) {
  imaging::Picture picture;
  try {
    picture =
        picturePath.empty() ? pictureFromClipboard(owner_) : imaging::loadPictureFile(picturePath);
  } catch (const std::exception& error) {
    // The reader's error text follows the fixed message, separated by a blank line.
    ShowMessageBox(std::string(text::CannotOpenPicture) + "\r\r" + error.what(), "", mkError, btOK);
    return;
  }
  // The window is built without a close callback and receives one below.
  auto window = std::make_unique<TScreenshotWnd>(owner_, settings_, nullptr);
  TScreenshotWnd* opened = window.get();
  windows_.push_back(std::move(window));
  // Set only now: the window is in the list the reaper removes it from.
  opened->setOnClosed([this, opened] { reaper_->release(opened); });
  opened->NB().actions = infoActions_;
  opened->setFileLabel(label);
  opened->setSaved(saved);
  opened->setPicture(std::move(picture));
  opened->FormShow();
}

void ScreenshotWindows::closeAll() {
  // A copy: closing posts the window's release, it is not removed here.
  std::vector<TScreenshotWnd*> open;
  for (const auto& window : windows_) open.push_back(window.get());
  // Each window goes through its own close path, so an unsaved one asks first and one that is
  // answered with Cancel, or is busy, stays open.
  for (TScreenshotWnd* window : open) window->CloseBtnClick();
}

imaging::Picture pictureFromClipboard(HWND owner) {
  const UINT format = capture::clipboardPictureFormat(owner);
  // Any format other than CF_BITMAP is taken as the GIF format and read as a GIF.
  if (format != CF_BITMAP) {
    const auto gif = capture::loadGifFromClipboard(owner, format);
    return {imaging::PictureKind::gif, gif->bitmap()};
  }
  return {imaging::PictureKind::plain, capture::bitmapFromClipboard(owner)};
}

}  // namespace klipora::viewer
