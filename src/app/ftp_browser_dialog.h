#pragma once
// TFTPBrowserDlg ("Verzeichnis auf FTP-Server wählen"): the window of the
// FTP browser. It shows the browser's state and forwards the user's clicks;
// the connection opens when the window shows and closes with it.
#include <windows.h>

#include <memory>
#include <string>

#include "app/browser_image_list.h"
#include "app/form_message_boxes.h"
#include "app/ui/dialog.h"
#include "app/ui/edits.h"
#include "app/ui/list_view.h"
#include "app/ui/toolbar.h"
#include "app/ui/tooltip.h"
#include "upload/ftp_browser.h"

namespace klipora {

class TFTPBrowserDlg : public ui::Dialog, private upload::FtpBrowserView {
 public:
  explicit TFTPBrowserDlg(HWND owner);
  ~TFTPBrowserDlg() override;

  // Set before showing; the directory is where the browser starts.
  upload::FtpBrowserLogin login;
  // The directory taken over, or the start directory when none was.
  std::string directory() const { return result_.empty() ? login.directory : result_; }

  void FormShow();
  void LVDblClick();
  void LVChange();
  void OpenDirBtnClick();
  void DirUpBtnClick();
  void NewDirBtnClick();
  void RMDirBtnClick();
  void CloseBtnClick();

  const upload::FtpBrowser& browser() const { return *browser_; }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void onLayoutDpiChanged(int /*dpi*/) override { applyPictures(); }

 private:
  void busyChanged(bool busy) override;
  void entriesChanged() override;
  void controlsChanged() override;
  void applyPictures();
  void updateToolBars();

  MessageBoxFormMessages messages_;
  std::unique_ptr<upload::FtpBrowser> browser_;
  ui::Edit FTPDirEdit_;
  ui::Tooltip pathHint_;
  ui::Toolbar ToolBar3_;
  ui::Toolbar ToolBar1_;
  ui::ListView LV_;
  ImageListHandle images_;
  int closeBtn_ = 0;
  int openDirBtn_ = 0;
  int dirUpBtn_ = 0;
  int newDirBtn_ = 0;
  int rmDirBtn_ = 0;
  std::string result_;
};

}  // namespace klipora
