#pragma once
// Where a printed picture lands on the page: at the size it has on the
// screen, 20 printer pixels from the printable area's top-left corner, one
// page, never fitted.
namespace klipora::viewer {

struct PrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PrintRect&) const = default;
};

inline constexpr int kPrintMargin = 20;

// The larger printer resolution serves both axes: factor =
// max(dpiX, dpiY) / screenDpi, sizes truncated. A screen resolution of 0
// or less counts as 96.
PrintRect printRect(int bitmapWidth, int bitmapHeight, int dpiX, int dpiY, int screenDpi);

}  // namespace klipora::viewer
