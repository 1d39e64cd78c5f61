/*
 * Implements a child window that shows one tip page at a time from the infoPages() table: an icon
 * at the top left, a static text beside it and, below the text, a link whose click runs the page's
 * action. showPage sets the text and the link caption, then loads the picture and refits the link.
 * setDpi rescales everything from the 96-DPI rectangle and empties the icon cache. Folder actions
 * check that the folder exists and otherwise open a configuration page, both through the owner's
 * Actions callbacks.
 */
#include "app/info_strip.h"

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "app/http_label.h"
#include "app/link_cursor.h"
#include "app/ui/handles.h"
#include "app/ui/wide_text.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"TInfoStrip";

// Layout inside the strip, in pixels at 96 DPI.
constexpr int kMargin = 8;
// The text column starts to the right of the picture: 8 + 32 + 12 = 52 pixels at 96 DPI.
constexpr int kTextLeft = kMargin + 32 + 12;
constexpr int kLinkHeight = 16;
constexpr int kGap = 4;

// The link acts through its click event instead of an address, and shows
// the hand like any link.
class StripLink : public THTTPLabel {
 public:
  using THTTPLabel::THTTPLabel;
  // The strip places its link in pixels (InfoStrip::setDpi), not the
  // toolkit's DPI pass.
  void applyDpi(int /*dpi*/) override {}

 protected:
  // The hand is forced because the link has no Url, and for an empty Url the base label shows the
  // arrow.
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETCURSOR) {
      SetCursor(linkCursor());
      return TRUE;
    }
    return THTTPLabel::handleMessage(message, wParam, lParam);
  }
};

// False both for a missing path and for a plain file.
bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(ui::toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The width is measured with the link's font selected, so it matches what the link draws.
int textWidth(HWND window, HFONT font, const std::wstring& text) {
  ui::WindowDc dc(window);
  ui::SelectObjectScope select(dc.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

int InfoStrip::pageCount() { return static_cast<int>(infoPages().size()); }

// The seed mixes the clock with this object's address, so two strips made at the same moment draw
// different sequences.
InfoStrip::InfoStrip(HWND parent, const RECT& at96, int dpi, HFONT font)
    : at96_(at96),
      dpi_(dpi),
      font_(font),
      random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                    reinterpret_cast<std::uintptr_t>(this))) {
  registerClass(kClassName, 0, GetSysColorBrush(COLOR_WINDOW));
  create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, 0, parent);
  // The static text is a child of the strip, so its WM_CTLCOLORSTATIC arrives in handleMessage
  // here.
  text_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                          0, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // Placed by placeLink, in device pixels.
  link_ = std::make_unique<StripLink>(ui::ControlArgs{hwnd(), {0, 0, 0, 0}});
  applyFormLinkStyle(*link_);
  // The strip's links carry no Url, so without this flag highlights() would stay false and they
  // would never highlight.
  link_->setHighLightOnBlankURL(true);
  link_->OnClick = [this](THTTPLabel&) { clickLink(); };
  // The layout is done first; showPage then fills in the page, and placeLink measures the real
  // caption.
  setDpi(dpi, font);
  showPage(page_);
}

InfoStrip::~InfoStrip() {
  link_.reset();
  destroy();
}

void InfoStrip::showPage(int index) {
  // An out-of-range index is ignored and the current page stays.
  if (index < 0 || index >= pageCount()) return;
  page_ = index;
  const InfoPage& page = infoPages()[static_cast<std::size_t>(index)];
  SetWindowTextW(text_, ui::toWide(page.text).c_str());
  link_->setCaption(page.linkCaption);
  loadPicture();
  placeLink();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void InfoStrip::showRandomOtherPage() {
  // The picker returns a uniform value in [0, count − 1] from the strip's own generator.
  showPage(drawOtherPage(pageCount(), page_, [this](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  }));
}

void InfoStrip::setDpi(int dpi, HFONT font) {
  // Cached icons have the old size, so a DPI change empties the cache, and loadPicture refills the
  // current slot.
  if (dpi != dpi_) pictures_.clear();
  dpi_ = dpi;
  font_ = font;
  ui::setFont(text_, font_);
  link_->setBaseFont(font_);
  loadPicture();
  layout();
}

InfoStrip::Columns InfoStrip::columns() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int linkHeight = scaled(kLinkHeight);
  // Example at 144 DPI with a client height of 150: the link is 24 high, its top is 150 − 12 − 24
  // = 114, and the text starts at 78.
  return {scaled(kTextLeft), client.right - scaled(kMargin),
          client.bottom - scaled(kMargin) - linkHeight, linkHeight};
}

