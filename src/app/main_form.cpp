/*
 * Implements the main form, a tabbed settings dialog that lives hidden in the tray. The
 * constructor builds the pages, the controls, the info strip and the tray menu and icon;
 * FormCreate then loads the settings, registers the hot keys and activates the tray icon. Close
 * and minimise commands, whether sent to the window or caught by the application's message filter,
 * become hiding into the tray, and restore goes through restoredFromTray. TrayIconDblClick shows
 * the form and runs FormShow only on the first showing. Timer1 runs only while the form is shown,
 * and the Restore and Minimise menu items track visibility.
 */
#include "app/main_form.h"

#include <commctrl.h>

#include <chrono>

#include "app/info_strip.h"
#include "app/single_instance.h"
#include "app/ui/application.h"
#include "app/ui/wide_text.h"
#include "app/windows_version.h"
#include "appcore/the_ini_file.h"
#include "base/strings.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"TMain";
constexpr int kClientWidth = 477;
constexpr int kClientHeight = 480;
constexpr int kPageControlHeight = 345;
// The button panel below the pages, then the information strip.
constexpr int kPanelHeight = 38;
// Right-aligned 8 pixels from the edge and 7 below the pages: x = 477 − 8 − 80 = 389, y = 352.
constexpr ui::Rect96 kOkButton{kClientWidth - 8 - 80, kPageControlHeight + 7, 80, 25};
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

HICON loadIcon(const wchar_t* name, int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, 0));
}

// Close button, Alt+F4 and the system menu's close hide into the tray: the
// command is rewritten into a minimise. The command without its low bits.
UINT closeAsMinimise(WPARAM& command) {
  // The low four bits survive the swap. Example: SC_CLOSE | 2 becomes SC_MINIMIZE | 2, and
  // SC_MINIMIZE is returned.
  if ((command & 0xFFF0) == SC_CLOSE) command = (command & 0x000F) | SC_MINIMIZE;
  return command & 0xFFF0;
}

}  // namespace

