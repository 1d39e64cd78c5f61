#pragma once
// The system's hotkey control, read and written as a shortcut value
// (virtual key in bits 0-12, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 = none).
//
//   ui::HotKeyEdit screen({page, {8, 20, 150, 21}});
//   screen.setShortcut(0x4000 | VK_F11);   // Ctrl+F11
#include <cstdint>
#include <functional>

#include "app/ui/control.h"

namespace klipora::ui {

class HotKeyEdit : public Control {
 public:
  explicit HotKeyEdit(const ControlArgs& args);
  std::uint16_t shortcut() const;
  void setShortcut(std::uint16_t shortcut);

  std::function<void()> onChange;
  bool onCommand(WORD code) override;
};

}  // namespace klipora::ui
