/*
 * Works out which stock icon a static control shows. It copies the control's client area from the
 * screen, then draws each stock icon at the same size onto the background colour and picks the
 * candidate with the smallest mean per-channel difference. ScreenDc and Canvas hold their GDI
 * handles for their lifetime. Canvas owns a memory DC with a 32-bit DIB section selected into it.
 */
#include "ui_icon.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ui_bitmap.h"

namespace klipora::uihelper {
namespace {

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, ObjectDeleter>;

class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// A 32-bit top-down DIB section selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info = topDownBitmapInfo(width, height, 32);
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_.get(), bitmap_.get());
  }
  // The body runs before the members are destroyed. It selects the original bitmap back, so
  // bitmap_ (destroyed before dc_ because it is declared later) is no longer selected when it is
  // deleted.
  ~Canvas() { SelectObject(dc_.get(), old_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_.get(); }
  // Row-major and top-down: (x, y) is at y*width+x. There is no bounds check, so callers keep x
  // and y inside the canvas.
  std::uint32_t pixel(int x, int y) const { return bits_[y * width_ + x]; }
  void fill(std::uint32_t bgrx) {
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = bgrx;
  }
  // Mean absolute difference over the three low bytes (B, G, R), ignoring the top byte; the result
  // ranges from 0 to 255. For example, one 1 x 1 pixel differing by 30 in blue only gives 30/3 =
  // 10. Both canvases must be the same size.
  double distance(const Canvas& other) const {
    long long sum = 0;
    for (int i = 0; i < width_ * height_; ++i) {
      for (int shift = 0; shift < 24; shift += 8) {
        sum += std::abs(static_cast<int>((bits_[i] >> shift) & 0xFF) -
                        static_cast<int>((other.bits_[i] >> shift) & 0xFF));
      }
    }
    return static_cast<double>(sum) / (3.0 * width_ * height_);
  }

 private:
  int width_, height_;
  MemoryDc dc_;
  Bitmap bitmap_;
  std::uint32_t* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

IconMatch identifyStockIcon(HWND iconStatic) {
  if (!iconStatic || !IsWindowVisible(iconStatic)) return {"none", 0.0};
  DWORD_PTR iconHandle = 0;  // only tells whether there is one
  // The 2-second SMTO_ABORTIFHUNG limit keeps a hung control from blocking. On timeout iconHandle
  // stays 0 and the result is "none".
  SendMessageTimeoutW(iconStatic, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &iconHandle);
  if (!iconHandle) return {"none", 0.0};
  RECT rect{};
  GetClientRect(iconStatic, &rect);
  POINT origin{0, 0};
  ClientToScreen(iconStatic, &origin);
  const int width = rect.right, height = rect.bottom;
  if (width <= 0 || height <= 0) return {"none", 0.0};

  Canvas shown(width, height);
  {
    ScreenDc screen;
    // Copies whatever is on screen at that spot, so anything covering the control is part of the
    // capture.
    BitBlt(shown.dc(), 0, 0, width, height, screen.get(), origin.x, origin.y, SRCCOPY);
  }
  // The top-left pixel is taken as the background that the candidates are drawn on.
  const std::uint32_t background = shown.pixel(0, 0);

  struct Candidate {
    const char* name;
    LPCWSTR id;
  };
  // "none" draws only the background, so a control with no visible icon matches it best.
  const Candidate candidates[] = {{"none", nullptr},
                                  {"exclamation", IDI_EXCLAMATION},
                                  {"hand", IDI_HAND},
                                  {"question", IDI_QUESTION},
                                  {"asterisk", IDI_ASTERISK}};
  // The large start value makes the first candidate always win. Because the comparison is strict,
  // a tie keeps the earlier candidate.
  IconMatch best{"none", 1e9};
  for (const auto& candidate : candidates) {
    Canvas drawn(width, height);
    drawn.fill(background);
    if (candidate.id) {
      HICON icon = LoadIconW(nullptr, candidate.id);  // shared: not destroyed
      // DrawIconEx scales the icon to the control's client size, matching what the control shows.
      DrawIconEx(drawn.dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    const double d = shown.distance(drawn);
    if (d < best.distance) best = {candidate.name, d};
  }
  return best;
}

}  // namespace klipora::uihelper
