#pragma once
// A child window that shows a larger content through scroll bars, the mouse
// wheel (Shift+wheel scrolls sideways) and the arrow/page keys when it has
// the focus. The content size is in device pixels (a picture is not scaled
// with the DPI); the owner paints the visible part in onPaint.
//
//   ui::ScrollArea view({window.hwnd(), {0, 30, 640, 450}});
//   view.setContentSize({picture.width, picture.height});
//   view.onPaint = [&](HDC dc, POINT origin, const RECT& dirty) {
//     BitBlt(dc, 0, 0, w, h, pictureDc, origin.x, origin.y, SRCCOPY);  // origin = scroll offset
//   };
#include <functional>

#include "app/ui/control.h"

namespace klipora::ui {

class ScrollArea : public Control {
 public:
  explicit ScrollArea(const ControlArgs& args);

  void setContentSize(SIZE size);
  SIZE contentSize() const { return content_; }
  // The content's pixel at the top-left corner of the view.
  POINT scrollPosition() const { return position_; }
  // Clamped to what the content allows.
  void scrollTo(POINT position);
  // Size of the visible part (client area).
  SIZE viewSize() const;

  // Paints the view; `origin` is the scroll position, `dirty` the client
  // rectangle to repaint. Without a handler the view is filled with the
  // window colour.
  std::function<void(HDC dc, POINT origin, const RECT& dirty)> onPaint;
  std::function<void()> onScrolled;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void updateScrollBars();
  void scrollBy(int dx, int dy);
  int scrollCommandTarget(int bar, WORD code) const;
  void paint();

  SIZE content_{0, 0};
  POINT position_{0, 0};
  int wheelRemainder_ = 0;
};

}  // namespace klipora::ui
