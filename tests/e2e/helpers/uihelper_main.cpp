// uihelper: drives other programs' windows for the end-to-end tests.
//
//   uihelper find       [selector]                 facts of every matching window
//   uihelper controls   [selector]                 facts of the first match and its controls
//   uihelper msgbox     [selector] [--press TEXT]  a message box: caption, text, icon, buttons
//   uihelper click      [selector] --button TEXT [--mouse]
//                                                  BM_CLICK on a button (--mouse: a real click)
//   uihelper settext    [selector] --edit N TEXT   set the text of the N-th edit (from 0)
//   uihelper type       [selector] --edit N TEXT   click into it, select all, type TEXT as keys
//   uihelper syscommand [selector] close|minimize|restore
//   uihelper keys       [selector] CHORD...        SendInput, e.g. alt+f4 (to the match, if any)
//   uihelper tabwalk    [selector] N [shift]       press Tab (Shift+Tab) N times; after each a
//                                                  "focus=" fact: hwnd, class and text
//   uihelper gone       [selector]                 wait until nothing matches
//   uihelper listview   [selector] [select|activate NAME]
//                                                  rows of the first list view; a real click
//                                                  or double click on the row named NAME
//   uihelper toolbar    [selector] N [press ID]    command ids of the N-th tool bar (from 0)
//                                                  with their enabled state; press sends one
//   uihelper window     STYLE X Y W H LIFE_MS      a window with known pixels (ui_fixtures.h)
//   uihelper hotkey     HOLD_MS CHORD...           take hotkeys for a while
//   uihelper holdclipboard HOLD_MS                 keep the clipboard open
//   uihelper timecapture CHORD FILE TIMEOUT_MS     time a hotkey's clipboard copy and file
//   uihelper timeshow CLASS TIMEOUT_MS restore|launch CMD|key CHORD
//                                                  time a window to be shown and painted
//   uihelper gdiobjects [selector]                 GDI objects of the window's process
//   uihelper savedialog [selector] NAME FILTER     fill a system save dialog and press Save
//                                                  (FILTER: 1-based index, 0 keeps it; NAME
//                                                  :cancel presses Cancel instead)
//
// selector: --class NAME --caption TEXT --caption-has TEXT --hwnd 0xN --visible
//           --timeout MS (default 5000; waiting for a match or for "gone")
// Output: one "key=value" line per fact (UTF-8; backslash, CR, LF and tab
// escaped as \\ \r \n \t); exit 0 on success, 1 when no window matched or
// the action failed, 2 on a usage error. Windows: window, class, caption,
// visible, minimized, style, exstyle, owner, taskbar, foreground, pid.
// Controls: "control=" with tab-separated id=, class=, style=, visible=,
// password= (edits), text= (last). Message boxes: caption, text, icon
// (exclamation, hand, question, asterisk or none), "button=ID<tab>TEXT" left
// to right; after a press: pressed, closed (1 when the box went away).
// List views: "row=CELL<tab>CELL...<tab>image=N<tab>selected=0|1" per row.
// Tool bars: "tool=ID<tab>enabled=0|1" per button.
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "ui_fixtures.h"
#include "ui_icon.h"
#include "ui_input.h"
#include "ui_lists.h"
#include "ui_text.h"
#include "ui_timing.h"
#include "ui_windows.h"

namespace klipora::uihelper {
namespace {

constexpr int kMessageTextId = 0xFFFF;

struct Options {
  std::wstring command;
  Selector selector;
  std::wstring press;
  std::wstring button;
  int edit = -1;
  bool mouse = false;
  std::vector<std::wstring> rest;
};

int usage() {
  std::fputs(
      "usage: uihelper "
      "find|controls|msgbox|click|settext|syscommand|keys|tabwalk|gone|window|hotkey|"
      "holdclipboard|timecapture|timeshow|gdiobjects|savedialog [options]\n",
      stderr);
  return 2;
}

bool parse(int argc, wchar_t** argv, Options& options) {
  if (argc < 2) return false;
  options.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::wstring arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == L"--visible") {
      options.selector.visibleOnly = true;
    } else if (arg == L"--mouse") {
      options.mouse = true;
    } else if (arg == L"--class" && hasValue) {
      options.selector.windowClass = argv[++i];
    } else if (arg == L"--caption" && hasValue) {
      options.selector.caption = argv[++i];
    } else if (arg == L"--caption-has" && hasValue) {
      options.selector.captionPart = argv[++i];
    } else if (arg == L"--hwnd" && hasValue) {
      options.selector.handle = reinterpret_cast<HWND>(std::wcstoull(argv[++i], nullptr, 0));
    } else if (arg == L"--timeout" && hasValue) {
      options.selector.timeoutMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
    } else if (arg == L"--press" && hasValue) {
      options.press = argv[++i];
    } else if (arg == L"--button" && hasValue) {
      options.button = argv[++i];
    } else if (arg == L"--edit" && hasValue) {
      options.edit = _wtoi(argv[++i]);
    } else if (arg.starts_with(L"--")) {
      return false;
    } else {
      options.rest.push_back(arg);
    }
  }
  return true;
}

