/*
 * Prints a picture as one page. The bitmap is first copied into a bottom-up 24-bit DIB. A print
 * job is then opened through PrintJob, which aborts the job on any failure before end(). The DIB
 * is stretched into the rectangle that printRect computes from the printer's resolution.
 * choosePrinter supplies the device context that printBitmap needs, through the printer setup
 * dialog.
 */
#include "viewer/print_picture.h"

#include <commdlg.h>
// After commdlg.h.
#include <cderr.h>

#include <string>
#include <vector>

#include "app/ui/handles.h"
#include "base/error.h"
#include "base/strings.h"
#include "imaging/pixel_rows.h"
#include "viewer/print_layout.h"

namespace klipora::viewer {
namespace {

// Ends the document on every path: aborted unless it was finished.
class PrintJob {
 public:
  // StartDocW gives a job number above 0 on success; when it fails, fail throws from the
  // constructor, so the destructor never runs and no AbortDoc is sent for a job that never
  // started.
  explicit PrintJob(HDC printer) : printer_(printer) {
    DOCINFOW document{};
    document.cbSize = sizeof document;
    // No title; a null name makes some spoolers drop the job.
    document.lpszDocName = L"";
    if (StartDocW(printer_, &document) <= 0) fail("StartDoc");
  }
  // Runs when an exception leaves printBitmap after the job started, discarding what was spooled.
  ~PrintJob() {
    if (!ended_) AbortDoc(printer_);
  }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // ended_ is set only after EndDoc succeeds; a failing EndDoc throws first, so the destructor
  // still aborts the job.
  void end() {
    if (EndDoc(printer_) <= 0) fail("EndDoc");
    ended_ = true;
  }
  // Reads GetLastError at once, before any other call can overwrite it, and names the step that
  // failed.
  [[noreturn]] static void fail(const char* step) {
    throw Error(std::string(step) + ": system error " + std::to_string(GetLastError()));
  }

 private:
  HDC printer_;
  bool ended_ = false;
};

}  // namespace

void printBitmap(HDC printer, const imaging::Bitmap& picture, int screenDpi) {
  const int width = picture.width();
  const int height = picture.height();
  // The 24-bit device-independent copy, bottom row first as printer
  // drivers expect it.
  const std::size_t stride = imaging::Bitmap::strideFor(width, 24);
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Row y goes to slot height-1-y because the positive biHeight below declares the DIB
    // bottom-up.
    imaging::readBgr24Row(picture, y,
                          pixels.data() + stride * static_cast<std::size_t>(height - 1 - y));
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;

  // The job opens only after the pixel copy is complete, so a failure while copying leaves no job
  // behind.
  PrintJob job(printer);
  if (StartPage(printer) <= 0) PrintJob::fail("StartPage");
  const PrintRect at = printRect(width, height, GetDeviceCaps(printer, LOGPIXELSX),
                                 GetDeviceCaps(printer, LOGPIXELSY), screenDpi);
  // COLORONCOLOR drops or repeats rows and columns without blending colours.
  SetStretchBltMode(printer, COLORONCOLOR);
  // A 0-wide or 0-high picture skips the drawing, which would report 0 and count as a failure; the
  // page is still ended empty.
  if (width > 0 && height > 0 &&
      StretchDIBits(printer, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0, width,
                    height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) <= 0) {
    PrintJob::fail("StretchDIBits");
  }
  // The page must end before the document; otherwise EndDoc would run with a page still open.
  if (EndPage(printer) <= 0) PrintJob::fail("EndPage");
  job.end();
}

HDC choosePrinter(HWND owner) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // Our own message when there is no printer, not the system's.
  dialog.Flags = PD_PRINTSETUP | PD_RETURNDC | PD_NOWARNING;
  const BOOL chosen = PrintDlgW(&dialog);
  // Both handles are wrapped before any return or throw, whether or not the dialog succeeded.
  const ui::GlobalMemory devMode(dialog.hDevMode);
  const ui::GlobalMemory devNames(dialog.hDevNames);
  if (chosen) {
    // Success without a device context is reported as unable to print, not as a cancel.
    if (!dialog.hDC) throw Error(text::CannotPrint);
    return dialog.hDC;
  }
  const DWORD error = CommDlgExtendedError();
  // A failed PrintDlgW with no extended error means the user closed the dialog.
  if (error == 0) return nullptr;  // cancelled
  // PD_NOWARNING suppressed the system's warning, so these two codes get the program's own
  // message.
  if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES) throw Error(text::NoPrinter);
  throw Error("PrintDlg: error " + std::to_string(error));
}

}  // namespace klipora::viewer
