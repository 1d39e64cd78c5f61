/*
 * Holds the fixed table of information-strip pages and hands it out as a span. Each entry pairs an
 * icon resource name with its text, link caption, link kind and configuration page. drawOtherPage
 * chooses the next page by calling the caller's draw function until it gets a page other than the
 * current one, so the same page never shows twice in a row. The static_asserts tie the table's
 * length to the expected count and keep kInfoFirstPage inside it.
 */
#include "appcore/info_pages.h"

#include <array>

#include "base/strings.h"

namespace klipora {
namespace {

using enum InfoLink;
namespace page = config_page;

// Position in this table is a page's number: kInfoFirstPage indexes it, so the value 11 is the
// INFO_FTP entry. Inserting or reordering entries changes which page that is.
constexpr std::array kPages = {
    InfoPage{L"INFO_HOTKEYS", text::InfoHotkeys, text::InfoHotkeysLink, ConfigPage, page::Hotkey},
    InfoPage{L"INFO_DELAY", text::InfoDelay, text::InfoDelayLink, ConfigPage, page::Hotkey},
    InfoPage{L"INFO_POINTER", text::InfoPointer, text::InfoPointerLink, ConfigPage, page::Hotkey},
    InfoPage{L"INFO_SOUND", text::InfoSound, text::InfoSoundLink, ConfigPage, page::General},
    InfoPage{L"INFO_GIFCOLORS", text::InfoGifColors, text::InfoGifColorsLink, ConfigPage,
             page::Graphics},
    InfoPage{L"INFO_DITHERING", text::InfoDithering, text::InfoDitheringLink, ConfigPage,
             page::Graphics},
    InfoPage{L"INFO_JPEG", text::InfoJpegQuality, text::InfoJpegQualityLink, ConfigPage,
             page::Graphics},
    InfoPage{L"INFO_FORMATS", text::InfoFormats, text::InfoFormatsLink, ConfigPage, page::Actions},
    InfoPage{L"INFO_NUMBERING", text::InfoNumbering, text::InfoNumberingLink, ConfigPage,
             page::Actions},
    InfoPage{L"INFO_SAVEFOLDER", text::InfoSaveFolder, text::InfoSaveFolderLink, SaveFolder,
             page::Actions},
    InfoPage{L"INFO_CLIPBOARD", text::InfoClipboard, text::InfoClipboardLink, ConfigPage,
             page::Actions},
    InfoPage{L"INFO_FTP", text::InfoFtpUpload, text::InfoFtpUploadLink, ConfigPage, page::Actions},
    InfoPage{L"INFO_SCRIPT", text::InfoScriptUpload, text::InfoScriptUploadLink, ConfigPage,
             page::Actions},
    InfoPage{L"INFO_VIEWERSAVE", text::InfoViewerSave, text::InfoViewerSaveLink, ConfigPage,
             page::Actions},
    InfoPage{L"INFO_VIEWERRESIZE", text::InfoViewerResize, text::InfoViewerResizeLink, ConfigPage,
             page::Actions},
    InfoPage{L"INFO_TRAY", text::InfoTrayMenu, text::InfoTrayMenuLink, ConfigPage, page::About},
    InfoPage{L"INFO_AUTOSTART", text::InfoAutostart, text::InfoAutostartLink, ConfigPage,
             page::General},
    InfoPage{L"INFO_SETTINGS", text::InfoSettingsFile, text::InfoSettingsFileLink, SettingsFolder,
             page::About},
    InfoPage{L"INFO_INSTANCE", text::InfoSingleInstance, text::InfoSingleInstanceLink, ConfigPage,
             page::About},
};
// Adding or removing a page means updating this count.
static_assert(kPages.size() == 19);
static_assert(kInfoFirstPage < static_cast<int>(kPages.size()));

}  // namespace

std::span<const InfoPage> infoPages() { return kPages; }

int drawOtherPage(int count, int current, const std::function<int(int count)>& draw) {
  // With 0 or 1 page there is no other page, and with count 1 every draw would return the current
  // page. So 0 is returned without calling draw.
  if (count < 2) return 0;
  for (;;) {
    // Example: with count 19 and current 11, each draw of 11 is discarded and the first other
    // value, say 4, is returned.
    const int page = draw(count);
    if (page != current) return page;
  }
}

}  // namespace klipora
