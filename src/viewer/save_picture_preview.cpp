/*
 * Builds in memory the dialog template that adds a preview box and a size label to the save
 * dialog, then handles that child's messages. A selection change loads the selected file into a
 * scaled thumbnail bitmap. Drawing the owner-drawn box centres that thumbnail inside a sunken
 * frame. A folder change, or a file that cannot be read, clears both the thumbnail and the label.
 */
#include "viewer/save_picture_preview.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "app/ui/wide_text.h"
#include "base/file_system.h"
#include "imaging/picture_file.h"
#include "viewer/bitmap_dib.h"

namespace klipora::viewer {
namespace {

constexpr WORD kPreviewBox = 1000;
constexpr WORD kSizeLabel = 1001;
// The predefined atom for the static control class in dialog templates.
constexpr WORD kStaticClass = 0x0082;
// In dialog units of the template's font.
constexpr short kBoxLeft = 8, kBoxTop = 22, kBoxWidth = 110, kBoxHeight = 92;
constexpr int kFrame = 4;  // pixels between the box's edge and the picture

// Appends the parts of a DLGTEMPLATE and its DLGITEMTEMPLATEs; items start
// on a DWORD boundary.
class TemplateWriter {
 public:
  // Despite the member's name, each entry is one WORD.
  void words(std::initializer_list<WORD> values) {
    for (const WORD value : values) bytes_.push_back(value);
  }
  void dword(DWORD value) { words({LOWORD(value), HIWORD(value)}); }
  // Null-terminated UTF-16, one WORD per character.
  void text(const wchar_t* value) {
    for (; *value; ++value) bytes_.push_back(static_cast<WORD>(*value));
    bytes_.push_back(0);
  }
  // bytes_ counts WORDs, so an even count is a DWORD boundary: 13 words are padded to 14.
  void align() {
    if (bytes_.size() % 2) bytes_.push_back(0);
  }
  // Style, extended style 0, position and size, id, then 0xFFFF followed by the class ordinal, an
  // empty title and no creation data.
  void item(DWORD style, short x, short y, short cx, short cy, WORD id) {
    align();
    dword(style);
    dword(0);
    words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy),
           id, 0xFFFF, kStaticClass, 0, 0});
  }
  // After padding, the WORD count is even, so out holds exactly the same bytes; a DWORD vector
  // also gives the template its DWORD alignment.
  std::vector<DWORD> finish() {
    align();
    std::vector<DWORD> out(bytes_.size() / 2);
    std::memcpy(out.data(), bytes_.data(), bytes_.size() * sizeof(WORD));
    return out;
  }

 private:
  std::vector<WORD> bytes_;
};

// The largest size with the picture's aspect within `box`, never larger
// than the picture itself.
SIZE fitInto(int width, int height, SIZE box) {
  // Pictures that already fit are not enlarged.
  if (width <= box.cx && height <= box.cy) return {width, height};
  const double scale =
      std::min(static_cast<double>(box.cx) / width, static_cast<double>(box.cy) / height);
  // Rounded half up, with at least 1 pixel per side: 1000x10 into 100x100 gives 100x1.
  return {std::max(1, static_cast<int>(width * scale + 0.5)),
          std::max(1, static_cast<int>(height * scale + 0.5))};
}

}  // namespace

std::vector<DWORD> PicturePreview::buildTemplate() {
  TemplateWriter writer;
  // DS_CONTROL makes the template a child of the save dialog; DS_SETFONT means a point size and a
  // font name follow the title.
  writer.dword(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT);
  writer.dword(0);
  // Three items, then x, y, width and height of the child.
  writer.words({3, 0, 0, kBoxLeft + kBoxWidth + 4, kBoxTop + kBoxHeight + 16});
  writer.words({0, 0, 0, 8});  // no menu, the dialog class, no title; 8 points
  writer.text(L"MS Shell Dlg");
  // The system puts its own controls where stc32 is and moves what lies to
  // its right (as far down as stc32 reaches) to the right of them.
  writer.item(WS_CHILD, 0, 0, 4, kBoxTop + kBoxHeight + 16, stc32);
  writer.item(WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight,
              kPreviewBox);
  writer.item(WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, kBoxLeft, kBoxTop + kBoxHeight + 3,
              kBoxWidth, 10, kSizeLabel);
  return writer.finish();
}

