#pragma once
// Printing a picture on one page of a printer device context, at the size
// it has on the screen, near the printable area's top-left corner.
#include <windows.h>

#include "imaging/bitmap.h"

namespace klipora::viewer {

// Prints one page without a document title. Raises klipora::Error when the
// printing system refuses the job or a page; the job is then aborted.
void printBitmap(HDC printer, const imaging::Bitmap& picture, int screenDpi);

// The printer setup dialog; its printer's device context, or null when the
// user cancels. Raises klipora::Error when there is no printer or the
// dialog fails.
HDC choosePrinter(HWND owner);

}  // namespace klipora::viewer
