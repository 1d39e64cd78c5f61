/*
 * Supplies DPI values and scaling: the screen DPI, a window's own DPI where the system can report
 * it, and a layout DPI stored as a property on the top-level window, to which each control of that
 * window scales. Form fonts are created once per DPI, size and weight, then cached for the life of
 * the process.
 */
#include "app/ui/dpi.h"

#include <map>
#include <tuple>

#include "app/ui/handles.h"

namespace klipora::ui {
namespace {

constexpr wchar_t kDpiProperty[] = L"Klipora.LayoutDpi";

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

GetDpiForWindowFunction getDpiForWindow() {
  // Looked up at run time: older systems do not have it.
  static const auto function = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

}  // namespace

int screenDpi() {
  WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  // Falls back to 96 if the device reports no value.
  return dpi > 0 ? dpi : 96;
}

int systemWindowDpi(HWND window) {
  if (window) {
    if (const auto function = getDpiForWindow()) {
      const UINT dpi = function(window);
      // A zero answer falls through to the screen DPI.
      if (dpi > 0) return static_cast<int>(dpi);
    }
  }
  return screenDpi();
}

int layoutDpi(HWND window) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (root) {
    const auto stored = reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProperty));
    // A stored value wins; before setLayoutDpi the property reads as 0 and the system's value is
    // used.
    if (stored > 0) return static_cast<int>(stored);
  }
  return systemWindowDpi(root);
}

void setLayoutDpi(HWND topLevel, int dpi) {
  SetPropW(topLevel, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

// MulDiv rounds: 75 at 120 DPI gives 94 (93.75 rounded).
int scaleForDpi(int pixels96, int dpi) { return MulDiv(pixels96, dpi, 96); }

RECT scaleRect(const Rect96& rect, int dpi) {
  const int left = scaleForDpi(rect.left, dpi);
  const int top = scaleForDpi(rect.top, dpi);
  // Scale the edges, not the sizes, so neighbours that touch at 96 DPI still touch.
  return {left, top, scaleForDpi(rect.left + rect.width, dpi),
          scaleForDpi(rect.top + rect.height, dpi)};
}

HFONT formFont(int dpi, FontOptions options) {
  static std::map<std::tuple<int, int, bool>, FontHandle> cache;
  FontHandle& slot = cache[{dpi, options.points, options.bold}];
  if (!slot) {
    LOGFONTW font{};
    // A negative height requests a character height; 8 points at 96 DPI gives -11 (10.67 rounded).
    font.lfHeight = -MulDiv(options.points, dpi, 72);
    font.lfWeight = options.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    // Cached handles live until exit, so the returned HFONT can be given to windows without them
    // freeing it.
    slot.reset(CreateFontIndirectW(&font));
  }
  return slot.get();
}

}  // namespace klipora::ui
