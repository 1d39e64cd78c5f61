#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/application.h"
#include "app/ui/buttons.h"
#include "app/ui/combo_box.h"
#include "app/ui/dialog.h"
#include "app/ui/edits.h"
#include "app/ui/hotkey_edit.h"
#include "app/ui/label.h"
#include "app/ui/ranges.h"
#include "app/ui/scroll_area.h"
#include "app/ui/tab_control.h"
#include "app/ui/toolbar.h"

namespace klipora::ui {
namespace {

// A form with what the configuration window uses: tabs with pages, a radio
// group, a numeric edit and dialog buttons below the pages.
class SampleForm : public Dialog {
 public:
  SampleForm() : Dialog({.title = "Probe", .width96 = 320, .height96 = 240}) {
    ok.onClick = [this] {
      log.push_back("ok");
      if (inModalLoop()) endModal(IDOK);
    };
    cancel.onClick = [this] {
      log.push_back("cancel");
      if (inModalLoop()) endModal(IDCANCEL);
    };
    name.onExit = [this] { log.push_back("exit"); };
    check.onClick = [this] { log.push_back(check.checked() ? "checked" : "unchecked"); };
    slider.onChange = [this] { log.push_back("slider " + std::to_string(slider.position())); };
    first.setChecked(true);
    tabs.select(0);
  }

  TabControl tabs{{hwnd(), {0, 0, 320, 200}}};
  TabPage& one = tabs.addPage("Eins");
  TabPage& two = tabs.addPage("Zwei");
  Label caption{{one.hwnd(), {8, 8, 100, 13}, "&Name:"}};
  Edit name{{one.hwnd(), {8, 24, 150, 21}, "Text"}};
  CheckBox check{{one.hwnd(), {8, 50, 150, 17}, "Häkchen"}};
  RadioButton first{{one.hwnd(), {8, 70, 80, 17}, "Erster"}, RadioButton::startsGroup};
  RadioButton second{{one.hwnd(), {8, 90, 80, 17}, "Zweiter"}};
  NumberEdit number{{one.hwnd(), {8, 112, 50, 21}}, 1, 30};
  TrackBar slider{{one.hwnd(), {100, 112, 150, 30}}, 1, 100};
  ComboBox choice{{two.hwnd(), {8, 8, 150, 21}}};
  Button ok{{hwnd(), {150, 208, 75, 25}, "OK"}};
  Button cancel{{hwnd(), {235, 208, 75, 25}, "Abbrechen"}};
  std::vector<std::string> log;
};

// Sends a key through the application's loop, as a user's key press goes.
void pressKey(WPARAM key, bool shift = false) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  MSG message{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
  Application::instance().dispatch(message);
  message.message = WM_KEYUP;
  message.lParam = static_cast<LPARAM>(0xC0000001u);
  Application::instance().dispatch(message);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  // What the key press posted (the dialog manager posts some of its clicks).
  Application::instance().processMessages();
}

RECT rectInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class ToolkitTest : public testing::Test {
 protected:
  ToolkitTest() {
    form.showModeless();
    form.tabs.setFocus();
    // Only what the test itself does (the focus moves above leave the edit).
    form.log.clear();
  }
  SampleForm form;
};

TEST_F(ToolkitTest, TabAndShiftTabWalkTabsVisiblePageAndButtons) {
  const std::vector<HWND> forward{form.name.hwnd(),   form.check.hwnd(),  form.first.hwnd(),
                                  form.number.hwnd(), form.slider.hwnd(), form.ok.hwnd(),
                                  form.cancel.hwnd(), form.tabs.hwnd()};
  for (HWND expected : forward) {
    pressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), expected);
  }
  pressKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), form.cancel.hwnd());

  // The hidden page's controls are skipped; after switching, the other page's are reached.
  form.tabs.select(1);
  form.tabs.setFocus();
  pressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), form.choice.hwnd());
  EXPECT_FALSE(IsWindowVisible(form.one.hwnd()));
}

TEST_F(ToolkitTest, EnterAndEscapeReachOnlyTheButtonsGivenThoseRoles) {
  form.name.setFocus();
  pressKey(VK_RETURN);
  pressKey(VK_ESCAPE);
  EXPECT_TRUE(form.log.empty());

  form.setDefaultButton(&form.ok);
  form.setCancelButton(&form.cancel);
  form.name.setFocus();
  pressKey(VK_RETURN);
  pressKey(VK_ESCAPE);
  EXPECT_EQ(form.log, (std::vector<std::string>{"ok", "cancel"}));
  // A disabled default button is not pressed by Enter.
  form.ok.setEnabled(false);
  form.name.setFocus();
  pressKey(VK_RETURN);
  EXPECT_EQ(form.log.size(), 2u);
}

