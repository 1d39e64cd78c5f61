#include "app/tray_icon.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

namespace klipora {
namespace {

// The colour pixels of an icon: copies of one image compare equal.
std::vector<unsigned char> iconPixels(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  std::vector<unsigned char> pixels(32 * 32 * 4);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = 32;
  format.bmiHeader.biHeight = 32;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, info.hbmColor ? info.hbmColor : info.hbmMask, 0, 32, pixels.data(), &format,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pixels;
}

// Whether the shell knows an icon for the window and identifier.
bool shellHasIcon(HWND window, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  data.uID = id;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

HICON stockIcon(LPCWSTR name) { return LoadIconW(nullptr, name); }

TEST(TrayIconTest, AddsAndRemovesTheIconAndCutsTheTip) {
  TTrayIcon95 tray;
  EXPECT_FALSE(tray.Active());
  EXPECT_EQ(tray.ShowIcon(), -1);
  EXPECT_EQ(tray.Interval(), 1000);
  EXPECT_EQ(tray.BalloonTimeout, 3000);
  EXPECT_TRUE(tray.toolTipLimit() == 62 || tray.toolTipLimit() == 126);

  tray.setDefaultIcon(stockIcon(IDI_APPLICATION));
  tray.setToolTip(std::string(300, 'k'));
  EXPECT_EQ(tray.ToolTip(), std::string(tray.toolTipLimit(), 'k'));
  // A character outside the basic plane is kept whole or dropped whole.
  tray.setToolTip(std::string(tray.toolTipLimit() - 1, 'k') + "\xF0\x9F\x93\xB7");
  EXPECT_EQ(tray.ToolTip(), std::string(tray.toolTipLimit() - 1, 'k'));

  tray.setActive(true);
  EXPECT_TRUE(tray.IconAddedToSysTray());
  EXPECT_TRUE(shellHasIcon(tray.handle(), 0));
  tray.setActive(false);
  EXPECT_FALSE(tray.IconAddedToSysTray());
  EXPECT_FALSE(shellHasIcon(tray.handle(), 0));
}

TEST(TrayIconTest, ShellNotificationsBecomeEvents) {
  TTrayIcon95 tray;
  std::vector<std::string> events;
  tray.OnClick = [&] { events.push_back("click"); };
  tray.OnDblClick = [&] { events.push_back("dblclick"); };
  tray.OnMouseMove = [&](TShiftState, int, int) { events.push_back("move"); };
  tray.OnRightClick = [&](TMouseButton button, int, int) {
    events.push_back(button == mbRight ? "right" : "other");
  };
  // Refused here, so the test is not left in a modal menu.
  tray.OnPopupMenuPopup = [&](bool& mayShow) {
    events.push_back("popup");
    mayShow = false;
  };
  const ui::MenuHandle menu(CreatePopupMenu());
  tray.setPopupMenu(menu.get(), tray.handle());

  for (LPARAM mouse : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_RBUTTONDOWN}) {
    SendMessageW(tray.handle(), kTrayCallbackMessage, 0, mouse);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"click", "dblclick", "move", "popup", "right"}));

  // Close requests and session end leave the icon's window in place.
  SendMessageW(tray.handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(tray.handle()));
  EXPECT_EQ(SendMessageW(tray.handle(), WM_QUERYENDSESSION, 0, 0), 1);
}

TEST(TrayIconTest, ComesBackWhenTheShellRestarts) {
  TTrayIcon95 tray;
  tray.setDefaultIcon(stockIcon(IDI_APPLICATION));
  tray.setToolTip("Klipora");
  tray.setActive(true);
  ASSERT_TRUE(shellHasIcon(tray.handle(), 0));
  // The shell forgets the icon, then announces itself anew.
  NOTIFYICONDATAW gone{};
  gone.cbSize = NOTIFYICONDATAW_V2_SIZE;
  gone.hWnd = tray.handle();
  Shell_NotifyIconW(NIM_DELETE, &gone);
  ASSERT_FALSE(shellHasIcon(tray.handle(), 0));
  SendMessageW(tray.handle(), TaskbarCreatedMessage(), 0, 0);
  EXPECT_TRUE(shellHasIcon(tray.handle(), 0));
  EXPECT_TRUE(tray.IconAddedToSysTray());
}

TEST(TrayIconTest, ShowIconAndAnimationPickTheImages) {
  TTrayIcon95 tray;
  const auto application = iconPixels(stockIcon(IDI_APPLICATION));
  const auto warning = iconPixels(stockIcon(IDI_WARNING));
  const auto error = iconPixels(stockIcon(IDI_ERROR));
  ASSERT_NE(application, warning);
  ASSERT_NE(warning, error);
  tray.setDefaultIcon(stockIcon(IDI_APPLICATION));
  tray.setIcon(1, stockIcon(IDI_WARNING));
  tray.setIcon(3, stockIcon(IDI_ERROR));
  tray.setActive(true);

  tray.setShowIcon(1);
  EXPECT_EQ(iconPixels(tray.currentIcon()), warning);
  tray.setShowIcon(7);
  EXPECT_EQ(iconPixels(tray.currentIcon()), application);

  // Empty Icon2 and Icon4 are skipped; after the last image the default.
  tray.setAnimate(true);
  const std::vector<std::vector<unsigned char>> cycle = {warning, error, application, warning};
  for (const auto& expected : cycle) {
    SendMessageW(tray.handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(iconPixels(tray.currentIcon()), expected);
  }
  tray.setAnimate(false);
  EXPECT_EQ(iconPixels(tray.currentIcon()), application);
}

TEST(TrayIconTest, AnimateIsRefusedWhileInactive) {
  TTrayIcon95 tray;
  tray.setAnimate(true);
  EXPECT_FALSE(tray.Animate());
}

}  // namespace
}  // namespace klipora
