/*
 * Measures how long a window takes to show and finish painting after it is restored, launched or
 * changed by a key press. Clock reads the performance counter from the moment it is constructed.
 * painted counts a window as done when it is visible and neither it nor any visible control has a
 * pending update region.
 */
#include "ui_timing.h"

#include <windows.h>

#include <set>

#include "ui_input.h"
#include "ui_text.h"
#include "ui_windows.h"

namespace klipora::uihelper {
namespace {

class Clock {
 public:
  Clock() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double elapsedMs() const {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
           static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_{}, start_{};
};

// Returns the first top-level window of the class, or null if none exists.
HWND windowOfClass(const std::wstring& cls) { return FindWindowW(cls.c_str(), nullptr); }

std::set<HWND> visibleControls(HWND window) {
  std::set<HWND> visible;
  for (HWND child : childControls(window)) {
    if (IsWindowVisible(child)) visible.insert(child);
  }
  return visible;
}

// Shown, and no part of it or its visible controls waits for WM_PAINT.
bool painted(HWND window) {
  if (!window || !IsWindowVisible(window)) return false;
  // With a null rectangle, GetUpdateRect returns nonzero when an update region is still waiting
  // for WM_PAINT.
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  for (HWND child : visibleControls(window)) {
    if (GetUpdateRect(child, nullptr, FALSE)) return false;
  }
  return true;
}

}  // namespace

int timeShow(const std::vector<std::wstring>& args) {
  // The arguments are CLASS TIMEOUT_MS HOW COMMAND_OR_CHORD; any HOW other than key, restore or
  // launch returns 2.
  if (args.size() != 4) return 2;
  const std::wstring& cls = args[0];
  const double timeout = _wtof(args[1].c_str());
  const std::wstring& how = args[2];
  HWND window = nullptr;
  std::set<HWND> before;
  if (how == L"key") {
    window = windowOfClass(cls);
    if (!window || !bringToForeground(window)) return 1;
    // Snapshot of the visible controls before the key press; the page has changed once the set
    // differs from it.
    before = visibleControls(window);
  } else if (how == L"restore") {
    window = windowOfClass(cls);
    if (!window) return 1;
  } else if (how != L"launch") {
    return 2;
  }

  // Copied because CreateProcessW may modify the command-line buffer it is given.
  std::wstring command = args[3];
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Started before the trigger, so shown_ms includes delivering the restore, the key press or
  // process creation.
  const Clock clock;
  if (how == L"restore") {
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (how == L"key") {
    if (!pressChord(args[3])) return 2;
  } else if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process)) {
    return 1;
  }
  double shown = -1;
  while (shown < 0 && clock.elapsedMs() < timeout) {
    // In launch mode the window does not exist until the new process creates it, and
    // painted(nullptr) stays false until then.
    if (!window) window = windowOfClass(cls);
    const bool changed = how != L"key" || visibleControls(window) != before;
    if (changed && painted(window)) shown = clock.elapsedMs();
    Sleep(1);
  }
  // Only the handles are closed; the started process keeps running.
  if (process.hProcess) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  fact("shown_ms", std::to_string(shown));
  return shown >= 0 ? 0 : 1;
}

}  // namespace klipora::uihelper
