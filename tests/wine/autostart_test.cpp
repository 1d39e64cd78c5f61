/*
 * Uses the real registry to check SetAutostart and IsAutostartEnabled, which keep this program's
 * value under the current user's Run key. The fixture saves any existing Klipora value, removes it
 * for the test and restores it afterwards. The value written must equal autostartPath built from
 * the short executable folder and the file name. A copy that differs only in case counts as
 * enabled, while another program's path is left alone when unticking.
 */
#include "app/autostart.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "app/module_paths.h"
#include "app/ui/wide_text.h"
#include "appcore/autostart_path.h"

namespace klipora {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::wstring> runValue() {
  wchar_t buffer[1024] = {};
  // The size passed leaves the last wchar_t of the zeroed buffer unused, so the string built at
  // the end always finds a terminating zero.
  DWORD size = sizeof buffer - sizeof(wchar_t);
  // Any failure, including a missing value or one longer than the buffer, reads as no entry.
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Klipora", RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

void setRunValue(const std::wstring& value) {
  // The byte count includes the terminating zero.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Klipora", REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// The result is ignored, so removing a value that is not there is harmless.
void removeRunValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Klipora"); }

// Puts back whatever entry the prefix had before the test.
class AutostartTest : public testing::Test {
 protected:
  // The old value is read before it is removed. The destructor clears whatever the test left and
  // writes the saved value back.
  AutostartTest() : saved_(runValue()) { removeRunValue(); }
  ~AutostartTest() override {
    removeRunValue();
    if (saved_) setRunValue(*saved_);
  }

 private:
  std::optional<std::wstring> saved_;
};

TEST_F(AutostartTest, TickingWritesTheUpperCaseShortPathAndUntickingRemovesIt) {
  EXPECT_FALSE(IsAutostartEnabled());
  SetAutostart(true);
  const std::string executable = executablePath();
  const std::string expected =
      autostartPath(shortExecutableFolder(), executable.substr(executable.rfind('\\') + 1));
  EXPECT_EQ(expected, AutostartPath());
  ASSERT_TRUE(runValue());
  EXPECT_EQ(ui::toUtf8(*runValue()), expected);
  EXPECT_TRUE(expected.ends_with("\\WINE_SHELL_TESTS.EXE")) << expected;
  EXPECT_TRUE(IsAutostartEnabled());

  SetAutostart(false);
  EXPECT_FALSE(runValue());
  EXPECT_FALSE(IsAutostartEnabled());
  // Switching off again with nothing there changes nothing.
  SetAutostart(false);
  EXPECT_FALSE(runValue());
}

TEST_F(AutostartTest, ALowerCaseCopyCountsAndAnotherProgramsEntryStays) {
  std::wstring lower = ui::toWide(AutostartPath());
  // CharLowerW converts in place, so the stored value differs from the program's path only in
  // case.
  CharLowerW(lower.data());
  setRunValue(lower);
  EXPECT_TRUE(IsAutostartEnabled());
  SetAutostart(false);
  EXPECT_FALSE(runValue());

  // A path that is not this program's, which unticking must keep.
  const std::wstring elsewhere = L"C:\\PROGRAM FILES\\KLIPORA\\KLIPORA.EXE";
  setRunValue(elsewhere);
  EXPECT_FALSE(IsAutostartEnabled());
  SetAutostart(false);
  EXPECT_EQ(runValue(), elsewhere);
  // Ticking replaces it with this program's path.
  SetAutostart(true);
  EXPECT_EQ(ui::toUtf8(runValue().value_or(L"")), AutostartPath());
}

}  // namespace
}  // namespace klipora
