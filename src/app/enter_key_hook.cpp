/*
 * Subclasses one control so that Enter reaches it. The dialog manager is told the control wants
 * the key, the key press runs the handler, and the matching character is swallowed.
 */
#include "app/enter_key_hook.h"

#include <commctrl.h>

#include "app/error_reporting.h"

namespace klipora {

EnterKeyHook::EnterKeyHook(HWND control, std::function<void()> onEnter)
    : control_(control), onEnter_(std::move(onEnter)) {
  // The hook's own address serves as subclass id and as reference data, so the procedure finds its
  // hook and removal targets exactly this subclass.
  SetWindowSubclass(control_, subclassProc, reinterpret_cast<UINT_PTR>(this),
                    reinterpret_cast<DWORD_PTR>(this));
}

EnterKeyHook::~EnterKeyHook() {
  // Skipped when the control has already been destroyed.
  if (IsWindow(control_)) {
    RemoveWindowSubclass(control_, subclassProc, reinterpret_cast<UINT_PTR>(this));
  }
}

LRESULT CALLBACK EnterKeyHook::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR /*id*/, DWORD_PTR self) {
  const auto isEnter = [](const MSG* key) {
    return key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
           (key->wParam == VK_RETURN || key->wParam == '\n');
  };
  switch (message) {
    case WM_GETDLGCODE:
      // lParam can be null when the dialog manager asks without a particular key; then the default
      // answer stands.
      if (isEnter(reinterpret_cast<const MSG*>(lParam))) {
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTALLKEYS;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        auto& hook = *reinterpret_cast<EnterKeyHook*>(self);
        // guardedCall keeps a handler's exception from leaving the window procedure.
        guardedCall([&] { hook.onEnter_(); });
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\n') return 0;  // no beep, no line break
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace klipora
