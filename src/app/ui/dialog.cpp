/*
 * Runs the top-level form. The constructor registers the class, creates the window hidden and
 * centred at the screen DPI, corrects the size if the window's own DPI differs, and registers the
 * window with the application. showModal runs a modal loop until endModal sets ended_. Escape,
 * Enter and the close box are mapped onto the cancel and default buttons through cancel and the
 * WM_COMMAND handling. A DPI change goes through applyDpi, which rescales the frame, the font and
 * every toolkit control.
 */
#include "app/ui/dialog.h"

#include "app/ui/application.h"
#include "app/ui/buttons.h"
#include "app/ui/control.h"
#include "app/ui/modal_loop.h"
#include "app/ui/wide_text.h"

#ifndef WM_DPICHANGED
// Message value for SDK headers that do not define it.
#define WM_DPICHANGED 0x02E0
#endif

namespace klipora::ui {

Dialog::Dialog(const DialogArgs& args)
    : style_(args.style | WS_CLIPCHILDREN | (args.resizable ? WS_THICKFRAME : 0)),
      exStyle_(args.exStyle | WS_EX_CONTROLPARENT),
      width96_(args.width96),
      height96_(args.height96),
      dpi_(screenDpi()),
      owner_(args.owner) {
  registerClass(args.className, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), args.icon);
  const SIZE frame = frameSize();
  // Created hidden: WS_VISIBLE is removed even if args.style contains it.
  create(args.className, toWide(args.title), style_ & ~WS_VISIBLE, exStyle_,
         (GetSystemMetrics(SM_CXSCREEN) - frame.cx) / 2,
         (GetSystemMetrics(SM_CYSCREEN) - frame.cy) / 2, frame.cx, frame.cy, owner_);
  // The size above used the screen DPI; a window whose own DPI differs is resized around its
  // centre.
  dpi_ = systemWindowDpi(hwnd());
  setLayoutDpi(hwnd(), dpi_);
  if (dpi_ != screenDpi()) setClientSize96(width96_, height96_);
  setFont(hwnd(), font());
  // Kept apart from hwnd() so that the destructor removes exactly the handle that was added.
  registered_ = hwnd();
  Application::instance().addDialog(registered_);
}

Dialog::~Dialog() {
  Application::instance().removeDialog(registered_);
  destroy();
}

void Dialog::onDestroyed() {}

