#pragma once
// The system's save dialog for a picture: the five picture types, the
// default extension following the chosen type (so that a name typed without
// extension gets the extension of the type in view), and a preview of the
// file selected in the list.
#include <windows.h>

#include <optional>
#include <string>

namespace klipora::viewer {

// Starts with an empty name at `filterIndex` (1 GIF ... 5 TIFF), which is
// updated to the type chosen. Asks before overwriting, needs an existing
// folder, has no read-only box, is resizable. Nothing when cancelled.
std::optional<std::string> runSavePictureDialog(HWND owner, int& filterIndex);

}  // namespace klipora::viewer
