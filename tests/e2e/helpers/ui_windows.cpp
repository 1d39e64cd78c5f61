/*
 * Finds and describes windows for the tests. Selector::matches applies the optional criteria,
 * findWindows checks every top-level window against them, and waitForWindows and waitUntilGone
 * repeat that search every 50 ms up to selector.timeoutMs. printWindowFacts and printControlFacts
 * report what they find as key=value facts. controlState adds each control type's visible value to
 * the control's line.
 */
#include "ui_windows.h"

// After windows.h.
#include <commctrl.h>

#include "ui_text.h"

namespace klipora::uihelper {

// Each criterion that is set narrows the match, so a selector with none set matches every window.
// The caption is fetched only when a caption criterion is set.
bool Selector::matches(HWND window) const {
  if (handle && *handle != window) return false;
  if (visibleOnly && !IsWindowVisible(window)) return false;
  if (windowClass && className(window) != *windowClass) return false;
  if (caption || captionPart) {
    const std::wstring text = windowCaption(window);
    if (caption && text != *caption) return false;
    if (captionPart && text.find(*captionPart) == std::wstring::npos) return false;
  }
  return true;
}

// EnumWindows visits only top-level windows. The lambda captures nothing, so it converts to the
// callback type, and Search reaches it through the LPARAM.
std::vector<HWND> findWindows(const Selector& selector) {
  struct Search {
    const Selector* selector;
    std::vector<HWND> found;
  } search{&selector, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (s->selector->matches(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Checks at least once, even with a zero timeout. Returns as soon as anything matches, or returns
// the empty list once timeoutMs has passed.
std::vector<HWND> waitForWindows(const Selector& selector) {
  const DWORD start = GetTickCount();
  for (;;) {
    auto found = findWindows(selector);
    if (!found.empty() || GetTickCount() - start >= selector.timeoutMs) return found;
    Sleep(50);
  }
}

// True as soon as nothing matches; false once timeoutMs has passed with a match still present.
bool waitUntilGone(const Selector& selector) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (findWindows(selector).empty()) return true;
    if (GetTickCount() - start >= selector.timeoutMs) return false;
    Sleep(50);
  }
}

// EnumChildWindows visits all descendants, not only direct children, so nested controls are
// included.
std::vector<HWND> childControls(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// Visible and either marked WS_EX_APPWINDOW, or unowned and not a tool window.
bool hasTaskbarEntry(HWND window) {
  if (!IsWindowVisible(window)) return false;
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (exStyle & WS_EX_APPWINDOW) return true;
  return GetWindow(window, GW_OWNER) == nullptr && !(exStyle & WS_EX_TOOLWINDOW);
}

void printWindowFacts(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  fact("window", hex(reinterpret_cast<ULONG_PTR>(window)));
  fact("class", className(window));
  fact("caption", windowCaption(window));
  fact("visible", IsWindowVisible(window) ? "1" : "0");
  fact("minimized", IsIconic(window) ? "1" : "0");
  fact("style", hex(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE))));
  fact("exstyle", hex(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE))));
  fact("owner", hex(reinterpret_cast<ULONG_PTR>(GetWindow(window, GW_OWNER))));
  fact("taskbar", hasTaskbarEntry(window) ? "1" : "0");
  fact("foreground", GetForegroundWindow() == window ? "1" : "0");
  fact("pid", std::to_string(pid));
  fact("focus", hex(reinterpret_cast<ULONG_PTR>(focusedControl(window))));
  RECT rect{};
  GetWindowRect(window, &rect);
  fact("rect", std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                   std::to_string(rect.right) + " " + std::to_string(rect.bottom));
  // The client area on the screen: left, top, width, height.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT client{};
  GetClientRect(window, &client);
  // The client rect's origin is 0,0, so right and bottom are the width and height. For example, a
  // 300 x 200 client area at screen (10, 40) reports "10 40 300 200".
  fact("client_area", std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
                          std::to_string(client.right) + " " + std::to_string(client.bottom));
  // WM_GETTEXT: the text a window reports for itself (a tool tip's tip).
  fact("text", windowText(window));
}

// Focus belongs to a thread, so this asks the window's GUI thread; the result is null if the query
// fails.
HWND focusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// What a user sees of a control beyond its text: the check of a button, the
// key of a hotkey control, the position of a track bar or up-down control,
// the selected entry of a combo box.
std::string controlState(HWND control, const std::wstring& cls) {
  // 2-second limit with SMTO_ABORTIFHUNG; result stays 0 if aborted. Sign extension through
  // LONG_PTR makes CB_ERR print as -1.
  const auto query = [control](UINT message) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, message, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<long long>(static_cast<LONG_PTR>(result));
  };
  if (_wcsicmp(cls.c_str(), L"Button") == 0) {
    return "\tchecked=" + std::to_string(query(BM_GETCHECK));
  }
  if (_wcsicmp(cls.c_str(), HOTKEY_CLASSW) == 0) {
    // The low word holds the virtual key in its low byte and the modifier flags in its high byte.
    return "\thotkey=" + std::to_string(query(HKM_GETHOTKEY) & 0xFFFF);
  }
  if (_wcsicmp(cls.c_str(), TRACKBAR_CLASSW) == 0) {
    return "\tpos=" + std::to_string(query(TBM_GETPOS));
  }
  if (_wcsicmp(cls.c_str(), UPDOWN_CLASSW) == 0) {
    // UDM_GETPOS32 returns its position as an int, so the value is narrowed before printing.
    return "\tpos=" + std::to_string(static_cast<int>(query(UDM_GETPOS32)));
  }
  if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) {
    return "\tselected=" + std::to_string(query(CB_GETCURSEL)) +
           "\tcount=" + std::to_string(query(CB_GETCOUNT));
  }
  if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) {
    return "\tselected=" + std::to_string(query(TCM_GETCURSEL));
  }
  return {};
}

// One line per control: tab-separated key=value fields, text last.
void printControlFacts(HWND window) {
  // One "control" fact per descendant, in enumeration order.
  for (HWND child : childControls(window)) {
    const std::wstring cls = className(child);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    std::string line = "id=" + std::to_string(GetDlgCtrlID(child)) + "\tclass=" + escaped(cls) +
                       "\tstyle=" + hex(style) +
                       "\tvisible=" + (IsWindowVisible(child) ? "1" : "0");
    line += "\thwnd=" + hex(reinterpret_cast<ULONG_PTR>(child)) +
            "\tenabled=" + (IsWindowEnabled(child) ? "1" : "0") + controlState(child, cls);
    RECT rect{};
    GetWindowRect(child, &rect);
    line += "\trect=" + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
            std::to_string(rect.right) + " " + std::to_string(rect.bottom);
    if (_wcsicmp(cls.c_str(), L"Edit") == 0) {
      DWORD_PTR passwordChar = 0;
      SendMessageTimeoutW(child, EM_GETPASSWORDCHAR, 0, 0, SMTO_ABORTIFHUNG, 2000, &passwordChar);
      // Counts as a password field when ES_PASSWORD is set or a password character is reported.
      line += "\tpassword=" + std::string((style & ES_PASSWORD) || passwordChar ? "1" : "0");
      if (passwordChar) {
        line += "\tpasswordchar=" + escaped(std::wstring(1, static_cast<wchar_t>(passwordChar)));
      }
    }
    line += "\ttext=" + escaped(windowText(child));
    fact("control", line);
  }
}

}  // namespace klipora::uihelper
