#pragma once
// A report-style list view (columns, whole-row selection, one small image
// list).
//
//   ui::ListView files({dialog.hwnd(), {8, 8, 400, 250}});
//   files.addColumn("Name", 200);   // width in 96-DPI pixels
//   files.setImageList(images);      // not owned; keep it alive
//   files.addRow({"bilder", "Ordner"}, folderImage);
//   files.onActivate = [&](int row) { open(row); };  // double click / Enter
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/control.h"

namespace klipora::ui {

class ListView : public Control {
 public:
  explicit ListView(const ControlArgs& args, bool singleSelection = true);

  void addColumn(const std::string& caption, int width96);
  void setImageList(HIMAGELIST images);
  // Returns the new row's index.
  int addRow(const std::vector<std::string>& cells, int image = -1);
  void clear();
  int rowCount() const;
  std::string cell(int row, int column) const;
  // -1 when no row is selected.
  int selectedIndex() const;
  void setSelectedIndex(int row);

  std::function<void()> onSelectionChanged;
  std::function<void(int row)> onActivate;

  void applyDpi(int dpi) override;
  bool onNotify(NMHDR& header, LRESULT& result) override;

 private:
  std::vector<int> columnWidths96_;
};

}  // namespace klipora::ui
