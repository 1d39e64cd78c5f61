#include "capture/clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/handles.h"
#include "base/error.h"
#include "capture/clipboard_picture.h"
#include "capture/screen_bitmap.h"
#include "gdi_objects.h"
#include "imaging/encode_image.h"

namespace klipora::capture {
namespace {

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.reset(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window_);
    putText("earlier content");
  }
  HWND owner() const { return window_.get(); }

  void putText(const char* text) {
    ClipboardScope open(owner());
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }

  // The formats placed on the clipboard, without the ones the system
  // derives from them.
  std::vector<UINT> formats() {
    ClipboardScope open(owner());
    std::vector<UINT> list;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) list.push_back(f);
    return list;
  }

  std::vector<std::uint8_t> gifBytes() {
    ClipboardScope open(owner());
    HANDLE data = GetClipboardData(gifClipboardFormat());
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(data));
    std::vector<std::uint8_t> copy(bytes, bytes + GlobalSize(data));
    GlobalUnlock(data);
    return copy;
  }

  static std::string errorText(void (*call)(HWND), HWND owner) {
    try {
      call(owner);
    } catch (const Error& e) {
      return e.what();
    }
    return "no error";
  }

 private:
  ui::WindowHandle window_;
};

std::size_t liveGdiObjects() { return uihelper::gdiObjectsOf(GetCurrentProcess()).value_or(0); }

// Bytes in use on the process heap, where global memory blocks live.
std::size_t processHeapBytes() {
  const HANDLE heap = GetProcessHeap();
  std::size_t busy = 0;
  HeapLock(heap);
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
  }
  HeapUnlock(heap);
  return busy;
}

// Holds the clipboard from another process, as a clipboard tool may.
class ClipboardHolder {
 public:
  ClipboardHolder() {
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    path = path.substr(0, path.find_last_of(L'\\')) + L"\\..\\e2e\\helpers\\uihelper.exe";
    std::wstring command = L"\"" + path + L"\" holdclipboard 60000";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process_)) {
      CloseHandle(process_.hThread);
    } else {
      process_.hProcess = nullptr;
    }
  }
  ~ClipboardHolder() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hProcess);
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

  // True once the other process holds the clipboard.
  bool holds(HWND owner) const {
    if (!process_.hProcess) return false;
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (!OpenClipboard(owner)) return true;
      CloseClipboard();
      Sleep(50);
    }
    return false;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// A capture with every pixel different from its neighbours.
imaging::Bitmap pattern(int width, int height) {
  imaging::Bitmap bitmap(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.row(y) + x * 3;
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>(x * y);
    }
  }
  return bitmap;
}

TEST_F(ClipboardTest, GifGoesOnAloneAsTheSavedBytesAndReadsBack) {
  const imaging::Bitmap capture = pattern(61, 37);
  copyGifToClipboard(owner(), capture, 1, 1);
  EXPECT_EQ(formats(), std::vector<UINT>{gifClipboardFormat()});

  imaging::EncodeOptions options;
  options.format = imaging::ifGIF;
  options.gifColour = 1;
  options.gifDither = 1;
  imaging::MemoryStream saved;
  imaging::EncodeImage(capture, options, saved);
  std::vector<std::uint8_t> clip = gifBytes();
  // The system may round the block up; the stream is what counts.
  ASSERT_GE(clip.size(), saved.bytes().size());
  clip.resize(saved.bytes().size());
  EXPECT_EQ(clip, saved.bytes());

  EXPECT_EQ(clipboardPictureFormat(owner()), gifClipboardFormat());
  const auto image = loadGifFromClipboard(owner(), gifClipboardFormat());
  ASSERT_EQ(image->frames().size(), 1u);
  EXPECT_EQ(image->width(), 61);
  EXPECT_EQ(image->height(), 37);
}