SIZE Dialog::frameSize() const {
  // Example: 300 x 120 at 144 DPI gives a 450 x 180 client rectangle, which AdjustWindowRectEx
  // grows by the caption and borders.
  RECT frame{0, 0, scale(width96_), scale(height96_)};
  AdjustWindowRectEx(&frame, style_, FALSE, exStyle_);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void Dialog::setClientSize96(int width96, int height96) {
  width96_ = width96;
  height96_ = height96;
  RECT window;
  GetWindowRect(hwnd(), &window);
  const SIZE frame = frameSize();
  // The new frame is placed around the old window's centre, so a resize grows or shrinks the
  // window evenly on each side.
  const int centreX = (window.left + window.right) / 2;
  const int centreY = (window.top + window.bottom) / 2;
  SetWindowPos(hwnd(), nullptr, centreX - frame.cx / 2, centreY - frame.cy / 2, frame.cx, frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::centerOnScreen() {
  RECT window;
  GetWindowRect(hwnd(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::setDefaultButton(Button* button) {
  // Returns the previous default button to a plain push button, so only the button set last here
  // draws the default frame.
  if (defaultButton_) SendMessageW(defaultButton_->hwnd(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  defaultButton_ = button;
  if (defaultButton_) SendMessageW(defaultButton_->hwnd(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Dialog::setCancelButton(Button* button) { cancelButton_ = button; }

int Dialog::showModal() {
  // Reset on every call, so a dialog can be shown modally again after an earlier endModal.
  modal_ = true;
  ended_ = false;
  result_ = 0;
  // The first tab stop gets the focus, as in a system dialog.
  if (!GetFocus() || !IsChild(hwnd(), GetFocus())) {
    if (const HWND first = GetNextDlgTabItem(hwnd(), nullptr, FALSE)) SetFocus(first);
  }
  // The loop checks this predicate; endModal sets ended_ and wakes the loop.
  runModalLoop(hwnd(), owner_, [this] { return ended_; });
  modal_ = false;
  return result_;
}

void Dialog::endModal(int result) {
  result_ = result;
  ended_ = true;
  // The wake is skipped once the window is gone.
  if (hwnd()) wakeModalLoop(hwnd());
}

void Dialog::showModeless() {
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

void Dialog::cancel() {
  // An enabled cancel button comes first, so its onClick decides the result; a disabled one is
  // passed over.
  if (cancelButton_ && cancelButton_->enabled()) {
    cancelButton_->click();
  } else if (modal_) {
    endModal(IDCANCEL);
  } else if (onEscape) {
    onEscape();
  }
}

void Dialog::onCloseRequest() {
  if (modal_) {
    cancel();
  } else {
    // A modeless dialog is only hidden; the object and its window stay alive.
    ShowWindow(hwnd(), SW_HIDE);
  }
}

void Dialog::setWaitCursor(bool on) {
  // A repeated call with the same state does nothing, which lets WaitCursorScope nest.
  if (waitCursor_ == on) return;
  waitCursor_ = on;
  // Sets the cursor at once, because WM_SETCURSOR would only arrive with the next mouse move.
  SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

void Dialog::applyDpi(int dpi, const RECT* suggested) {
  dpi_ = dpi;
  // Stored before frameSize and applyDpiToChildren run, because they read the new DPI through
  // scale and layoutDpi.
  setLayoutDpi(hwnd(), dpi_);
  setFont(hwnd(), font());
  const SIZE frame = frameSize();
  if (suggested) {
    // Keeps the system's suggested position but takes the size from frameSize, so the client area
    // matches the 96-DPI size exactly.
    SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    setClientSize96(width96_, height96_);
  }
  applyDpiToChildren(hwnd(), dpi_);
  onLayoutDpiChanged(dpi_);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Dialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID:
      // A disabled default button reports no default id, so Enter does nothing.
      if (defaultButton_ && defaultButton_->enabled()) {
        return MAKELRESULT(defaultButton_->id(), DC_HASDEFID);
      }
      return 0;
    case WM_COMMAND:
      // What the dialog manager sends for Enter and Escape when no control
      // of that id exists (controls are reflected before this point).
      if (lParam == 0 || !Control::fromHwnd(reinterpret_cast<HWND>(lParam))) {
        // Escape arrives as IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
          cancel();
          return 0;
        }
        // Enter arrives as IDOK; onEnter runs only when no default button is set.
        if (LOWORD(wParam) == IDOK && !defaultButton_ && onEnter) {
          onEnter();
          return 0;
        }
        // A default button inside a page is no direct child: the dialog
        // manager finds no window for its id.
        if (defaultButton_ && LOWORD(wParam) == defaultButton_->id()) {
          if (defaultButton_->enabled()) defaultButton_->click();
          return 0;
        }
      }
      break;
    case WM_CLOSE:
      onCloseRequest();
      return 0;
    case WM_ACTIVATE:
      // Keep the focus where the user left it when the window comes back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Only a focus inside this dialog is remembered.
        if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam)) {
        const HWND focus = GetFocus();
        // Order of choice: the remembered window if it is still a live child, then the current
        // focus if it is inside, then the first tab stop.
        HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) ? lastFocus_
                                                                                        : nullptr;
        if (!target && focus && IsChild(hwnd(), focus)) target = focus;
        if (!target) target = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
        // With no tab stop at all, the default handling runs.
        if (!target) break;
        SetFocus(target);
      }
      return 0;
    case WM_DPICHANGED:
      // The new DPI is in the high word, and lParam points to the window rectangle the system
      // suggests.
      applyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SETCURSOR:
      // Applies only over the client area; borders and caption keep their sizing cursors.
      if (waitCursor_ && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // Returning TRUE stops further cursor processing, so the class cursor does not replace the
        // wait cursor.
        return TRUE;
      }
      break;
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace klipora::ui