HWND firstMatch(const Selector& selector) {
  const auto found = waitForWindows(selector);
  if (found.empty()) {
    fact("error", "no matching window");
    return nullptr;
  }
  return found.front();
}

bool sameText(const std::wstring& a, const std::wstring& b) {
  return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// Visible push buttons of a dialog, left to right.
std::vector<HWND> visibleButtons(HWND dialog) {
  std::vector<HWND> buttons;
  for (HWND child : childControls(dialog)) {
    if (sameText(className(child), L"Button") && IsWindowVisible(child)) buttons.push_back(child);
  }
  std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
  });
  return buttons;
}

// A button by its text (mnemonics ignored, any case) or by "#ID".
HWND findButton(HWND dialog, const std::wstring& wanted) {
  for (HWND button : visibleButtons(dialog)) {
    if (sameText(withoutMnemonics(windowText(button)), wanted)) return button;
    if (wanted.starts_with(L"#") && GetDlgCtrlID(button) == _wtoi(wanted.c_str() + 1))
      return button;
  }
  return nullptr;
}

bool clickButton(HWND dialog, HWND button, bool mouse = false) {
  fact("pressed", withoutMnemonics(windowText(button)));
  if (mouse) {
    if (!bringToForeground(dialog) || !clickWithMouse(button)) {
      fact("error", "mouse click failed");
      return false;
    }
  } else {
    DWORD_PTR ignored = 0;
    // The click may end the dialog and its process: do not wait for long.
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  }
  Selector closed;
  closed.handle = dialog;
  closed.visibleOnly = true;
  const bool gone = waitUntilGone(closed);
  fact("closed", gone ? "1" : "0");
  return true;
}

HWND iconStatic(HWND dialog) {
  for (HWND child : childControls(dialog)) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (sameText(className(child), L"Static") && (style & SS_TYPEMASK) == SS_ICON) return child;
  }
  return nullptr;
}

int messageBox(Options& options) {
  if (!options.selector.windowClass) options.selector.windowClass = L"#32770";
  options.selector.visibleOnly = true;
  HWND box = firstMatch(options.selector);
  if (!box) return 1;
  fact("window", hex(reinterpret_cast<ULONG_PTR>(box)));
  fact("caption", windowCaption(box));
  fact("text", windowText(GetDlgItem(box, kMessageTextId)));
  // Let the box finish painting before its pixels are read.
  bringToForeground(box);
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(150);
  const IconMatch icon = identifyStockIcon(iconStatic(box));
  fact("icon", icon.name);
  fact("icon_distance", std::to_string(icon.distance));
  for (HWND button : visibleButtons(box)) {
    fact("button", std::to_string(GetDlgCtrlID(button)) + "\t" +
                       escaped(withoutMnemonics(windowText(button))));
  }
  if (options.press.empty()) return 0;
  HWND button = findButton(box, options.press);
  if (!button) {
    fact("error", "no such button");
    return 1;
  }
  return clickButton(box, button) ? 0 : 1;
}

int click(const Options& options) {
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  HWND button = findButton(window, options.button);
  if (!button) {
    fact("error", "no such button");
    return 1;
  }
  return clickButton(window, button, options.mouse) ? 0 : 1;
}

HWND nthEdit(HWND window, int wanted) {
  int index = 0;
  for (HWND child : childControls(window)) {
    if (sameText(className(child), L"Edit") && index++ == wanted) return child;
  }
  fact("error", "no such edit control");
  return nullptr;
}

