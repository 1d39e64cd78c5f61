#pragma once
// Push button, check box and radio button.
//
//   ui::Button ok({form.hwnd(), {100, 200, 75, 25}, "OK"});
//   ok.onClick = [&] { form.endModal(IDOK); };
//   ui::CheckBox wait({page, {8, 40, 200, 17}, "Verzögerung"});
//   wait.onClick = [&] { delay.setEnabled(wait.checked()); };
//   ui::RadioButton gif({page, {8, 8, 60, 17}, "GIF"}, ui::RadioButton::startsGroup);
//
// A radio button with startsGroup begins a group (WS_GROUP, a tab stop);
// the following ones join it until the next group start. Checking one
// through setChecked unchecks the others of its group, as a click does.
#include <functional>

#include "app/ui/control.h"

namespace klipora::ui {

class Button : public Control {
 public:
  explicit Button(const ControlArgs& args, DWORD extraStyle = 0);
  // Presses the button as a click would (runs onClick).
  void click();
  std::function<void()> onClick;
  bool onCommand(WORD code) override;

 protected:
  Button() = default;
};

class CheckBox : public Button {
 public:
  explicit CheckBox(const ControlArgs& args);
  bool checked() const;
  void setChecked(bool checked);
};

class RadioButton : public Button {
 public:
  static constexpr bool startsGroup = true;
  explicit RadioButton(const ControlArgs& args, bool groupStart = false);
  bool checked() const;
  void setChecked(bool checked);
};

}  // namespace klipora::ui
