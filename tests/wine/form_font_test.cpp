// The form font: Wine must give "Tahoma" itself, not a substitute, so that
// the forms are laid out as on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/ui/handles.h"

namespace klipora {
namespace {

std::wstring faceOf(const wchar_t* face, int weight) {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  const ui::FontHandle handle(CreateFontIndirectW(&font));
  ui::WindowDc dc(nullptr);
  ui::SelectObjectScope select(dc.get(), handle.get());
  wchar_t name[LF_FACESIZE] = {};
  GetTextFaceW(dc.get(), LF_FACESIZE, name);
  // The family the font really comes from, also when the face is substituted.
  OUTLINETEXTMETRICW metrics[4] = {};
  if (GetOutlineTextMetricsW(dc.get(), sizeof metrics, metrics) == 0) return L"?";
  const auto* bytes = reinterpret_cast<const char*>(metrics);
  const std::wstring family(reinterpret_cast<const wchar_t*>(
      bytes + reinterpret_cast<std::uintptr_t>(metrics[0].otmpFamilyName)));
  return std::wstring(name) + L"/" + family;
}

TEST(FormFontTest, TahomaIsTheRealFontInBothWeights) {
  EXPECT_EQ(faceOf(L"Tahoma", FW_NORMAL), L"Tahoma/Tahoma");
  EXPECT_EQ(faceOf(L"Tahoma", FW_BOLD), L"Tahoma/Tahoma");
}

}  // namespace
}  // namespace klipora
