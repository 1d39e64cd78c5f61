/*
 * Creates a topmost tool tip popup owned by the control's parent and registers the control as its
 * only tool, identified by the control's window handle. TTF_SUBCLASS lets the tool tip watch the
 * control's mouse messages itself. setText rebuilds the same identification to replace the text,
 * and setActive turns showing on or off.
 */
#include "app/ui/tooltip.h"

#include <commctrl.h>

#include "app/ui/wide_text.h"

namespace klipora::ui {
namespace {

// Adding and updating must name the tool identically, by parent window and uId, so both build it
// here.
TTTOOLINFOW toolInfo(HWND control) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(control);
  info.uId = reinterpret_cast<UINT_PTR>(control);
  return info;
}

}  // namespace

Tooltip::Tooltip(HWND control)
    : control_(control),
      tooltip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(control),
                               nullptr, GetModuleHandleW(nullptr), nullptr)) {
  TTTOOLINFOW info = toolInfo(control_);
  // The tool starts with empty text until setText provides one.
  info.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::setText(const std::string& text) {
  std::wstring wide = toWide(text);
  TTTOOLINFOW info = toolInfo(control_);
  info.lpszText = wide.data();
  SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::setActive(bool active) {
  SendMessageW(tooltip_.get(), TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

}  // namespace klipora::ui
