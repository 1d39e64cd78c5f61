/*
 * Keeps a list of menu item ids with their icon resources and marks each item with
 * HBMMENU_CALLBACK so that its owner window measures and draws the picture. The owner's
 * WM_MEASUREITEM and WM_DRAWITEM are answered with an icon sized from 16 px scaled by the current
 * DPI. Icons are loaded on first use and cached per item, and setDpi drops the cache so the next
 * draw loads them at the new size.
 */
#include "app/menu_pictures.h"

namespace klipora {

void MenuPictures::attach(HMENU menu, UINT id, const wchar_t* iconResource) {
  // Attaching the same id twice adds a second entry that find never returns, because find stops at
  // the first match.
  items_.push_back(Item{id, iconResource, {}});
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_BITMAP;
  item.hbmpItem = HBMMENU_CALLBACK;
  SetMenuItemInfoW(menu, id, FALSE, &item);
}

void MenuPictures::setDpi(int dpi) {
  // Ignores non-positive and unchanged DPIs, so cached icons survive repeated identical
  // notifications.
  if (dpi == dpi_ || dpi <= 0) return;
  dpi_ = dpi;
  for (Item& item : items_) item.icon.reset();
}

MenuPictures::Item* MenuPictures::find(UINT id) {
  for (Item& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

HICON MenuPictures::picture(UINT id) {
  Item* item = find(id);
  if (!item) return nullptr;
  if (!item->icon) {
    // The icon files hold the sizes of the usual DPIs; others are scaled.
    const int size = pictureSize();
    item->icon.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), item->resource,
                                                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
  }
  return item->icon.get();
}

bool MenuPictures::handleMessage(UINT message, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (measure.CtlType != ODT_MENU || !find(measure.itemID)) return false;
    // A little room on both sides, so the picture does not touch the text.
    measure.itemWidth = static_cast<UINT>(pictureSize() + MulDiv(6, dpi_, 96));
    measure.itemHeight = static_cast<UINT>(pictureSize());
    return true;
  }
  if (message == WM_DRAWITEM) {
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (draw.CtlType != ODT_MENU || !find(draw.itemID)) return false;
    const HICON icon = picture(draw.itemID);
    // A failed load still returns true, because the message concerned one of our items; the item
    // is then drawn without a picture.
    if (!icon) return true;
    const int size = pictureSize();
    const RECT& area = draw.rcItem;
    const int x = area.left + (area.right - area.left - size) / 2;
    const int y = area.top + (area.bottom - area.top - size) / 2;
    DrawIconEx(draw.hDC, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
    return true;
  }
  return false;
}

}  // namespace klipora
