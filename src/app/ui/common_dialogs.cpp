/*
 * Wraps the system open-file, save-file and folder-browse dialogs, converting UTF-8 arguments to
 * wide text and the chosen path back. FileDialogText owns every wide buffer that an OPENFILENAMEW
 * points into, so it must outlive the Get*FileNameW call. openFileDialog and saveFileDialog build
 * that object, fill the structure with setUp, add their own flags and read the result from its
 * file buffer. browseForFolder hands its start folder to a callback that selects it once the
 * browser has started.
 */
#include "app/ui/common_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "app/ui/wide_text.h"

namespace klipora::ui {
namespace {

constexpr DWORD kPathBuffer = 32768;

struct FileDialogText {
  std::wstring title, filter, extension, folder;
  // Receives the chosen path and, before the call, holds the initial file name, if any.
  std::vector<wchar_t> file = std::vector<wchar_t>(kPathBuffer, L'\0');

  FileDialogText(const std::string& titleText, const std::string& filterText,
                 const std::string& extensionText, const std::string& initialPath)
      : title(toWide(titleText)),
        filter(systemFilter(filterText)),
        extension(toWide(extensionText)) {
    const std::wstring initial = toWide(initialPath);
    const DWORD attributes =
        initial.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(initial.c_str());
    // An existing folder becomes the starting directory. Anything else is taken as a file name to
    // prefill, but only if it leaves room for a terminating zero.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      folder = initial;
    } else if (initial.size() < kPathBuffer) {
      // The buffer is zero-filled, so the copied name stays terminated.
      std::copy(initial.begin(), initial.end(), file.begin());
    }
  }

  OPENFILENAMEW setUp(HWND owner) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // Empty strings are passed as null, so the dialog gets no filter, title, default extension or
    // start folder rather than an empty one.
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = kPathBuffer;
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    return ofn;
  }
};

}  // namespace

std::wstring systemFilter(const std::string& filter) {
  if (filter.empty()) return {};
  std::wstring list = toWide(filter);
  for (wchar_t& c : list) {
    // Example: "GIF|*.gif" becomes "GIF\0*.gif", followed by two explicit zeros that end the list.
    if (c == L'|') c = L'\0';
  }
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

std::optional<std::string> openFileDialog(HWND owner, const OpenFileArgs& args) {
  FileDialogText text(args.title, args.filter, args.defaultExtension, args.initialPath);
  OPENFILENAMEW ofn = text.setUp(owner);
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
              (args.mustExist ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0);
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  return toUtf8(text.file.data());
}

std::optional<std::string> saveFileDialog(HWND owner, SaveFileArgs& args) {
  FileDialogText text(args.title, args.filter, args.defaultExtension, args.initialPath);
  OPENFILENAMEW ofn = text.setUp(owner);
  // filterIndex is 1-based; zero or a negative value picks the first filter.
  ofn.nFilterIndex = static_cast<DWORD>(args.filterIndex > 0 ? args.filterIndex : 1);
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  // Writes back the filter the user ended on, so the caller can use it as the next default.
  args.filterIndex = static_cast<int>(ofn.nFilterIndex);
  return toUtf8(text.file.data());
}

namespace {

int CALLBACK folderBrowserEvent(HWND dialog, UINT message, LPARAM /*lParam*/, LPARAM data) {
  // data is the start folder passed through info.lParam; 0 means no start folder, and nothing is
  // selected.
  if (message == BFFM_INITIALIZED && data) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

}  // namespace

std::optional<std::string> browseForFolder(HWND owner, const std::string& text,
                                           const std::string& initial) {
  const std::wstring title = toWide(text);
  const std::wstring start = toWide(initial);
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = folderBrowserEvent;
  info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  // The new-style browser needs COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<std::string> result;
  // The returned item list is freed with CoTaskMemFree whether or not it converts to a file-system
  // path.
  if (LPITEMIDLIST chosen = SHBrowseForFolderW(&info)) {
    std::vector<wchar_t> path(kPathBuffer, L'\0');
    if (SHGetPathFromIDListEx(chosen, path.data(), kPathBuffer, GPFIDL_DEFAULT)) {
      result = toUtf8(path.data());
    }
    CoTaskMemFree(chosen);
  }
  // Only a successful CoInitializeEx is balanced. S_FALSE, returned when COM was already
  // initialized on this thread, also counts as success.
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

}  // namespace klipora::ui
