/*
 * Creates a left-aligned system STATIC text with the extra styles OR-ed in.
 */
#include "app/ui/label.h"

namespace klipora::ui {

Label::Label(const ControlArgs& args, DWORD extraStyle) {
  createSystem(args, L"STATIC", SS_LEFT | extraStyle);
}

}  // namespace klipora::ui
