#pragma once
// The pages of the information strip (tips on using Klipora, each with a
// picture and a link) and the rule that picks the next page.
#include <functional>
#include <span>

namespace klipora {

// The configuration window's pages, in tab order.
namespace config_page {
inline constexpr int General = 0;
inline constexpr int Hotkey = 1;
inline constexpr int Actions = 2;
inline constexpr int Graphics = 3;
inline constexpr int About = 4;
}  // namespace config_page

// What a page's link does.
enum class InfoLink {
  SaveFolder,      // opens the folder screenshots are saved in
  SettingsFolder,  // opens the folder of the settings file
  ConfigPage,      // shows a page of the configuration window
};

struct InfoPage {
  const wchar_t* picture;  // icon resource, 32 x 32 at 96 DPI
  const char* text;
  const char* linkCaption;
  InfoLink link;
  int configPage;  // for InfoLink::ConfigPage, and where a folder link falls back to
};

std::span<const InfoPage> infoPages();

// The page the strip shows before the first rotation.
inline constexpr int kInfoFirstPage = 11;

// Draws pages with `draw(count)` (a number in 0..count-1) until one differs
// from `current`. With fewer than two pages there is no other page: 0.
int drawOtherPage(int count, int current, const std::function<int(int count)>& draw);

}  // namespace klipora
