#pragma once
// TScreenshotWnd: the window that shows one capture, with "Speichern
// unter...", "Größe...", "Drucken..." and "Schließen". Modeless, resizable,
// owned by the main window; asks before an unsaved capture is closed.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/info_strip.h"
#include "app/ui/buttons.h"
#include "app/ui/dialog.h"
#include "app/ui/label.h"
#include "app/ui/ranges.h"
#include "app/ui/scroll_area.h"
#include "appcore/settings.h"
#include "imaging/gif/gif_progress.h"
#include "imaging/image_format.h"
#include "imaging/picture_file.h"

namespace klipora::viewer {

class TScreenshotWnd : public ui::Dialog, private imaging::gif::GifProgressReceiver {
 public:
  static constexpr UINT_PTR Timer1Id = 1;
  static constexpr UINT Timer1Interval = 10000;

  // `settings` are the main window's, read when a picture is saved.
  // `onClosed` runs when the window has closed (hidden); the owner then
  // destroys it outside its own handlers.
  TScreenshotWnd(HWND owner, const TSettings& settings, std::function<void()> onClosed);
  ~TScreenshotWnd() override;

  void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
  // Before FormShow: a non-empty label replaces "Neue Grafik".
  void setFileLabel(const std::string& label);
  void setSaved(bool saved) { saved_ = saved; }
  void setPicture(imaging::Picture picture);
  // Shows the window in front, the picture's size after the label.
  void FormShow();

  void SaveAsBtnClick() { saveAs(); }
  void ResizeBtnClick();
  void PrintBtnClick();
  // "Schließen", Escape and the close box.
  void CloseBtnClick();

  bool saved() const { return saved_; }
  bool busy() const { return busy_; }
  std::string fileLabel() const { return FileLabel_.text(); }
  const imaging::Picture& picture() const { return picture_; }
  InfoStrip& NB() { return *NB_; }

  // Applies a new size as the resize dialog's OK does.
  void resizePicture(int width, int height);

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void onCloseRequest() override { CloseBtnClick(); }
  void onLayoutDpiChanged(int dpi) override;

 private:
  class BusyScope;
  class ProgressDisplay;

  // True when a file was written.
  bool saveAs();
  void writeAndReload(const std::string& name, imaging::ImageFormat format);
  void reload(const std::string& name);
  void close();
  void layout();
  void paintPicture(HDC dc, POINT origin, const RECT& dirty);
  void onProgress(const void* sender, imaging::gif::ProgressStage stage, int percent,
                  std::string_view message) override;

  const TSettings& settings_;
  std::function<void()> onClosed_;
  imaging::Picture picture_;
  bool saved_ = false;
  bool busy_ = false;
  bool closed_ = false;
  int filterIndex_ = 1;

  ui::ScrollArea ScrollBox_;
  ui::Label FileLabel_;
  ui::Label PBLabel_;
  ui::ProgressBar ProgressBar_;
  ui::Button PrintBtn_;
  ui::Button ResizeBtn_;
  ui::Button SaveAsBtn_;
  ui::Button CloseBtn_;
  ui::Label separator_;
  std::unique_ptr<InfoStrip> NB_;
};

}  // namespace klipora::viewer