// settext replaces the text by message; type goes through the keyboard like
// a user, so key handlers run too.
int editText(const Options& options, bool asKeys) {
  if (options.edit < 0 || options.rest.size() != 1) return usage();
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  HWND edit = nthEdit(window, options.edit);
  if (!edit) return 1;
  DWORD_PTR ignored = 0;
  if (asKeys) {
    if (!bringToForeground(window) || !clickWithMouse(edit)) {
      fact("error", "cannot focus the edit control");
      return 1;
    }
    Sleep(100);
    SendMessageTimeoutW(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 2000, &ignored);
    if (!typeText(options.rest[0])) return 1;
    Sleep(200);  // let the keys arrive before the text is read back
  } else {
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(options.rest[0].c_str()),
                        SMTO_ABORTIFHUNG, 2000, &ignored);
  }
  fact("text", windowText(edit));
  return 0;
}

int sysCommand(const Options& options) {
  if (options.rest.size() != 1) return usage();
  const std::wstring& name = options.rest[0];
  WPARAM command = 0;
  if (name == L"close") command = SC_CLOSE;
  if (name == L"minimize") command = SC_MINIMIZE;
  if (name == L"restore") command = SC_RESTORE;
  if (!command) return usage();
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  return PostMessageW(window, WM_SYSCOMMAND, command, 0) ? 0 : 1;
}

int keys(const Options& options) {
  if (options.rest.empty()) return usage();
  const Selector& s = options.selector;
  if (s.windowClass || s.caption || s.captionPart || s.handle) {
    HWND window = firstMatch(s);
    if (!window) return 1;
    if (!bringToForeground(window)) {
      fact("error", "window did not come to the foreground");
      return 1;
    }
  }
  for (const auto& chord : options.rest) {
    if (!pressChord(chord)) {
      fact("error", "cannot press " + escaped(chord));
      return 1;
    }
    Sleep(50);
  }
  return 0;
}

HWND nthChild(HWND window, const wchar_t* wantedClass, int wanted) {
  int index = 0;
  for (HWND child : childControls(window)) {
    if (sameText(className(child), wantedClass) && index++ == wanted) return child;
  }
  return nullptr;
}

int listView(const Options& options) {
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  HWND list = nthChild(window, L"SysListView32", 0);
  if (!list) {
    fact("error", "no list view");
    return 1;
  }
  const auto rows = readListView(list);
  for (const auto& row : rows) {
    std::string line;
    for (const auto& cell : row.cells) line += escaped(cell) + "\t";
    fact("row",
         line + "image=" + std::to_string(row.image) + "\tselected=" + (row.selected ? "1" : "0"));
  }
  if (options.rest.empty()) return 0;
  if (options.rest.size() != 2) return usage();
  for (const auto& row : rows) {
    if (row.cells.empty() || row.cells[0] != options.rest[1]) continue;
    if (!bringToForeground(window)) {
      fact("error", "window did not come to the foreground");
      return 1;
    }
    const int x = row.bounds.left + 8, y = (row.bounds.top + row.bounds.bottom) / 2;
    return clickAt(x, y, options.rest[0] == L"activate") ? 0 : 1;
  }
  fact("error", "no such row");
  return 1;
}

int toolbar(const Options& options) {
  if (options.rest.empty()) return usage();
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  HWND bar = nthChild(window, L"ToolbarWindow32", _wtoi(options.rest[0].c_str()));
  if (!bar) {
    fact("error", "no such tool bar");
    return 1;
  }
  const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
  // Command ids are handed out from 100 in the order the buttons were added.
  for (int id = 100; id < 100 + count; ++id) {
    if (SendMessageW(bar, TB_COMMANDTOINDEX, id, 0) < 0) continue;
    fact("tool", std::to_string(id) +
                     "\tenabled=" + (SendMessageW(bar, TB_ISBUTTONENABLED, id, 0) ? "1" : "0"));
  }
  if (options.rest.size() == 1) return 0;
  if (options.rest.size() != 3 || options.rest[1] != L"press") return usage();
  const int id = _wtoi(options.rest[2].c_str());
  // What a click on the button sends to its parent.
  return PostMessageW(GetParent(bar), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(bar))
             ? 0
             : 1;
}

