/*
 * Implements the window that shows one capture. The picture is painted from its bitmap into a
 * scroll area, above a bottom panel with a label, four command buttons and an information strip
 * whose page a timer changes. Commands refuse to run while busy_ or closed_ is set; BusyScope sets
 * and restores busy_, and ProgressDisplay swaps the label for the progress display while a file is
 * written. Saving encodes a copy of the picture and usually reloads the written file; resizing
 * replaces the picture and marks it unsaved. Closing hides the window, frees the picture and then
 * calls onClosed_, which leaves destroying the object to the owner.
 */
#include "viewer/screenshot_wnd.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/message_box.h"
#include "app/ui/application.h"
#include "app/ui/dpi.h"
#include "app/ui/handles.h"
#include "appcore/save_settings.h"
#include "base/error.h"
#include "base/strings.h"
#include "imaging/encode_image.h"
#include "imaging/gif/build_gif_image.h"
#include "viewer/bitmap_dib.h"
#include "viewer/copy_picture.h"
#include "viewer/fit_picture.h"
#include "viewer/print_picture.h"
#include "viewer/resize_dlg.h"
#include "viewer/save_as_rules.h"
#include "viewer/save_picture_dialog.h"

namespace klipora::viewer {
namespace {

// Layout at 96 DPI: the bottom panel holds the label (or the progress
// display) and the buttons, a line, and the 97-pixel information strip.
constexpr int kPanelHeight = 145;
constexpr int kStripHeight = 97;
constexpr int kButtonHeight = 25;
constexpr int kGap = 6;
constexpr int kMargin = 8;
constexpr int kSmallButton = 80;
constexpr int kSaveButton = 120;

ui::DialogArgs screenshotArgs(HWND owner) {
  ui::DialogArgs args;
  args.title = text::ScreenshotCaption;
  // The initial size matches the controls' rectangles below: 425 - 145 leaves 280 for the scroll
  // area, and the strip takes 328 to 425.
  args.width96 = 651;
  args.height96 = 425;
  args.owner = owner;
  args.className = L"TScreenshotWnd";
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  args.exStyle = 0;
  args.resizable = true;
  return args;
}

std::string sizeText(const imaging::Bitmap& bitmap) {
  // For example "1024x768".
  return std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height());
}

// The screen's colour depth, which an enlarged picture takes.
int displayBitsPerPixel() {
  const ui::WindowDc screen(nullptr);
  // For example, 32 bits times 1 plane gives 32.
  return GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
}

}  // namespace

// While a command runs the window ignores further commands (and its close
// box); with `hourglass` the mouse shows that it works.
class TScreenshotWnd::BusyScope {
 public:
  // Saving the previous state lets scopes nest. In PrintBtnClick, the inner hourglass scope
  // restores busy to true, and the outer scope then restores its own earlier value.
  BusyScope(TScreenshotWnd& window, bool hourglass)
      : window_(window), wasBusy_(window.busy_), wasWaiting_(window.waitCursor()) {
    window_.busy_ = true;
    if (hourglass) window_.setWaitCursor(true);
  }
  ~BusyScope() {
    window_.busy_ = wasBusy_;
    window_.setWaitCursor(wasWaiting_);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TScreenshotWnd& window_;
  bool wasBusy_;
  bool wasWaiting_;
};

// What the panel shows while a format is written: the progress label and
// bar (GIF and PNG) or nothing (TIFF). The label returns on every path.
class TScreenshotWnd::ProgressDisplay {
 public:
  ProgressDisplay(TScreenshotWnd& window, bool withProgress) : window_(window) {
    window_.FileLabel_.setVisible(false);
    window_.PBLabel_.setVisible(withProgress);
    window_.ProgressBar_.setPosition(0);
    window_.ProgressBar_.setVisible(withProgress);
    // Pumping messages lets the swapped controls paint before the encoding holds the thread.
    ui::Application::instance().processMessages();
  }
  // Runs on every exit from a case, including an exception from encoding, so the file label always
  // comes back.
  ~ProgressDisplay() {
    window_.PBLabel_.setVisible(false);
    window_.ProgressBar_.setVisible(false);
    window_.FileLabel_.setVisible(true);
  }
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

