/*
 * Keeps one notification-area icon alive through a hidden window. Each change rebuilds a
 * NOTIFYICONDATAW record from the stored fields and sends it to the shell as an add, modify or
 * delete. Messages to the hidden window come back through handleMessage. It turns shell callbacks
 * into the On* events, runs the animation timer, and re-adds the icon after a TaskbarCreated
 * broadcast or when the Program Manager window changes. Images are held as copies, and current_ is
 * the copy the shell is given. Modifications and balloons reach the shell only while active_ is
 * set.
 */
#include "app/tray_icon.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "app/ui/application.h"
#include "app/ui/wide_text.h"
#include "app/ui/window.h"

namespace klipora {
namespace {

constexpr wchar_t kWindowClass[] = L"TTrayIcon95";
constexpr UINT_PTR kAnimationTimerId = 1;
// One less than the record's 64-unit title and 256-unit info buffers, leaving room for the
// terminator.
constexpr std::size_t kInfoTitleLimit = 63;
constexpr std::size_t kBalloonHintLimit = 255;

// Registered once during static initialization; a failed registration gives 0, which handleMessage
// refuses to match.
const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

// At most `limit` UTF-16 units, never half of a surrogate pair.
std::wstring cutWide(std::wstring text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // With limit 3 and a high surrogate at index 2, the limit drops to 2, so the whole pair is cut
  // instead of leaving half of it.
  if (limit > 0 && IS_HIGH_SURROGATE(text[limit - 1])) --limit;
  text.resize(limit);
  return text;
}

std::string cutText(const std::string& text, std::size_t limit) {
  // Converting to UTF-16 makes the limit count the units the shell's buffers hold, not UTF-8
  // bytes.
  return ui::toUtf8(cutWide(ui::toWide(text), limit));
}

template <std::size_t N>
void copyInto(wchar_t (&target)[N], const std::string& text) {
  // N - 1 keeps one slot for the terminator; the 128-unit szTip takes at most 127 units.
  const std::wstring wide = cutWide(ui::toWide(text), N - 1);
  std::copy(wide.begin(), wide.end(), target);
  target[wide.size()] = L'\0';
}

// Tips of 128 characters came with the shell of common controls 5.80.
std::size_t commonControlsTipLimit() {
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  if (!comctl) comctl = LoadLibraryW(L"comctl32.dll");
  // With no library or no DllGetVersion, the older limit is assumed.
  if (!comctl) return 62;
  const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
      reinterpret_cast<void*>(GetProcAddress(comctl, "DllGetVersion")));
  DLLVERSIONINFO info{};
  info.cbSize = sizeof info;
  if (!getVersion || FAILED(getVersion(&info))) return 62;
  // For example, 5.81 and 6.0 count as newer, and 5.79 does not.
  const bool newer =
      info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 80);
  return newer ? 126 : 62;
}

// Copying leaves the caller's handle with the caller; a null image stays null.
HICON copyOf(HICON icon) { return icon ? CopyIcon(icon) : nullptr; }

}  // namespace

UINT TaskbarCreatedMessage() { return taskbarCreated; }

// Hidden top-level window (a message-only window would miss the
// "TaskbarCreated" broadcast).
class TTrayIcon95::UtilityWindow : public ui::Window {
 public:
  explicit UtilityWindow(TTrayIcon95& owner) : owner_(owner) {
    registerClass(kWindowClass);
    // A zero-size popup with the tool-window style, so it has no taskbar button.
    create(kWindowClass, L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0, nullptr);
  }
  ~UtilityWindow() override { destroy(); }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Text requests get true answers; everything else below WM_USER is
    // answered 1 without further handling, so no close request or
    // broadcast can take the icon's window away.
    switch (message) {
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH:
      case WM_SETTEXT:
        return defaultHandling(message, wParam, lParam);
    }
    return owner_.handleMessage(message, wParam, lParam);
  }

 private:
  TTrayIcon95& owner_;
};

