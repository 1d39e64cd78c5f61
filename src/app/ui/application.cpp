/*
 * Runs the program's message loop as a singleton. Each retrieved message goes first to the
 * installed filter, then to IsDialogMessage for a registered dialog, and only if neither handles
 * it is it translated and dispatched. run's blocking loop and processMessages' draining loop share
 * that dispatch. MessagePump waits reach processMessages through ApplicationPump once
 * registerMessagePump has run.
 */
#include "app/ui/application.h"

#include "app/ui/guarded_call.h"
#include "base/message_pump.h"

namespace klipora::ui {
namespace {

class ApplicationPump : public MessagePump {
 public:
  void processPendingMessages() override { Application::instance().processMessages(); }
};

}  // namespace

Application& Application::instance() {
  static Application application;
  return application;
}

bool Application::filterMessage(MSG& message) {
  if (!filter_) return false;
  return guardedCall([&] { return filter_(message); }, true);
}

bool Application::dialogMessage(MSG& message) {
  if (!message.hwnd || dialogs_.empty()) return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  // A message whose top-level window is not a registered dialog goes the normal route.
  if (!root || !dialogs_.contains(root)) return false;
  if (!IsWindow(root)) {
    // A registered handle that is no longer a window is dropped when its next message arrives.
    dialogs_.erase(root);
    return false;
  }
  return IsDialogMessageW(root, &message) != FALSE;
}

void Application::dispatch(MSG& message) {
  if (filterMessage(message)) return;
  if (dialogMessage(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int Application::run() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    // GetMessage returns -1 on error, and the loop then ends with exit code 1.
    if (got == -1) {
      message.wParam = 1;
      break;
    }
    dispatch(message);
  }
  terminated_ = true;
  return static_cast<int>(message.wParam);
}

void Application::processMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      terminated_ = true;
      // WM_QUIT is re-posted so run's GetMessage still sees it and ends.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

void Application::terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

MessagePump& Application::messagePump() {
  static ApplicationPump pump;
  return pump;
}

void Application::registerMessagePump() { setActiveMessagePump(&messagePump()); }

}  // namespace klipora::ui
