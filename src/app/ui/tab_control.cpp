#include "app/ui/tab_control.h"

#include <commctrl.h>

#include "app/ui/wide_text.h"

namespace klipora::ui {
namespace {

constexpr wchar_t kPageClass[] = L"KliporaTabPage";

}  // namespace

TabPage::TabPage(HWND parent, const std::string& caption) : caption_(caption) {
  registerClass(kPageClass);
  // A container: dialog navigation walks into its controls.
  createCustom({parent, {}, caption, 0}, kPageClass, WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
               WS_EX_CONTROLPARENT);
}

void TabPage::applyDpi(int /*dpi*/) {}

LRESULT TabPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Notifications of its controls that the toolkit does not reflect go to the form.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return SendMessageW(GetParent(hwnd()), message, wParam, lParam);
  }
  return defaultHandling(message, wParam, lParam);
}

TabControl::TabControl(const ControlArgs& args) {
  createSystem(args, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS);
}

TabControl::~TabControl() { pages_.clear(); }

TabPage& TabControl::addPage(const std::string& caption) {
  std::wstring wide = toWide(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = wide.data();
  TabCtrl_InsertItem(hwnd(), pageCount(), &item);
  pages_.push_back(std::make_unique<TabPage>(parent(), caption));
  TabPage& page = *pages_.back();
  // Pages lie above the tab control, or it would paint over them, each
  // right after the one before (one block in tab order).
  const HWND previousPage = pageCount() > 1 ? pages_[pages_.size() - 2]->hwnd() : nullptr;
  const HWND aboveTabs = GetWindow(hwnd(), GW_HWNDPREV);
  const HWND after = previousPage ? previousPage : (aboveTabs ? aboveTabs : HWND_TOP);
  SetWindowPos(page.hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  placePages();
  showSelectedPage();
  return page;
}

int TabControl::selectedIndex() const { return TabCtrl_GetCurSel(hwnd()); }

void TabControl::select(int index) {
  TabCtrl_SetCurSel(hwnd(), index);
  showSelectedPage();
}

void TabControl::applyDpi(int dpi) {
  Control::applyDpi(dpi);
  placePages();
}

void TabControl::placePages() {
  RECT area;
  GetClientRect(hwnd(), &area);
  TabCtrl_AdjustRect(hwnd(), FALSE, &area);
  MapWindowPoints(hwnd(), parent(), reinterpret_cast<POINT*>(&area), 2);
  for (const auto& page : pages_) {
    SetWindowPos(page->hwnd(), nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TabControl::showSelectedPage() {
  // Last in tab order, which cycles: the tabs, then the page, then the
  // window's other controls. Below the pages, so they stay visible.
  SetWindowPos(hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const int selected = selectedIndex();
  HWND focus = GetFocus();
  for (int i = 0; i < pageCount(); ++i) {
    const HWND page = pages_[static_cast<std::size_t>(i)]->hwnd();
    // The focus must not stay on a control that disappears.
    if (i != selected && focus && IsChild(page, focus)) {
      SetFocus(hwnd());
      focus = hwnd();
    }
    ShowWindow(page, i == selected ? SW_SHOWNA : SW_HIDE);
  }
}

bool TabControl::onNotify(NMHDR& header, LRESULT& /*result*/) {
  if (header.code != TCN_SELCHANGE) return false;
  showSelectedPage();
  if (onSelectionChanged) onSelectionChanged();
  return true;
}

}  // namespace klipora::ui
