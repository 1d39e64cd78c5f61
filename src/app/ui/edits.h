#pragma once
// Single-line edit and numeric edit with an up-down buddy.
//
//   ui::Edit folder({page, {8, 30, 300, 21}});
//   folder.onExit = [&] { checkFolder(folder.text()); };    // focus lost
//   ui::Edit password({page, {8, 60, 150, 21}}, ui::Edit::password);
//   ui::NumberEdit delay({page, {8, 90, 50, 21}}, 1, 30);  // edit + arrows in the rect
//   delay.setValue(5);
#include <functional>

#include "app/ui/control.h"

namespace klipora::ui {

class Edit : public Control {
 public:
  static constexpr DWORD password = ES_PASSWORD;
  static constexpr DWORD readOnly = ES_READONLY;
  static constexpr DWORD digitsOnly = ES_NUMBER;
  explicit Edit(const ControlArgs& args, DWORD extraStyle = 0);

  void setMaxLength(int characters);
  void selectAll();

  std::function<void()> onTextChanged;
  // The edit lost the keyboard focus.
  std::function<void()> onExit;
  bool onCommand(WORD code) override;
};

class NumberEdit : public Edit {
 public:
  NumberEdit(const ControlArgs& args, int minimum, int maximum);
  ~NumberEdit() override;

  int value() const;
  // Clamped to the range.
  void setValue(int value);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  HWND upDown() const { return upDown_; }

  // The arrows follow the edit.
  void setEnabled(bool enabled) override;
  void applyDpi(int dpi) override;

 private:
  void attachUpDown();

  int minimum_;
  int maximum_;
  HWND upDown_ = nullptr;
};

}  // namespace klipora::ui
