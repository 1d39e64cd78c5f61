/*
 * Creates the system BUTTON controls behind the three button kinds and routes BN_CLICKED
 * notifications to onClick. CheckBox and RadioButton read and set their state through BM_GETCHECK
 * and BM_SETCHECK. RadioButton::setChecked also walks the sibling windows to clear the rest of its
 * WS_GROUP group.
 */
#include "app/ui/buttons.h"

namespace klipora::ui {

Button::Button(const ControlArgs& args, DWORD extraStyle) {
  // extraStyle is ORed in, as TMySpeedButton does with BS_FLAT.
  createSystem(args, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | extraStyle);
}

void Button::click() {
  if (onClick) onClick();
}

bool Button::onCommand(WORD code) {
  // Other notification codes are reported as unhandled.
  if (code != BN_CLICKED) return false;
  click();
  return true;
}

CheckBox::CheckBox(const ControlArgs& args) {
  createSystem(args, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX);
}

bool CheckBox::checked() const { return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::setChecked(bool checked) {
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

RadioButton::RadioButton(const ControlArgs& args, bool groupStart) {
  // Only the group start is a tab stop, so Tab enters a group once and the arrow keys move within
  // it.
  createSystem(args, L"BUTTON", BS_AUTORADIOBUTTON | (groupStart ? WS_GROUP | WS_TABSTOP : 0));
}

bool RadioButton::checked() const { return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::setChecked(bool checked) {
  if (checked) {
    // Uncheck the rest of the group: from the group's first button to the next group.
    HWND first = hwnd();
    // This walks back to the nearest sibling with WS_GROUP, or to the first sibling if none has
    // it.
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
      const HWND previous = GetWindow(first, GW_HWNDPREV);
      if (!previous) break;
      first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      // With siblings A (group), B, C and D (group), checking C clears A and B and stops at D.
      if (sibling != first && (GetWindowLongW(sibling, GWL_STYLE) & WS_GROUP)) break;
      if (sibling == hwnd()) continue;
      wchar_t className[16] = {};
      GetClassNameW(sibling, className, 16);
      const LONG type = GetWindowLongW(sibling, GWL_STYLE) & BS_TYPEMASK;
      // Only radio-type buttons are cleared; a check box in the same group keeps its state.
      if (lstrcmpiW(className, L"BUTTON") == 0 &&
          (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON)) {
        SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
  }
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace klipora::ui