// The system's save dialog: the file name edit (1148, nested in a combo box
// on newer dialogs), the file type combo (1136), Save (Button 1) and Cancel
// (Button 2). The click is posted: an overwrite prompt may follow.
int saveDialog(Options& options) {
  if (options.rest.size() != 2) return usage();
  if (!options.selector.windowClass) options.selector.windowClass = L"#32770";
  options.selector.visibleOnly = true;
  HWND dialog = firstMatch(options.selector);
  if (!dialog) return 1;
  fact("window", hex(reinterpret_cast<ULONG_PTR>(dialog)));
  fact("caption", windowCaption(dialog));
  const std::wstring& name = options.rest[0];
  if (name == L":cancel") {
    HWND cancel = findButton(dialog, L"#2");
    if (!cancel) {
      fact("error", "no cancel button");
      return 1;
    }
    return clickButton(dialog, cancel) ? 0 : 1;
  }
  HWND nameEdit = nullptr;
  HWND filter = nullptr;
  for (HWND child : childControls(dialog)) {
    const int id = GetDlgCtrlID(child);
    if (id == 1148 && sameText(className(child), L"Edit")) nameEdit = child;
    if (id == 1136 && sameText(className(child), L"ComboBox")) filter = child;
  }
  if (!nameEdit) {
    fact("error", "no file name edit");
    return 1;
  }
  DWORD_PTR ignored = 0;
  const int filterIndex = _wtoi(options.rest[1].c_str());
  if (filterIndex > 0) {
    if (!filter) {
      fact("error", "no file type list");
      return 1;
    }
    SendMessageTimeoutW(filter, CB_SETCURSEL, filterIndex - 1, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    // What the list sends when a user picks an entry.
    for (const WORD code : {CBN_SELCHANGE, CBN_SELENDOK}) {
      SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(1136, code),
                          reinterpret_cast<LPARAM>(filter), SMTO_ABORTIFHUNG, 2000, &ignored);
    }
  }
  SendMessageTimeoutW(nameEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
  fact("text", windowText(nameEdit));
  HWND save = findButton(dialog, L"#1");
  if (!save) {
    fact("error", "no save button");
    return 1;
  }
  fact("pressed", withoutMnemonics(windowText(save)));
  return PostMessageW(save, BM_CLICK, 0, 0) ? 0 : 1;
}

int tabWalk(const Options& options) {
  if (options.rest.empty() || options.rest.size() > 2) return usage();
  const int count = _wtoi(options.rest[0].c_str());
  const bool back = options.rest.size() == 2 && options.rest[1] == L"shift";
  HWND window = firstMatch(options.selector);
  if (!window) return 1;
  if (!bringToForeground(window)) {
    fact("error", "window did not come to the foreground");
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    if (!pressChord(back ? L"shift+tab" : L"tab")) return 1;
    // The program moves the focus when it reads the key.
    HWND focus = nullptr;
    for (int wait = 0; wait < 20; ++wait) {
      Sleep(25);
      focus = focusedControl(window);
    }
    fact("focus", hex(reinterpret_cast<ULONG_PTR>(focus)) + "\t" + escaped(className(focus)) +
                      "\t" + escaped(windowText(focus)));
  }
  return 0;
}

int run(int argc, wchar_t** argv) {
  Options options;
  if (!parse(argc, argv, options)) return usage();
  const std::wstring& command = options.command;
  if (command == L"find") {
    const auto found = waitForWindows(options.selector);
    for (HWND window : found) printWindowFacts(window);
    fact("count", std::to_string(found.size()));
    return found.empty() ? 1 : 0;
  }
  if (command == L"controls") {
    HWND window = firstMatch(options.selector);
    if (!window) return 1;
    printWindowFacts(window);
    printControlFacts(window);
    return 0;
  }
  if (command == L"msgbox") return messageBox(options);
  if (command == L"click") return click(options);
  if (command == L"settext") return editText(options, false);
  if (command == L"type") return editText(options, true);
  if (command == L"syscommand") return sysCommand(options);
  if (command == L"keys") return keys(options);
  if (command == L"tabwalk") return tabWalk(options);
  if (command == L"gone") return waitUntilGone(options.selector) ? 0 : 1;
  if (command == L"listview") return listView(options);
  if (command == L"toolbar") return toolbar(options);
  if (command == L"window") return showTestWindow(options.rest);
  if (command == L"hotkey") return takeHotKeys(options.rest);
  if (command == L"holdclipboard") return holdClipboard(options.rest);
  if (command == L"timecapture") return timeCapture(options.rest);
  if (command == L"timeshow") return timeShow(options.rest);
  if (command == L"gdiobjects") return countGdiObjects(firstMatch(options.selector));
  if (command == L"savedialog") return saveDialog(options);
  return usage();
}

}  // namespace
}  // namespace klipora::uihelper

int wmain(int argc, wchar_t** argv) { return klipora::uihelper::run(argc, argv); }
