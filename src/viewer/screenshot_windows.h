#pragma once
// The main window's screenshot windows: ShowScreenshotWindow opens one per
// capture; each lives until the user closes it and is then destroyed.
#include <windows.h>

#include <list>
#include <memory>
#include <string>

#include "app/info_strip.h"
#include "app/ui/window.h"
#include "appcore/settings.h"
#include "imaging/picture_file.h"

namespace klipora::viewer {

class TScreenshotWnd;

class ScreenshotWindows {
 public:
  // `owner` is the main window; `settings` are its settings, read when a
  // window saves.
  // `infoActions` serve the links of every window's information strip.
  ScreenshotWindows(HWND owner, const TSettings& settings, InfoStrip::Actions infoActions = {});
  ~ScreenshotWindows();
  ScreenshotWindows(const ScreenshotWindows&) = delete;
  ScreenshotWindows& operator=(const ScreenshotWindows&) = delete;

  // Opens a window on the file `picturePath` (the kind by its extension),
  // or on the clipboard's picture when the path is empty. A non-empty label
  // replaces "Neue Grafik". A picture that cannot be read is reported and
  // no window opens.
  void ShowScreenshotWindow(const std::string& label, const std::string& picturePath, bool saved);

  std::size_t count() const { return windows_.size(); }
  // "Schließen" on every window (unsaved ones ask).
  void closeAll();

 private:
  class Reaper;

  HWND owner_;
  const TSettings& settings_;
  InfoStrip::Actions infoActions_;
  std::unique_ptr<Reaper> reaper_;
  std::list<std::unique_ptr<TScreenshotWnd>> windows_;
};

// The picture on the clipboard: Klipora's "GIF Image" as its 8-bit
// rendering, a bitmap as it is. Raises klipora::Error when there is none.
imaging::Picture pictureFromClipboard(HWND owner);

}  // namespace klipora::viewer
