#pragma once
// Timing how fast a window appears for the benchmarks.
#include <string>
#include <vector>

namespace klipora::uihelper {

// uihelper timeshow CLASS TIMEOUT_MS restore|launch COMMAND|key CHORD
//   restore: posts SC_RESTORE to the (hidden) window of CLASS, as a second
//            start or the tray does;
//   launch:  starts COMMAND and waits for its window of CLASS;
//   key:     presses CHORD in the shown window of CLASS (a page change).
// Prints "shown_ms": milliseconds until the window is visible with nothing
// left to paint in it or any of its controls (after a key: once its set of
// visible controls changed and is painted).
int timeShow(const std::vector<std::wstring>& args);

}  // namespace klipora::uihelper
