#pragma once
// A drop-down list (no free text). The rectangle's height is the closed
// height; the list opens below it.
//
//   ui::ComboBox colours({page, {8, 20, 200, 21}});
//   colours.setItems({"Schwarzweiß", "Web-Palette"});
//   colours.setSelectedIndex(1);
//   colours.onSelectionChanged = [&] { ... colours.selectedIndex() ... };
#include <functional>
#include <string>
#include <vector>

#include "app/ui/control.h"

namespace klipora::ui {

class ComboBox : public Control {
 public:
  explicit ComboBox(const ControlArgs& args);

  void setItems(const std::vector<std::string>& items);
  int count() const;
  std::string item(int index) const;
  // -1 when nothing is selected.
  int selectedIndex() const;
  // An index outside the list selects nothing.
  void setSelectedIndex(int index);

  std::function<void()> onSelectionChanged;
  bool onCommand(WORD code) override;

 protected:
  RECT placement(int dpi) const override;
};

}  // namespace klipora::ui
