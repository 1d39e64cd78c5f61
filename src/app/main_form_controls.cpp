/*
 * Builds every control of the configuration window on its page of the tab control, at fixed 96-DPI
 * positions. It then applies what the constructor arguments cannot carry: group flags, a hint,
 * list entries, track bar steps, fonts, length limits and link styling. The Page values pick the
 * tab a control is placed on, so they must match the indices of the tab control's pages. The
 * controls only receive their values later, from TMain's fillControlsFromSettings.
 */
#include "app/main_form_controls.h"

#include <iterator>
#include <string>
#include <vector>

#include "base/strings.h"

namespace klipora {
namespace {

// These are tab indices in page order; adding or moving a page means changing these values, or
// controls land on the wrong page.
enum Page { kGeneral, kHotkey, kActions, kGraphics, kAbout };

// Copies any fixed array of strings into a vector for setItems; std::begin and std::end make this
// work for plain arrays of any length.
std::vector<std::string> entries(const auto& table) { return {std::begin(table), std::end(table)}; }

constexpr TColor kLinkBlue = 0x00CC0000;  // RGB(0, 0, 204)

// Links look like links: blue and underlined, highlighted under the pointer.
void styleLink(THTTPLabel& link) {
  // The normal background is the button face so the link blends into the page; the highlight and
  // focused colors come from the system so they follow the user's colour scheme.
  link.setBGColorNormal(systemColor(COLOR_BTNFACE));
  link.setBGColorHighlight(systemColor(COLOR_HIGHLIGHT));
  link.setFontColorNormal(kLinkBlue);
  link.setFontColHighlightFocused(systemColor(COLOR_HIGHLIGHTTEXT));
  link.setFontColHighlightNoneFocused(systemColor(COLOR_HIGHLIGHT));
  link.setFontStyleNormal(fsUnderline);
  link.setFontStyleHighlightFocused(fsUnderline);
  link.setFontStyleHighlightNoneFocused(fsUnderline);
  link.setShowUrlAsHint(false);
  link.setPlaySoundOnFocus(false);
}

}  // namespace

// Positions are 96-DPI pixels inside each page (the pages are about 469 x 317).
TMainControls::TMainControls(ui::TabControl& pages)
    : AutostartChkBox({pages.page(kGeneral).hwnd(), {16, 16, 400, 17}, text::AutostartCheck}),
      SoundLabel({pages.page(kGeneral).hwnd(), {16, 52, 400, 13}, text::SoundLabel}),
      SoundFile({pages.page(kGeneral).hwnd(), {16, 69, 318, 21}}),
      SoundBrowseBtn({pages.page(kGeneral).hwnd(), {338, 68, 27, 23}, text::BrowseButton}),
      SndBtn({pages.page(kGeneral).hwnd(), {369, 68, 75, 23}, text::PlaySoundButton}),
      HotKey1Label({pages.page(kHotkey).hwnd(), {16, 16, 420, 13}, text::HotKeyScreenLabel}),
      HotKey1({pages.page(kHotkey).hwnd(), {16, 32, 200, 21}}),
      HotKey2Label({pages.page(kHotkey).hwnd(), {16, 64, 420, 13}, text::HotKeyWindowLabel}),
      HotKey2({pages.page(kHotkey).hwnd(), {16, 80, 200, 21}}),
      HotKey3Label({pages.page(kHotkey).hwnd(), {16, 112, 420, 13}, text::HotKeyClientLabel}),
      HotKey3({pages.page(kHotkey).hwnd(), {16, 128, 200, 21}}),
      WaitChkBox({pages.page(kHotkey).hwnd(), {16, 170, 160, 17}, text::WaitCheck}),
      WaitTimeoutEdit({pages.page(kHotkey).hwnd(), {180, 168, 50, 21}}, 1, 30),
      SecondsLabel({pages.page(kHotkey).hwnd(), {236, 172, 100, 13}, text::SecondsLabel}),
      MouseChkBox({pages.page(kHotkey).hwnd(), {16, 202, 300, 17}, text::MouseCheck}),
      showScreenshotChkBox(
          {pages.page(kActions).hwnd(), {16, 12, 430, 17}, text::ShowScreenshotCheck}),
      CopyScreenshotAsGif2CllpbrdCheckBox(
          {pages.page(kActions).hwnd(), {16, 34, 440, 17}, text::GifClipboardCheck}),
      AutoSaveLabel({pages.page(kActions).hwnd(), {16, 66, 430, 13}, text::AutoSaveLabel}),
      LocalFolderRB({pages.page(kActions).hwnd(), {28, 84, 420, 17}, text::LocalFolderRadio},
                    ui::RadioButton::startsGroup),
      SaveDir({pages.page(kActions).hwnd(), {46, 104, 367, 21}}),
      SaveDirBrowseBtn({pages.page(kActions).hwnd(), {417, 103, 27, 23}, text::BrowseButton}),
      FTPFolderRB({pages.page(kActions).hwnd(), {28, 136, 200, 17}, text::FtpFolderRadio}),
      FTPBtn({pages.page(kActions).hwnd(), {232, 132, 110, 25}, text::FtpButton}),
      FormatLabel({pages.page(kActions).hwnd(), {16, 176, 30, 13}, text::FormatLabel}),
      RB1({pages.page(kActions).hwnd(), {52, 174, 56, 17}, text::FormatGif},
          ui::RadioButton::startsGroup),
      RB2({pages.page(kActions).hwnd(), {112, 174, 56, 17}, text::FormatJpg}),
      RB3({pages.page(kActions).hwnd(), {172, 174, 56, 17}, text::FormatPng}),
      RB4({pages.page(kActions).hwnd(), {232, 174, 56, 17}, text::FormatBmp}),
      RB5({pages.page(kActions).hwnd(), {292, 174, 56, 17}, text::FormatTiff}),
      NumberingLabel({pages.page(kActions).hwnd(), {16, 212, 200, 13}, text::NumberingLabel}),
      NumFormatEdit({pages.page(kActions).hwnd(), {220, 208, 50, 21}}, 1, 10),
      DigitsLabel({pages.page(kActions).hwnd(), {276, 212, 100, 13}, text::DigitsLabel}),
      GifGroupLabel({pages.page(kGraphics).hwnd(), {16, 14, 300, 13}, text::GifGroupLabel}),
      GIFColorLabel({pages.page(kGraphics).hwnd(), {28, 40, 124, 13}, text::ColorReductionLabel}),
      GIFColorCB({pages.page(kGraphics).hwnd(), {156, 36, 288, 21}}),
      GIFDitheringLabel({pages.page(kGraphics).hwnd(), {28, 70, 124, 13}, text::DitheringLabel}),
      GIFDitheringCB({pages.page(kGraphics).hwnd(), {156, 66, 288, 21}}),
      DefaultBtn({pages.page(kGraphics).hwnd(), {369, 98, 75, 25}, text::DefaultButton}),
      JpegGroupLabel({pages.page(kGraphics).hwnd(), {16, 140, 300, 13}, text::JpegGroupLabel}),
      JpegCompLabel({pages.page(kGraphics).hwnd(), {28, 164, 300, 13}}),
      JpegTrackBar({pages.page(kGraphics).hwnd(), {22, 182, 330, 32}}, 1, 100),
      AboutName({pages.page(kAbout).hwnd(), {16, 16, 420, 22}, text::AppTitle}),
      AboutVersion({pages.page(kAbout).hwnd(), {16, 42, 420, 13}}),
      AboutNotice({pages.page(kAbout).hwnd(), {16, 68, 430, 66}, text::AboutNotice},
                  ui::Label::noPrefix),
      AboutSettingsLabel({pages.page(kAbout).hwnd(), {16, 148, 430, 13}, text::AboutSettingsFile}),
      AboutSettingsPath({pages.page(kAbout).hwnd(), {16, 166, 430, 40}}, ui::Label::noPrefix),
      AboutSettingsLink({pages.page(kAbout).hwnd(), {16, 212, 300, 16}, text::AboutOpenFolder}) {
  // The folder lies between the two radio buttons of the save target.
  SaveDir.setGroupStart(false);
  // Like SaveDir, the browse button leaves the group flag off, so one group runs from
  // LocalFolderRB past both controls to FTPFolderRB.
  SaveDirBrowseBtn.setGroupStart(false);
  SndBtn.setHint(text::PlaySoundHint);
  // The stored GIFOptColor and GIFDithering settings are indices into these lists, so reordering
  // the tables changes what saved settings mean.
  GIFColorCB.setItems(entries(text::GifColorEntries));
  GIFDitheringCB.setItems(entries(text::GifDitheringEntries));
  JpegTrackBar.setTickFrequency(10);
  // PageUp and PageDown move the position by 10 within its range of 1 to 100.
  JpegTrackBar.setPageSize(10);
  GifGroupLabel.setFontOptions({.bold = true});
  JpegGroupLabel.setFontOptions({.bold = true});
  AboutName.setFontOptions({.points = 12, .bold = true});
  SoundFile.setMaxLength(2047);
  SaveDir.setMaxLength(2047);
  styleLink(AboutSettingsLink);
}

}  // namespace klipora
