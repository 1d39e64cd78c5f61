/*
 * Reads, writes and deletes this program's value under the current user's Run registry key.
 * AutostartPath builds the expected command from the short executable folder and the long file
 * name. IsAutostartEnabled compares the stored string with that command, and SetAutostart either
 * writes the command or deletes the value after that comparison succeeds. Each access opens its
 * own RunKey with only the rights it needs, and a failed write or delete is shown with its status
 * code.
 */
#include "app/autostart.h"

#include <windows.h>

#include <string_view>

#include "app/message_box.h"
#include "app/module_paths.h"
#include "app/ui/wide_text.h"
#include "appcore/autostart_path.h"
#include "base/strings.h"

namespace klipora {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Klipora";

// An open registry key, closed on every path.
class RunKey {
 public:
  explicit RunKey(REGSAM access) {
    // On failure key_ is reset to null, so get() is the only test callers need and the destructor
    // closes nothing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, access, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  RunKey(const RunKey&) = delete;
  RunKey& operator=(const RunKey&) = delete;
  ~RunKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The value as text; false when it is missing or not a string.
bool readValue(HKEY key, std::wstring& text) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, kValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return false;
  }
  // Room for a terminator the stored value may lack.
  std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                       &size) != ERROR_SUCCESS) {
    return false;
  }
  buffer.resize(size / sizeof(wchar_t));
  text = buffer.substr(0, buffer.find(L'\0'));
  return true;
}

std::string fileNameOf(const std::string& path) {
  // A path without a separator gives npos, and npos plus one wraps to 0, so a bare name comes back
  // whole.
  return path.substr(path.find_last_of("\\/") + 1);
}

void reportFailure(const char* sentence, LSTATUS code) {
  ShowMessageBox(sentence + std::to_string(code), text::AppTitle, mkError, btOK);
}

}  // namespace

std::string AutostartPath() {
  return autostartPath(shortExecutableFolder(), fileNameOf(executablePath()));
}

bool IsAutostartEnabled() {
  const std::string path = AutostartPath();
  const RunKey key(KEY_QUERY_VALUE);
  if (!key.get()) return false;
  std::wstring value;
  return readValue(key.get(), value) && autostartValueMatches(ui::toUtf8(value), path);
}

void SetAutostart(bool on) {
  const std::string path = AutostartPath();
  if (on) {
    const RunKey key(KEY_SET_VALUE);
    if (!key.get()) return;
    const std::wstring data = ui::toWide(path);
    // The byte count includes the terminating null that REG_SZ data carries.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS result = RegSetValueExW(key.get(), kValueName, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    if (result != ERROR_SUCCESS) reportFailure(text::AutostartCannotSet, result);
    return;
  }
  if (!IsAutostartEnabled()) return;
  const RunKey key(KEY_SET_VALUE);
  if (!key.get()) return;
  const LSTATUS result = RegDeleteValueW(key.get(), kValueName);
  if (result != ERROR_SUCCESS) reportFailure(text::AutostartCannotDelete, result);
}

}  // namespace klipora
