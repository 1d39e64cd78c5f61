#pragma once
// Copies the screen, the foreground window or its client area into a
// bitmap, optionally with the mouse pointer drawn in.
#include <windows.h>

#include "capture/capture_kind.h"
#include "capture/screen_bitmap.h"

namespace klipora::capture {

enum class CaptureResult {
  captured,
  capturedPartly,  // the target lies partly outside the screen; that part is missing
  noTarget,        // no foreground window, or its rectangle cannot be read
  emptyTarget,     // the target has no area
  outOfMemory,     // the system refused the bitmap
};

inline bool succeeded(CaptureResult result) {
  return result == CaptureResult::captured || result == CaptureResult::capturedPartly;
}

// Fills `bitmap` with the area of `kind`; a target partly outside the
// screen is captured as far as it is visible. On failure the bitmap is left
// empty. Telling the user is the caller's business.
CaptureResult CaptureArea(ScreenBitmap& bitmap, TCaptureKind kind, bool drawPointer);

// GetCursorInfo when the system offers it (looked up at every call).
bool QueryCursorInfo(CURSORINFO& info);

}  // namespace klipora::capture
