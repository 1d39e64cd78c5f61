#pragma once
// TTrayIcon95: keeps one icon in the notification area and turns the
// shell's mouse notifications for it into events, with a popup menu on the
// right button. Re-adds the icon when the shell restarts; can animate the
// icon through four images and show balloon tips.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/handles.h"

namespace klipora {

enum TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// The shell's notifications for the icon arrive as this message.
inline constexpr UINT kTrayCallbackMessage = WM_USER + 1099;
// Posted to itself after an add without tip, to set the tip again later.
inline constexpr UINT kTraySetToolTipMessage = WM_USER + 1100;

// "TaskbarCreated", broadcast by a shell that (re)started; registered once.
UINT TaskbarCreatedMessage();

class TTrayIcon95 {
 public:
  TTrayIcon95();
  ~TTrayIcon95();
  TTrayIcon95(const TTrayIcon95&) = delete;
  TTrayIcon95& operator=(const TTrayIcon95&) = delete;

  // True adds the icon (the result is in IconAddedToSysTray); false removes
  // it and stops any animation.
  bool Active() const { return active_; }
  void setActive(bool active);

  // Accepted only while active.
  bool Animate() const { return animate_; }
  void setAnimate(bool animate);
  int Interval() const { return interval_; }
  void setInterval(int milliseconds);

  // The images are copied; the caller keeps its own handles.
  HICON DefaultIcon() const { return defaultIcon_.get(); }
  void setDefaultIcon(HICON icon);
  // Icon1 ... Icon4 (number 1 to 4): stored only.
  HICON Icon(int number) const;
  void setIcon(int number, HICON icon);
  // 1 to 4 show Icon1 to Icon4, any other value DefaultIcon.
  int ShowIcon() const { return showIcon_; }
  void setShowIcon(int value);
  // The image the shell shows now.
  HICON currentIcon() const { return current_.get(); }

  const std::string& ToolTip() const { return toolTip_; }
  // Stored cut to toolTipLimit() characters.
  void setToolTip(const std::string& text);
  // 126 with common controls 5.80 or later, else 62.
  std::size_t toolTipLimit() const { return toolTipLimit_; }

  // The menu a right click shows; its commands go to `owner` as WM_COMMAND.
  HMENU PopupMenu() const { return popupMenu_; }
  void setPopupMenu(HMENU menu, HWND owner);

  int IconID() const { return iconId_; }
  void setIconID(int id) { iconId_ = id; }
  bool IconAddedToSysTray() const { return iconAdded_; }

  const std::string& InfoTitle() const { return infoTitle_; }
  void setInfoTitle(const std::string& text);
  const std::string& BalloonHint() const { return balloonHint_; }
  void setBalloonHint(const std::string& text);
  const std::string& BalloonTitle() const { return balloonTitle_; }
  void setBalloonTitle(const std::string& text);
  int BalloonTimeout = 3000;
  TBalloonFlags BalloonFlags = bfNone;
  // Shows BalloonHint with BalloonTitle and BalloonFlags (while active).
  void ShowBalloonHint();

  // Stored for the user of the component; no behaviour.
  bool ShowDesigning = false;
  bool WindowsNTFound = false;
  std::string TagStr;

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(TMouseButton button, int x, int y)> OnRightClick;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
  std::function<void()> OnRefresh;
  // Called before the popup menu shows; clearing `mayShow` suppresses it.
  std::function<void(bool& mayShow)> OnPopupMenuPopup;

  // The hidden window that receives the shell's callback messages.
  HWND handle() const;

 private:
  class UtilityWindow;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void onCallback(LPARAM mouseMessage);
  void popup();
  void checkShellRestart();
  void animationStep();
  void applyAnimate();
  void startTimer();
  void stopTimer();
  void buildRecord();
  void addIcon();
  void removeIcon();
  void modifyIcon();
  void showImage(HICON image);
  HICON selectedImage() const;

  std::unique_ptr<UtilityWindow> window_;
  NOTIFYICONDATAW record_{};
  bool active_ = false;
  bool animate_ = false;
  bool iconAdded_ = false;
  bool timerRunning_ = false;
  int interval_ = 1000;
  int step_ = 0;
  int showIcon_ = -1;
  int iconId_ = 0;
  ui::IconHandle defaultIcon_;
  std::array<ui::IconHandle, 4> icons_;
  ui::IconHandle current_;
  std::string toolTip_;
  std::size_t toolTipLimit_ = 62;
  std::string infoTitle_;
  std::string balloonHint_;
  std::string balloonTitle_;
  HMENU popupMenu_ = nullptr;
  HWND popupOwner_ = nullptr;
  HWND programManager_ = nullptr;
};

}  // namespace klipora
