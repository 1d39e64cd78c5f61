#pragma once
// Takes the Enter key of one control away from the dialog manager (which
// would press the default button or close the form) and runs a handler.
#include <windows.h>

#include <functional>

namespace klipora {

class EnterKeyHook {
 public:
  EnterKeyHook(HWND control, std::function<void()> onEnter);
  ~EnterKeyHook();
  EnterKeyHook(const EnterKeyHook&) = delete;
  EnterKeyHook& operator=(const EnterKeyHook&) = delete;

 private:
  static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);

  HWND control_;
  std::function<void()> onEnter_;
};

}  // namespace klipora
