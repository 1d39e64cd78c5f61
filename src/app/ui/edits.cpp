/*
 * Wraps the system EDIT control and pairs a digits-only edit with an up-down control that holds
 * the numeric value. Edit passes change and focus-loss notifications to its callbacks. NumberEdit
 * creates the up-down as a sibling under the same parent and binds it as the edit's buddy, so the
 * arrows write integers into the edit text. Values are read back through the up-down, or parsed
 * from the text when the up-down cannot read it. A DPI change re-lays out the edit and binds the
 * buddy again, keeping the value.
 */
#include "app/ui/edits.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace klipora::ui {

Edit::Edit(const ControlArgs& args, DWORD extraStyle) {
  createSystem(args, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | extraStyle, WS_EX_CLIENTEDGE);
  // The mask character is set explicitly to '*', not left to the control's default.
  if (extraStyle & ES_PASSWORD) SendMessageW(hwnd(), EM_SETPASSWORDCHAR, L'*', 0);
}

void Edit::setMaxLength(int characters) { SendMessageW(hwnd(), EM_SETLIMITTEXT, characters, 0); }

void Edit::selectAll() { SendMessageW(hwnd(), EM_SETSEL, 0, -1); }

// Returns false when no callback ran, so the notification stays unhandled here.
bool Edit::onCommand(WORD code) {
  if (code == EN_CHANGE && onTextChanged) {
    onTextChanged();
    return true;
  }
  if (code == EN_KILLFOCUS && onExit) {
    onExit();
    return true;
  }
  return false;
}

NumberEdit::NumberEdit(const ControlArgs& args, int minimum, int maximum)
    : Edit(args, ES_NUMBER), minimum_(minimum), maximum_(maximum) {
  // Created with zero size; attachUpDown gives it its place beside the edit.
  upDown_ = CreateWindowExW(
      0, UPDOWN_CLASSW, nullptr,
      WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
      0, 0, 0, args.parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Right after the edit in tab order, as one piece.
  SetWindowPos(upDown_, hwnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The range is set before setValue so the control's position and the clamp in setValue agree.
  SendMessageW(upDown_, UDM_SETRANGE32, minimum_, maximum_);
  attachUpDown();
  setValue(minimum_);
}

NumberEdit::~NumberEdit() {
  // Destroys only an up-down that still exists under the same parent; when the parent has already
  // gone, its children went with it.
  if (IsWindow(upDown_) && GetParent(upDown_) == parent()) DestroyWindow(upDown_);
}

int NumberEdit::value() const {
  BOOL failed = FALSE;
  // UDM_GETPOS32 sets `failed` when the edit text is not a number inside the range.
  const auto position =
      static_cast<int>(SendMessageW(upDown_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  if (!failed) return position;
  // Text out of range or empty: what the arrows would make of it.
  const std::string digits = text();
  long long number = 0;
  // Only leading digits count: "45x" gives 45, and "" gives 0, which the clamp below raises to the
  // minimum, e.g. 1.
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    // Capping at maximum_ on every step keeps the sum bounded, so a long string such as
    // "99999999999" with maximum 30 yields 30 without overflow.
    number = std::min<long long>(number * 10 + (c - '0'), maximum_);
  }
  return std::clamp(static_cast<int>(number), minimum_, maximum_);
}

void NumberEdit::setValue(int value) {
  // With UDS_SETBUDDYINT the up-down writes the clamped number into the edit text.
  SendMessageW(upDown_, UDM_SETPOS32, 0, std::clamp(value, minimum_, maximum_));
}

void NumberEdit::setEnabled(bool enabled) {
  Edit::setEnabled(enabled);
  EnableWindow(upDown_, enabled ? TRUE : FALSE);
}

void NumberEdit::attachUpDown() {
  // Setting the buddy again makes the arrows take their place at the edit's right.
  const RECT r = placement(dpi());
  SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd()), 0);
}

void NumberEdit::applyDpi(int dpi) {
  // The value is read before the re-layout and written back after the buddy is attached again, so
  // the shown number survives the DPI change.
  const int keep = value();
  Edit::applyDpi(dpi);
  attachUpDown();
  setValue(keep);
}

}  // namespace klipora::ui
