#pragma once
// Owning wrappers for the Win32 handles the shell keeps: each closes its
// handle exactly once, on every path. Header-only, so the capture library
// and the window layer share them without depending on each other.
#include <windows.h>

#include <cstdint>
#include <utility>

namespace klipora::ui {

template <typename Handle, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

namespace detail {
inline void closeKernelHandle(HANDLE h) { CloseHandle(h); }
inline void destroyWindow(HWND h) { DestroyWindow(h); }
inline void deleteFont(HFONT h) { DeleteObject(h); }
inline void destroyMenu(HMENU h) { DestroyMenu(h); }
inline void deleteDc(HDC h) { DeleteDC(h); }
inline void destroyIcon(HICON h) { DestroyIcon(h); }
inline void deleteBitmap(HBITMAP h) { DeleteObject(h); }
inline void deleteBrush(HBRUSH h) { DeleteObject(h); }
inline void freeGlobal(HGLOBAL h) { GlobalFree(h); }
}  // namespace detail

using KernelHandle = UniqueHandle<HANDLE, detail::closeKernelHandle>;
using WindowHandle = UniqueHandle<HWND, detail::destroyWindow>;
using FontHandle = UniqueHandle<HFONT, detail::deleteFont>;
using MenuHandle = UniqueHandle<HMENU, detail::destroyMenu>;
using MemoryDc = UniqueHandle<HDC, detail::deleteDc>;
using IconHandle = UniqueHandle<HICON, detail::destroyIcon>;
using BitmapHandle = UniqueHandle<HBITMAP, detail::deleteBitmap>;
using BrushHandle = UniqueHandle<HBRUSH, detail::deleteBrush>;
// A global memory block until SetClipboardData (or another taker) gets it:
// release() hands it over.
using GlobalMemory = UniqueHandle<HGLOBAL, detail::freeGlobal>;

// A device context obtained with GetDC, released to its window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a GDI object into a DC for one scope.
class SelectObjectScope {
 public:
  SelectObjectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectObjectScope(const SelectObjectScope&) = delete;
  SelectObjectScope& operator=(const SelectObjectScope&) = delete;
  ~SelectObjectScope() {
    if (previous_) SelectObject(dc_, previous_);
  }
  // False when the DC refused the object.
  bool selected() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }
  const PAINTSTRUCT& paint() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Locks a global memory block for one scope; data() is null when the lock
// failed.
class GlobalLockScope {
 public:
  explicit GlobalLockScope(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {}
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
  ~GlobalLockScope() {
    if (data_) GlobalUnlock(block_);
  }
  std::uint8_t* data() const { return static_cast<std::uint8_t*>(data_); }

 private:
  HGLOBAL block_;
  void* data_;
};

// Opens the clipboard for one scope. Other programs hold it for a moment
// after every change, so a few tries are made, 20 ms apart.
class ClipboardOpenScope {
 public:
  explicit ClipboardOpenScope(HWND owner, int attempts = 10) {
    for (int attempt = 0; attempt < attempts && !open_; ++attempt) {
      if (attempt > 0) Sleep(20);
      open_ = OpenClipboard(owner) != FALSE;
    }
  }
  ClipboardOpenScope(const ClipboardOpenScope&) = delete;
  ClipboardOpenScope& operator=(const ClipboardOpenScope&) = delete;
  ~ClipboardOpenScope() {
    if (open_) CloseClipboard();
  }
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace klipora::ui