TEST_F(ClipboardTest, BitmapGoesOnAsBitmapAndReadsBack) {
  ScreenBitmap screen;
  ASSERT_TRUE(screen.create(23, 11));
  copyBitmapToClipboard(owner(), screen);
  const std::vector<UINT> list = formats();
  EXPECT_NE(std::find(list.begin(), list.end(), CF_BITMAP), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), gifClipboardFormat()), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), CF_TEXT), list.end());

  EXPECT_EQ(clipboardPictureFormat(owner()), static_cast<UINT>(CF_BITMAP));
  const auto image = loadGifFromClipboard(owner(), CF_BITMAP);
  ASSERT_EQ(image->frames().size(), 1u);
  EXPECT_EQ(image->width(), 23);
  EXPECT_EQ(image->height(), 11);
}

// Each failed copy releases what it made for the clipboard: the bitmap copy
// and the global block. Counted over many presses, as a held clipboard
// makes every hotkey press fail.
TEST_F(ClipboardTest, AHeldClipboardCostsNoHandlesOrMemory) {
  ScreenBitmap screen;
  ASSERT_TRUE(screen.create(64, 48));
  // Noise: a GIF of about 100 KB, so a lost block shows on the heap.
  imaging::Bitmap noise(320, 320, 24);
  std::uint32_t seed = 7;
  for (int y = 0; y < noise.height(); ++y) {
    for (std::size_t x = 0; x < noise.stride(); ++x) {
      seed = seed * 1664525 + 1013904223;
      noise.row(y)[x] = static_cast<std::uint8_t>(seed >> 24);
    }
  }
  ASSERT_GT(liveGdiObjects(), 0u) << "no way to count GDI objects";
  {
    // The count is of this process's objects: a new bitmap shows.
    const std::size_t before = liveGdiObjects();
    ui::BitmapHandle probe(CreateBitmap(4, 4, 1, 32, nullptr));
    ASSERT_EQ(liveGdiObjects(), before + 1);
  }

  ClipboardHolder holder;
  ASSERT_TRUE(holder.holds(owner())) << "the other process did not take the clipboard";
  auto failsBusy = [&](auto&& copy) {
    try {
      copy();
    } catch (const Error& e) {
      return std::string(e.what()) == "Zwischenablage kann nicht geöffnet werden";
    }
    return false;
  };
  // One round first: the system's own first-use allocations settle.
  ASSERT_TRUE(failsBusy([&] { copyBitmapToClipboard(owner(), screen); }));
  ASSERT_TRUE(failsBusy([&] { copyGifToClipboard(owner(), noise, 1, 0); }));
  const std::size_t objects = liveGdiObjects();
  const std::size_t bytes = processHeapBytes();
  constexpr int kPresses = 10;
  for (int press = 0; press < kPresses; ++press) {
    ASSERT_TRUE(failsBusy([&] { copyBitmapToClipboard(owner(), screen); }));
    ASSERT_TRUE(failsBusy([&] { copyGifToClipboard(owner(), noise, 1, 0); }));
  }
  EXPECT_EQ(liveGdiObjects(), objects);
  // A lost block per press would add about a megabyte.
  EXPECT_LT(processHeapBytes(), bytes + 256 * 1024);
}

TEST_F(ClipboardTest, UnreadableContentIsReportedInGerman) {
  EXPECT_EQ(errorText([](HWND owner) { clipboardPictureFormat(owner); }, owner()),
            "Ungültiges Zwischenablagenformat");
  EXPECT_EQ(errorText([](HWND owner) { loadGifFromClipboard(owner, CF_TEXT); }, owner()),
            "Format der Zwischenablage wird nicht unterstützt");
  // The format is known but the clipboard has none of it.
  EXPECT_EQ(
      errorText([](HWND owner) { loadGifFromClipboard(owner, gifClipboardFormat()); }, owner()),
      "Format der Zwischenablage wird nicht unterstützt");
}

}  // namespace
}  // namespace klipora::capture
