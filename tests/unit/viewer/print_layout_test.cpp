/*
 * Checks printRect against a table of picture sizes, printer resolutions and screen DPIs. The
 * picture is scaled from screen pixels to printer dots by the larger printer resolution and placed
 * at a 20-dot margin, and a screen DPI of 0 counts as 96.
 */
#include "viewer/print_layout.h"

#include <gtest/gtest.h>

namespace klipora::viewer {
namespace {

TEST(PrintRect, ScreenSizeFromTheLargerPrinterResolutionAtTheMargin) {
  struct Case {
    int width, height, dpiX, dpiY, screenDpi;
    PrintRect expected;
  };
  // Worked case: 960 pixels at 96 DPI is 10 inches, which is 6000 dots at 600 dpi; with the 20-dot
  // margin the right edge is 6020.
  const Case cases[] = {
      {960, 480, 600, 600, 96, {20, 20, 6020, 3020}},  // 10 x 5 inches
      {960, 480, 600, 300, 96, {20, 20, 6020, 3020}},  // the larger resolution for both
      {960, 480, 300, 600, 96, {20, 20, 6020, 3020}},
      {100, 100, 300, 300, 96, {20, 20, 332, 332}},     // 312.5 truncated
      {960, 480, 600, 600, 144, {20, 20, 4020, 2020}},  // a high-DPI screen
      {960, 480, 600, 600, 0, {20, 20, 6020, 3020}},    // unknown screen: 96
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " " << c.dpiX << "/" << c.dpiY << " " << c.screenDpi);
    EXPECT_EQ(printRect(c.width, c.height, c.dpiX, c.dpiY, c.screenDpi), c.expected);
  }
}

}  // namespace
}  // namespace klipora::viewer
