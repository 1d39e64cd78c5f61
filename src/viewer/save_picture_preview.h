#pragma once
// The save dialog's preview: to the right of the system's own controls, the
// picture of the file selected in the list, scaled down into a framed box,
// and its size below. A file that is no picture, or none that can be read,
// leaves the box empty.
#include <windows.h>

#include <string>
#include <vector>

#include "app/ui/handles.h"

namespace klipora::viewer {

class PicturePreview {
 public:
  // The child dialog template for OFN_ENABLETEMPLATEHANDLE: the standard
  // controls' place (stc32) and the box and size label to its right.
  const DLGTEMPLATE* dialogTemplate() const {
    return reinterpret_cast<const DLGTEMPLATE*>(template_.data());
  }

  // The hook's part, for the child dialog `child`: true when handled.
  bool handleMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void show(HWND child, const std::wstring& path);
  void draw(const DRAWITEMSTRUCT& item) const;

  std::vector<DWORD> template_ = buildTemplate();
  ui::BitmapHandle thumbnail_;
  SIZE thumbnailSize_{};

  static std::vector<DWORD> buildTemplate();
};

}  // namespace klipora::viewer
