/*
 * Wraps a flat push button with a tooltip on its own window, keeping the tooltip's text and active
 * state in step with the stored hint and show-hint flag.
 */
#include "app/speed_button.h"

#include "app/ui/tooltip.h"

namespace klipora {

TMySpeedButton::TMySpeedButton(const ui::ControlArgs& args, bool flat)
    : ui::Button(args, flat ? BS_FLAT : 0), tooltip_(std::make_unique<ui::Tooltip>(hwnd())) {
  // showHint_ is already true here, so the tooltip starts active.
  tooltip_->setActive(showHint_);
}

TMySpeedButton::~TMySpeedButton() = default;

void TMySpeedButton::setHint(const std::string& hint) {
  hint_ = hint;
  tooltip_->setText(hint_);
}

void TMySpeedButton::setShowHint(bool value) {
  showHint_ = value;
  tooltip_->setActive(value);
}

}  // namespace klipora
