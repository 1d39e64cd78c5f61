/*
 * Runs the Explorer-style save dialog with a child template from PicturePreview, whose address
 * reaches the hook through lCustData. The hook keeps the default extension in step with the chosen
 * type and passes every other message to the preview. The preview lives on this function's stack,
 * which lasts for the whole modal GetSaveFileNameW call.
 */
#include "viewer/save_picture_dialog.h"

#include <commdlg.h>

#include <string_view>
#include <vector>

#include "app/ui/common_dialogs.h"
#include "app/ui/wide_text.h"
#include "base/strings.h"
#include "viewer/save_as_rules.h"
#include "viewer/save_picture_preview.h"

namespace klipora::viewer {
namespace {

// Counted in wide characters, matching nMaxFile.
constexpr DWORD kPathBuffer = 32768;

// The hook is the dialog procedure of the preview's child dialog. A change
// of type makes the default extension follow it; the rest is the preview's.
UINT_PTR CALLBACK saveDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // For a hook, WM_INITDIALOG's lParam is the OPENFILENAMEW; its lCustData is stored so that
    // later messages can find the preview.
    const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    SetWindowLongPtrW(hook, DWLP_USER, static_cast<LONG_PTR>(ofn->lCustData));
    return 0;
  }
  // Messages that arrive before WM_INITDIALOG find null here, hence the check on the last line.
  auto* preview = reinterpret_cast<PicturePreview*>(GetWindowLongPtrW(hook, DWLP_USER));
  if (message == WM_NOTIFY) {
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notice->hdr.code == CDN_TYPECHANGE) {
      const std::wstring extension = ui::toWide(
          std::string(defaultExtensionForFilter(static_cast<int>(notice->lpOFN->nFilterIndex))));
      // CDM_SETDEFEXT goes to the parent, the dialog itself, since the hook is its child; an
      // unknown index sends an empty extension.
      SendMessageW(GetParent(hook), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension.c_str()));
      return 0;
    }
  }
  return preview && preview->handleMessage(hook, message, wParam, lParam) ? TRUE : 0;
}

}  // namespace

std::optional<std::string> runSavePictureDialog(HWND owner, int& filterIndex) {
  const std::wstring filter = ui::systemFilter(text::SavePictureFilter);
  const std::wstring extension = ui::toWide(std::string(defaultExtensionForFilter(filterIndex)));
  std::vector<wchar_t> file(kPathBuffer, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  // An index of 0 or less opens on the first type.
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex > 0 ? filterIndex : 1);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kPathBuffer;
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  PicturePreview preview;
  // With OFN_ENABLETEMPLATEHANDLE, hInstance carries the in-memory template instead of a module
  // handle.
  ofn.hInstance = reinterpret_cast<HINSTANCE>(const_cast<DLGTEMPLATE*>(preview.dialogTemplate()));
  ofn.lpfnHook = saveDialogHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&preview);
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE | OFN_OVERWRITEPROMPT |
              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  // The chosen type is written back only when the user confirmed.
  filterIndex = static_cast<int>(ofn.nFilterIndex);
  return ui::toUtf8(file.data());
}

}  // namespace klipora::viewer
