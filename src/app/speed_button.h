#pragma once
// TMySpeedButton: a flat button that shows its hint from the start and
// carries a help context number.
#include <memory>
#include <string>

#include "app/ui/buttons.h"

namespace klipora {

namespace ui {
class Tooltip;
}

class TMySpeedButton : public ui::Button {
 public:
  explicit TMySpeedButton(const ui::ControlArgs& args, bool flat = true);
  ~TMySpeedButton() override;

  const std::string& Hint() const { return hint_; }
  void setHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void setShowHint(bool value);
  int HelpContext() const { return helpContext_; }
  void setHelpContext(int value) { helpContext_ = value; }

 private:
  std::unique_ptr<ui::Tooltip> tooltip_;
  std::string hint_;
  bool showHint_ = true;
  int helpContext_ = 0;
};

}  // namespace klipora