// window_ is declared first, so handle() is valid for every later record. The Program Manager
// handle found now is the baseline that checkShellRestart compares against.
TTrayIcon95::TTrayIcon95()
    : window_(std::make_unique<UtilityWindow>(*this)),
      toolTipLimit_(commonControlsTipLimit()),
      programManager_(FindWindowW(nullptr, L"Program Manager")) {}

TTrayIcon95::~TTrayIcon95() {
  // The timer is stopped after the icon is removed, while window_ still exists, because members
  // are destroyed only after this body.
  if (active_) removeIcon();
  stopTimer();
}

HWND TTrayIcon95::handle() const { return window_->hwnd(); }

void TTrayIcon95::setActive(bool active) {
  // Repeated values are ignored, so the shell never gets a second add or delete for the same
  // state.
  if (active == active_) return;
  active_ = active;
  if (active) {
    addIcon();
    return;
  }
  // animate_ is left as it was, so a later activation resumes the animation through addIcon's
  // applyAnimate.
  stopTimer();
  removeIcon();
}

void TTrayIcon95::setAnimate(bool animate) {
  // While inactive the request is dropped, and animate_ keeps its old value.
  if (!active_) return;
  animate_ = animate;
  if (animate) {
    // Starting from step 0 makes the first tick show the first non-empty image among Icon1 to
    // Icon4.
    step_ = 0;
    startTimer();
  } else {
    stopTimer();
    showImage(defaultIcon_.get());
  }
}

void TTrayIcon95::setInterval(int milliseconds) {
  // The timer restarts only when the icon is both animating and active, and it then uses the new
  // interval.
  stopTimer();
  interval_ = milliseconds;
  applyAnimate();
}

void TTrayIcon95::setDefaultIcon(HICON icon) {
  defaultIcon_.reset(copyOf(icon));
  showImage(defaultIcon_.get());
}

HICON TTrayIcon95::Icon(int number) const {
  return number >= 1 && number <= 4 ? icons_[number - 1].get() : nullptr;
}

void TTrayIcon95::setIcon(int number, HICON icon) {
  // Numbers outside 1 to 4 are ignored. A stored image is shown only once ShowIcon or the
  // animation selects it.
  if (number >= 1 && number <= 4) icons_[number - 1].reset(copyOf(icon));
}

void TTrayIcon95::setShowIcon(int value) {
  if (value == showIcon_) return;
  showIcon_ = value;
  showImage(selectedImage());
}

HICON TTrayIcon95::selectedImage() const {
  // A showIcon_ of 2 gives icons_[1], while -1 or 7 give the default image; the chosen slot may
  // hold no image.
  return showIcon_ >= 1 && showIcon_ <= 4 ? icons_[showIcon_ - 1].get() : defaultIcon_.get();
}

void TTrayIcon95::setToolTip(const std::string& text) {
  try {
    // If the conversion throws, toolTip_ keeps its previous text.
    toolTip_ = cutText(text, toolTipLimit_);
    modifyIcon();
  } catch (...) {
    // A tip that cannot be set leaves the icon as it was.
  }
}

void TTrayIcon95::setPopupMenu(HMENU menu, HWND owner) {
  popupMenu_ = menu;
  popupOwner_ = owner;
}

void TTrayIcon95::setInfoTitle(const std::string& text) {
  // Stored only: buildRecord does not read infoTitle_.
  infoTitle_ = cutText(text, kInfoTitleLimit);
}

void TTrayIcon95::setBalloonHint(const std::string& text) {
  balloonHint_ = cutText(text, kBalloonHintLimit);
}

void TTrayIcon95::setBalloonTitle(const std::string& text) {
  balloonTitle_ = cutText(text, kInfoTitleLimit);
}

