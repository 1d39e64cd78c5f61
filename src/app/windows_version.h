#pragma once
// The Windows version probe made once at start.

namespace klipora {

// True on the NT platform from version 5 (Windows 2000) on.
bool DetectWindowsVersion();

// The probe's result; the tray icon picks its image variant by it.
extern const bool IsWin2000OrLater;

}  // namespace klipora
