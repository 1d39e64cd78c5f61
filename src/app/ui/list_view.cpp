/*
 * Wraps a report-style list view. Column widths are kept in 96-DPI pixels in columnWidths96_. They
 * are scaled when a column is added and scaled again on applyDpi, and the vector's size also
 * numbers the next column. Rows are appended, with the first cell as item text and the rest as
 * subitems. Notifications become the selection-change and activation callbacks, and activation
 * comes from a double click or Enter.
 */
#include "app/ui/list_view.h"

#include "app/ui/wide_text.h"

namespace klipora::ui {

ListView::ListView(const ControlArgs& args, bool singleSelection) {
  createSystem(args, WC_LISTVIEWW,
               WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | (singleSelection ? LVS_SINGLESEL : 0),
               WS_EX_CLIENTEDGE);
  // Clicking any column selects and highlights the whole row.
  ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT);
}

void ListView::addColumn(const std::string& caption, int width96) {
  // `wide` must outlive the insert call, because pszText points into its buffer.
  std::wstring wide = toWide(caption);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = wide.data();
  column.cx = scaleForDpi(width96, dpi());
  // The new column's subitem index is the number of columns so far, e.g. 2 for the third column.
  column.iSubItem = static_cast<int>(columnWidths96_.size());
  ListView_InsertColumn(hwnd(), column.iSubItem, &column);
  columnWidths96_.push_back(width96);
}

void ListView::setImageList(HIMAGELIST images) {
  ListView_SetImageList(hwnd(), images, LVSIL_SMALL);
}

int ListView::addRow(const std::vector<std::string>& cells, int image) {
  // An empty cell list still adds a row, with empty text.
  std::wstring first = cells.empty() ? std::wstring() : toWide(cells.front());
  LVITEMW item{};
  // A negative image leaves out LVIF_IMAGE, so the row gets no icon.
  item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  // The index equals the current row count, so the row is appended at the end.
  item.iItem = rowCount();
  item.pszText = first.data();
  item.iImage = image;
  const int row = ListView_InsertItem(hwnd(), &item);
  for (std::size_t column = 1; column < cells.size(); ++column) {
    std::wstring text = toWide(cells[column]);
    ListView_SetItemText(hwnd(), row, static_cast<int>(column), text.data());
  }
  return row;
}

void ListView::clear() { ListView_DeleteAllItems(hwnd()); }

int ListView::rowCount() const { return ListView_GetItemCount(hwnd()); }

std::string ListView::cell(int row, int column) const {
  // Read into a fixed 1024-character buffer, so longer cell text comes back cut to 1023
  // characters.
  wchar_t text[1024] = {};
  ListView_GetItemText(hwnd(), row, column, text, 1024);
  return toUtf8(text);
}

int ListView::selectedIndex() const { return ListView_GetNextItem(hwnd(), -1, LVNI_SELECTED); }

void ListView::setSelectedIndex(int row) {
  // Index -1 applies to every row: selection and focus are cleared first, so an out-of-range row
  // leaves nothing selected.
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= rowCount()) return;
  // The row also gets the focus, so keyboard movement continues from it.
  ListView_SetItemState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(hwnd(), row, FALSE);
}

void ListView::applyDpi(int dpi) {
  Control::applyDpi(dpi);
  for (std::size_t i = 0; i < columnWidths96_.size(); ++i) {
    ListView_SetColumnWidth(hwnd(), static_cast<int>(i), scaleForDpi(columnWidths96_[i], dpi));
  }
}

bool ListView::onNotify(NMHDR& header, LRESULT& /*result*/) {
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
      // Fires only when the selected bit actually flips; a row that only gains focus is ignored.
      // Moving the selection flips two rows, so the callback can run twice.
      if ((change.uChanged & LVIF_STATE) &&
          ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) && onSelectionChanged) {
        onSelectionChanged();
      }
      // Handled codes return true even when no callback is set.
      return true;
    }
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<NMITEMACTIVATE&>(header);
      // iItem is -1 for a double click on empty space, which is ignored.
      if (activate.iItem >= 0 && onActivate) onActivate(activate.iItem);
      return true;
    }
    case LVN_KEYDOWN: {
      const auto& key = reinterpret_cast<NMLVKEYDOWN&>(header);
      // Enter activates the first selected row.
      if (key.wVKey == VK_RETURN && selectedIndex() >= 0 && onActivate) onActivate(selectedIndex());
      return true;
    }
  }
  return false;
}

}  // namespace klipora::ui