void TTrayIcon95::ShowBalloonHint() {
  if (!active_) return;
  buildRecord();
  // NIF_INFO is added after buildRecord, so only this modify carries the balloon; the next rebuild
  // clears it.
  record_.uFlags |= NIF_INFO;
  // The enum's order 0 to 3 matches NIIF_NONE, NIIF_INFO, NIIF_WARNING and NIIF_ERROR.
  record_.dwInfoFlags = static_cast<DWORD>(BalloonFlags);
  Shell_NotifyIconW(NIM_MODIFY, &record_);
}

void TTrayIcon95::buildRecord() {
  // Zeroing first keeps flags and text from an earlier call out of this record.
  record_ = NOTIFYICONDATAW{};
  // The record with balloon fields and without the later GUID and balloon
  // icon: every shell since Windows 2000 accepts it.
  record_.cbSize = NOTIFYICONDATAW_V2_SIZE;
  record_.hWnd = handle();
  record_.uID = static_cast<UINT>(iconId_);
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // Only when not animating and no image number is selected (negative showIcon_) is the image
  // reset to a fresh copy of the default.
  if (!animate_ && showIcon_ < 0) current_.reset(copyOf(defaultIcon_.get()));
  record_.hIcon = current_.get();
  copyInto(record_.szTip, cutText(toolTip_, toolTipLimit_));
  record_.uCallbackMessage = kTrayCallbackMessage;
  record_.uTimeout = static_cast<UINT>(BalloonTimeout);
  // The title is copied only when set, while the hint is always copied; an empty hint leaves
  // szInfo empty.
  if (!balloonTitle_.empty()) copyInto(record_.szInfoTitle, balloonTitle_);
  copyInto(record_.szInfo, balloonHint_);
}

void TTrayIcon95::addIcon() {
  buildRecord();
  // A failed add leaves iconAdded_ false and is not retried until the next add.
  iconAdded_ = Shell_NotifyIconW(NIM_ADD, &record_) != FALSE;
  // The posted message later triggers a setToolTip, which sends one more modify once the queue
  // reaches it.
  if (toolTip_.empty()) PostMessageW(handle(), kTraySetToolTipMessage, 0, 0);
  applyAnimate();
}

void TTrayIcon95::removeIcon() {
  buildRecord();
  // Delete needs only hWnd and uID, but the full record is built the same way.
  Shell_NotifyIconW(NIM_DELETE, &record_);
  iconAdded_ = false;
}

void TTrayIcon95::modifyIcon() {
  if (!active_) return;
  buildRecord();
  Shell_NotifyIconW(NIM_MODIFY, &record_);
}

void TTrayIcon95::showImage(HICON image) {
  current_.reset(copyOf(image));
  modifyIcon();
}

void TTrayIcon95::applyAnimate() {
  if (animate_ && active_) {
    startTimer();
  } else {
    stopTimer();
  }
}

void TTrayIcon95::startTimer() {
  // The interval is clamped to at least 1 ms, so 0 or -5 become 1. A failed SetTimer leaves
  // timerRunning_ false.
  timerRunning_ = SetTimer(handle(), kAnimationTimerId, static_cast<UINT>(std::max(interval_, 1)),
                           nullptr) != 0;
}

void TTrayIcon95::stopTimer() {
  // Only a timer this object started is killed, and only while the window exists.
  if (timerRunning_ && handle()) KillTimer(handle(), kAnimationTimerId);
  timerRunning_ = false;
}

void TTrayIcon95::animationStep() {
  // Each tick stops the timer and restarts it only while animate_ is still set.
  stopTimer();
  // Steps 1 to 4 show Icon1 to Icon4 (empty ones are skipped), step 5 the
  // default image again, which starts the cycle over.
  ++step_;
  while (step_ >= 1 && step_ <= 4 && !icons_[step_ - 1]) ++step_;
  // With only Icon1 and Icon3 set, the steps go 1 (Icon1), 3 (Icon3), then 5, which shows the
  // default and resets to 0. With all four slots empty, every tick shows the default.
  if (step_ >= 5) {
    step_ = 0;
    current_.reset(copyOf(defaultIcon_.get()));
  } else {
    current_.reset(copyOf(icons_[step_ - 1].get()));
  }
  // If animation was switched off meanwhile, current_ changes but the shell is not told.
  if (animate_) {
    modifyIcon();
    startTimer();
  }
}

