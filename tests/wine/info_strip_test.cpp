/*
 * Builds an InfoStrip on a hidden popup form and checks its page switching, its layout at two DPIs
 * and where its link leads. Pages come from infoPages(); each has a text, a link caption and a
 * link kind. showPage ignores an index out of range, and showRandomOtherPage never picks the page
 * already shown. setDpi rescales the strip, its picture and its controls from their 96 DPI layout
 * with the given font. The link works through the callbacks in actions, which the tests replace
 * with recorders.
 */
#include "app/info_strip.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/http_label.h"
#include "app/ui/handles.h"
#include "app/ui/wide_text.h"

namespace klipora {
namespace {

// The configuration window's strip: 477 x 97 below the button panel.
constexpr RECT kStripAt96{0, 383, 477, 480};

// Tahoma at 8 points for the given DPI. A negative height asks for the character height, so 96 DPI
// gives -11 and 144 gives -16.
ui::FontHandle formFont(int dpi) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(8, dpi, 72);
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
  return ui::FontHandle(CreateFontIndirectW(&font));
}

// Converts the child's screen rectangle into the parent's client coordinates; MapWindowPoints
// treats the RECT as its two corner points.
RECT rectIn(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Shared edges count as inside.
bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The height a text needs when wrapped to the given width.
int wrappedHeight(HFONT font, const std::string& text, int width) {
  ui::WindowDc dc(nullptr);
  ui::SelectObjectScope select(dc.get(), font);
  // With DT_CALCRECT, DrawTextW only measures, extending the bottom from zero to the height of the
  // wrapped text.
  RECT r{0, 0, width, 0};
  const std::wstring wide = ui::toWide(text);
  DrawTextW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return r.bottom;
}

class InfoStripTest : public testing::Test {
 protected:
  InfoStripTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KliporaStripTestForm";
    RegisterClassW(&wc);
    // WS_POPUP without WS_VISIBLE gives a form that is laid out but never shown.
    form_.reset(CreateWindowExW(0, wc.lpszClassName, L"Form", WS_POPUP, 0, 0, 800, 800, nullptr,
                                nullptr, wc.hInstance, nullptr));
  }

  ui::WindowHandle form_;
  // Fixture members, so the fonts outlive every strip a test builds.
  ui::FontHandle font96_ = formFont(96);
  ui::FontHandle font144_ = formFont(144);
};

TEST_F(InfoStripTest, StartsOnItsFirstPageAndRotatesWithoutRepeating) {
  InfoStrip strip(form_.get(), kStripAt96, 96, font96_.get());
  // A new strip starts on kInfoFirstPage, not on a random page.
  EXPECT_EQ(strip.currentPage(), kInfoFirstPage);
  int previous = strip.currentPage();
  std::vector<bool> seen(InfoStrip::pageCount());
  // Every pick must differ from the last one and stay in range. After all rounds, every page must
  // have appeared at least once.
  for (int round = 0; round < 300; ++round) {
    strip.showRandomOtherPage();
    const int page = strip.currentPage();
    ASSERT_NE(page, previous);
    ASSERT_GE(page, 0);
    ASSERT_LT(page, InfoStrip::pageCount());
    seen[page] = true;
    previous = page;
    // What the user sees follows the page.
    const InfoPage& shown = infoPages()[page];
    // The label and link texts are compared with the page table after each switch.
    ASSERT_EQ(ui::windowText(strip.textLabel()), shown.text);
    ASSERT_EQ(ui::windowText(strip.link().hwnd()), shown.linkCaption);
  }
  for (int page = 0; page < InfoStrip::pageCount(); ++page) EXPECT_TRUE(seen[page]) << page;
  // pageCount() is one past the last index.
  strip.showPage(InfoStrip::pageCount());  // out of range: ignored
  EXPECT_EQ(strip.currentPage(), previous);
}

// Every page at 96 and 144 DPI: the picture loads at the DPI's size, the
// text fits its label without being cut and the link lies below it, all
// inside the strip.
TEST_F(InfoStripTest, EveryPageFitsAtEveryDpi) {
  InfoStrip strip(form_.get(), kStripAt96, 96, font96_.get());
  for (const auto& [dpi, font] : {std::pair{96, font96_.get()}, std::pair{144, font144_.get()}}) {
    // The same strip is rescaled in place from 96 to 144 DPI, not built anew.
    strip.setDpi(dpi, font);
    const RECT stripRect = rectIn(form_.get(), strip.hwnd());
    EXPECT_EQ(stripRect.left, 0);
    EXPECT_EQ(stripRect.top, MulDiv(383, dpi, 96));
    EXPECT_EQ(stripRect.right, MulDiv(477, dpi, 96));
    // Each 96 DPI coordinate is scaled by dpi/96, so the bottom at 480 becomes 720 at 144 DPI.
    EXPECT_EQ(stripRect.bottom, MulDiv(480, dpi, 96));
    RECT client{};
    GetClientRect(strip.hwnd(), &client);
    for (int page = 0; page < InfoStrip::pageCount(); ++page) {
      strip.showPage(page);
      SCOPED_TRACE("page " + std::to_string(page) + " at " + std::to_string(dpi) + " DPI");
      ASSERT_TRUE(strip.picture());
      ICONINFO info{};
      // GetIconInfo hands back copies of the colour and mask bitmaps, which the caller must
      // delete.
      ASSERT_TRUE(GetIconInfo(strip.picture(), &info));
      BITMAP bits{};
      GetObjectW(info.hbmColor, sizeof bits, &bits);
      // The picture is 32 pixels wide at 96 DPI and 48 at 144.
      EXPECT_EQ(bits.bmWidth, MulDiv(32, dpi, 96));
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);

      const RECT text = rectIn(strip.hwnd(), strip.textLabel());
      const RECT link = rectIn(strip.hwnd(), strip.link().hwnd());
      EXPECT_TRUE(inside(text, client));
      EXPECT_TRUE(inside(link, client));
      EXPECT_LE(text.bottom, link.top);
      // The text must start right of the 8-pixel inset plus the 32-pixel picture, both scaled.
      EXPECT_GT(text.left, MulDiv(8 + 32, dpi, 96));
      // The label must be at least as tall as the text wrapped to the label's own width, so no
      // line is cut off.
      EXPECT_LE(wrappedHeight(font, infoPages()[page].text, text.right - text.left),
                text.bottom - text.top);
      SIZE caption{};
      {
        ui::WindowDc dc(nullptr);
        ui::SelectObjectScope select(dc.get(), font);
        const std::wstring wide = ui::toWide(infoPages()[page].linkCaption);
        GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &caption);
      }
      // The link must hold its caption on one line at full width and height.
      EXPECT_GE(link.right - link.left, caption.cx);
      EXPECT_GE(link.bottom - link.top, caption.cy);
    }
  }
}

