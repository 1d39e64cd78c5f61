/*
 * Reads the rows of a list view owned by another process. LVM_GETITEMW and LVM_GETITEMRECT take
 * pointers that the list resolves in its own process, so RemoteMemory allocates one block there
 * that holds an LVITEMW, a RECT and a text buffer, in that order. Each request is written into the
 * block, sent as a message, and its result is read back. clickAt sends a single or double left
 * click at an absolute screen point.
 */
#include "ui_lists.h"

// After windows.h.
#include <commctrl.h>

namespace klipora::uihelper {
namespace {

// A block of memory in another process, freed with the object.
class RemoteMemory {
 public:
  RemoteMemory(HWND window, SIZE_T size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // If the process cannot be opened or the allocation fails, address_ stays null and valid() is
    // false.
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    // Frees the block before closing the handle, because VirtualFreeEx needs the handle.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool valid() const { return address_ != nullptr; }
  // Returns an address in the other process; it is only passed to messages or to
  // Read/WriteProcessMemory, never dereferenced here.
  char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
  bool write(SIZE_T offset, const void* data, SIZE_T size) const {
    return WriteProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
  }
  bool read(SIZE_T offset, void* data, SIZE_T size) const {
    return ReadProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  SIZE_T size_;
};

// Characters in the remote text buffer, terminator included.
constexpr int kTextChars = 1024;

}  // namespace

std::vector<ListRow> readListView(HWND list) {
  std::vector<ListRow> rows;
  // Block layout: LVITEMW at 0, then the RECT, then 1024 wide characters of text.
  RemoteMemory memory(list, sizeof(LVITEMW) + sizeof(RECT) + kTextChars * sizeof(wchar_t));
  if (!memory.valid()) return rows;
  const SIZE_T rectAt = sizeof(LVITEMW);
  const SIZE_T textAt = rectAt + sizeof(RECT);
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  // With no header control there is a single column.
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    ListRow row;
    for (int column = 0; column < columns; ++column) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
      item.iItem = index;
      item.iSubItem = column;
      item.stateMask = LVIS_SELECTED;
      // Points into the remote text area, so the control writes the cell text there.
      item.pszText = reinterpret_cast<wchar_t*>(memory.at(textAt));
      item.cchTextMax = kTextChars;
      // The whole item is written again for every cell, so each request starts from the same
      // fields.
      memory.write(0, &item, sizeof item);
      SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.at(0)));
      memory.read(0, &item, sizeof item);
      wchar_t text[kTextChars] = {};
      // Reads one character less than the local buffer holds, so its zeroed last element always
      // terminates the string.
      memory.read(textAt, text, sizeof text - sizeof(wchar_t));
      row.cells.emplace_back(text);
      // The image and selection state are taken only from column 0.
      if (column == 0) {
        row.image = item.iImage;
        row.selected = (item.state & LVIS_SELECTED) != 0;
      }
    }
    // LVM_GETITEMRECT reads the rect's left as the LVIR_ code, so storing LVIR_LABEL there asks
    // for the label bounds. The answer comes back in client coordinates and is mapped to the
    // screen below.
    RECT bounds{LVIR_LABEL, 0, 0, 0};
    memory.write(rectAt, &bounds, sizeof bounds);
    SendMessageW(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(memory.at(rectAt)));
    memory.read(rectAt, &bounds, sizeof bounds);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    row.bounds = bounds;
    rows.push_back(std::move(row));
  }
  return rows;
}

// All five events carry the same absolute position. With twice false, only the move, down and up
// are sent.
bool clickAt(int x, int y, bool twice) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[5] = {};
  for (auto& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, width - 1);
    input.mi.dy = MulDiv(y, 65535, height - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
  }
  inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  inputs[3].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[4].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  const UINT count = twice ? 5 : 3;
  return SendInput(count, inputs, sizeof(INPUT)) == count;
}

}  // namespace klipora::uihelper
