/*
 * Wraps the system tool bar control around a list of buttons kept in buttons_, each given the
 * command id kFirstCommand plus its index. A button's WM_COMMAND reaches onCommandFrom, which maps
 * the id back to an index and runs the button's onClick through click, only while the control
 * reports it enabled. The tool bar's tool tip window is tagged with this object so its
 * TTN_GETDISPINFOW requests reach onNotify, which answers from the button's hint. Button size
 * follows the picture size and the optional caption width in 96-DPI pixels, and is set again
 * whenever the image list, the width or the DPI changes.
 */
#include "app/ui/toolbar.h"

#include "app/ui/wide_text.h"

namespace klipora::ui {
namespace {

// Property name under which the tool tip window holds this object; the destructor removes it by
// the same name.
constexpr wchar_t kObjectProperty[] = L"Klipora.Control";

}  // namespace

Toolbar::Toolbar(const ControlArgs& args) {
  createSystem(args, TOOLBARCLASSNAMEW,
               TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN);
  // The control needs the TBBUTTON size before any TB_ADDBUTTONSW, or it cannot read the
  // structures handed to it.
  SendMessageW(hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // The hint requests come from the tool bar's tool tip window: route them here too.
  if (const HWND tips = reinterpret_cast<HWND>(SendMessageW(hwnd(), TB_GETTOOLTIPS, 0, 0))) {
    SetPropW(tips, kObjectProperty, static_cast<Control*>(this));
  }
}

Toolbar::~Toolbar() {
  // The tool bar may already be gone, for example destroyed with its parent, so the tool tip is
  // looked up only while the window still exists.
  if (hwnd() && IsWindow(hwnd())) {
    if (const HWND tips = reinterpret_cast<HWND>(SendMessageW(hwnd(), TB_GETTOOLTIPS, 0, 0))) {
      RemovePropW(tips, kObjectProperty);
    }
  }
}

// imageSize96_ must be stored before setButtonSize, which derives the button side from it.
void Toolbar::setImageList(HIMAGELIST images, int imageSize96) {
  imageSize96_ = imageSize96;
  SendMessageW(hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  setButtonSize(dpi());
}

int Toolbar::addButton(ToolbarButton button) {
  // Separators are never stored in buttons_, so indices count buttons only: button, separator,
  // button gives indices 0 and 1 and command ids 100 and 101.
  const int index = static_cast<int>(buttons_.size());
  TBBUTTON tb{};
  tb.iBitmap = button.image;
  tb.idCommand = commandId(index);
  tb.fsState = TBSTATE_ENABLED;
  tb.fsStyle = BTNS_BUTTON;
  // -1 means the button has no string.
  tb.iString = -1;
  if (!button.caption.empty()) {
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    // The first captioned button switches the whole bar to list style with mixed buttons, so text
    // shows beside the picture only on buttons that carry BTNS_SHOWTEXT.
    if (!(style & TBSTYLE_LIST)) {
      SetWindowLongW(hwnd(), GWL_STYLE, style | TBSTYLE_LIST);
      SendMessageW(hwnd(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    }
    // A list of strings, ended by an empty one.
    std::wstring caption = toWide(button.caption);
    caption.push_back(L'\0');
    // TB_ADDSTRINGW returns the index of the added string in the tool bar's string list, which is
    // what iString refers to.
    tb.iString = SendMessageW(hwnd(), TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    tb.fsStyle |= BTNS_SHOWTEXT;
  }
  buttons_.push_back(std::move(button));
  SendMessageW(hwnd(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb));
  return index;
}

void Toolbar::addSeparator() {
  TBBUTTON tb{};
  tb.fsStyle = BTNS_SEP;
  tb.iString = -1;
  SendMessageW(hwnd(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb));
}

void Toolbar::setButtonEnabled(int index, bool enabled) {
  // The enabled state lives only in the control, not in buttons_; buttonEnabled asks the control
  // for it.
  SendMessageW(hwnd(), TB_ENABLEBUTTON, commandId(index), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool Toolbar::buttonEnabled(int index) const {
  return SendMessageW(hwnd(), TB_ISBUTTONENABLED, commandId(index), 0) != 0;
}

void Toolbar::click(int index) {
  const ToolbarButton& button = buttons_.at(static_cast<std::size_t>(index));
  // at() throws on an index that addButton never returned; a disabled button ignores click just as
  // it ignores the mouse.
  if (buttonEnabled(index) && button.onClick) button.onClick();
}

void Toolbar::setButtonWidth96(int width96) {
  buttonWidth96_ = width96;
  setButtonSize(dpi());
}

void Toolbar::setButtonSize(int dpi) {
  // Picture plus the flat button's frame.
  const int side = scaleForDpi(imageSize96_ + 7, dpi);
  // A fixed width sets the minimum and maximum width alike, so captioned buttons all take the same
  // width while their height stays the picture's side.
  if (buttonWidth96_ > 0) {
    const int width = scaleForDpi(buttonWidth96_, dpi);
    SendMessageW(hwnd(), TB_SETBUTTONWIDTH, 0, MAKELPARAM(width, width));
    SendMessageW(hwnd(), TB_SETBUTTONSIZE, 0, MAKELPARAM(width, side));
  } else {
    SendMessageW(hwnd(), TB_SETBUTTONSIZE, 0, MAKELPARAM(side, side));
  }
}

void Toolbar::applyDpi(int dpi) {
  // The base handles the DPI first; the button size is then recomputed for the new dpi.
  Control::applyDpi(dpi);
  setButtonSize(dpi);
}

bool Toolbar::onCommandFrom(WORD /*code*/, WORD id) {
  // Separators have command id 0, which gives -100 here; ids outside the button range return false
  // so the message is handled elsewhere.
  const int index = id - kFirstCommand;
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
  click(index);
  return true;
}

bool Toolbar::onNotify(NMHDR& header, LRESULT& /*result*/) {
  if (header.code != TTN_GETDISPINFOW) return false;
  auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
  // For the tool bar's tips, idFrom is the button's command id.
  const int index = static_cast<int>(header.idFrom) - kFirstCommand;
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
  // The text is kept in a member so the pointer handed back stays valid after this returns; the
  // next request overwrites it.
  hintText_ = toWide(buttons_[static_cast<std::size_t>(index)].hint);
  info.lpszText = hintText_.data();
  return true;
}

}  // namespace klipora::ui
