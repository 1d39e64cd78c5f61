/*
 * Converts between the hotkey control's packed word (key in the low byte, HOTKEYF_ flags in the
 * high byte) and the program's shortcut value, whose modifiers are bits 13 to 15. Reading
 * re-encodes the control's flags into those bits. Writing encodes them back and adds the extended
 * flag for navigation keys. Edits in the control reach onChange.
 */
#include "app/ui/hotkey_edit.h"

#include <commctrl.h>

namespace klipora::ui {
namespace {

// The modifier bits lie above the 13 key bits that kKeyMask keeps.
constexpr std::uint16_t kShift = 0x2000;
constexpr std::uint16_t kCtrl = 0x4000;
constexpr std::uint16_t kAlt = 0x8000;
constexpr std::uint16_t kKeyMask = 0x1FFF;

// Keys of the extended block: the control names them right only with the flag.
bool isExtendedKey(unsigned key) {
  return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE ||
         key == VK_DIVIDE || key == VK_NUMLOCK;
}

}  // namespace

HotKeyEdit::HotKeyEdit(const ControlArgs& args) {
  createSystem(args, HOTKEY_CLASSW, WS_TABSTOP, WS_EX_CLIENTEDGE);
}

std::uint16_t HotKeyEdit::shortcut() const {
  const auto value = static_cast<WORD>(SendMessageW(hwnd(), HKM_GETHOTKEY, 0, 0));
  const BYTE key = LOBYTE(value);
  // Modifiers without a key count as no shortcut: Ctrl alone reads as 0.
  if (key == 0) return 0;
  // HOTKEYF_EXT is dropped here; setShortcut works it out again from the key.
  const BYTE modifiers = HIBYTE(value);
  std::uint16_t shortcut = key;
  if (modifiers & HOTKEYF_SHIFT) shortcut |= kShift;
  if (modifiers & HOTKEYF_CONTROL) shortcut |= kCtrl;
  if (modifiers & HOTKEYF_ALT) shortcut |= kAlt;
  return shortcut;
}

void HotKeyEdit::setShortcut(std::uint16_t shortcut) {
  const unsigned key = shortcut & kKeyMask;
  // The control holds one byte of key: anything larger is no key it can show.
  if (key == 0 || key > 0xFF) {
    SendMessageW(hwnd(), HKM_SETHOTKEY, 0, 0);
    return;
  }
  BYTE modifiers = 0;
  if (shortcut & kShift) modifiers |= HOTKEYF_SHIFT;
  if (shortcut & kCtrl) modifiers |= HOTKEYF_CONTROL;
  if (shortcut & kAlt) modifiers |= HOTKEYF_ALT;
  // Example: Ctrl+Delete becomes key VK_DELETE with HOTKEYF_CONTROL | HOTKEYF_EXT.
  if (isExtendedKey(key)) modifiers |= HOTKEYF_EXT;
  SendMessageW(hwnd(), HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(key), modifiers), 0);
}

bool HotKeyEdit::onCommand(WORD code) {
  if (code != EN_CHANGE || !onChange) return false;
  onChange();
  return true;
}

}  // namespace klipora::ui
