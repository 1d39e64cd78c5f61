#pragma once
// Per-window DPI and the form font.
//
// Layouts are written in pixels at 96 DPI (Rect96). A top-level window keeps
// its DPI as a property; every child asks layoutDpi(child) and scales its
// rectangle with scaleRect. formFont(dpi) hands out one cached "Tahoma" 8 pt
// font per DPI (and per style), alive for the whole run: never delete it.
//
//   const int dpi = ui::layoutDpi(parent);
//   const RECT r = ui::scaleRect({8, 8, 120, 21}, dpi);
//   ui::setFont(control, ui::formFont(dpi));
#include <windows.h>

namespace klipora::ui {

struct Rect96 {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect96&) const = default;
};

struct FontOptions {
  int points = 8;
  bool bold = false;
  bool operator==(const FontOptions&) const = default;
};

// The screen's logical pixels per inch.
int screenDpi();
// GetDpiForWindow when the system has it, else the screen's DPI.
int systemWindowDpi(HWND window);
// The DPI the layout of `window`'s top-level window uses.
int layoutDpi(HWND window);
// Stores the layout DPI of a top-level window (the dialog base does this).
void setLayoutDpi(HWND topLevel, int dpi);

int scaleForDpi(int pixels96, int dpi);
RECT scaleRect(const Rect96& rect, int dpi);

// The form font ("Tahoma") at a DPI; cached, owned by the cache.
HFONT formFont(int dpi, FontOptions options = {});

}  // namespace klipora::ui
