#pragma once
// Pictures beside menu items, drawn by the menu's owner window. A 32-bit
// bitmap set as the item's picture loses its transparency under Wine (black
// squares, a dark box when highlighted); an icon drawn on request keeps it
// in both states and at every DPI.
#include <windows.h>

#include <vector>

#include "app/ui/handles.h"

namespace klipora {

class MenuPictures {
 public:
  // Gives item `id` of `menu` the picture of icon resource `iconResource`.
  void attach(HMENU menu, UINT id, const wchar_t* iconResource);

  // The DPI the pictures are drawn for (the menu owner's).
  void setDpi(int dpi);
  int pictureSize() const { return MulDiv(16, dpi_, 96); }

  // WM_MEASUREITEM and WM_DRAWITEM of the menu's owner: true when the
  // message was about one of these pictures.
  bool handleMessage(UINT message, LPARAM lParam);

  // The icon item `id` is drawn with at the current DPI (null if none).
  HICON picture(UINT id);

 private:
  struct Item {
    UINT id;
    const wchar_t* resource;
    ui::IconHandle icon;
  };
  Item* find(UINT id);

  std::vector<Item> items_;
  int dpi_ = 96;
};

}  // namespace klipora
