/*
 * Builds the resize dialog's controls at fixed positions and wires their events to a ResizeFields
 * model, which holds every value while the edits only display it. The radio buttons switch the
 * mode and enable the matching row. Typing feeds the model at once, while leaving a field or
 * pressing OK commits its text. showValues writes the model back with showing_ set, so that the
 * text-change events it causes are ignored.
 */
#include "viewer/resize_dlg.h"

#include "base/strings.h"

namespace klipora::viewer {
namespace {

ui::DialogArgs resizeDialogArgs(HWND owner) {
  ui::DialogArgs args;
  args.title = text::ResizeCaption;
  args.width96 = 329;
  args.height96 = 192;
  args.owner = owner;
  args.className = L"TResizeDlg";
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
  return args;
}

// Two rows of the same shape: "Breite" [edit] "x" "Höhe" [edit], the
// percentage row with a "%" after each edit.
constexpr int kRow1 = 36;
constexpr int kRow2 = 104;

}  // namespace

// Members are built in declaration order: fields_ first, so the model holds the opening size
// before any control exists. The labels sit 3 units below their row's edits so that their text
// lines up with the edit text.
TResizeDlg::TResizeDlg(HWND owner, int origW, int origH)
    : Dialog(resizeDialogArgs(owner)),
      fields_(origW, origH),
      RB1_({hwnd(), {12, 12, 300, 17}, text::ResizePixels}, ui::RadioButton::startsGroup),
      widthLabel1_({hwnd(), {30, kRow1 + 3, 44, 13}, text::ResizeWidth}),
      WidthEdit_({hwnd(), {76, kRow1, 76, 21}}, ResizeFields::kMinPixels, ResizeFields::kMaxPixels),
      times1_({hwnd(), {160, kRow1 + 3, 10, 13}, text::ResizeTimes}),
      heightLabel1_({hwnd(), {178, kRow1 + 3, 40, 13}, text::ResizeHeight}),
      HeightEdit_({hwnd(), {220, kRow1, 76, 21}}, ResizeFields::kMinPixels,
                  ResizeFields::kMaxPixels),
      RB2_({hwnd(), {12, 80, 300, 17}, text::ResizePercent}),
      widthLabel2_({hwnd(), {30, kRow2 + 3, 44, 13}, text::ResizeWidth}),
      WidthPEdit_({hwnd(), {76, kRow2, 62, 21}}, ResizeFields::kMinPercent,
                  ResizeFields::kMaxPercent),
      percent1_({hwnd(), {141, kRow2 + 3, 14, 13}, "%"}),
      times2_({hwnd(), {160, kRow2 + 3, 10, 13}, text::ResizeTimes}),
      heightLabel2_({hwnd(), {178, kRow2 + 3, 40, 13}, text::ResizeHeight}),
      HeightPEdit_({hwnd(), {220, kRow2, 62, 21}}, ResizeFields::kMinPercent,
                   ResizeFields::kMaxPercent),
      percent2_({hwnd(), {285, kRow2 + 3, 14, 13}, "%"}),
      OKBtn_({hwnd(), {160, 156, 75, 25}, text::ButtonOK}),
      CancelBtn_({hwnd(), {243, 156, 75, 25}, text::ButtonCancel}) {
  setDefaultButton(&OKBtn_);
  setCancelButton(&CancelBtn_);
  // Only the mode changes on a click; the values stay as they are.
  RB1_.onClick = [this] { RBClick(ResizeMode::pixels); };
  RB2_.onClick = [this] { RBClick(ResizeMode::percent); };
  for (const ResizeField field : {ResizeField::width, ResizeField::height,
                                  ResizeField::widthPercent, ResizeField::heightPercent}) {
    // field is captured by value, so each lambda keeps its own field after the loop ends.
    edit(field).onTextChanged = [this, field] { EditChange(field); };
    edit(field).onExit = [this, field] { EditExit(field); };
  }
  OKBtn_.onClick = [this] { OKBtnClick(); };
  CancelBtn_.onClick = [this] { endModal(IDCANCEL); };
  // Runs last, after every handler is connected; the setText calls it makes are filtered out by
  // showing_.
  FormShow();
}

// heightPercent falls out of the switch to the final return, so every path returns a control.
ui::NumberEdit& TResizeDlg::edit(ResizeField field) {
  switch (field) {
    case ResizeField::width:
      return WidthEdit_;
    case ResizeField::height:
      return HeightEdit_;
    case ResizeField::widthPercent:
      return WidthPEdit_;
    case ResizeField::heightPercent:
      break;
  }
  return HeightPEdit_;
}

int TResizeDlg::run() { return showModal(); }

void TResizeDlg::FormShow() {
  // Both buttons are set from the model, which starts in pixel mode.
  RB1_.setChecked(fields_.mode() == ResizeMode::pixels);
  RB2_.setChecked(fields_.mode() == ResizeMode::percent);
  enableMode();
  showValues();
}

// Nothing is recomputed here: each mode's dependent values were already updated by earlier
// changes.
void TResizeDlg::RBClick(ResizeMode mode) {
  fields_.setMode(mode);
  enableMode();
}

void TResizeDlg::enableMode() {
  for (const ResizeField field : {ResizeField::width, ResizeField::height,
                                  ResizeField::widthPercent, ResizeField::heightPercent}) {
    edit(field).setEnabled(fields_.enabled(field));
  }
}

// Fields whose text already matches are not rewritten, so their caret and selection stay
// untouched.
void TResizeDlg::showValues(const ui::NumberEdit* except) {
  showing_ = true;
  for (const ResizeField field : {ResizeField::width, ResizeField::height,
                                  ResizeField::widthPercent, ResizeField::heightPercent}) {
    ui::NumberEdit& shown = edit(field);
    const std::string value = std::to_string(fields_.value(field));
    if (&shown != except && shown.text() != value) shown.setText(value);
  }
  showing_ = false;
}

// Typing and the arrows: a number that stands in the field counts at once;
// the field itself keeps what is typed until it is left.
void TResizeDlg::EditChange(ResizeField field) {
  // showing_ stops the echo of showValues' own writes, and disabled fields take no input.
  if (showing_ || !fields_.enabled(field)) return;
  const std::optional<int> typed = parseFieldText(edit(field).text());
  // Incomplete text such as "" or "-" leaves the model unchanged until the field is left.
  if (!typed) return;
  fields_.change(field, *typed);
  // The typed field is skipped: typing "0" stores 1 in the model, but "0" stays visible until the
  // field is left.
  showValues(&edit(field));
}

void TResizeDlg::EditExit(ResizeField field) {
  if (showing_ || !fields_.enabled(field)) return;
  // Non-numbers fall back to the opening size or 100; showValues then rewrites this field too, so
  // a clamped value replaces the typed text.
  fields_.leave(field, edit(field).text());
  showValues();
}

void TResizeDlg::OKBtnClick() {
  // Enter does not leave the field being typed in: take its text now.
  const HWND focus = GetFocus();
  for (const ResizeField field : {ResizeField::width, ResizeField::height,
                                  ResizeField::widthPercent, ResizeField::heightPercent}) {
    // Only the focused edit is committed, and EditExit ignores it if it is disabled.
    if (edit(field).hwnd() == focus) EditExit(field);
  }
  endModal(IDOK);
}

}  // namespace klipora::viewer
