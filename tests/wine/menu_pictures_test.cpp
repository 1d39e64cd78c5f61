#include "app/menu_pictures.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "app/ui/handles.h"

namespace klipora {
namespace {

constexpr UINT kItem = 101;

// A 32-bit picture of `size` filled with `background`, drawn over by the
// item's picture as the menu would draw it.
class DrawnItem {
 public:
  DrawnItem(MenuPictures& pictures, int size, COLORREF background) : size_(size) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc_.reset(CreateCompatibleDC(nullptr));
    ui::SelectObjectScope select(dc_.get(), bitmap_.get());
    const HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, size, size};
    FillRect(dc_.get(), &all, brush);
    DeleteObject(brush);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = kItem;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hDC = dc_.get();
    draw.rcItem = all;
    handled = pictures.handleMessage(WM_DRAWITEM, reinterpret_cast<LPARAM>(&draw));
    GdiFlush();
    corner = GetPixel(dc_.get(), 0, 0);
    centre = GetPixel(dc_.get(), size / 2, size / 2);
  }
  bool handled = false;
  COLORREF corner = 0;
  COLORREF centre = 0;

 private:
  int size_;
  ui::BitmapHandle bitmap_;
  ui::MemoryDc dc_;
};

TEST(MenuPicturesTest, SizedForTheDpiAndTransparentOnAnyBackground) {
  ui::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.get(), MF_STRING, kItem, L"Anzeigen/Konfiguration");
  AppendMenuW(menu.get(), MF_STRING, kItem + 1, L"Ohne Bild");
  MenuPictures pictures;
  pictures.attach(menu.get(), kItem, L"MENUSHOW");

  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_BITMAP;
  GetMenuItemInfoW(menu.get(), kItem, FALSE, &item);
  EXPECT_EQ(item.hbmpItem, HBMMENU_CALLBACK);

  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    pictures.setDpi(dpi);
    const int size = MulDiv(16, dpi, 96);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = kItem;
    ASSERT_TRUE(pictures.handleMessage(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_GT(measure.itemWidth, static_cast<UINT>(size));
    EXPECT_EQ(measure.itemHeight, static_cast<UINT>(size));

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(pictures.picture(kItem), &info));
    BITMAP bits{};
    GetObjectW(info.hbmColor, sizeof bits, &bits);
    EXPECT_EQ(bits.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // Normal and highlighted: the background shows through around the
    // picture (no black square) and the picture itself is drawn.
    for (const COLORREF background : {GetSysColor(COLOR_MENU), GetSysColor(COLOR_HIGHLIGHT)}) {
      const DrawnItem drawn(pictures, size, background);
      EXPECT_TRUE(drawn.handled);
      EXPECT_EQ(drawn.corner, background);
      EXPECT_NE(drawn.centre, background);
    }
  }

  // Items without a picture and other owner-drawn things are not ours.
  MEASUREITEMSTRUCT other{};
  other.CtlType = ODT_MENU;
  other.itemID = kItem + 1;
  EXPECT_FALSE(pictures.handleMessage(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&other)));
  other.CtlType = ODT_BUTTON;
  other.itemID = kItem;
  EXPECT_FALSE(pictures.handleMessage(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&other)));
}

}  // namespace
}  // namespace klipora
