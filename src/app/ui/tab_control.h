#pragma once
// Tab control with child pages. Each page is a plain container window laid
// over the tab's display area; controls are created on page.hwnd() with
// rectangles relative to the page. Only the selected page is visible; Tab
// and Shift+Tab go from the tabs into the visible page and on to the
// window's other controls. Call select() once the window's other controls
// exist (it puts the tabs at their place in tab order).
//
//   ui::TabControl pages({form.hwnd(), {0, 0, 477, 345}});
//   ui::TabPage& general = pages.addPage("Allgemein");
//   ui::CheckBox mouse({general.hwnd(), {8, 8, 200, 17}, "Mauszeiger"});
//   pages.onSelectionChanged = [&] { ... pages.selectedIndex() ... };
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/control.h"

namespace klipora::ui {

class TabPage : public Control {
 public:
  TabPage(HWND parent, const std::string& caption);
  const std::string& caption() const { return caption_; }
  // Placed by its tab control.
  void applyDpi(int dpi) override;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string caption_;
};

class TabControl : public Control {
 public:
  explicit TabControl(const ControlArgs& args);
  ~TabControl() override;

  TabPage& addPage(const std::string& caption);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  TabPage& page(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
  int selectedIndex() const;
  // Shows that page; fires no onSelectionChanged.
  void select(int index);

  std::function<void()> onSelectionChanged;

  void applyDpi(int dpi) override;
  bool onNotify(NMHDR& header, LRESULT& result) override;

 private:
  void placePages();
  void showSelectedPage();

  std::vector<std::unique_ptr<TabPage>> pages_;
};

}  // namespace klipora::ui