TEST_F(InfoStripTest, LinksOpenFoldersOrTheirPageOfTheConfiguration) {
  InfoStrip strip(form_.get(), kStripAt96, 96, font96_.get());
  std::vector<std::string> opened;
  std::vector<int> pages;
  std::string saveFolder;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::string existing = ui::toUtf8(temp);
  // Each action is replaced by a recorder, so clicks are observed without opening folders or
  // forms.
  strip.actions.saveFolder = [&] { return saveFolder; };
  strip.actions.settingsFolder = [&] { return existing; };
  strip.actions.showConfigPage = [&](int page) { pages.push_back(page); };
  strip.actions.openFolder = [&](const std::string& folder) { opened.push_back(folder); };

  // Index of the first page with the given link kind, or -1 when there is none.
  const auto pageWith = [](InfoLink link) {
    for (int i = 0; i < InfoStrip::pageCount(); ++i) {
      if (infoPages()[i].link == link) return i;
    }
    return -1;
  };
  // Every configuration-page link must report its own configPage and open no folder.
  for (int i = 0; i < InfoStrip::pageCount(); ++i) {
    if (infoPages()[i].link != InfoLink::ConfigPage) continue;
    strip.showPage(i);
    strip.link().click();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), infoPages()[i].configPage);
  }
  EXPECT_TRUE(opened.empty());
  pages.clear();

  strip.showPage(pageWith(InfoLink::SettingsFolder));
  // clickLink runs the current page's link action without going through the control.
  strip.clickLink();
  // The settings folder opens as returned by settingsFolder; here that is the temp folder, which
  // exists.
  EXPECT_EQ(opened, std::vector<std::string>{existing});

  // No save folder set, or one that is gone: the page where it is chosen.
  strip.showPage(pageWith(InfoLink::SaveFolder));
  for (const std::string folder : {"", "C:\\gibt\\es\\nicht"}) {
    saveFolder = folder;
    strip.clickLink();
    // Each such click leads to config_page::Actions and opens no folder.
    EXPECT_EQ(pages, std::vector<int>{config_page::Actions});
    pages.clear();
  }
  // An existing save folder is opened, and no configuration page is shown.
  saveFolder = existing;
  strip.clickLink();
  EXPECT_EQ(opened.back(), existing);
  EXPECT_TRUE(pages.empty());
}

}  // namespace
}  // namespace klipora
