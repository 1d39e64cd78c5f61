// info_strip_view: shows information strips for the e2e tests to look at.
//   info_strip_view PAGE...
// One window "Klipora Infoleiste" with one strip per page given, stacked,
// each 477 x 97 at 96 DPI and scaled to the screen's DPI. Prints the client
// area's screen rectangle ("client=X Y W H") once it is shown and runs until
// it is closed.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "app/info_strip.h"
#include "app/link_cursor.h"
#include "app/ui/handles.h"
#include "app/ui/window.h"

namespace {

using klipora::InfoStrip;

constexpr int kStripWidth = 477;
constexpr int kStripHeight = 97;

class ViewWindow : public klipora::ui::Window {
 public:
  ViewWindow(const std::vector<int>& pages, int dpi) : font_(formFont(dpi)) {
    registerClass(L"KliporaInfoStripView");
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // The client area fits the strips exactly. Two pages at 192 DPI give 954 x 388 pixels, and the
    // frame is added to that.
    RECT frame{0, 0, MulDiv(kStripWidth, dpi, 96),
               MulDiv(kStripHeight * static_cast<int>(pages.size()), dpi, 96)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    create(L"KliporaInfoStripView", L"Klipora Infoleiste", style, 0, 40, 40,
           frame.right - frame.left, frame.bottom - frame.top, nullptr);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The strips are stacked in 96-DPI units, and each is also given the dpi.
      const int top = kStripHeight * static_cast<int>(i);
      strips_.push_back(std::make_unique<InfoStrip>(
          hwnd(), RECT{0, top, kStripWidth, top + kStripHeight}, dpi, font_.get()));
      strips_.back()->showPage(pages[i]);
    }
  }
  ~ViewWindow() override {
    // The strips are destroyed before the window, while their parent still exists.
    strips_.clear();
    destroy();
  }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) {
      // Ends the GetMessageW loop in wmain, so closing the window ends the program.
      PostQuitMessage(0);
      return 0;
    }
    return defaultHandling(message, wParam, lParam);
  }

 private:
  static klipora::ui::FontHandle formFont(int dpi) {
    LOGFONTW font{};
    // A negative height sets the character height: 8 points is 11 pixels at 96 DPI.
    font.lfHeight = -MulDiv(8, dpi, 72);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    return klipora::ui::FontHandle(CreateFontIndirectW(&font));
  }

  klipora::ui::FontHandle font_;
  std::vector<std::unique_ptr<InfoStrip>> strips_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<int> pages;
  for (int i = 1; i < argc; ++i)
    pages.push_back(static_cast<int>(std::wcstol(argv[i], nullptr, 10)));
  if (pages.empty()) {
    std::fputs("usage: info_strip_view PAGE...\n", stderr);
    return 2;
  }
  // Loaded before any strip is created.
  klipora::loadLinkCursor(GetModuleHandleW(nullptr));
  klipora::ui::WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  ViewWindow window(pages, dpi);
  ShowWindow(window.hwnd(), SW_SHOW);
  UpdateWindow(window.hwnd());
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  // Converts the two corners of the client rectangle into screen coordinates.
  MapWindowPoints(window.hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::printf("client=%ld %ld %ld %ld\n", client.left, client.top, client.right - client.left,
              client.bottom - client.top);
  // Flushing makes the line readable through a pipe while the program keeps running.
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
