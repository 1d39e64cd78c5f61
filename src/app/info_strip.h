#pragma once
// InfoStrip: the strip of rotating tips at the bottom of the configuration
// window and of the screenshot window. A child window showing one page at a
// time: a 32 x 32 picture, a short text and a link that acts (opens the save
// or settings folder, or a page of the configuration window).
#include <windows.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ui/handles.h"
#include "app/ui/window.h"
#include "appcore/info_pages.h"

namespace klipora {

class THTTPLabel;

class InfoStrip : public ui::Window {
 public:
  // What the links need from the owner; unset ones make the link do nothing.
  struct Actions {
    std::function<std::string()> saveFolder;      // "" when none is set
    std::function<std::string()> settingsFolder;  // folder of the settings file
    std::function<void(int configPage)> showConfigPage;
    // Opens a folder for the user (the shell's "open" when unset).
    std::function<void(const std::string& folder)> openFolder;
  };

  // `at96` is the strip's rectangle in the parent's client area at 96 DPI;
  // the strip scales it to `dpi`. Starts on page kInfoFirstPage.
  InfoStrip(HWND parent, const RECT& at96, int dpi, HFONT font);
  ~InfoStrip() override;

  static int pageCount();
  int currentPage() const { return page_; }
  void showPage(int index);
  // A page other than the current one, drawn at random (the owner's timer).
  void showRandomOtherPage();

  // Lays the strip out again for a new DPI and its font (WM_DPICHANGED).
  void setDpi(int dpi, HFONT font);

  // The link of the current page, as the user clicks it.
  void clickLink();
  HWND textLabel() const { return text_; }
  THTTPLabel& link() { return *link_; }
  HICON picture() const {
    return pictures_.empty() ? nullptr : pictures_[static_cast<std::size_t>(page_)].get();
  }
  // The current picture's edge in pixels at the current DPI.
  int pictureSize() const { return scaled(kPictureSize); }

  Actions actions;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr int kPictureSize = 32;

  int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  void layout();
  void placeLink();
  void loadPicture();
  void openFolderOr(const std::string& folder, int fallbackPage);
  void paint();

  RECT at96_;
  int dpi_;
  HFONT font_;
  int page_ = kInfoFirstPage;
  std::mt19937 random_;
  HWND text_ = nullptr;
  std::unique_ptr<THTTPLabel> link_;
  std::vector<ui::IconHandle> pictures_;  // by page, at the current DPI
};

}  // namespace klipora
