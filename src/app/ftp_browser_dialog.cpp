/*
 * Builds the FTP browser window and links it to an FtpBrowser that does the work. Clicks call into
 * the browser, and the browser calls back through busyChanged, entriesChanged and controlsChanged,
 * which redraw the list and enable or disable controls. Connecting waits until a message posted at
 * the end of construction arrives. The destructor drops the browser before the window, so the
 * connection ends while the window still exists. CloseBtnClick stores the chosen directory and
 * ends the modal loop.
 */
#include "app/ftp_browser_dialog.h"

#include "app/input_query.h"
#include "base/strings.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"TFTPBrowserDlg";
// A private message that triggers FormShow once the message loop runs.
constexpr UINT kFormShowMessage = WM_APP + 1;
// Wide enough for "Verzeichnis nach oben" beside its picture in Tahoma.
constexpr int kCommandWidth96 = 150;

}  // namespace

TFTPBrowserDlg::TFTPBrowserDlg(HWND owner)
    : ui::Dialog({.title = text::BrowserCaption,
                  .width96 = 632,
                  .height96 = 446,
                  .owner = owner,
                  .className = kClassName}),
      browser_(std::make_unique<upload::FtpBrowser>(messages_,
                                                    static_cast<upload::FtpBrowserView*>(this))),
      FTPDirEdit_({hwnd(), {4, 6, 360, 21}, "/"}, ui::Edit::readOnly),
      pathHint_(FTPDirEdit_.hwnd()),
      ToolBar3_({hwnd(), {368, 4, 140, 25}}),
      ToolBar1_({hwnd(), {4, 32, 4 * kCommandWidth96 + 12, 25}}),
      LV_({hwnd(), {0, 61, 632, 385}}) {
  pathHint_.setText(text::BrowserPathHint);
  applyPictures();
  // The take-over button is 50 narrower, so 100.
  ToolBar3_.setButtonWidth96(kCommandWidth96 - 50);
  closeBtn_ = ToolBar3_.addButton({.image = upload::imTakeOver,
                                   .hint = text::BrowserTakeOverHint,
                                   .onClick = [this] { CloseBtnClick(); },
                                   .caption = text::BrowserTakeOver});
  ToolBar1_.setButtonWidth96(kCommandWidth96);
  openDirBtn_ = ToolBar1_.addButton({.image = upload::imOpenDirectory,
                                     .hint = text::BrowserOpen,
                                     .onClick = [this] { OpenDirBtnClick(); },
                                     .caption = text::BrowserOpen});
  dirUpBtn_ = ToolBar1_.addButton({.image = upload::imDirectoryUp,
                                   .hint = text::BrowserUp,
                                   .onClick = [this] { DirUpBtnClick(); },
                                   .caption = text::BrowserUp});
  ToolBar1_.addSeparator();
  newDirBtn_ = ToolBar1_.addButton({.image = upload::imNewDirectory,
                                    .hint = text::BrowserNew,
                                    .onClick = [this] { NewDirBtnClick(); },
                                    .caption = text::BrowserNew});
  rmDirBtn_ = ToolBar1_.addButton({.image = upload::imRemoveDirectory,
                                   .hint = text::BrowserRemove,
                                   .onClick = [this] { RMDirBtnClick(); },
                                   .caption = text::BrowserRemove});
  LV_.addColumn(text::BrowserNameColumn, 200);
  LV_.addColumn(text::BrowserTypeColumn, 100);
  // Grid lines; no selection by hovering, so the button below the pointer
  // acts on the entry the user clicked.
  ListView_SetExtendedListViewStyleEx(LV_.hwnd(), LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
  LV_.onSelectionChanged = [this] { LVChange(); };
  LV_.onActivate = [this](int) { LVDblClick(); };
  // Sets every control's first state now that all of the controls exist.
  controlsChanged();
  // Connecting waits for the window to be on the screen.
  PostMessageW(hwnd(), kFormShowMessage, 0, 0);
}

TFTPBrowserDlg::~TFTPBrowserDlg() {
  // FormDestroy: QUIT before the window goes.
  browser_.reset();
  destroy();
}

void TFTPBrowserDlg::applyPictures() {
  // Rebuilt on each DPI change so the pictures match the new size.
  images_ = browserImageList(dpi());
  LV_.setImageList(images_.get());
  ToolBar3_.setImageList(images_.get(), 16);
  ToolBar1_.setImageList(images_.get(), 16);
}

void TFTPBrowserDlg::FormShow() { browser_->open(login); }

void TFTPBrowserDlg::LVDblClick() { browser_->enterSelected(); }

void TFTPBrowserDlg::OpenDirBtnClick() { browser_->enterSelected(); }

void TFTPBrowserDlg::LVChange() {
  const int row = LV_.selectedIndex();
  // No selection, shown as a negative row, becomes nullopt.
  browser_->select(row < 0 ? std::nullopt : std::optional<std::size_t>(row));
}

void TFTPBrowserDlg::DirUpBtnClick() { browser_->goUp(); }

void TFTPBrowserDlg::NewDirBtnClick() {
  // No name prompt is shown while a command runs.
  if (browser_->busy()) return;
  std::string name;
  if (InputQueryBox(text::BrowserNewDirCaption, text::BrowserNewDirPrompt, name, false)) {
    browser_->makeDirectory(name);
  }
}

void TFTPBrowserDlg::RMDirBtnClick() { browser_->removeSelected(); }

void TFTPBrowserDlg::CloseBtnClick() {
  if (browser_->busy()) return;
  // When nothing is taken over, result_ keeps its value and directory() falls back to the start
  // directory; the dialog closes with IDOK either way.
  if (const auto taken = browser_->takeOver()) result_ = *taken;
  endModal(IDOK);
}

void TFTPBrowserDlg::busyChanged(bool busy) {
  updateToolBars();
  setWaitCursor(busy);
}

void TFTPBrowserDlg::updateToolBars() {
  // Both tool rows are off while a command runs.
  ToolBar3_.setEnabled(!browser_->busy());
  // The command row also needs the browser to allow commands, while the take-over row needs only
  // an idle browser.
  ToolBar1_.setEnabled(browser_->commandsEnabled() && !browser_->busy());
}

void TFTPBrowserDlg::entriesChanged() {
  // Redraw is off while the list refills so it does not paint row by row. The list is invalidated
  // after redraw is turned back on, because WM_SETREDRAW TRUE alone does not repaint.
  SendMessageW(LV_.hwnd(), WM_SETREDRAW, FALSE, 0);
  LV_.clear();
  for (const auto& entry : browser_->entries()) {
    LV_.addRow({entry.caption, entry.kind.typeText}, entry.kind.image);
  }
  // Each column is sized to the wider of its contents and its header.
  ListView_SetColumnWidth(LV_.hwnd(), 0, LVSCW_AUTOSIZE_USEHEADER);
  ListView_SetColumnWidth(LV_.hwnd(), 1, LVSCW_AUTOSIZE_USEHEADER);
  SendMessageW(LV_.hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(LV_.hwnd(), nullptr, TRUE);
}

void TFTPBrowserDlg::controlsChanged() {
  const auto& browser = *browser_;
  FTPDirEdit_.setText(browser.path());
  // After a failed connection the path box is disabled.
  FTPDirEdit_.setEnabled(!browser.failed());
  LV_.setEnabled(browser.listEnabled());
  updateToolBars();
  ToolBar1_.setButtonEnabled(openDirBtn_, browser.openEnabled());
  ToolBar1_.setButtonEnabled(dirUpBtn_, browser.upEnabled());
  ToolBar1_.setButtonEnabled(newDirBtn_, browser.newEnabled());
  ToolBar1_.setButtonEnabled(rmDirBtn_, browser.removeEnabled());
}

LRESULT TFTPBrowserDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFormShowMessage:
      FormShow();
      return 0;
  }
  return ui::Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace klipora
