/*
 * Implements the helper-process commands that set up what the capture tests need: a window showing
 * a computed colour pattern, hotkeys registered by this process, the clipboard held open, timings
 * of a capture, and a count of GDI objects. The commands that take a list of arguments return 2
 * when it is malformed, 1 when the setup or measurement fails and 0 otherwise. They report results
 * as fact lines. showTestWindow registers the window class whose procedure paints the pattern,
 * destroys the window when its life timer fires and ends the command's message loop through
 * WM_QUIT.
 */
#include "ui_fixtures.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "gdi_objects.h"
#include "ui_bitmap.h"
#include "ui_input.h"
#include "ui_text.h"
#include "ui_windows.h"

namespace klipora::uihelper {
namespace {

constexpr wchar_t kTestWindowClass[] = L"KliporaTestWindow";
// Id of the timer that showTestWindow sets to LIFE_MS; testWindowProc destroys the window only for
// this id.
constexpr UINT_PTR kLifeTimer = 1;

// Parses base 10 and stops at the first non-digit: "12ms" gives 12, and text with no leading
// digits gives 0.
int number(const std::wstring& text) {
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// Fills a 32-bit BGRX buffer the size of the client area, each channel taken from the coordinates
// and wrapped mod 256 by the uint8 cast. For example, pixel (10, 20) gets blue (10+20)*7 = 210,
// green 20*5 = 100 and red 10*3 = 30. The fourth byte keeps the vector's zero.
void paintPattern(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  // A popup may be 0 x 0, so the buffer and blit are skipped, but BeginPaint and EndPaint still
  // pair up so the update region is validated.
  if (width > 0 && height > 0) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = static_cast<std::uint8_t>((x + y) * 7);  // blue
        p[1] = static_cast<std::uint8_t>(y * 5);        // green
        p[2] = static_cast<std::uint8_t>(x * 3);        // red
      }
    }
    // The negative height from topDownBitmapInfo makes row 0 the top, matching the y order of the
    // buffer.
    BITMAPINFO info = topDownBitmapInfo(width, height, 32);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info,
                      DIB_RGB_COLORS);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paintPattern(window);
      return 0;
    // DestroyWindow leads to WM_DESTROY, whose WM_QUIT makes GetMessageW return 0 and ends
    // showTestWindow.
    case WM_TIMER:
      if (wParam == kLifeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Formats "L T R B", separated by spaces.
std::string rectText(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

}  // namespace

int showTestWindow(const std::vector<std::wstring>& args) {
  // The arguments are STYLE X Y WIDTH HEIGHT LIFE_MS; any style other than "framed" or "popup"
  // returns 2.
  if (args.size() != 6) return 2;
  const std::wstring& style = args[0];
  const int x = number(args[1]), y = number(args[2]);
  const int width = number(args[3]), height = number(args[4]);
  const int life = number(args[5]);
  DWORD windowStyle = WS_OVERLAPPEDWINDOW;
  if (style == L"popup") {
    windowStyle = WS_POPUP;
  } else if (style != L"framed") {
    return 2;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = testWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kTestWindowClass;
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, kTestWindowClass, L"Klipora Testfenster", windowStyle, x, y,
                                width, height, nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) {
    fact("error", "cannot create the window");
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  // Once more after mapping: window managers place new windows on the screen.
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(window);
  bringToForeground(window);
  // The timer fires only while messages are dispatched, by the pumping loop below or by the final
  // GetMessageW loop.
  SetTimer(window, kLifeTimer, static_cast<UINT>(life), nullptr);
  // Let the window manager place it before its rectangles are reported.
  MSG message;
  const DWORD start = GetTickCount();
  // Pumps messages for 300 ms. The unsigned DWORD difference stays correct even if GetTickCount
  // wraps.
  while (GetTickCount() - start < 300) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
  printWindowFacts(window);
  RECT client{};
  GetClientRect(window, &client);
  // The two POINTs of the RECT are mapped to screen coordinates. For example, a 200 x 100 client
  // area whose origin is at (50, 60) reports "50 60 250 160".
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  fact("client", rectText(client));
  // Printed last, after every other fact, so a test reading "ready=1" has all of the window's
  // facts already.
  fact("ready", "1");
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// The arguments are HOLD_MS followed by one or more chords. Ids count up from 1 per chord and are
// registered with no window, so they belong to this thread. A chord that does not parse returns 2
// before the hold.
int takeHotKeys(const std::vector<std::wstring>& args) {
  if (args.size() < 2) return 2;
  const int hold = number(args[0]);
  int id = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    UINT modifiers = 0, key = 0;
    if (!parseChord(args[i], modifiers, key)) return 2;
    // A failed registration is reported as 0 rather than treated as an error: it shows that
    // another process already holds the chord.
    const bool taken = RegisterHotKey(nullptr, id++, modifiers, key) != FALSE;
    fact("hotkey", escaped(args[i]) + "\t" + (taken ? "1" : "0"));
  }
  Sleep(static_cast<DWORD>(hold));
  // id ends one past the last id used, so this releases ids 1 through id-1, the same ids that were
  // registered.
  for (int i = 1; i < id; ++i) UnregisterHotKey(nullptr, i);
  return 0;
}

int holdClipboard(const std::vector<std::wstring>& args) {
  if (args.size() != 1) return 2;
  // Opens with no owner window. If another process has the clipboard open, this fails and prints
  // "held=0".
  if (!OpenClipboard(nullptr)) {
    fact("held", "0");
    return 1;
  }
  fact("held", "1");
  // For as long as this sleep lasts, OpenClipboard fails in other processes.
  Sleep(static_cast<DWORD>(number(args[0])));
  CloseClipboard();
  return 0;
}

int timeCapture(const std::vector<std::wstring>& args) {
  if (args.size() != 3) return 2;
  const std::wstring& file = args[1];
  // The timeout is parsed as an integer and then widened to double.
  const double timeout = number(args[2]);
  LARGE_INTEGER frequency{}, start{}, now{};
  QueryPerformanceFrequency(&frequency);
  auto elapsedMs = [&] {
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  // Read before the press, so any change after the press counts as the first clipboard change.
  const DWORD sequence = GetClipboardSequenceNumber();
  QueryPerformanceCounter(&start);
  if (!pressChord(args[0])) return 2;
  double clipboard = -1, created = -1, written = -1;
  // Polls about every millisecond until the file is finished or the timeout passes. Each stage is
  // recorded once, and stays -1 if it is never reached.
  while (written < 0 && elapsedMs() < timeout) {
    if (clipboard < 0 && GetClipboardSequenceNumber() != sequence) clipboard = elapsedMs();
    if (created < 0 && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
      created = elapsedMs();
    }
    if (created >= 0) {
      // Opening without sharing succeeds only once the writer has closed it.
      HANDLE handle =
          CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        written = elapsedMs();
      }
    }
    Sleep(1);
  }
  fact("clipboard_ms", std::to_string(clipboard));
  fact("created_ms", std::to_string(created));
  fact("written_ms", std::to_string(written));
  // Success needs only the finished file; clipboard_ms may remain -1.
  return written >= 0 ? 0 : 1;
}

int countGdiObjects(HWND window) {
  // A null window returns 1 without printing a fact.
  if (!window) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::optional<std::size_t> count;
  if (const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid)) {
    count = gdiObjectsOf(process);
    CloseHandle(process);
  }
  // Prints "unknown" when the process cannot be opened or gdiObjectsOf yields no value.
  fact("gdi", count ? std::to_string(*count) : std::string("unknown"));
  return count ? 0 : 1;
}

}  // namespace klipora::uihelper
