/*
 * Thin wrappers over the system trackbar and progress bar messages. The trackbar reports each
 * scroll notification through onChange.
 */
#include "app/ui/ranges.h"

#include <commctrl.h>

namespace klipora::ui {

TrackBar::TrackBar(const ControlArgs& args, int minimum, int maximum) {
  createSystem(args, TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS);
  // The minimum is set without redraw; setting the maximum with TRUE redraws once both are in
  // place.
  SendMessageW(hwnd(), TBM_SETRANGEMIN, FALSE, minimum);
  SendMessageW(hwnd(), TBM_SETRANGEMAX, TRUE, maximum);
}

int TrackBar::position() const { return static_cast<int>(SendMessageW(hwnd(), TBM_GETPOS, 0, 0)); }

void TrackBar::setPosition(int position) { SendMessageW(hwnd(), TBM_SETPOS, TRUE, position); }

void TrackBar::setTickFrequency(int frequency) {
  SendMessageW(hwnd(), TBM_SETTICFREQ, frequency, 0);
}

void TrackBar::setPageSize(int size) { SendMessageW(hwnd(), TBM_SETPAGESIZE, 0, size); }

// Every scroll code, including the final end-of-track one, runs onChange, so one drag can trigger
// it several times.
bool TrackBar::onScroll(WORD /*code*/) {
  if (onChange) onChange();
  return true;
}

ProgressBar::ProgressBar(const ControlArgs& args) { createSystem(args, PROGRESS_CLASSW, 0); }

void ProgressBar::setRange(int minimum, int maximum) {
  // PBM_SETRANGE32 takes full int bounds, not the 16-bit ones of PBM_SETRANGE.
  SendMessageW(hwnd(), PBM_SETRANGE32, minimum, maximum);
}

int ProgressBar::position() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETPOS, 0, 0));
}

void ProgressBar::setPosition(int position) { SendMessageW(hwnd(), PBM_SETPOS, position, 0); }

}  // namespace klipora::ui
