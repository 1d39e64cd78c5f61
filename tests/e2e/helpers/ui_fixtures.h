#pragma once
// Things the capture tests set up from a second process: a window with known
// pixels, hotkeys taken by someone else, a clipboard held open, and a count
// of the GDI objects Klipora holds.
#include <windows.h>

#include <string>
#include <vector>

namespace klipora::uihelper {

// uihelper window STYLE X Y WIDTH HEIGHT LIFE_MS
// STYLE: framed (caption and frame) or popup (no frame; may be 0 x 0). The client area shows a
// pattern in which every pixel differs from its neighbours. Prints the window's facts, its client
// area in screen coordinates ("client=L T R B") and "ready=1", then lives LIFE_MS and destroys
// itself.
int showTestWindow(const std::vector<std::wstring>& args);

// uihelper hotkey HOLD_MS CHORD...: registers each chord for this process
// ("hotkey=CHORD<tab>1" or 0), keeps them HOLD_MS, then releases them.
int takeHotKeys(const std::vector<std::wstring>& args);

// uihelper holdclipboard HOLD_MS: keeps the clipboard open ("held=1").
int holdClipboard(const std::vector<std::wstring>& args);

// uihelper timecapture CHORD FILE TIMEOUT_MS: presses the chord and
// watches the clipboard and FILE, printing milliseconds after the press:
// "clipboard_ms" (first clipboard change), "created_ms" (FILE appears),
// "written_ms" (FILE complete: no longer open in any program).
int timeCapture(const std::vector<std::wstring>& args);

// uihelper gdiobjects [selector]: the GDI objects the process of the first
// matching window holds ("gdi=N").
int countGdiObjects(HWND window);

}  // namespace klipora::uihelper