LRESULT TTrayIcon95::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning true lets the session end.
  if (message == WM_QUERYENDSESSION) return 1;
  if (message == kTraySetToolTipMessage) {
    setToolTip(toolTip_);
    return 0;
  }
  // The zero test keeps WM_NULL (0) from being taken as TaskbarCreated when registration failed.
  if (message == taskbarCreated && taskbarCreated != 0) {
    if (active_) addIcon();
    return 0;
  }
  if (message == kTrayCallbackMessage) {
    onCallback(lParam);
    return 0;
  }
  // Other timers fall through to the final return 1.
  if (message == WM_TIMER && wParam == kAnimationTimerId) {
    animationStep();
    return 0;
  }
  // Registered messages such as TaskbarCreated also lie at or above WM_USER, so the specific
  // checks must come first. Anything else here leads to a shell check.
  if (message >= WM_USER) {
    checkShellRestart();
    return 0;
  }
  return 1;
}

void TTrayIcon95::onCallback(LPARAM mouseMessage) {
  // With the version-2 record, lParam holds the plain mouse message.
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) {
        POINT at{};
        GetCursorPos(&at);
        // GetKeyState is negative while the key is down; each key held adds its bit.
        TShiftState shift = 0;
        if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
        if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
        if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
        OnMouseMove(shift, at.x, at.y);
      }
      break;
    case WM_LBUTTONDOWN:
      if (OnClick) OnClick();
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick();
      break;
    case WM_RBUTTONDOWN:
      popup();
      break;
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
      // This clears the flag in the stored record; a later buildRecord would reset it anyway.
      record_.uFlags &= ~static_cast<UINT>(NIF_INFO);
      break;
  }
}

void TTrayIcon95::popup() {
  POINT at{};
  GetCursorPos(&at);
  if (popupMenu_) {
    // Without the switch the menu would stay open when the user clicks
    // elsewhere.
    if (popupOwner_ && GetForegroundWindow() != popupOwner_) SetForegroundWindow(popupOwner_);
    // Pending messages are pumped so the foreground switch takes effect before the menu opens.
    ui::Application::instance().processMessages();
    bool mayShow = true;
    if (OnPopupMenuPopup) OnPopupMenuPopup(mayShow);
    if (mayShow) {
      // Without TPM_RETURNCMD, the chosen command reaches popupOwner_ as WM_COMMAND.
      TrackPopupMenu(popupMenu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, popupOwner_,
                     nullptr);
      // Posting a message after the menu closes lets the next tray menu close normally.
      if (popupOwner_) PostMessageW(popupOwner_, WM_NULL, 0, 0);
    }
  }
  // This runs after any menu has closed, and also when no menu is set.
  if (OnRightClick) OnRightClick(mbRight, at.x, at.y);
}

void TTrayIcon95::checkShellRestart() {
  // A new desktop window means a new shell, which has forgotten the icon.
  const HWND programManager = FindWindowW(nullptr, L"Program Manager");
  if (programManager != programManager_) {
    const bool wasActive = active_;
    // Toggling off and back on removes, re-adds and re-animates the icon. When the icon was
    // inactive, both calls do nothing.
    setActive(false);
    setActive(wasActive);
  }
  // OnRefresh runs for every private message that reaches this point, not only after a shell
  // restart.
  if (OnRefresh) OnRefresh();
  ui::Application::instance().processMessages();
  // The baseline is updated only after any re-add.
  programManager_ = programManager;
}

}  // namespace klipora
