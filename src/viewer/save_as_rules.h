#pragma once
// How "Speichern unter..." turns the name and file type chosen in the save
// dialog into a file and a format.
#include <optional>
#include <string>
#include <string_view>

#include "imaging/image_format.h"

namespace klipora::viewer {

// The dialog's default extension for a filter index (1 GIF, 2 JPEG, 3 BMP,
// 4 PNG, 5 TIFF), without the dot; empty for any other index.
std::string_view defaultExtensionForFilter(int filterIndex);

// The chosen name, completed with the filter's extension when its last
// component has none.
std::string completeSaveName(std::string name, int filterIndex);

// The format the name's extension asks for (case-insensitive): ".gif";
// ".jpg", ".jpe", ".jpeg"; ".bmp"; ".png"; ".tif". Nothing for any other
// extension, which writes no file.
std::optional<imaging::ImageFormat> saveFormatOfName(std::string_view name);

}  // namespace klipora::viewer
