/*
 * Shows a modal one-line input dialog. Its size comes from measuring the form font and the prompt
 * at 96 DPI and passing the results to layoutInputQuery. InputQueryForm places the label, the edit
 * and the OK and Cancel buttons at the computed rectangles. OK copies the edit text before ending
 * the modal loop, and InputQueryBox writes it to the caller's value only on OK.
 */
#include "app/input_query.h"

#include <windows.h>

#include "app/input_query_layout.h"
#include "app/ui/buttons.h"
#include "app/ui/dialog.h"
#include "app/ui/edits.h"
#include "app/ui/handles.h"
#include "app/ui/label.h"
#include "app/ui/wide_text.h"
#include "base/strings.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"TInputQueryForm";
constexpr int kMaxLength = 255;
constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The form is measured with the 96-DPI form font; the toolkit scales the result.
constexpr int kLayoutDpi = 96;

InputQueryMetrics measure(const std::wstring& prompt) {
  ui::WindowDc screen(nullptr);
  ui::SelectObjectScope select(screen.get(), ui::formFont(kLayoutDpi));
  InputQueryMetrics metrics;
  SIZE extent{};
  // 52 is the number of letters in kLetters; the extent gives the layout its reference width and
  // the line height.
  GetTextExtentPoint32W(screen.get(), kLetters, 52, &extent);
  metrics.textWidth52 = extent.cx;
  metrics.textHeight = extent.cy;

  // With DT_CALCRECT, DrawTextW only measures: it wraps at the maximum width and grows the bottom
  // to fit the prompt.
  RECT promptRect{0, 0, inputQueryPromptMaxWidth(extent.cx), 0};
  DrawTextW(screen.get(), prompt.c_str(), static_cast<int>(prompt.size()), &promptRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  metrics.promptWidth = promptRect.right - promptRect.left;
  metrics.promptHeight = promptRect.bottom - promptRect.top;

  // A single-line edit: the text height plus room for its sunken border.
  TEXTMETRICW tm{};
  GetTextMetricsW(screen.get(), &tm);
  // Example: tmHeight 13 and a 1-pixel border give 13 + 3 + 4 = 20.
  metrics.editHeight = tm.tmHeight + tm.tmHeight / 4 + 4 * GetSystemMetrics(SM_CYBORDER);
  return metrics;
}

ui::Rect96 rect96(const LayoutRect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

class InputQueryForm : public ui::Dialog {
 public:
  InputQueryForm(const std::string& caption, const std::string& prompt, const std::string& value,
                 bool password, const InputQueryLayout& layout)
      : ui::Dialog({.title = caption,
                    .width96 = layout.clientWidth,
                    .height96 = layout.clientHeight,
                    .owner = GetActiveWindow(),
                    .className = kClassName}),
        prompt_({hwnd(), rect96(layout.prompt), prompt}, ui::Label::noPrefix),
        edit_({hwnd(), rect96(layout.edit), value}, password ? ui::Edit::password : 0),
        ok_({hwnd(), rect96(layout.okButton), text::ButtonOK}),
        cancel_({hwnd(), rect96(layout.cancelButton), text::ButtonCancel}) {
    // Selecting everything means the first keystroke replaces the starting value.
    edit_.setMaxLength(kMaxLength);
    edit_.selectAll();
    ok_.onClick = [this] {
      // Only OK fills text_; Cancel leaves it empty.
      text_ = edit_.text();
      endModal(IDOK);
    };
    cancel_.onClick = [this] { endModal(IDCANCEL); };
    setDefaultButton(&ok_);
    setCancelButton(&cancel_);
  }

  ~InputQueryForm() override { destroy(); }

  // Shows the form modally; true when confirmed with OK.
  bool execute() {
    edit_.setFocus();
    return showModal() == IDOK;
  }

  const std::string& text() const { return text_; }

 private:
  ui::Label prompt_;
  ui::Edit edit_;
  ui::Button ok_;
  ui::Button cancel_;
  std::string text_;
};

}  // namespace

bool InputQueryBox(const std::string& caption, const std::string& prompt, std::string& value,
                   bool password) {
  const InputQueryLayout layout = layoutInputQuery(measure(ui::toWide(prompt)));
  // The form's destructor destroys the window on every path, errors included.
  InputQueryForm form(caption, prompt, value, password, layout);
  // Any result other than IDOK leaves the caller's value unchanged.
  if (!form.execute()) return false;
  value = form.text();
  return true;
}

}  // namespace klipora
