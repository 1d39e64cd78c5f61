/*
 * Registers the three capture hotkeys from the settings and maps a pressed hotkey's id to a
 * capture kind. registered_ records which registrations succeeded, so only those are unregistered.
 */
#include "app/hotkeys.h"

#include "app/message_box.h"
#include "base/strings.h"

namespace klipora {

bool captureKindForHotKey(WPARAM id, capture::TCaptureKind& kind) {
  for (int i = 0; i < 3; ++i) {
    if (id == static_cast<WPARAM>(kHotKeyIds[i])) {
      // The position in kHotKeyIds is the kind, so both lists must keep the same order.
      kind = static_cast<capture::TCaptureKind>(i);
      return true;
    }
  }
  return false;
}

void HotKeys::RegisterHotKeys(const TSettings& settings) {
  UnregisterHotKeys();
  const TShortCut keys[3] = {settings.HotKey1, settings.HotKey2, settings.HotKey3};
  for (int i = 0; i < 3; ++i) {
    // A zero shortcut is unset and stays unregistered.
    if (keys[i] == 0) continue;
    registered_[i] = RegisterHotKey(owner_, kHotKeyIds[i], ShortCutToModifiers(keys[i]),
                                    ShortCutToVirtualKey(keys[i])) != 0;
    if (!registered_[i]) {
      ShowMessageBox(std::string(text::HotKeyRefusedBefore) + ShortCutToText(keys[i]) +
                         text::HotKeyRefusedAfter,
                     "", mkError, btOK);
    }
  }
}

void HotKeys::UnregisterHotKeys() {
  for (int i = 0; i < 3; ++i) {
    if (registered_[i]) UnregisterHotKey(owner_, kHotKeyIds[i]);
  }
  registered_ = {};
}

}  // namespace klipora
