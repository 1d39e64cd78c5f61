/*
 * A custom child window that scrolls a content of content_ device pixels. position_ is the single
 * scroll offset. scrollTo clamps it to the content minus the view, mirrors it to both scroll bars,
 * repaints and fires onScrolled. Scroll-bar clicks, the wheel, keys, resizing and content changes
 * all end in scrollTo. Painting passes the owner the dirty rectangle and the offset; the
 * background is never erased separately, so onPaint must cover all of that rectangle.
 */
#include "app/ui/scroll_area.h"

#include <algorithm>

#include "app/ui/handles.h"

namespace klipora::ui {
namespace {

constexpr wchar_t kClassName[] = L"KliporaScrollArea";
// One scroll line in 96-DPI pixels, scaled at each use.
constexpr int kLine96 = 20;

}  // namespace

ScrollArea::ScrollArea(const ControlArgs& args) {
  registerClass(kClassName, CS_HREDRAW | CS_VREDRAW, nullptr);
  createCustom(args, kClassName, WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN);
  // The bars start out matching an empty content.
  updateScrollBars();
}

SIZE ScrollArea::viewSize() const {
  RECT client;
  GetClientRect(hwnd(), &client);
  return {client.right, client.bottom};
}

void ScrollArea::setContentSize(SIZE size) {
  content_ = size;
  updateScrollBars();
  // Clamps again for the new size: content 1000 high, view 400 and offset 600, then content 500,
  // gives offset 100.
  scrollTo(position_);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void ScrollArea::scrollTo(POINT position) {
  const SIZE view = viewSize();
  // When the content is smaller than the view the upper bound is 0, so the offset stays 0.
  const POINT clamped{std::clamp<LONG>(position.x, 0, std::max<LONG>(0, content_.cx - view.cx)),
                      std::clamp<LONG>(position.y, 0, std::max<LONG>(0, content_.cy - view.cy))};
  // An unchanged offset skips the repaint and the callback.
  if (clamped.x == position_.x && clamped.y == position_.y) return;
  position_ = clamped;
  SetScrollPos(hwnd(), SB_HORZ, position_.x, TRUE);
  SetScrollPos(hwnd(), SB_VERT, position_.y, TRUE);
  InvalidateRect(hwnd(), nullptr, FALSE);
  if (onScrolled) onScrolled();
}

void ScrollArea::scrollBy(int dx, int dy) { scrollTo({position_.x + dx, position_.y + dy}); }

void ScrollArea::updateScrollBars() {
  // Each bar's presence changes the other's room: settle in two rounds.
  for (int round = 0; round < 2; ++round) {
    const SIZE view = viewSize();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Range 0..size-1 with the view as page: content 1000 and view 400 let the thumb reach 600.
    info.nMax = content_.cx > 0 ? content_.cx - 1 : 0;
    info.nPage = static_cast<UINT>(view.cx);
    info.nPos = position_.x;
    SetScrollInfo(hwnd(), SB_HORZ, &info, TRUE);
    info.nMax = content_.cy > 0 ? content_.cy - 1 : 0;
    info.nPage = static_cast<UINT>(view.cy);
    info.nPos = position_.y;
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
  }
}

int ScrollArea::scrollCommandTarget(int bar, WORD code) const {
  const SIZE view = viewSize();
  const int page = bar == SB_HORZ ? view.cx : view.cy;
  const int line = scaleForDpi(kLine96, dpi());
  const int current = bar == SB_HORZ ? position_.x : position_.y;
  switch (code) {
    case SB_LINEUP:
      return current - line;
    case SB_LINEDOWN:
      return current + line;
    case SB_PAGEUP:
      return current - page;
    case SB_PAGEDOWN:
      return current + page;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      // Scrolls past the end on purpose; scrollTo clamps to content minus view.
      return bar == SB_HORZ ? content_.cx : content_.cy;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      // nTrackPos gives the full 32-bit thumb position, which the 16-bit high word of wParam could
      // not carry.
      GetScrollInfo(hwnd(), bar, &info);
      return info.nTrackPos;
    }
  }
  // Other codes, such as SB_ENDSCROLL, keep the current offset.
  return current;
}

void ScrollArea::paint() {
  // EndPaint also when the painter throws.
  const PaintScope painting(hwnd());
  const RECT& area = painting.paint().rcPaint;
  if (onPaint) {
    onPaint(painting.get(), position_, area);
  } else {
    FillRect(painting.get(), &area, GetSysColorBrush(COLOR_WINDOW));
  }
}

LRESULT ScrollArea::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background erased; onPaint covers the dirty area, which avoids flicker.
      return 1;
    case WM_SIZE:
      updateScrollBars();
      // A new view size changes the largest allowed offset.
      scrollTo(position_);
      return 0;
    case WM_HSCROLL:
      // A non-zero lParam is a separate scroll-bar control, left to default handling.
      if (lParam == 0) {
        scrollTo({scrollCommandTarget(SB_HORZ, LOWORD(wParam)), position_.y});
        return 0;
      }
      break;
    case WM_VSCROLL:
      if (lParam == 0) {
        scrollTo({position_.x, scrollCommandTarget(SB_VERT, LOWORD(wParam))});
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // Partial deltas add up: three touchpad steps of 40 make one full 120 notch.
      wheelRemainder_ += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelRemainder_ / WHEEL_DELTA;
      wheelRemainder_ %= WHEEL_DELTA;
      // Three lines per notch: 60 pixels at 96 DPI, 90 at 144 DPI.
      const int distance = notches * 3 * scaleForDpi(kLine96, dpi());
      const bool sideways =
          message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0;
      // A positive horizontal delta scrolls right. A positive vertical delta (wheel away from the
      // user) scrolls up, or left with Shift.
      if (message == WM_MOUSEHWHEEL) {
        scrollBy(distance, 0);
      } else if (sideways) {
        scrollBy(-distance, 0);
      } else {
        scrollBy(0, -distance);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Takes the focus so the arrow and page keys reach this window.
      SetFocus(hwnd());
      return 0;
    case WM_GETDLGCODE:
      // Tells dialog navigation to leave the arrow keys to this window.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      const int line = scaleForDpi(kLine96, dpi());
      const SIZE view = viewSize();
      switch (wParam) {
        case VK_LEFT:
          scrollBy(-line, 0);
          return 0;
        case VK_RIGHT:
          scrollBy(line, 0);
          return 0;
        case VK_UP:
          scrollBy(0, -line);
          return 0;
        case VK_DOWN:
          scrollBy(0, line);
          return 0;
        case VK_PRIOR:
          scrollBy(0, -view.cy);
          return 0;
        case VK_NEXT:
          scrollBy(0, view.cy);
          return 0;
        case VK_HOME:
          scrollTo({0, 0});
          return 0;
        case VK_END:
          // Scrolls past the end; scrollTo clamps the offset to the bottom.
          scrollTo({position_.x, content_.cy});
          return 0;
      }
      break;
    }
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace klipora::ui
