/*
 * Checks that drawOtherPage keeps calling the caller's draw function until it gets a page index
 * other than the current one, and that the table from infoPages holds distinct, complete pages.
 */
#include "appcore/info_pages.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace klipora {
namespace {

// The scripted draw returns the current page 4 three times before 2, so four draws are expected,
// each asking for a number below the page count 19.
TEST(InfoPagesTest, DrawsAgainUntilThePageDiffers) {
  std::vector<int> script{4, 4, 4, 2};
  std::size_t next = 0;
  int drawnFrom = 0;
  const int page = drawOtherPage(19, 4, [&](int count) {
    drawnFrom = count;
    return script.at(next++);
  });
  EXPECT_EQ(page, 2);
  EXPECT_EQ(next, 4u);
  EXPECT_EQ(drawnFrom, 19);
}

// With a fixed seed, 2000 rotations must never stay on the same page and together must reach every
// index of the table.
TEST(InfoPagesTest, RandomRotationNeverRepeatsAndReachesEveryOtherPage) {
  std::mt19937 random(12345);
  const auto draw = [&](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
  };
  const int count = static_cast<int>(infoPages().size());
  int current = kInfoFirstPage;
  std::set<int> seen;
  for (int round = 0; round < 2000; ++round) {
    const int next = drawOtherPage(count, current, draw);
    ASSERT_NE(next, current);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, count);
    seen.insert(next);
    current = next;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
  // No other page to go to: no endless drawing.
  EXPECT_EQ(drawOtherPage(1, 0, draw), 0);
  EXPECT_EQ(drawOtherPage(0, -1, draw), 0);
}

// Each page needs its own picture, a text longer than 40 bytes, a link caption and a target
// configuration page from General to About.
TEST(InfoPagesTest, EveryPageHasItsOwnPictureTextAndAWorkingLink) {
  std::set<std::wstring> pictures;
  for (const InfoPage& page : infoPages()) {
    EXPECT_TRUE(pictures.insert(page.picture).second) << "picture used twice";
    EXPECT_GT(std::string(page.text).size(), 40u);
    EXPECT_FALSE(std::string(page.linkCaption).empty());
    EXPECT_GE(page.configPage, config_page::General);
    EXPECT_LE(page.configPage, config_page::About);
  }
  EXPECT_EQ(infoPages().size(), 19u);
}

}  // namespace
}  // namespace klipora
