/*
 * Detects a second start through a named mutex. When the name already exists, it reports this,
 * posts a restore request to the running instance's main window and ends this process. That window
 * is found by its class name, part of its title and a style check, searching the window list in
 * both directions from the first window of that class.
 */
#include "app/single_instance.h"

#include <string>

#include "app/message_box.h"
#include "app/ui/application.h"
#include "app/ui/handles.h"
#include "base/strings.h"

namespace klipora {

bool AnotherInstanceRunning = false;

namespace {

constexpr wchar_t kMutexName[] = L"KLP_SI";
constexpr wchar_t kMainClass[] = L"TMain";
constexpr wchar_t kTitlePart[] = L"Klipora";

// Closed by the process end, as the running instance relies on it.
ui::KernelHandle instanceMutex;

bool isAccepted(HWND window) {
  wchar_t title[1024] = {};
  // A title longer than the buffer is cut at 1023 characters before the search for kTitlePart.
  GetWindowTextW(window, title, 1024);
  return std::wstring(title).find(kTitlePart) != std::wstring::npos && IsInstanceMainWindow(window);
}

HWND walk(UINT direction) {
  // Starts at the first top-level window of class kMainClass and steps with GetWindow in the given
  // direction, testing every window it meets, not only those of that class.
  for (HWND window = FindWindowW(kMainClass, nullptr); window;
       window = GetWindow(window, direction)) {
    if (isAccepted(window)) return window;
  }
  return nullptr;
}

}  // namespace

bool IsInstanceMainWindow(HWND window) {
  wchar_t className[1025] = {};
  GetClassNameW(window, className, 1025);
  return std::wstring(className) == kMainClass && (GetWindowLongW(window, GWL_STYLE) & 1) == 0;
}

HWND findInstanceMainWindow() {
  if (HWND window = walk(GW_HWNDNEXT)) return window;
  return walk(GW_HWNDPREV);
}

void CheckSingleInstance() {
  AnotherInstanceRunning = false;
  instanceMutex.reset(CreateMutexW(nullptr, TRUE, kMutexName));
  // GetLastError is read right after CreateMutexW: ERROR_ALREADY_EXISTS means the name was already
  // in use, and the returned handle is kept either way.
  if (GetLastError() != ERROR_ALREADY_EXISTS) return;

  ShowMessageBox(text::AlreadyRunning, "", mkError, btOK);
  AnotherInstanceRunning = true;
  if (HWND running = findInstanceMainWindow()) {
    // The running instance may only come to the front if we allow it.
    DWORD processId = 0;
    GetWindowThreadProcessId(running, &processId);
    AllowSetForegroundWindow(processId);
    // The request is posted, so this process does not wait for the running instance to handle it.
    PostMessageW(running, WM_SYSCOMMAND, SC_RESTORE, SC_RESTORE);
  }
  // Reached whether or not a running window was found.
  ui::Application::instance().terminate();
}

}  // namespace klipora
