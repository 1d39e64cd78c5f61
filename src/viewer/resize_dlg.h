#pragma once
// TResizeDlg: "Größe ändern", the new size of a picture in pixels or as a
// percentage of its size. Modal, owned by a screenshot window.
#include <windows.h>

#include "app/ui/buttons.h"
#include "app/ui/dialog.h"
#include "app/ui/edits.h"
#include "app/ui/label.h"
#include "viewer/resize_fields.h"

namespace klipora::viewer {

class TResizeDlg : public ui::Dialog {
 public:
  TResizeDlg(HWND owner, int origW, int origH);

  // IDOK or IDCANCEL.
  int run();
  // The pixel size asked for (valid after OK).
  int newWidth() const { return fields_.value(ResizeField::width); }
  int newHeight() const { return fields_.value(ResizeField::height); }

  // For tests that drive the dialog from outside.
  ui::NumberEdit& edit(ResizeField field);

 private:
  void FormShow();
  void RBClick(ResizeMode mode);
  void EditChange(ResizeField field);
  void EditExit(ResizeField field);
  void OKBtnClick();
  // Shows the model's values in every field but `except`, whose text the
  // user is typing.
  void showValues(const ui::NumberEdit* except = nullptr);
  void enableMode();

  ResizeFields fields_;
  bool showing_ = false;  // edits changed by showValues are no user input

  ui::RadioButton RB1_;
  ui::Label widthLabel1_;
  ui::NumberEdit WidthEdit_;
  ui::Label times1_;
  ui::Label heightLabel1_;
  ui::NumberEdit HeightEdit_;
  ui::RadioButton RB2_;
  ui::Label widthLabel2_;
  ui::NumberEdit WidthPEdit_;
  ui::Label percent1_;
  ui::Label times2_;
  ui::Label heightLabel2_;
  ui::NumberEdit HeightPEdit_;
  ui::Label percent2_;
  ui::Button OKBtn_;
  ui::Button CancelBtn_;
};

}  // namespace klipora::viewer
