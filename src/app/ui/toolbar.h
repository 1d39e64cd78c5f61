#pragma once
// A flat tool bar of picture buttons with hints.
//
//   ui::Toolbar bar({window.hwnd(), {0, 0, 300, 28}});
//   bar.setImageList(images, 16);            // not owned; 16 = picture size at 96 DPI
//   bar.addButton({.image = 0, .hint = "Speichern unter...", .onClick = [&] { save(); }});
//   bar.addSeparator();
//   bar.setButtonEnabled(0, false);          // by the index addButton returned
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/control.h"

namespace klipora::ui {

struct ToolbarButton {
  int image = 0;
  std::string hint;
  std::function<void()> onClick;
  // Shown beside the picture; such a tool bar lays its buttons out in a row
  // of fixed width (setButtonWidth96).
  std::string caption;
};

class Toolbar : public Control {
 public:
  explicit Toolbar(const ControlArgs& args);
  ~Toolbar() override;

  void setImageList(HIMAGELIST images, int imageSize96);
  // The width of buttons with captions, in 96-DPI pixels.
  void setButtonWidth96(int width96);
  // Returns the button's index (for setButtonEnabled and click).
  int addButton(ToolbarButton button);
  void addSeparator();
  void setButtonEnabled(int index, bool enabled);
  bool buttonEnabled(int index) const;
  const std::string& hint(int index) const { return buttons_.at(index).hint; }
  // Runs the button's onClick, as a click on it would.
  void click(int index);
  int commandId(int index) const { return kFirstCommand + index; }

  void applyDpi(int dpi) override;
  bool onCommandFrom(WORD code, WORD id) override;
  bool onNotify(NMHDR& header, LRESULT& result) override;

 private:
  static constexpr int kFirstCommand = 100;
  void setButtonSize(int dpi);

  std::vector<ToolbarButton> buttons_;
  std::wstring hintText_;
  int imageSize96_ = 16;
  int buttonWidth96_ = 0;
};

}  // namespace klipora::ui