 private:
  TScreenshotWnd& window_;
};

// The controls start at their positions for the initial 96-DPI size; layout places them for the
// real client size.
TScreenshotWnd::TScreenshotWnd(HWND owner, const TSettings& settings,
                               std::function<void()> onClosed)
    : Dialog(screenshotArgs(owner)),
      settings_(settings),
      onClosed_(std::move(onClosed)),
      ScrollBox_({hwnd(), {0, 0, 651, 280}}),
      FileLabel_({hwnd(), {kMargin, 288, 250, 36}, text::NewPicture},
                 ui::Label::noPrefix | SS_EDITCONTROL),
      PBLabel_({hwnd(), {kMargin, 286, 250, 13}, text::OptimizingAndSaving}),
      ProgressBar_({hwnd(), {kMargin, 304, 250, 16}}),
      PrintBtn_({hwnd(), {0, 0, kSmallButton, kButtonHeight}, text::PrintButton}),
      ResizeBtn_({hwnd(), {0, 0, kSmallButton, kButtonHeight}, text::ResizeButton}),
      SaveAsBtn_({hwnd(), {0, 0, kSaveButton, kButtonHeight}, text::SaveAsButton}),
      CloseBtn_({hwnd(), {0, 0, kSmallButton, kButtonHeight}, text::CloseButton}),
      separator_({hwnd(), {0, 0, 651, 2}}, SS_ETCHEDHORZ) {
  PBLabel_.setVisible(false);
  ProgressBar_.setRange(0, 100);
  ProgressBar_.setVisible(false);
  setCancelButton(&CloseBtn_);
  PrintBtn_.onClick = [this] { PrintBtnClick(); };
  ResizeBtn_.onClick = [this] { ResizeBtnClick(); };
  SaveAsBtn_.onClick = [this] { SaveAsBtnClick(); };
  CloseBtn_.onClick = [this] { CloseBtnClick(); };
  ScrollBox_.onPaint = [this](HDC dc, POINT origin, const RECT& dirty) {
    paintPicture(dc, origin, dirty);
  };
  // The strip is created last, so layout and onLayoutDpiChanged check NB_ before they use it.
  NB_ = std::make_unique<InfoStrip>(hwnd(), RECT{0, 328, 651, 425}, dpi(), font());
  layout();
}

TScreenshotWnd::~TScreenshotWnd() {
  // A handle may no longer exist here, so the timer is killed only while it does.
  if (hwnd()) KillTimer(hwnd(), Timer1Id);
}

void TScreenshotWnd::setFileLabel(const std::string& label) {
  if (!label.empty()) FileLabel_.setText(label);
}

void TScreenshotWnd::setPicture(imaging::Picture picture) {
  picture_ = std::move(picture);
  ScrollBox_.setContentSize({picture_.bitmap.width(), picture_.bitmap.height()});
  InvalidateRect(ScrollBox_.hwnd(), nullptr, FALSE);
}

void TScreenshotWnd::FormShow() {
  // Appends the size to whatever the label holds, for example "Neue Grafik 800x600".
  FileLabel_.setText(FileLabel_.text() + " " + sizeText(picture_.bitmap));
  showModeless();
  NB_->showRandomOtherPage();
  SetTimer(hwnd(), Timer1Id, Timer1Interval, nullptr);
}

void TScreenshotWnd::onLayoutDpiChanged(int dpi) {
  if (NB_) NB_->setDpi(dpi, font());
  layout();
}

void TScreenshotWnd::layout() {
  RECT client;
  GetClientRect(hwnd(), &client);
  // Client pixels are converted to 96-DPI units. At 144 DPI, a client 960 pixels wide gives 640.
  const int width = MulDiv(client.right, 96, dpi());
  const int height = MulDiv(client.bottom, 96, dpi());
  // The bottom panel starts this far down; at a height of 425 that is 280. On a very small window
  // the value can go below zero, so the scroll area's height is clamped to 0.
  const int panel = height - kPanelHeight;
  ScrollBox_.setRect96({0, 0, width, std::max(panel, 0)});
  // Buttons are placed from the right edge leftwards. At a width of 651, Close starts at 563, Save
  // as at 437, Resize at 351 and Print at 265, which leaves the label 265 - 16 = 249.
  int x = width - kMargin - kSmallButton;
  CloseBtn_.setRect96({x, panel + 10, kSmallButton, kButtonHeight});
  x -= kGap + kSaveButton;
  SaveAsBtn_.setRect96({x, panel + 10, kSaveButton, kButtonHeight});
  x -= kGap + kSmallButton;
  ResizeBtn_.setRect96({x, panel + 10, kSmallButton, kButtonHeight});
  x -= kGap + kSmallButton;
  PrintBtn_.setRect96({x, panel + 10, kSmallButton, kButtonHeight});
  const int labelWidth = std::max(x - 2 * kMargin, 0);
  FileLabel_.setRect96({kMargin, panel + 8, labelWidth, 36});
  PBLabel_.setRect96({kMargin, panel + 6, labelWidth, 13});
  ProgressBar_.setRect96({kMargin, panel + 24, labelWidth, 16});
  // Because panel + 145 equals the height, the separator lies 2 units above the strip.
  separator_.setRect96({0, panel + kPanelHeight - kStripHeight - 2, width, 2});
  if (NB_) NB_->setRect96({0, height - kStripHeight, width, height});
}

void TScreenshotWnd::paintPicture(HDC dc, POINT origin, const RECT& dirty) {
  const imaging::Bitmap& bitmap = picture_.bitmap;
  // The picture's part of the view, in view coordinates.
  RECT shown{0, 0, bitmap.width() - origin.x, bitmap.height() - origin.y};
  RECT draw;
  if (!bitmap.empty() && IntersectRect(&draw, &shown, &dirty)) {
    // Only the dirty rows are handed over. For a 300x200 picture scrolled to origin (0,50) with
    // dirty area (0,0,400,400), draw is (0,0,300,150), firstRow is 50 and rows is 150. The DIB
    // header describes just those rows, starting at row 50.
    const int firstRow = origin.y + draw.top;
    const int rows = draw.bottom - draw.top;
    const DibInfo info = dibInfoOf(bitmap, rows);
    StretchDIBits(dc, draw.left, draw.top, draw.right - draw.left, rows, origin.x + draw.left, 0,
                  draw.right - draw.left, rows, bitmap.row(firstRow), info.get(), DIB_RGB_COLORS,
                  SRCCOPY);
    // Excluding the drawn rectangle stops the background fill from painting over the picture. With
    // an empty bitmap, the whole dirty area is filled.
    ExcludeClipRect(dc, draw.left, draw.top, draw.right, draw.bottom);
  }
  FillRect(dc, &dirty, GetSysColorBrush(COLOR_BTNFACE));
}

void TScreenshotWnd::onProgress(const void*, imaging::gif::ProgressStage stage, int percent,
                                std::string_view) {
  // The end stage resets the bar. UpdateWindow repaints it at once because the encoding holds the
  // thread.
  ProgressBar_.setPosition(stage == imaging::gif::ProgressEnd ? 0 : percent);
  UpdateWindow(ProgressBar_.hwnd());
}

bool TScreenshotWnd::saveAs() {
  if (busy_ || closed_) return false;
  std::optional<std::string> chosen;
  {
    // No second command (or close) while the dialog is open.
    const BusyScope modal(*this, false);
    // The modal scope ends with this block, so the hourglass appears only once a name has been
    // chosen.
    chosen = runSavePictureDialog(hwnd(), filterIndex_);
  }
  if (!chosen) return false;
  const BusyScope busy(*this, true);
  ui::Application::instance().processMessages();
  const std::string name = completeSaveName(*chosen, filterIndex_);
  // No format is returned when the completed name's extension is not one that can be saved.
  const std::optional<imaging::ImageFormat> format = saveFormatOfName(name);
  if (!format) {
    // Nothing is written; a silent return would look like a save.
    ShowMessageBox(std::string(text::UnknownPictureExtension) + "\r\r" + name, "", mkError, btOK);
    return false;
  }
  try {
    writeAndReload(name, *format);
  } catch (const std::exception&) {
    ShowMessageBox(text::CannotSavePicture, "", mkError, btOK);
    return false;
  }
  FileLabel_.setText(name);
  saved_ = true;
  return true;
}

void TScreenshotWnd::writeAndReload(const std::string& name, imaging::ImageFormat format) {
  imaging::Bitmap copy;
  // The encoders consume the copy, so the shown picture stays intact if writing fails.
  CopyPictureToBitmap(picture_, copy);
  imaging::EncodeOptions options = encodeOptionsFrom(settings_);
  options.format = format;
  // GIF and PNG show the progress bar, and TIFF hides the label without showing a bar. JPEG and
  // BMP leave the panel as it is. Every format except BMP is read back, so the window then shows
  // the file as it was stored.
  switch (format) {
    case imaging::ifGIF: {
      const ProgressDisplay progress(*this, true);
      // The colours are reduced in the copy's own memory.
      auto gif =
          imaging::gif::BuildGifImage(std::move(copy), options.gifColour, options.gifDither, this);
      gif->saveToFile(name);
      // Frees the reduced image before the file is read back, so the two are not held at the same
      // time.
      gif.reset();
      reload(name);
      break;
    }
    case imaging::ifPNG: {
      const ProgressDisplay progress(*this, true);
      imaging::EncodeImage(std::move(copy), options, name);
      reload(name);
      break;
    }
    case imaging::ifTIFF: {
      const ProgressDisplay nothing(*this, false);
      imaging::EncodeImage(std::move(copy), options, name);
      reload(name);
      break;
    }
    case imaging::ifJPEG:
      imaging::EncodeImage(std::move(copy), options, name);
      reload(name);
      break;
    case imaging::ifBMP:
      imaging::EncodeImage(std::move(copy), options, name);
      break;
  }
}

// The new picture replaces the shown one only once it has loaded, so a
// failed reload keeps the window's picture.
void TScreenshotWnd::reload(const std::string& name) { setPicture(imaging::loadPictureFile(name)); }

void TScreenshotWnd::ResizeBtnClick() {
  if (busy_ || closed_) return;
  int width = 0;
  int height = 0;
  {
    const BusyScope modal(*this, false);
    TResizeDlg dialog(hwnd(), picture_.bitmap.width(), picture_.bitmap.height());
    // Cancelling returns here, and the scope then restores busy_.
    if (dialog.run() != IDOK) return;
    width = dialog.newWidth();
    height = dialog.newHeight();
  }
  // Runs after the modal scope has ended; resizePicture sets its own hourglass scope.
  resizePicture(width, height);
}

void TScreenshotWnd::resizePicture(int width, int height) {
  const BusyScope busy(*this, true);
  try {
    // The fit reads the shown picture without changing it: no copy needed.
    imaging::Bitmap target = fitPicture(picture_.bitmap, width, height, displayBitsPerPixel());
    setPicture(imaging::Picture{imaging::PictureKind::plain, std::move(target)});
  } catch (const std::exception& error) {
    ShowMessageBox(std::string(text::CannotResizePicture) + "\r\r" + error.what(), "", mkError,
                   btOK);
    return;
  }
  // The resized picture matches no file, so the label returns to "Neue Grafik" with the new size.
  FileLabel_.setText(std::string(text::NewPicture) + " " + sizeText(picture_.bitmap));
  saved_ = false;
}

void TScreenshotWnd::PrintBtnClick() {
  if (busy_ || closed_) return;
  const BusyScope modal(*this, false);
  try {
    const ui::MemoryDc printer(choosePrinter(hwnd()));
    // An empty DC means that no printer was chosen.
    if (!printer) return;
    const BusyScope busy(*this, true);
    printBitmap(printer.get(), picture_.bitmap, ui::screenDpi());
  } catch (const std::exception& error) {
    ShowMessageBox(std::string(text::CannotPrint) + "\r\r" + error.what(), "", mkError, btOK);
  }
}

void TScreenshotWnd::CloseBtnClick() {
  if (busy_ || closed_) return;
  if (!saved_) {
    // Yes saves and keeps the window open, No closes, and any other answer keeps it open.
    switch (ShowMessageBox(text::SaveBeforeClosing, "", mkConfirmation, btYesNoCancel)) {
      case IDYES:
        // Stays open; a further close goes without a question once saved.
        saveAs();
        return;
      case IDNO:
        break;
      default:
        return;
    }
  }
  close();
}

void TScreenshotWnd::close() {
  // Set first, so a command or close that arrives during the steps below, including onClosed_, is
  // refused.
  closed_ = true;
  KillTimer(hwnd(), Timer1Id);
  ShowWindow(hwnd(), SW_HIDE);
  // The pixels go back at once, whenever the object itself is destroyed.
  setPicture({});
  // For ScreenshotWindows this only posts to the reaper, so the object is still alive when this
  // call returns.
  if (onClosed_) onClosed_();
}

LRESULT TScreenshotWnd::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      break;
    case WM_GETMINMAXINFO: {
      // The minimum client size is 200x200 at 96 DPI, scaled to the window's DPI and then widened
      // to the frame size that the style needs.
      RECT frame{0, 0, scale(200), scale(200)};
      AdjustWindowRectEx(&frame, GetWindowLongW(hwnd(), GWL_STYLE), FALSE,
                         GetWindowLongW(hwnd(), GWL_EXSTYLE));
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_TIMER:
      if (wParam == Timer1Id) {
        // Changes the strip's page every Timer1Interval milliseconds, which is 10 seconds.
        NB_->showRandomOtherPage();
        return 0;
      }
      break;
  }
  // WM_SIZE also reaches the Dialog's own handling after the layout.
  return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace klipora::viewer
