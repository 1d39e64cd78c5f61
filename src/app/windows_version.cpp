#include "app/windows_version.h"

#include <windows.h>

namespace klipora {

bool DetectWindowsVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return true;  // too new to answer the old way
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion > 4;
}

const bool IsWin2000OrLater = DetectWindowsVersion();

}  // namespace klipora
