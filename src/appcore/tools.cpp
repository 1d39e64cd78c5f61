/*
 * Holds the one shared TMyTools instance and the byte-wise case helpers. LowerCaseTable folds
 * every byte once and PosNoCase compares through it, so both follow the operating system's idea of
 * lower case for bytes above 127. The other tools hand off to base helpers or change only a fixed
 * set of bytes.
 */
#include "appcore/tools.h"

#include "base/ascii.h"
#include "base/zero_pad.h"

namespace klipora {

const TMyTools MyTools;

const std::array<unsigned char, 256>& LowerCaseTable() {
  // The static local is built once, on the first call. The lambda fills all 256 entries. For
  // example, 'Q' (81) becomes 'q' (113).
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
      if (c >= 'A' && c <= 'Z') {
        t[i] = static_cast<unsigned char>(c + 32);
      } else if (c >= 128) {
        t[i] = platformLowerCase(c);
      } else {
        t[i] = c;
      }
    }
    return t;
  }();
  return table;
}

int PosNoCase(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  const auto& lower = LowerCaseTable();
  const auto fold = [&](char c) { return lower[static_cast<unsigned char>(c)]; };
  // Every start from which the whole pattern still fits is tried. For pattern "ab" in "xAB", start
  // 1 matches, and the call returns 2.
  for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < pattern.size() && fold(text[start + i]) == fold(pattern[i])) ++i;
    if (i == pattern.size()) return static_cast<int>(start + 1);
  }
  return 0;
}

std::string TMyTools::RemoveBlanks(std::string_view text) const {
  return ascii::removeBlanks(text);
}

std::string TMyTools::ZeroPad(int width, std::int64_t value) const { return zeroPad(width, value); }

std::string TMyTools::UpperCaseGerman(std::string_view text) const {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // Each umlaut byte named in the header lies 32 above its capital, like the ASCII letters, so
    // the same subtraction serves both.
    if ((c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xF6 || c == 0xFC) {
      ch = static_cast<char>(c - 32);
    }
  }
  return out;
}

}  // namespace klipora
