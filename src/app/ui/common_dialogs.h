#pragma once
// The system's open-file, save-file and folder dialogs. Filters are written
// "Beschreibung|*.ext|Andere|*.a;*.b" (pairs separated by "|"). Each returns
// nothing when the user cancels.
//
//   auto wav = ui::openFileDialog(owner, {.title = "WAV-Datei öffnen",
//                                        .filter = "WAV-Dateien|*.wav", .defaultExtension =
//                                        "wav"});
//   auto folder = ui::browseForFolder(owner, "Geben Sie den Ordner ... an.", current);
//   ui::SaveFileArgs save{.filter = "GIF|*.gif|PNG|*.png", .filterIndex = 2, .defaultExtension =
//   "png"}; if (auto path = ui::saveFileDialog(owner, save)) ... save.filterIndex is the chosen one
#include <windows.h>

#include <optional>
#include <string>

namespace klipora::ui {

struct OpenFileArgs {
  std::string title;
  std::string filter;
  std::string defaultExtension;  // without the dot
  std::string initialPath;       // a file or a folder
  bool mustExist = true;
};

struct SaveFileArgs {
  std::string title;
  std::string filter;
  int filterIndex = 1;  // 1-based, in and out
  std::string defaultExtension;
  std::string initialPath;
};

// The "|"-separated filter as the double-zero-terminated list the system wants.
std::wstring systemFilter(const std::string& filter);

std::optional<std::string> openFileDialog(HWND owner, const OpenFileArgs& args);
// Asks before overwriting; the folder must exist; no read-only box; resizable.
std::optional<std::string> saveFileDialog(HWND owner, SaveFileArgs& args);
// The folder browser with `text` above the tree, starting at `initial`.
std::optional<std::string> browseForFolder(HWND owner, const std::string& text,
                                           const std::string& initial = {});

}  // namespace klipora::ui
