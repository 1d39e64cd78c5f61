#pragma once
// The eight pictures of the FTP browser's image list, drawn at any size so
// they stay sharp at every DPI: folders, a file, a link and the command
// marks. Premultiplied BGRA, rows top down, as a 32-bit DIB section holds it.
#include <cstdint>
#include <vector>

#include "upload/ftp_browser_entries.h"

namespace klipora::upload {

struct Picture {
  int size = 0;                       // width and height in pixels
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, premultiplied
};

Picture drawBrowserPicture(BrowserImage image, int size);

}  // namespace klipora::upload