// Only drawing the preview box counts as handled; notifications return false, so the dialog's
// default handling goes on.
bool PicturePreview::handleMessage(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID != kPreviewBox) return false;
    draw(*item);
    return true;
  }
  if (message != WM_NOTIFY) return false;
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (notice->hdr.code == CDN_SELCHANGE) {
    wchar_t path[MAX_PATH * 4] = L"";
    const LRESULT length = SendMessageW(GetParent(child), CDM_GETFILEPATH, std::size(path),
                                        reinterpret_cast<LPARAM>(path));
    // A result larger than the buffer is handled like no selection.
    show(child, length > 0 && static_cast<std::size_t>(length) <= std::size(path) ? path : L"");
  } else if (notice->hdr.code == CDN_FOLDERCHANGE) {
    show(child, L"");
  }
  return false;
}

void PicturePreview::show(HWND child, const std::wstring& path) {
  // Cleared first, so any failure below leaves no thumbnail.
  thumbnail_.reset();
  std::wstring size;
  const std::string file = ui::toUtf8(path);
  if (!file.empty() && fs::fileExists(file)) {
    try {
      // Any readable picture: damaged, unknown or huge files just show none.
      const imaging::Picture picture = imaging::loadPictureFile(file);
      const imaging::Bitmap& bitmap = picture.bitmap;
      RECT box{};
      GetClientRect(GetDlgItem(child, kPreviewBox), &box);
      // The box is shrunk by kFrame on each side before fitting.
      thumbnailSize_ = fitInto(bitmap.width(), bitmap.height(),
                               {box.right - 2 * kFrame, box.bottom - 2 * kFrame});
      const ui::WindowDc screen(nullptr);
      ui::MemoryDc dc(CreateCompatibleDC(screen.get()));
      // Made compatible with the screen, not the memory DC, so that it has the screen's colours
      // rather than a memory DC's monochrome default.
      thumbnail_.reset(CreateCompatibleBitmap(screen.get(), thumbnailSize_.cx, thumbnailSize_.cy));
      if (dc && thumbnail_) {
        const ui::SelectObjectScope select(dc.get(), thumbnail_.get());
        SetStretchBltMode(dc.get(), HALFTONE);
        // HALFTONE requires resetting the brush origin after the mode is chosen.
        SetBrushOrgEx(dc.get(), 0, 0, nullptr);
        const DibInfo info = dibInfoOf(bitmap, bitmap.height());
        StretchDIBits(dc.get(), 0, 0, thumbnailSize_.cx, thumbnailSize_.cy, 0, 0, bitmap.width(),
                      bitmap.height(), bitmap.row(0), info.get(), DIB_RGB_COLORS, SRCCOPY);
      }
      size = std::to_wstring(bitmap.width()) + L"x" + std::to_wstring(bitmap.height());
    } catch (const std::exception&) {
      thumbnail_.reset();
    }
  }
  // An empty label when nothing was loaded.
  SetDlgItemTextW(child, kSizeLabel, size.c_str());
  // Forces a WM_DRAWITEM so that draw shows the new state.
  InvalidateRect(GetDlgItem(child, kPreviewBox), nullptr, TRUE);
}

void PicturePreview::draw(const DRAWITEMSTRUCT& item) const {
  RECT box = item.rcItem;
  // The frame is painted even when there is no thumbnail.
  FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(item.hDC, &box, EDGE_SUNKEN, BF_RECT);
  if (!thumbnail_) return;
  ui::MemoryDc dc(CreateCompatibleDC(item.hDC));
  if (!dc) return;
  const ui::SelectObjectScope select(dc.get(), thumbnail_.get());
  // Centred: a 172-wide thumbnail in a box from 0 to 180 starts at x = 4.
  const int x = (box.left + box.right - thumbnailSize_.cx) / 2;
  const int y = (box.top + box.bottom - thumbnailSize_.cy) / 2;
  BitBlt(item.hDC, x, y, thumbnailSize_.cx, thumbnailSize_.cy, dc.get(), 0, 0, SRCCOPY);
}

}  // namespace klipora::viewer