void InfoStrip::layout() {
  // Edges scaled one by one, so neighbours at 96 DPI stay neighbours.
  MoveWindow(hwnd(), scaled(at96_.left), scaled(at96_.top),
             scaled(at96_.right) - scaled(at96_.left), scaled(at96_.bottom) - scaled(at96_.top),
             TRUE);
  const Columns c = columns();
  // The text reaches from the top margin down to a scaled gap of 12 above the link.
  MoveWindow(text_, c.left, scaled(kMargin), c.right - c.left, c.linkTop - scaled(kGap + kMargin),
             TRUE);
  placeLink();
}

void InfoStrip::placeLink() {
  const Columns c = columns();
  // As wide as its caption, so only the words react to the pointer.
  const int width = textWidth(hwnd(), font_, ui::toWide(ui::windowText(link_->hwnd()))) + scaled(2);
  // Capped at the column width, so a long caption is clipped rather than running past the margin.
  MoveWindow(link_->hwnd(), c.left, c.linkTop, std::min(width, c.right - c.left), c.linkHeight,
             TRUE);
}

void InfoStrip::loadPicture() {
  // Each picture is read once per DPI: the strip returns to its pages.
  if (pictures_.size() != infoPages().size()) pictures_.resize(infoPages().size());
  ui::IconHandle& picture = pictures_[static_cast<std::size_t>(page_)];
  // A failed load leaves the slot empty, so it is tried again the next time the page shows, and
  // paint skips it.
  if (!picture) {
    const int size = pictureSize();
    picture.reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), infoPages()[static_cast<std::size_t>(page_)].picture,
                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
  }
}

void InfoStrip::clickLink() {
  const InfoPage& page = infoPages()[static_cast<std::size_t>(page_)];
  switch (page.link) {
    case InfoLink::SaveFolder:
      // An unset callback yields an empty path, which leads to the configuration page.
      openFolderOr(actions.saveFolder ? actions.saveFolder() : std::string(), page.configPage);
      break;
    case InfoLink::SettingsFolder:
      openFolderOr(actions.settingsFolder ? actions.settingsFolder() : std::string(),
                   page.configPage);
      break;
    case InfoLink::ConfigPage:
      if (actions.showConfigPage) actions.showConfigPage(page.configPage);
      break;
  }
}

// A folder that is not set or not there cannot be opened: the page of the
// configuration window where it is chosen comes instead.
void InfoStrip::openFolderOr(const std::string& folder, int fallbackPage) {
  // An empty path is checked first, so no attributes are queried for it.
  if (folder.empty() || !isFolder(folder)) {
    if (actions.showConfigPage) actions.showConfigPage(fallbackPage);
    return;
  }
  if (actions.openFolder) {
    actions.openFolder(folder);
  } else {
    // Without an owner callback, the shell opens the folder with the top-level window as owner.
    ShellExecuteW(GetAncestor(hwnd(), GA_ROOT), L"open", ui::toWide(folder).c_str(), nullptr,
                  nullptr, SW_SHOWNORMAL);
  }
}

void InfoStrip::paint() {
  const ui::PaintScope painting(hwnd());
  const HDC dc = painting.get();
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  // A line that parts the strip from the form above it.
  RECT line{client.left, client.top, client.right, client.top + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_3DSHADOW));
  // Without a loaded icon nothing is drawn; the text column keeps its place.
  if (const HICON icon = picture()) {
    DrawIconEx(dc, scaled(kMargin), scaled(kMargin), icon, pictureSize(), pictureSize(), 0, nullptr,
               DI_NORMAL);
  }
}

LRESULT InfoStrip::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // The returned system brush paints the text background and is not freed.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_GETFONT:
      // Reports the strip's font, as a control would.
      return reinterpret_cast<LRESULT>(font_);
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace klipora
