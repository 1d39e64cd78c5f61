/*
 * Gives the GIF code its colour tables on Windows: the system's stock default palette and a
 * halftone palette made for the screen. Two small holders return the palette handle and the screen
 * device context when they go out of scope, and Win32 error codes become exception text through
 * lastErrorText. platformPalettes hands out one shared instance.
 */
#include <windows.h>

#include <string>

#include "base/error.h"
#include "base/strings.h"
#include "imaging/gif/platform_palettes.h"

namespace klipora::imaging::gif {

namespace {

struct PaletteHandle {
  HPALETTE handle;
  ~PaletteHandle() {
    if (handle) DeleteObject(handle);
  }
};

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() {
    if (dc) ReleaseDC(nullptr, dc);
  }
};

std::string lastErrorText() {
  const DWORD code = GetLastError();
  // Code 0 means the failed call set no error code; halftonePalette clears the code first, so this
  // case is reachable.
  if (code == 0) return text::SystemResourcesExhausted;
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string result;
  if (length != 0 && buffer) {
    // The first call measures the UTF-8 length and the second fills it; the line breaks the system
    // text ends with are then dropped.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0,
                                          nullptr, nullptr);
    result.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), result.data(), bytes, nullptr,
                        nullptr);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  }
  if (buffer) LocalFree(buffer);
  return result.empty() ? std::string(text::SystemResourcesExhausted) : result;
}

Palette entriesOf(HPALETTE palette) {
  PALETTEENTRY entries[256];
  // The count is the number of entries copied; a failed call gives 0 and so an empty palette.
  // peFlags is kept as the fourth field.
  const UINT count = GetPaletteEntries(palette, 0, 256, entries);
  Palette result;
  result.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    result.push_back({entries[i].peRed, entries[i].peGreen, entries[i].peBlue, entries[i].peFlags});
  }
  return result;
}

class Win32Palettes final : public PlatformPalettes {
 public:
  Palette stockDefaultPalette() override {
    // Stock objects are never deleted.
    return entriesOf(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  }

  Palette halftonePalette() override {
    SetLastError(0);
    PaletteHandle palette{nullptr};
    {
      ScreenDc screen;
      if (!screen.dc) throw Error(lastErrorText());
      palette.handle = CreateHalftonePalette(screen.dc);
    }
    if (!palette.handle) throw Error(lastErrorText());
    return entriesOf(palette.handle);
  }
};

}  // namespace

PlatformPalettes& platformPalettes() {
  // Built on the first call and shared by every caller after it.
  static Win32Palettes palettes;
  return palettes;
}

}  // namespace klipora::imaging::gif
