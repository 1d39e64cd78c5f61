#pragma once
// List views and tool bars of other processes: their texts live in the
// other process, so requests that carry a pointer go through memory
// allocated there.
#include <windows.h>

#include <string>
#include <vector>

namespace klipora::uihelper {

struct ListRow {
  std::vector<std::wstring> cells;
  int image = -1;
  bool selected = false;
  RECT bounds{};  // screen coordinates
};

std::vector<ListRow> readListView(HWND list);
// A real click (twice: a double click) at a point of the screen.
bool clickAt(int x, int y, bool twice);

}  // namespace klipora::uihelper
