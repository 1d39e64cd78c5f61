#pragma once
// Base of every Klipora form: a top-level window built at run time from a
// 96-DPI client size, placed in the centre of the screen, with the form font
// of its DPI, a default button (Enter) and a cancel button (Escape), modal
// or modeless.
//
//   class AskForm : public ui::Dialog {
//    public:
//     AskForm(HWND owner) : Dialog({.title = "Frage", .width96 = 300, .height96 = 120,
//                                   .owner = owner}) {
//       setDefaultButton(&ok_);    // Enter clicks it
//       setCancelButton(&cancel_); // Escape and the close box click it
//       ok_.onClick = [this] { endModal(IDOK); };
//       cancel_.onClick = [this] { endModal(IDCANCEL); };
//     }
//    private:
//     ui::Button ok_{{hwnd(), {130, 90, 75, 25}, "OK"}};
//     ui::Button cancel_{{hwnd(), {215, 90, 75, 25}, "Abbrechen"}};
//   };
//   if (AskForm(owner).showModal() == IDOK) ...
//
// Every dialog is registered with the application's loop, so Tab, Shift+Tab,
// Enter, Escape and mnemonics work in modeless dialogs too. Without a
// default button Enter does nothing (no accidental close). Escape without a
// cancel button ends a modal dialog with IDCANCEL and runs onEscape in a
// modeless one. WM_DPICHANGED (or applyDpi) lays every control out again.
#include <windows.h>

#include <functional>
#include <string>

#include "app/ui/dpi.h"
#include "app/ui/window.h"

namespace klipora::ui {

class Button;

struct DialogArgs {
  std::string title;
  int width96 = 300;  // client size in 96-DPI pixels
  int height96 = 200;
  HWND owner = nullptr;
  const wchar_t* className = L"KliporaDialog";
  // A fixed dialog frame; a main window passes its own (caption, system
  // menu, minimise box ...). WS_CLIPCHILDREN is always added.
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = WS_EX_DLGMODALFRAME;
  HICON icon = nullptr;
  bool resizable = false;
};

class Dialog : public Window {
 public:
  explicit Dialog(const DialogArgs& args);
  ~Dialog() override;

  int dpi() const { return dpi_; }
  int scale(int pixels96) const { return scaleForDpi(pixels96, dpi_); }
  HFONT font() const { return formFont(dpi_); }
  HWND owner() const { return owner_; }

  // Client size in 96-DPI pixels; keeps the centre.
  void setClientSize96(int width96, int height96);
  void centerOnScreen();

  void setDefaultButton(Button* button);
  void setCancelButton(Button* button);
  Button* defaultButton() const { return defaultButton_; }

  // Shows the dialog and runs until endModal; the owner is disabled meanwhile.
  int showModal();
  void endModal(int result);
  bool inModalLoop() const { return modal_; }
  int result() const { return result_; }
  // Shows it without waiting.
  void showModeless();

  // Lays the window and every control out for a DPI. `suggested` is the
  // window rectangle the system proposes (WM_DPICHANGED), or null to keep
  // the centre.
  void applyDpi(int dpi, const RECT* suggested = nullptr);

  // The busy pointer over the client area while on (a command that pumps
  // messages runs); at once, not only at the next mouse move.
  void setWaitCursor(bool on);
  bool waitCursor() const { return waitCursor_; }

  // Escape in a modeless dialog without a cancel button.
  std::function<void()> onEscape;
  // Enter in a dialog without a default button, on a control that does not
  // take the key itself (edits, check and radio boxes; push buttons press).
  std::function<void()> onEnter;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The close box / Alt+F4 of a modal dialog: like Escape. Modeless
  // dialogs override it (the default hides the window).
  virtual void onCloseRequest();
  void onDestroyed() override;
  // After applyDpi laid the toolkit's controls out; for parts of the form
  // that are no toolkit controls.
  virtual void onLayoutDpiChanged(int /*dpi*/) {}

 private:
  void cancel();
  SIZE frameSize() const;

  DWORD style_;
  DWORD exStyle_;
  int width96_;
  int height96_;
  int dpi_;
  HWND owner_;
  HWND registered_ = nullptr;
  HWND lastFocus_ = nullptr;
  Button* defaultButton_ = nullptr;
  Button* cancelButton_ = nullptr;
  bool modal_ = false;
  bool ended_ = false;
  bool waitCursor_ = false;
  int result_ = 0;
};

// The dialog's busy pointer while it lives; scopes nest.
class WaitCursorScope {
 public:
  explicit WaitCursorScope(Dialog& dialog) : dialog_(dialog), was_(dialog.waitCursor()) {
    dialog_.setWaitCursor(true);
  }
  ~WaitCursorScope() { dialog_.setWaitCursor(was_); }
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;

 private:
  Dialog& dialog_;
  bool was_;
};

}  // namespace klipora::ui
