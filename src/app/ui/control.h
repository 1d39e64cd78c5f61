#pragma once
// Base of the toolkit's controls (SumatraPDF-style thin wrappers).
//
// A control is created on a parent window from ControlArgs: the parent, a
// rectangle in 96-DPI pixels relative to the parent's client area, its text
// and an optional id (0 picks a free one from 1000 up). The object must
// outlive its window's use and is found again through a window property, so
// the parent's Window base reflects WM_COMMAND, WM_NOTIFY and scroll messages
// to onCommand/onNotify/onScroll. Events are public std::function members of
// the concrete classes (onClick, onChange, onExit ...), assigned by the form.
//
//   ui::Button save({page, {8, 300, 75, 25}, "Speichern"});
//   save.onClick = [this] { OKBtnClick(); };
//
// The dialog base lays every control out again when the DPI changes
// (applyDpi: position from the 96-DPI rectangle, form font of that DPI).
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "app/ui/dpi.h"
#include "app/ui/window.h"

namespace klipora::ui {

struct ControlArgs {
  ControlArgs(HWND parentWindow, Rect96 rect96, std::string caption = {}, int controlId = 0)
      : parent(parentWindow), rect(rect96), text(std::move(caption)), id(controlId) {}
  HWND parent;
  Rect96 rect;
  std::string text;
  int id;
};

class Control : public Window {
 public:
  ~Control() override;

  // The toolkit object behind a window, or null.
  static Control* fromHwnd(HWND hwnd);

  int id() const { return id_; }
  HWND parent() const { return parent_; }
  const Rect96& rect96() const { return rect_; }
  void setRect96(const Rect96& rect);

  void setText(std::string_view text);
  std::string text() const;
  virtual void setEnabled(bool enabled);
  bool enabled() const;
  void setVisible(bool visible);
  bool visible() const;
  void setFocus();
  void setFontOptions(FontOptions options);
  // Every control but a continuing radio button starts a group, which ends
  // the radio group before it. A control placed between the buttons of one
  // radio group (an edit under its option) takes false.
  void setGroupStart(bool start);
  // Whether Tab stops at the control.
  void setTabStop(bool stop);
  bool tabStop() const;

  // Position and font for a DPI; controls with parts of their own extend it.
  virtual void applyDpi(int dpi);

  // Reflected notifications; true when handled.
  virtual bool onCommand(WORD /*code*/) { return false; }
  // With the sender's id, for controls that send several (tool bars).
  virtual bool onCommandFrom(WORD code, WORD /*id*/) { return onCommand(code); }
  virtual bool onNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  virtual bool onScroll(WORD /*code*/) { return false; }

 protected:
  Control() = default;
  // Creates a window of a system class (BUTTON, EDIT, a common control).
  void createSystem(const ControlArgs& args, const wchar_t* className, DWORD style,
                    DWORD exStyle = 0);
  // Creates a window of a Klipora class whose messages reach handleMessage.
  void createCustom(const ControlArgs& args, const wchar_t* className, DWORD style,
                    DWORD exStyle = 0);
  // Where applyDpi puts the window (rect96 scaled); combo boxes add their list.
  virtual RECT placement(int dpi) const { return scaleRect(rect_, dpi); }
  int dpi() const { return layoutDpi(parent_); }

 private:
  void registerObject();

  HWND parent_ = nullptr;
  Rect96 rect_;
  int id_ = 0;
  FontOptions font_;
};

// Runs the reflection: true when a control handled the message.
bool reflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Calls applyDpi on every toolkit control below `window`.
void applyDpiToChildren(HWND window, int dpi);

}  // namespace klipora::ui
