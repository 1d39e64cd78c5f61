/*
 * Tests the ASCII-only text helpers: trimming by a given set of characters, case changes and
 * comparisons that touch only A to Z, and digit values by base.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

namespace klipora::ascii {
namespace {

TEST(Ascii, TrimTakesOnlyTheGivenBlanksFromBothEnds) {
  const struct {
    std::string_view text, blanks, trimmed;
  } cases[] = {
      {" \tword \t", " \t", "word"}, {"  ", " \t", ""},     {"", " \t", ""},
      {"\ta b\t", " ", "\ta b\t"},   {" a b ", " ", "a b"}, {"\x1A x \v", " \v\x1A", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.text, c.blanks), c.trimmed) << c.text;
}

TEST(Ascii, OnlyAsciiLettersChangeCase) {
  // Windows-1252 umlauts and UTF-8 lead bytes stay as they are.
  EXPECT_EQ(lowerCase("AbZ-\xC4\xD6@[`{"), "abz-\xC4\xD6@[`{");
  EXPECT_EQ(upperCase("abz-\xE4\xF6@[`{"), "ABZ-\xE4\xF6@[`{");
  EXPECT_TRUE(equalsNoCase("Content-Length", "content-LENGTH"));
  EXPECT_FALSE(equalsNoCase("\xC4", "\xE4"));
  // Texts of different length are not equal, and a text shorter than the suffix does not end with
  // it.
  EXPECT_FALSE(equalsNoCase("ab", "abc"));
  EXPECT_TRUE(startsWithNoCase("IMAGE0001.GIF", "image"));
  EXPECT_TRUE(endsWithNoCase("IMAGE0001.GIF", ".gif"));
  EXPECT_FALSE(endsWithNoCase("gif", ".gif"));
}

TEST(Ascii, DigitValuesByBase) {
  EXPECT_EQ(digitValue('7'), 7);
  // Base 10 is the default. In base 16, letters count in either case, and -1 means the character
  // is not a digit.
  EXPECT_EQ(digitValue('a'), -1);
  EXPECT_EQ(digitValue('a', 16), 10);
  EXPECT_EQ(digitValue('F', 16), 15);
  EXPECT_EQ(digitValue('g', 16), -1);
}

}  // namespace
}  // namespace klipora::ascii
