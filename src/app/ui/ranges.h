#pragma once
// Track bar (a slider with an onChange event) and progress bar.
//
//   ui::TrackBar quality({page, {8, 40, 200, 30}}, 1, 100);
//   quality.onChange = [&] { label.setText(std::to_string(quality.position())); };
//   ui::ProgressBar progress({dialog.hwnd(), {8, 100, 300, 16}});
//   progress.setRange(0, 100);  progress.setPosition(42);
#include <functional>

#include "app/ui/control.h"

namespace klipora::ui {

class TrackBar : public Control {
 public:
  TrackBar(const ControlArgs& args, int minimum, int maximum);
  int position() const;
  // Clamped to the range by the control; fires no onChange.
  void setPosition(int position);
  void setTickFrequency(int frequency);
  void setPageSize(int size);

  std::function<void()> onChange;
  bool onScroll(WORD code) override;
};

class ProgressBar : public Control {
 public:
  explicit ProgressBar(const ControlArgs& args);
  void setRange(int minimum, int maximum);
  int position() const;
  void setPosition(int position);
};

}  // namespace klipora::ui
