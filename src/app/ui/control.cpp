/*
 * Builds the toolkit's child controls from ControlArgs, giving each an id, a 96-DPI rectangle
 * scaled to the layout DPI, and the form font. A window property maps every control window back to
 * its Control object. The parent's message handling calls reflectToControl, which uses that
 * property to route WM_COMMAND, WM_NOTIFY and scroll messages to the control's virtual handlers.
 * After a DPI change, applyDpiToChildren walks the child windows and lays each control out again.
 */
#include "app/ui/control.h"

#include <commctrl.h>

#include "app/ui/wide_text.h"
#include "base/error.h"
#include "base/strings.h"

namespace klipora::ui {
namespace {

// Name of the property under which each control window stores its Control pointer.
constexpr wchar_t kObjectProperty[] = L"Klipora.Control";

void initCommonControls() {
  // The static initializer runs once per process, when the first system control is created.
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_HOTKEY_CLASS | ICC_PROGRESS_CLASS |
                                                       ICC_LISTVIEW_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

// Ids are unique in the whole top-level window: the dialog manager looks
// default buttons up through nested containers (pages) by id.
int freeId(HWND parent) {
  constexpr wchar_t kNextIdProperty[] = L"Klipora.NextControlId";
  const HWND root = GetAncestor(parent, GA_ROOT);
  // The counter lives on the top-level window, so controls on nested pages share one sequence;
  // without a root, the parent itself holds it.
  const HWND owner = root ? root : parent;
  auto next = reinterpret_cast<INT_PTR>(GetPropW(owner, kNextIdProperty));
  // A missing property reads as 0, so the first call returns 1000 and stores 1001 for the next
  // one.
  if (next < 1000) next = 1000;
  SetPropW(owner, kNextIdProperty, reinterpret_cast<HANDLE>(next + 1));
  return static_cast<int>(next);
}

}  // namespace

Control::~Control() {
  // The parent may have destroyed the window already.
  if (hwnd() && (!IsWindow(hwnd()) || fromHwnd(hwnd()) != this)) attach(nullptr);
  // After the detach above, hwnd() is non-null only for a live window still mapped to this object.
  // Its property is removed so fromHwnd cannot return this object once it is gone.
  if (hwnd()) RemovePropW(hwnd(), kObjectProperty);
  destroy();
}

Control* Control::fromHwnd(HWND hwnd) {
  // Null in gives null out; a window without the property, such as a foreign window, also yields
  // null.
  return hwnd ? static_cast<Control*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

void Control::createSystem(const ControlArgs& args, const wchar_t* className, DWORD style,
                           DWORD exStyle) {
  initCommonControls();
  // Every control closes the radio group before it, except the radio
  // buttons that continue one.
  const bool continuesRadioGroup = lstrcmpiW(className, L"BUTTON") == 0 &&
                                   (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                                   !(style & WS_GROUP);
  // Example: a BUTTON with BS_AUTORADIOBUTTON and no WS_GROUP joins the group before it, while an
  // edit, or a radio button with WS_GROUP, starts a new group.
  if (!continuesRadioGroup) style |= WS_GROUP;
  parent_ = args.parent;
  rect_ = args.rect;
  // An explicit id wins; 0 asks for the next free id.
  id_ = args.id ? args.id : freeId(args.parent);
  const int dpi = layoutDpi(parent_);
  // Called from a derived constructor's body, so that class's override is used; ComboBox, for
  // example, adds its list height.
  const RECT r = placement(dpi);
  const HWND hwnd = CreateWindowExW(
      exStyle, className, toWide(args.text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
      r.right - r.left, r.bottom - r.top, parent_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
  // A failed creation throws before attach, so the object holds no window.
  if (!hwnd) throw Error(text::WindowCreationFailed);
  attach(hwnd);
  registerObject();
  setFont(hwnd, formFont(dpi, font_));
}

void Control::createCustom(const ControlArgs& args, const wchar_t* className, DWORD style,
                           DWORD exStyle) {
  parent_ = args.parent;
  rect_ = args.rect;
  id_ = args.id ? args.id : freeId(args.parent);
  const int dpi = layoutDpi(parent_);
  const RECT r = placement(dpi);
  // Goes through Window::create, so messages reach handleMessage; common controls are not
  // initialized on this path.
  create(className, toWide(args.text), WS_CHILD | WS_VISIBLE | style, exStyle, r.left, r.top,
         r.right - r.left, r.bottom - r.top, parent_,
         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)));
  registerObject();
  setFont(hwnd(), formFont(dpi, font_));
}

void Control::registerObject() { SetPropW(hwnd(), kObjectProperty, this); }

void Control::setRect96(const Rect96& rect) {
  rect_ = rect;
  // Scales the new rectangle at the current layout DPI of the parent's root window.
  const RECT r = placement(dpi());
  SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::setText(std::string_view text) { SetWindowTextW(hwnd(), toWide(text).c_str()); }

std::string Control::text() const { return windowText(hwnd()); }

void Control::setEnabled(bool enabled) { EnableWindow(hwnd(), enabled ? TRUE : FALSE); }

bool Control::enabled() const { return IsWindowEnabled(hwnd()) != FALSE; }

// SW_SHOWNA shows the window without activating it.
void Control::setVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

bool Control::visible() const { return (GetWindowLongW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::setFocus() { SetFocus(hwnd()); }

void Control::setFontOptions(FontOptions options) {
  font_ = options;
  setFont(hwnd(), formFont(dpi(), font_));
  // Repaints so that text already drawn picks up the new font.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Control::setGroupStart(bool start) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
  // Only the style bit changes; dialog navigation reads it on the next Tab or arrow key.
  SetWindowLongPtrW(hwnd(), GWL_STYLE, start ? (style | WS_GROUP) : (style & ~WS_GROUP));
}

void Control::setTabStop(bool stop) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
  SetWindowLongPtrW(hwnd(), GWL_STYLE, stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
}

bool Control::tabStop() const { return (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_TABSTOP) != 0; }

void Control::applyDpi(int dpi) {
  const RECT r = placement(dpi);
  SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  setFont(hwnd(), formFont(dpi, font_));
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// Returns whether a control handled the message. result is set to 0 only when the sender is a
// toolkit control, and onNotify may overwrite it.
bool reflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // Menus and accelerators carry no control window.
      if (Control* control = Control::fromHwnd(reinterpret_cast<HWND>(lParam))) {
        result = 0;
        // The notification code is in the high word and the sender's id in the low word; a combo
        // box's CBN_SELCHANGE, for example, reaches ComboBox::onCommand through onCommandFrom.
        return control->onCommandFrom(HIWORD(wParam), LOWORD(wParam));
      }
      return false;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (Control* control = Control::fromHwnd(header->hwndFrom)) {
        result = 0;
        return control->onNotify(*header, result);
      }
      return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Control* control = Control::fromHwnd(reinterpret_cast<HWND>(lParam))) {
        result = 0;
        // Scroll-bar controls and track bars put their window in lParam; a window's own scroll
        // bars send 0, which fromHwnd maps to null, so those are not reflected.
        return control->onScroll(LOWORD(wParam));
      }
      return false;
  }
  return false;
}

void applyDpiToChildren(HWND window, int dpi) {
  // EnumChildWindows visits every descendant, not only direct children, so controls on nested
  // pages are reached too.
  EnumChildWindows(
      window,
      [](HWND child, LPARAM dpiValue) -> BOOL {
        Control* control = Control::fromHwnd(child);
        // Pieces such as a tool bar's tool tips share the object: only its own window.
        if (control && control->hwnd() == child) control->applyDpi(static_cast<int>(dpiValue));
        return TRUE;
      },
      static_cast<LPARAM>(dpi));
}

}  // namespace klipora::ui
