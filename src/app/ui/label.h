#pragma once
// A static text. "&" marks the mnemonic that moves the focus to the next
// control in tab order; use ui::Label::noPrefix for texts with a literal "&".
//
//   ui::Label caption({page, {8, 12, 120, 13}, "&Ordner:"});
#include "app/ui/control.h"

namespace klipora::ui {

class Label : public Control {
 public:
  static constexpr DWORD noPrefix = SS_NOPREFIX;
  static constexpr DWORD centered = SS_CENTER;
  explicit Label(const ControlArgs& args, DWORD extraStyle = 0);
};

}  // namespace klipora::ui
