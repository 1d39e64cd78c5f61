#pragma once
// The FTP browser's pictures as an image list and as icons, drawn for one DPI.
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include "app/ui/handles.h"
#include "upload/ftp_browser_entries.h"

namespace klipora {

namespace detail {
inline void destroyImageList(HIMAGELIST list) { ImageList_Destroy(list); }
}  // namespace detail
using ImageListHandle = ui::UniqueHandle<HIMAGELIST, detail::destroyImageList>;

// The picture size at a DPI: 16 pixels at 96 DPI.
int browserPictureSize(int dpi);
// All eight pictures, in their index order.
ImageListHandle browserImageList(int dpi);
ui::IconHandle browserIcon(upload::BrowserImage image, int dpi);

}  // namespace klipora
