// Memory of the screenshot window: the process's private bytes with 0, 1
// and 10 windows open on one picture file, and after closing them again.
// Runs under Wine (bench/viewer_memory.sh) or on Windows:
//   viewer_memory.exe PICTURE
#include <windows.h>
// After windows.h.
#include <psapi.h>

#include <cstdio>
#include <exception>

#include "app/ui/application.h"
#include "appcore/settings.h"
#include "viewer/screenshot_windows.h"
#include "viewer/screenshot_wnd.h"

namespace {

double privateMegabytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  // Wine leaves PrivateUsage at 0; its PagefileUsage is the same figure:
  // the committed private memory.
  const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void settle() {
  for (int i = 0; i < 20; ++i) {
    klipora::ui::Application::instance().processMessages();
    Sleep(25);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: viewer_memory PICTURE\n");
    return 2;
  }
  char path[MAX_PATH * 3] = {};
  WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, path, sizeof path, nullptr, nullptr);
  try {
    klipora::TSettings settings;
    klipora::viewer::ScreenshotWindows windows(nullptr, settings);
    settle();
    const double none = privateMegabytes();
    windows.ShowScreenshotWindow(path, path, true);
    settle();
    const double one = privateMegabytes();
    for (int i = 1; i < 10; ++i) windows.ShowScreenshotWindow(path, path, true);
    settle();
    const double ten = privateMegabytes();
    windows.closeAll();
    settle();
    const double closed = privateMegabytes();
    std::printf(
        "windows=0 private_mb=%.1f\nwindows=1 private_mb=%.1f\nwindows=10 private_mb=%.1f\n"
        "closed private_mb=%.1f\nleft=%zu\n",
        none, one, ten, closed, windows.count());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
