/*
 * Wraps a system drop-down list: items go in and come out as UTF-8 through wide-text conversion,
 * and the selection is read and set by index. A CBN_SELCHANGE reflected from the parent runs
 * onSelectionChanged.
 */
#include "app/ui/combo_box.h"

#include "app/ui/wide_text.h"

namespace klipora::ui {
namespace {

// How far the open list reaches below the closed box, in 96-DPI pixels.
constexpr int kListHeight96 = 200;

}  // namespace

ComboBox::ComboBox(const ControlArgs& args) {
  createSystem(args, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
}

RECT ComboBox::placement(int dpi) const {
  RECT r = Control::placement(dpi);
  // The window covers the closed box plus its list; at 144 DPI the 200 becomes 300 pixels added to
  // the bottom.
  r.bottom += scaleForDpi(kListHeight96, dpi);
  return r;
}

void ComboBox::setItems(const std::vector<std::string>& items) {
  SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
  }
}

int ComboBox::count() const { return static_cast<int>(SendMessageW(hwnd(), CB_GETCOUNT, 0, 0)); }

std::string ComboBox::item(int index) const {
  const auto length = SendMessageW(hwnd(), CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  // Drops the slot kept for the terminator, so the string holds exactly `length` characters.
  text.resize(static_cast<std::size_t>(length));
  return toUtf8(text);
}

int ComboBox::selectedIndex() const {
  return static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
}

void ComboBox::setSelectedIndex(int index) {
  // Any out-of-range index becomes -1, which clears the selection.
  if (index < 0 || index >= count()) index = -1;
  SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool ComboBox::onCommand(WORD code) {
  if (code != CBN_SELCHANGE || !onSelectionChanged) return false;
  onSelectionChanged();
  return true;
}

}  // namespace klipora::ui
