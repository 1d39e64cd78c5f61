/*
 * Checks ResizeFields, which keeps pixel and percent fields for width and height against the
 * picture size, and checks parseFieldText. In pixel mode only the pixel fields are enabled, and
 * editing one recomputes its percentage. In percent mode it is the reverse, with width and height
 * handled independently. Pixels stay within 1..32767 and percentages within 1..100. Leaving a
 * field with text that is not an integer puts back the picture size, not the last value typed.
 */
#include "viewer/resize_fields.h"

#include <gtest/gtest.h>

namespace klipora::viewer {
namespace {

using F = ResizeField;

TEST(ResizeFields, OpensAtThePictureSizeInPixelMode) {
  const ResizeFields fields(800, 600);
  EXPECT_EQ(fields.mode(), ResizeMode::pixels);
  EXPECT_EQ(fields.value(F::width), 800);
  EXPECT_EQ(fields.value(F::height), 600);
  EXPECT_EQ(fields.value(F::widthPercent), 100);
  EXPECT_EQ(fields.value(F::heightPercent), 100);
  EXPECT_TRUE(fields.enabled(F::width));
  // A new object starts in pixel mode, so the percent fields are disabled.
  EXPECT_FALSE(fields.enabled(F::heightPercent));
}

TEST(ResizeFields, PixelModeRecomputesThePercentages) {
  ResizeFields fields(800, 600);
  fields.change(F::width, 400);
  EXPECT_EQ(fields.value(F::widthPercent), 50);
  EXPECT_EQ(fields.value(F::heightPercent), 100);
  EXPECT_EQ(fields.value(F::height), 600);  // no aspect lock
  // 12 / 8 = 1.5 -> 2, 20 / 8 = 2.5 -> 2 (half to even), 4 / 8 -> 0 -> 1.
  const std::pair<int, int> cases[] = {{12, 2}, {20, 2}, {28, 4}, {4, 1}, {32767, 100}};
  // The last case: 32767 of 800 pixels is about 4096 percent, clamped to 100.
  for (const auto& [width, percent] : cases) {
    fields.change(F::width, width);
    EXPECT_EQ(fields.value(F::widthPercent), percent) << width;
  }
}

TEST(ResizeFields, PercentModeRecomputesThePixelSizes) {
  ResizeFields fields(1280, 800);
  fields.setMode(ResizeMode::percent);
  EXPECT_TRUE(fields.enabled(F::widthPercent));
  EXPECT_FALSE(fields.enabled(F::width));
  fields.change(F::widthPercent, 50);
  fields.change(F::heightPercent, 50);
  EXPECT_EQ(fields.value(F::width), 640);
  EXPECT_EQ(fields.value(F::height), 400);

  ResizeFields odd(5, 7);
  odd.setMode(ResizeMode::percent);
  odd.change(F::widthPercent, 50);   // 2.5 -> 2
  odd.change(F::heightPercent, 50);  // 3.5 -> 4
  EXPECT_EQ(odd.value(F::width), 2);
  EXPECT_EQ(odd.value(F::height), 4);
  odd.change(F::widthPercent, 1);  // 0.05 -> at least 1 pixel
  EXPECT_EQ(odd.value(F::width), 1);
}

TEST(ResizeFields, ValuesStayInTheirRanges) {
  ResizeFields fields(100, 100);
  // 40000 is above the 32767 limit and 0 is below the minimum of 1.
  fields.change(F::width, 40000);
  fields.change(F::height, 0);
  EXPECT_EQ(fields.value(F::width), 32767);
  EXPECT_EQ(fields.value(F::height), 1);
  fields.setMode(ResizeMode::percent);
  fields.change(F::widthPercent, 150);
  fields.change(F::heightPercent, -3);
  EXPECT_EQ(fields.value(F::widthPercent), 100);
  EXPECT_EQ(fields.value(F::heightPercent), 1);
  // Percentages are clamped first, then turned back into pixels: 150 becomes 100 percent of 100
  // pixels, and -3 becomes 1 percent, which is 1 pixel.
  EXPECT_EQ(fields.value(F::width), 100);
  EXPECT_EQ(fields.value(F::height), 1);
}

TEST(ResizeFields, LeavingAFieldTakesANumberOrResetsIt) {
  ResizeFields fields(800, 600);
  fields.change(F::width, 300);
  // Unparseable text discards the earlier change to 300 and restores the picture width, together
  // with its percentage.
  fields.leave(F::width, "12a");
  EXPECT_EQ(fields.value(F::width), 800);
  EXPECT_EQ(fields.value(F::widthPercent), 100);
  fields.leave(F::height, " 300 ");
  EXPECT_EQ(fields.value(F::height), 300);
  // 300 of the 600-pixel height is 50 percent, and the surrounding blanks are accepted.
  EXPECT_EQ(fields.value(F::heightPercent), 50);
  // An empty field also resets to the picture height.
  fields.leave(F::height, "");
  EXPECT_EQ(fields.value(F::height), 600);

  fields.setMode(ResizeMode::percent);
  fields.change(F::widthPercent, 25);
  fields.leave(F::widthPercent, "x");
  EXPECT_EQ(fields.value(F::widthPercent), 100);
  EXPECT_EQ(fields.value(F::width), 800);
}

TEST(ParseFieldText, IntegersOnly) {
  // Only a whole decimal number with one optional sign and optional blanks around it parses. Inner
  // blanks, double signs, decimals and values too large for int all give nullopt.
  const std::pair<const char*, std::optional<int>> cases[] = {{"42", 42},
                                                              {" 42 ", 42},
                                                              {"+7", 7},
                                                              {"-5", -5},
                                                              {"12a", std::nullopt},
                                                              {"", std::nullopt},
                                                              {"  ", std::nullopt},
                                                              {"+-5", std::nullopt},
                                                              {"1 2", std::nullopt},
                                                              {"99999999999", std::nullopt},
                                                              {"4.5", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(parseFieldText(text), value) << text;
}

}  // namespace
}  // namespace klipora::viewer
