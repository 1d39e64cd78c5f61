#pragma once
// TMain: the configuration window and the hub that owns the settings, the
// tray menu, the information-page timer and, later, hotkeys, tray icon and
// upload engine. Hidden at start; closing or minimising hides it into the
// tray; only "Beenden" ends the program.
#include <windows.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "app/capture_workflow.h"
#include "app/hotkeys.h"
#include "app/info_strip.h"
#include "app/main_form_controls.h"
#include "app/menu_pictures.h"
#include "app/tray_icon.h"
#include "app/ui/buttons.h"
#include "app/ui/dialog.h"
#include "app/ui/handles.h"
#include "app/ui/tab_control.h"
#include "appcore/settings.h"
#include "upload/ftp_upload_class.h"

namespace klipora {

class TTheIniFile;

class TMain : public ui::Dialog {
 public:
  // Command identifiers of the tray menu items (WM_COMMAND to the form).
  static constexpr UINT TrayRestoreId = 101;
  static constexpr UINT TrayMinimizeId = 102;
  static constexpr UINT Beenden1Id = 103;
  static constexpr UINT_PTR Timer1Id = 1;
  static constexpr UINT Timer1Interval = 10000;

  // Creates the window (hidden) and runs FormCreate.
  TMain();
  ~TMain() override;

  void FormCreate();
  void FormDestroy();
  void FormShow();
  // WM_SYSCOMMAND of the form; `command` may be rewritten (close -> minimise).
  LRESULT HandleSysCommand(WPARAM command, LPARAM lParam);
  // Application-wide filter on posted messages; true = handled.
  bool ApplicationMessageFilter(MSG& message);
  void TrayIconDblClick();
  void TrayMinimizeClick();
  void Beenden1Click();
  void HideApplicationButton();
  void Timer1Timer();

  // The configuration window's handlers.
  void OKBtnClick();
  void WaitChkBoxClick();
  void JpegTrackBarChange();
  void LocalFTPFolderRBChange();
  void DefaultBtnClick();
  void SndBtnClick();
  void AutostartChkBoxClick();
  void FTPBtnClick();
  void SoundBrowseClick();
  void SaveDirBrowseClick();
  // Brings the configuration window to the front on one of its pages (the
  // information strips' links).
  void showConfigPage(int page);
  // What the links of an information strip do, here and in the screenshot
  // windows.
  InfoStrip::Actions infoStripActions();

  TMainControls& controls() { return *controls_; }
  ui::Button& OKBtn() { return okButton_; }
  InfoStrip* NB() { return infoStrip_.get(); }
  // The sound file SndBtn plays: the last loaded or saved setting.
  const std::string& soundToPlay() const { return settings_.SoundFile; }

  HMENU TrayPopupMenu() const { return trayPopupMenu_.get(); }
  TTrayIcon95& TrayIcon() { return *trayIcon_; }
  HWND PC() const { return pageControl_.hwnd(); }
  bool menuItemEnabled(UINT id) const;
  bool timer1Enabled() const { return timer1Enabled_; }
  const TSettings& settings() const { return settings_; }
  // What opens a screenshot window at the end of the save pipeline.
  void setScreenshotWindowOpener(ShellSaveActions::OpenWindow open) {
    if (captureWorkflow_) captureWorkflow_->saveActions().openWindow = std::move(open);
  }
  bool hotKeyRegistered(int index) const { return hotKeys_ && hotKeys_->registered(index); }
  // Folder and file name of the settings file, as set up in FormCreate.
  const std::string& settingsFolder() const { return settingsFolder_; }
  const std::string& settingsFileName() const { return settingsFileName_; }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void createPages();
  void wireControls();
  void createInfoStrip();
  void fillAboutPage();
  void onLayoutDpiChanged(int dpi) override;
  void createTrayPopupMenu();
  void createTrayIcon();
  void setMenuItemEnabled(UINT id, bool enabled);
  void setTrayMenuStates(bool restoreEnabled, bool minimizeEnabled);
  void setTimer1Enabled(bool enabled);
  void hideIntoTray();
  // Restore from the tray: the timer runs again and the form shows.
  void restoredFromTray();
  void setUpSettingsLocation();
  void loadSettings();

  void clearHotKeyFlags();
  void registerHotKeys();
  void unregisterHotKeys();
  void activateTrayIcon() { trayIcon_->setActive(true); }
  void createUploadEngine();
  void destroyUploadEngine();
  void fillControlsFromSettings();

  // Before the menu that shows them: destroyed after it.
  MenuPictures menuPictures_;
  ui::MenuHandle trayPopupMenu_;
  std::unique_ptr<TTrayIcon95> trayIcon_;
  ui::TabControl pageControl_;
  std::unique_ptr<TMainControls> controls_;
  ui::Button okButton_;
  std::unique_ptr<InfoStrip> infoStrip_;
  bool timer1Enabled_ = false;
  bool formDestroyed_ = false;
  std::mt19937 random_;
  std::unique_ptr<TTheIniFile> iniFile_;
  TSettings settings_;
  std::unique_ptr<HotKeys> hotKeys_;
  std::unique_ptr<upload::TFTPUploadClass> uploadEngine_;
  std::unique_ptr<CaptureWorkflow> captureWorkflow_;
  std::string settingsFolder_;
  std::string settingsFileName_;
};

}  // namespace klipora
