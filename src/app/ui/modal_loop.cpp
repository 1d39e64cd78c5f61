/*
 * Runs a nested message loop for a modal form until finished() returns true or the form is
 * destroyed, with an enabled owner disabled meanwhile. Each message goes through the application's
 * filter and dialog handling, then the form's dialog navigation, before normal dispatch.
 */
#include "app/ui/modal_loop.h"

#include "app/ui/application.h"

namespace klipora::ui {

void runModalLoop(HWND form, HWND owner, const std::function<bool()>& finished) {
  // Only an owner that was enabled is disabled, so one already disabled stays disabled afterwards.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(form, SW_SHOW);
  SetForegroundWindow(form);

  Application& application = Application::instance();
  MSG message;
  while (!finished() && IsWindow(form)) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Sleeps until input arrives; wakeModalLoop posts WM_NULL so finished() is checked again.
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    if (message.message == WM_QUIT) {
      // WM_QUIT is posted again so the outer message loop ends too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (application.filterMessage(message)) continue;
    if (application.dialogMessage(message)) continue;
    if (IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // Enable the owner before the form goes, so activation returns to it.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(form)) ShowWindow(form, SW_HIDE);
}

void wakeModalLoop(HWND form) { PostMessageW(form, WM_NULL, 0, 0); }

}  // namespace klipora::ui