TMain::TMain()
    : ui::Dialog({.title = text::AppTitle,
                  .width96 = kClientWidth,
                  .height96 = kClientHeight,
                  .className = kClassName,
                  .style = kStyle,
                  .exStyle = 0,
                  .icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")}),
      pageControl_({hwnd(), {0, 0, kClientWidth, kPageControlHeight}}),
      okButton_({hwnd(), kOkButton, text::SaveButton}) {
  // The pages take their place after the tabs in tab order, before the button.
  createPages();
  // The controls are given the page control, so they come after the pages.
  controls_ = std::make_unique<TMainControls>(pageControl_);
  wireControls();
  createInfoStrip();
  // The menu is made before the tray icon, which receives its handle.
  createTrayPopupMenu();
  createTrayIcon();
  // FormCreate runs last, once every part it touches exists.
  FormCreate();
}

TMain::~TMain() {
  // FormDestroy returns early on a second call, so this does nothing more after Beenden1Click.
  FormDestroy();
  destroy();
}

void TMain::createPages() {
  for (const char* caption : {text::PageGeneral, text::PageHotkey, text::PageActions,
                              text::PageGraphics, text::PageAbout}) {
    pageControl_.addPage(caption);
  }
}

void TMain::createInfoStrip() {
  // The strip fills the client area from y = 345 + 38 = 383 down to 480.
  const RECT at96{0, kPageControlHeight + kPanelHeight, kClientWidth, kClientHeight};
  infoStrip_ = std::make_unique<InfoStrip>(hwnd(), at96, dpi(), font());
  infoStrip_->actions = infoStripActions();
}

InfoStrip::Actions TMain::infoStripActions() {
  InfoStrip::Actions actions;
  // The callbacks read the settings at click time, so later folder changes are seen.
  actions.saveFolder = [this] { return settings_.SaveToFolder; };
  actions.settingsFolder = [this] { return settingsFolder_; };
  actions.showConfigPage = [this](int page) { showConfigPage(page); };
  return actions;
}

void TMain::showConfigPage(int page) {
  pageControl_.select(page);
  // Showing the form, or bringing it to the front, makes the selected page visible.
  TrayIconDblClick();
}

void TMain::onLayoutDpiChanged(int dpi) {
  menuPictures_.setDpi(dpi);
  if (infoStrip_) infoStrip_->setDpi(dpi, font());
}

void TMain::createTrayPopupMenu() {
  trayPopupMenu_.reset(CreatePopupMenu());
  const HMENU menu = trayPopupMenu_.get();
  AppendMenuW(menu, MF_STRING, TrayRestoreId, ui::toWide(text::TrayRestore).c_str());
  AppendMenuW(menu, MF_STRING, TrayMinimizeId, ui::toWide(text::TrayMinimize).c_str());
  AppendMenuW(menu, MF_STRING, Beenden1Id, ui::toWide(text::TrayQuit).c_str());
  // Restore is the bold default item.
  SetMenuDefaultItem(menu, TrayRestoreId, FALSE);

  // The pictures are sized for the current DPI before they are attached.
  menuPictures_.setDpi(dpi());
  menuPictures_.attach(menu, TrayRestoreId, L"MENUSHOW");
  menuPictures_.attach(menu, TrayMinimizeId, L"MENUMINIMIZE");
  menuPictures_.attach(menu, Beenden1Id, L"MENUQUIT");
}

void TMain::createTrayIcon() {
  trayIcon_ = std::make_unique<TTrayIcon95>();
  // The 16x16 image with alpha; the 16-colour one for older systems.
  const ui::IconHandle small(loadIcon(L"TRAYICON16", 16));
  const ui::IconHandle large(loadIcon(L"TRAYICON32", 32));
  trayIcon_->setDefaultIcon(small.get());
  trayIcon_->setIcon(1, large.get());
  trayIcon_->setInterval(1000);
  trayIcon_->setPopupMenu(trayPopupMenu_.get(), hwnd());
  trayIcon_->OnDblClick = [this] { TrayIconDblClick(); };
}

void TMain::FormCreate() {
  random_.seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  // A second instance stops here, before hot keys are registered; FormDestroy checks the same flag
  // and skips unregistering them.
  if (AnotherInstanceRunning) {
    ui::Application::instance().terminate();
    return;
  }
  ui::Application& application = ui::Application::instance();
  application.setMessageFilter([this](MSG& message) { return ApplicationMessageFilter(message); });
  // The form starts hidden; the first TrayIconDblClick turns this on and runs FormShow.
  application.setShowMainForm(false);
  setTrayMenuStates(true, false);
  clearHotKeyFlags();
  SetWindowTextW(hwnd(), ui::toWide(text::AppTitle).c_str());
  application.setTitle(text::AppTitle);
  HideApplicationButton();
  pageControl_.select(0);
  setUpSettingsLocation();
  loadSettings();
  fillAboutPage();
  registerHotKeys();
  if (!IsWin2000OrLater) trayIcon_->setShowIcon(1);
  trayIcon_->setToolTip(text::AppTitle);
  activateTrayIcon();
  createUploadEngine();
}

void TMain::FormDestroy() {
  // Both the destructor and Beenden1Click call this, and only the first call does the work.
  if (formDestroyed_) return;
  formDestroyed_ = true;
  setTimer1Enabled(false);
  if (AnotherInstanceRunning) return;
  unregisterHotKeys();
  destroyUploadEngine();
  ui::Application& application = ui::Application::instance();
  application.setMessageFilter(nullptr);
}

void TMain::FormShow() {
  setTrayMenuStates(false, true);
  fillControlsFromSettings();
  // Calling the timer handler at once updates the form without waiting for the first tick.
  Timer1Timer();
}

void TMain::restoredFromTray() {
  setTimer1Enabled(true);
  setTrayMenuStates(false, true);
  TrayIconDblClick();
}

LRESULT TMain::HandleSysCommand(WPARAM command, LPARAM lParam) {
  const UINT selected = closeAsMinimise(command);
  // A minimise, including a rewritten close, hides into the tray and never reaches the default
  // handler.
  if (selected == SC_MINIMIZE) {
    hideIntoTray();
    return 0;
  }
  const LRESULT result = defaultHandling(WM_SYSCOMMAND, command, lParam);
  // The default handling restores the window first; the timer and menu states follow afterwards.
  if (selected == SC_RESTORE) restoredFromTray();
  return result;
}

bool TMain::ApplicationMessageFilter(MSG& message) {
  // Only the form's own requests: another window's posted close (the X window
  // manager posts SC_CLOSE) must still close that window.
  if (message.message != WM_SYSCOMMAND || message.hwnd != hwnd()) return false;
  const UINT selected = closeAsMinimise(message.wParam);
  if (selected == SC_MINIMIZE) {
    hideIntoTray();
    return true;
  }
  if (selected == SC_RESTORE) {
    restoredFromTray();
    return true;
  }
  return false;
}

void TMain::TrayIconDblClick() {
  // A visible form is only brought to the front.
  if (IsWindowVisible(hwnd())) {
    SetForegroundWindow(hwnd());
    return;
  }
  setTimer1Enabled(true);
  ui::Application& application = ui::Application::instance();
  // On later showings the restore command reaches HandleSysCommand and restoredFromTray, which
  // call back here and find the form visible. The first showing instead runs FormShow to fill the
  // controls.
  if (application.showMainForm()) {
    ShowWindow(hwnd(), SW_SHOW);
    SendMessageW(hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  } else {
    application.setShowMainForm(true);
    FormShow();
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
  }
  SetForegroundWindow(hwnd());
  const bool visible = IsWindowVisible(hwnd());
  // The menu states follow the actual visibility.
  setTrayMenuStates(!visible, visible);
}

void TMain::TrayMinimizeClick() {
  // The command passes through HandleSysCommand, which hides the form into the tray.
  SendMessageW(hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool visible = IsWindowVisible(hwnd());
  setTrayMenuStates(!visible, visible);
}

void TMain::Beenden1Click() {
  // The window is destroyed before the application is told to end.
  FormDestroy();
  destroy();
  ui::Application::instance().terminate();
}

void TMain::HideApplicationButton() {
  // The form is the program's only top-level window and carries its own
  // taskbar button: a hidden form already has none, so nothing else to hide.
}

void TMain::clearHotKeyFlags() {
  if (!hotKeys_) hotKeys_ = std::make_unique<HotKeys>(hwnd());
  hotKeys_->clearFlags();
}

void TMain::registerHotKeys() {
  if (!captureWorkflow_) captureWorkflow_ = std::make_unique<CaptureWorkflow>(hwnd(), settings_);
  hotKeys_->RegisterHotKeys(settings_);
}

void TMain::unregisterHotKeys() {
  if (hotKeys_) hotKeys_->UnregisterHotKeys();
}

bool TMain::menuItemEnabled(UINT id) const {
  const UINT state = GetMenuState(trayPopupMenu_.get(), id, MF_BYCOMMAND);
  // GetMenuState returns −1 for an unknown id, which counts as disabled.
  return state != static_cast<UINT>(-1) && (state & (MF_DISABLED | MF_GRAYED)) == 0;
}

void TMain::setMenuItemEnabled(UINT id, bool enabled) {
  EnableMenuItem(trayPopupMenu_.get(), id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void TMain::setTrayMenuStates(bool restoreEnabled, bool minimizeEnabled) {
  setMenuItemEnabled(TrayRestoreId, restoreEnabled);
  setMenuItemEnabled(TrayMinimizeId, minimizeEnabled);
}

void TMain::setTimer1Enabled(bool enabled) {
  // Repeated requests and calls without a window do nothing, so SetTimer and KillTimer stay
  // paired.
  if (enabled == timer1Enabled_ || !hwnd()) return;
  timer1Enabled_ = enabled;
  if (enabled) {
    SetTimer(hwnd(), Timer1Id, Timer1Interval, nullptr);
  } else {
    KillTimer(hwnd(), Timer1Id);
  }
}

void TMain::hideIntoTray() {
  setTimer1Enabled(false);
  setTrayMenuStates(true, false);
  activateTrayIcon();
  ShowWindow(hwnd(), SW_HIDE);
  HideApplicationButton();
}

LRESULT TMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      return HandleSysCommand(wParam, lParam);
    case WM_TIMER:
      if (wParam == Timer1Id) Timer1Timer();
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case TrayRestoreId:
          TrayIconDblClick();
          return 0;
        case TrayMinimizeId:
          TrayMinimizeClick();
          return 0;
        case Beenden1Id:
          Beenden1Click();
          return 0;
      }
      break;
    case WM_HOTKEY:
      // Hot keys do nothing until registerHotKeys has created the capture workflow.
      if (captureWorkflow_) captureWorkflow_->HandleHotKeyMessage(wParam);
      return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // Menu items with pictures are measured and drawn by menuPictures_; everything else goes to
      // the dialog.
      if (menuPictures_.handleMessage(message, lParam)) return TRUE;
      break;
    case WM_CLOSE:
      // Only a direct close request ends the program, like "Beenden"; the
      // window's own close commands arrive as SC_CLOSE and hide it.
      Beenden1Click();
      return 0;
  }
  return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace klipora
