/*
 * Implements a custom-drawn link label that switches between a normal look and one of two
 * highlighted looks as the pointer enters and leaves, choosing between the two by whether its
 * top-level form is the active window. A press and release inside the label opens its Url through
 * the shell. Each look is a text colour, a style and a background. applyAppearance stores these,
 * rebuilds the styled font when the style changes and invalidates the window so paint draws them.
 * Property setters end in refreshAppearance, and each state change fires its TNotifyEvent
 * callbacks.
 */
#include "app/http_label.h"

#include <mmsystem.h>
#include <shellapi.h>

#include "app/link_cursor.h"
#include "app/ui/tooltip.h"
#include "app/ui/wide_text.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"THTTPLabel";

}  // namespace

// A value with the top bit set names a system colour by the index in its low byte, resolved at
// call time, so systemColor(COLOR_HIGHLIGHT) follows the current theme. Any other value passes
// through as RGB.
COLORREF colorToRGB(TColor color) {
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

THTTPLabel::THTTPLabel(const ui::ControlArgs& args) {
  registerClass(kClassName, 0, nullptr);
  // The toolkit sets the form font, which becomes the base of the styles.
  createCustom(args, kClassName, 0);
  // The tooltip needs the window handle, so it is made after creation and starts inactive to match
  // showHint_. refreshAppearance then builds the first styled font for paint.
  tooltip_ = std::make_unique<ui::Tooltip>(hwnd());
  tooltip_->setActive(false);
  refreshAppearance();
}

THTTPLabel::~THTTPLabel() {
  // The tooltip is released while the window it was made for still exists.
  tooltip_.reset();
  destroy();
}

void THTTPLabel::setUrl(const std::string& url) {
  if (url == url_) return;
  url_ = url;
  // The hint follows the Url only while showUrlAsHint_ is on.
  if (showUrlAsHint_) setHint(url_);
  refreshAppearance();
}

void THTTPLabel::setShowUrlAsHint(bool value) {
  showUrlAsHint_ = value;
  // The option also switches the tooltip on or off, so turning it off hides a hint set with
  // setHint too.
  setShowHint(value);
  if (value) setHint(url_);
}

void THTTPLabel::setHint(const std::string& hint) {
  hint_ = hint;
  tooltip_->setText(hint_);
}

void THTTPLabel::setShowHint(bool value) {
  showHint_ = value;
  tooltip_->setActive(value);
}

void THTTPLabel::setCaption(const std::string& caption) {
  SetWindowTextW(hwnd(), ui::toWide(caption).c_str());
  refreshAppearance();
}

void THTTPLabel::setBaseFont(HFONT font) {
  baseFont_ = font;
  // Dropping the styled font makes applyAppearance rebuild it from the new base, even when the
  // style is unchanged.
  styledFont_.reset();
  refreshAppearance();
}

HWND THTTPLabel::formHandle() const { return GetAncestor(hwnd(), GA_ROOT); }

bool THTTPLabel::formActive() const { return GetActiveWindow() == formHandle(); }

void THTTPLabel::playFocusSound() const {
  if (playSoundOnFocus_) PlaySoundW(L"CCSelect", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
}

void THTTPLabel::fire(const TNotifyEvent& event, THTTPLabel& label) {
  if (event) event(label);
}

void THTTPLabel::mouseEnter() {
  mouseOver_ = true;
  // With the form active the focused colours and highlight background apply; otherwise only text
  // colour and style change and the background stays. Events fire even when highlights() is false,
  // the window-state one before OnGetFocus.
  if (formActive()) {
    playFocusSound();
    if (highlights()) {
      applyAppearance(fontColHighlightFocused_, fontStyleHighlightFocused_, bgColorHighlight_);
    }
    fire(OnGetFocusWindowActive, *this);
  } else {
    if (highlights()) {
      applyAppearance(fontColHighlightNoneFocused_, fontStyleHighlightNoneFocused_, background_);
    }
    fire(OnGetFocusWindowInActive, *this);
  }
  fire(OnGetFocus, *this);
}

void THTTPLabel::mouseLeave() {
  mouseOver_ = false;
  // Leaving restores the normal look whether or not the label was highlighted.
  applyAppearance(fontColorNormal_, fontStyleNormal_, bgColorNormal_);
  fire(formActive() ? OnLooseFocusWindowActive : OnLooseFocusWindowInActive, *this);
  fire(OnLooseFocus, *this);
}

void THTTPLabel::click() {
  // An empty Url opens nothing, but OnClick still fires, so a label without an address can act
  // through its callback.
  if (!url_.empty()) {
    ShellExecuteW(formHandle(), L"open", ui::toWide(url_).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  fire(OnClick, *this);
}

void THTTPLabel::refreshAppearance() {
  if (!mouseOver_) {
    applyAppearance(fontColorNormal_, fontStyleNormal_, bgColorNormal_);
  } else if (formActive()) {
    applyAppearance(fontColHighlightFocused_, fontStyleHighlightFocused_, bgColorHighlight_);
    playFocusSound();
  } else {
    applyAppearance(fontColHighlightNoneFocused_, fontStyleHighlightNoneFocused_, bgColorNormal_);
  }
}

void THTTPLabel::applyAppearance(TColor text, TFontStyles style, TColor background) {
  textColor_ = text;
  background_ = background;
  // A colour-only change just repaints. Example: style 0 to fsBold | fsUnderline (5) copies the
  // base LOGFONT, sets FW_BOLD and lfUnderline, and replaces the old font.
  if (style != style_ || !styledFont_) {
    style_ = style;
    LOGFONTW font{};
    // Without a base font, the stock GUI font supplies face and size.
    GetObjectW(baseFont_ ? static_cast<HGDIOBJ>(baseFont_) : GetStockObject(DEFAULT_GUI_FONT),
               sizeof font, &font);
    font.lfWeight = (style & fsBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & fsItalic) ? TRUE : FALSE;
    font.lfUnderline = (style & fsUnderline) ? TRUE : FALSE;
    font.lfStrikeOut = (style & fsStrikeOut) ? TRUE : FALSE;
    styledFont_.reset(CreateFontIndirectW(&font));
  }
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void THTTPLabel::paint() {
  const ui::PaintScope painting(hwnd());
  const HDC dc = painting.get();
  RECT client;
  GetClientRect(hwnd(), &client);
  {
    const ui::BrushHandle brush(CreateSolidBrush(colorToRGB(background_)));
    FillRect(dc, &client, brush.get());
  }
  const std::wstring caption = ui::toWide(ui::windowText(hwnd()));
  ui::SelectObjectScope select(dc, styledFont_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colorToRGB(textColor_));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
            DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT THTTPLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      // Win32 sends no enter message, so the first move while not over the label counts as
      // entering and requests one WM_MOUSELEAVE. That request must be made again after each leave.
      if (!mouseOver_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&track);
        mouseEnter();
      }
      return 0;
    case WM_MOUSELEAVE:
      mouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      // Capture makes the button-up arrive here even when the button is released outside the
      // label.
      SetCapture(hwnd());
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPressed = pressed_;
      pressed_ = false;
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd(), &client);
      // The coordinates are signed 16-bit values, so a release left of or above the label comes
      // out negative and fails the rectangle test.
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (wasPressed && PtInRect(&client, at)) click();
      return 0;
    }
    case WM_SETCURSOR:
      // The link cursor appears only when there is a Url to open.
      SetCursor(url_.empty() ? LoadCursorW(nullptr, IDC_ARROW) : linkCursor());
      return TRUE;
    case WM_SETFONT:
      setBaseFont(reinterpret_cast<HFONT>(wParam));
      return 0;
  }
  return defaultHandling(message, wParam, lParam);
}

void applyFormLinkStyle(THTTPLabel& link) {
  link.setBGColorNormal(systemColor(COLOR_WINDOW));
  link.setBGColorHighlight(systemColor(COLOR_HIGHLIGHT));
  link.setFontColorNormal(systemColor(COLOR_BTNTEXT));
  link.setFontColHighlightFocused(systemColor(COLOR_HIGHLIGHTTEXT));
  link.setFontColHighlightNoneFocused(systemColor(COLOR_HIGHLIGHT));
  link.setFontStyleHighlightFocused(fsUnderline);
  link.setFontStyleHighlightNoneFocused(fsUnderline);
  link.setFontStyleNormal(0);
  link.setShowUrlAsHint(false);
}

}  // namespace klipora