TEST_F(ToolkitTest, ReflectedEventsAndControlState) {
  form.name.setFocus();
  form.check.setFocus();
  SendMessageW(form.check.hwnd(), BM_CLICK, 0, 0);
  form.slider.setPosition(50);
  SendMessageW(form.slider.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(form.log, (std::vector<std::string>{"exit", "checked", "slider 51"}));

  form.second.setChecked(true);
  EXPECT_FALSE(form.first.checked());
  EXPECT_TRUE(form.second.checked());

  form.number.setValue(99);
  EXPECT_EQ(form.number.value(), 30);
  form.number.setText("7");
  EXPECT_EQ(form.number.value(), 7);
  form.number.setText("");
  EXPECT_EQ(form.number.value(), 1);

  form.choice.setItems({"a", "b", "c"});
  form.choice.setSelectedIndex(2);
  EXPECT_EQ(form.choice.selectedIndex(), 2);
  form.choice.setSelectedIndex(7);
  EXPECT_EQ(form.choice.selectedIndex(), -1);

  HotKeyEdit hotkey({form.two.hwnd(), {8, 40, 150, 21}});
  for (std::uint16_t shortcut :
       {std::uint16_t(0x4000 | VK_F11), std::uint16_t(0x8000 | 0x2000 | 'K'), std::uint16_t(0)}) {
    hotkey.setShortcut(shortcut);
    EXPECT_EQ(hotkey.shortcut(), shortcut);
  }
  hotkey.setShortcut(0xFFFF);  // a key the control cannot hold: shown as none
  EXPECT_EQ(hotkey.shortcut(), 0);
}

TEST_F(ToolkitTest, ModalRunEndsWithTheResultOfTheCancelKey) {
  form.setCancelButton(&form.cancel);
  PostMessageW(form.name.hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(form.showModal(), IDCANCEL);
  EXPECT_EQ(form.log, std::vector<std::string>{"cancel"});
}

TEST_F(ToolkitTest, HigherDpiScalesWindowControlsAndFont) {
  const int dpi = form.dpi();
  RECT client96;
  GetClientRect(form.hwnd(), &client96);
  EXPECT_EQ(client96.right, MulDiv(320, dpi, 96));

  form.applyDpi(144);
  RECT client;
  GetClientRect(form.hwnd(), &client);
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 360);
  const RECT ok = rectInParent(form.ok.hwnd());
  EXPECT_EQ(ok.left, 225);
  EXPECT_EQ(ok.top, 312);
  EXPECT_EQ(ok.right - ok.left, 113);
  const RECT check = rectInParent(form.check.hwnd());
  EXPECT_EQ(check.left, 12);
  EXPECT_EQ(check.top, 75);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.name.hwnd(), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  // The pages cover the tab control's display area at the new size.
  RECT page = rectInParent(form.one.hwnd());
  RECT area;
  GetClientRect(form.tabs.hwnd(), &area);
  TabCtrl_AdjustRect(form.tabs.hwnd(), FALSE, &area);
  EXPECT_EQ(page.right - page.left, area.right - area.left);
  // Controls created afterwards follow the window's DPI.
  Label late({form.two.hwnd(), {10, 10, 100, 20}, "spät"});
  const RECT lateRect = rectInParent(late.hwnd());
  EXPECT_EQ(lateRect.left, 15);
  EXPECT_EQ(lateRect.right, 165);
}

TEST(ToolkitPartsTest, ToolbarAndScrollArea) {
  SampleForm form;
  Toolbar bar({form.two.hwnd(), {0, 0, 200, 28}});
  int clicks = 0;
  const int save =
      bar.addButton({.image = 0, .hint = "Speichern", .onClick = [&] { ++clicks; }, .caption = {}});
  bar.addSeparator();
  const int print = bar.addButton(
      {.image = 1, .hint = "Drucken", .onClick = [&] { clicks += 10; }, .caption = {}});
  SendMessageW(form.two.hwnd(), WM_COMMAND, MAKEWPARAM(bar.commandId(print), BN_CLICKED),
               reinterpret_cast<LPARAM>(bar.hwnd()));
  bar.setButtonEnabled(save, false);
  bar.click(save);
  EXPECT_EQ(clicks, 10);

  ScrollArea view({form.two.hwnd(), {0, 30, 200, 100}});
  view.setContentSize({1000, 800});
  const SIZE size = view.viewSize();
  view.scrollTo({5000, 5000});
  EXPECT_EQ(view.scrollPosition().x, 1000 - size.cx);
  EXPECT_EQ(view.scrollPosition().y, 800 - size.cy);
  SendMessageW(view.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_LT(view.scrollPosition().y, 800 - size.cy);
  view.setContentSize({50, 50});
  EXPECT_EQ(view.scrollPosition().x, 0);
  EXPECT_EQ(view.scrollPosition().y, 0);
}

}  // namespace
}  // namespace klipora::ui
