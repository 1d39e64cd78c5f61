/*
 * Draws repeatable RGB pictures from integer arithmetic only. noiseHash supplies grain, word
 * choice and random steps, waveSin supplies a fixed-point sine, and Canvas paints opaque or
 * alpha-blended rectangles, gradients, frames and pseudo text into one byte buffer. drawScreenshot
 * lays wallpaper, window, terminal and taskbar in that order, each later layer painting over the
 * earlier ones, and scales the interface by the width. drawPlasma grows a diamond-square height
 * grid per channel and copies its top-left corner out.
 */
#pragma once
// Deterministic, realistic test images as RGB bytes, row by row:
// - drawScreenshot: a desktop with a photo-like wallpaper, an application
//   window with toolbar, sidebar and anti-aliased text, and a terminal;
// - drawPlasma: a photo-like plasma cloud (diamond-square) with fine grain.
// Integer arithmetic only, so that the native and the MinGW build draw the
// same pixels (their sin() may differ in the last bit).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace klipora::testing {

struct Colour {
  int r, g, b;
};

// Has no state, so the same input gives the same output on every build. Callers take the result
// modulo a range, for example % 13 - 6 for grain in -6..6.
inline std::uint32_t noiseHash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// sin(2 pi * turns / 65536) * 1024, by Bhaskara's approximation (within 0.2 %).
inline int waveSin(std::int64_t turns) {
  const std::int64_t half = 32768;
  // Brings any turn count, negative ones too, into 0..65535: -16384 becomes 49152.
  std::int64_t x = ((turns % 65536) + 65536) % 65536;
  const int sign = x < half ? 1 : -1;
  // The second half-turn mirrors the first with the opposite sign, so only 0..32767 is
  // approximated: 49152 becomes 16384 with sign -1, giving -1024.
  if (x >= half) x -= half;
  const std::int64_t p = x * (half - x);
  // At a quarter turn, x = 16384: p = 2^28, the denominator is 5*2^30 - 4*2^28 = 2^32, and
  // 16*1024*2^28 / 2^32 = 1024.
  return sign * static_cast<int>(16 * 1024 * p / (5 * half * half - 4 * p));
}

// Pixel (x, y) starts at byte (y*width + x)*3 of a buffer sized once at construction. pixels()
// hands out the buffer itself.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 3) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }

  // Checks no bounds, so x and y must lie inside the canvas; the wallpaper loop is its only
  // caller. The channels are clamped here, which lets wallpaper sums exceed 255.
  void set(int x, int y, Colour c) {
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3];
    p[0] = std::uint8_t(std::clamp(c.r, 0, 255));
    p[1] = std::uint8_t(std::clamp(c.g, 0, 255));
    p[2] = std::uint8_t(std::clamp(c.b, 0, 255));
  }
  // Pixels off the canvas and alpha <= 0 are skipped, which lets shapes overhang the edges. The
  // colour is not clamped, so callers pass channels already in 0..255. With alpha 96, white over
  // black gives 255*96/255 = 96; alpha 255 gives the colour exactly.
  void blend(int x, int y, Colour c, int alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3];
    p[0] = std::uint8_t((p[0] * (255 - alpha) + c.r * alpha) / 255);
    p[1] = std::uint8_t((p[1] * (255 - alpha) + c.g * alpha) / 255);
    p[2] = std::uint8_t((p[2] * (255 - alpha) + c.b * alpha) / 255);
  }
  void fill(int x0, int y0, int w, int h, Colour c) {
    for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) blend(x, y, c, 255);
  }
  // A vertical gradient, as title bars and buttons have.
  void gradient(int x0, int y0, int w, int h, Colour top, Colour bottom) {
    for (int y = 0; y < h; ++y) {
      // d is at least 1, so a one-row gradient divides safely. Row y gets top + (bottom -
      // top)*y/d; for h = 30, row 0 is top and row 29 is bottom.
      const int d = std::max(1, h - 1);
      fill(x0, y0 + y, w, 1,
           {top.r + (bottom.r - top.r) * y / d, top.g + (bottom.g - top.g) * y / d,
            top.b + (bottom.b - top.b) * y / d});
    }
  }
  void frame(int x0, int y0, int w, int h, Colour c) {
    fill(x0, y0, w, 1, c);
    fill(x0, y0 + h - 1, w, 1, c);
    fill(x0, y0, 1, h, c);
    fill(x0 + w - 1, y0, 1, h, c);
  }
  // Pseudo glyphs from a 5x7 pattern per character, `size` pixels per cell,
  // with soft (anti-aliased) edges like ClearType text.
  int text(int x, int y, const std::string& s, Colour c, int size) {
    // Every character, a space too, advances 6*size pixels: five glyph columns and a gap. The
    // returned x lies just past the last cell, so the menu and the terminal prompt can chain
    // calls.
    for (char ch : s) {
      if (ch != ' ') glyph(x, y, static_cast<unsigned char>(ch), c, size);
      x += 6 * size;
    }
    return x;
  }

 private:
  void glyph(int x0, int y0, unsigned ch, Colour c, int size) {
    // The pattern comes from hashing the character code, so equal characters always look alike.
    std::uint32_t bits = ch * 2654435761u;
    bits ^= bits >> 13;
    bits *= 0x5bd1e995u;
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        // The 35 cells share 31 bits, so cells 31 to 34 repeat bits 0 to 3. Odd character codes
        // also get a left stem from row 2 down.
        const bool on = ((bits >> ((gy * 5 + gx) % 31)) & 1) || (gx == 0 && gy > 1 && (ch & 1));
        if (!on) continue;
        for (int py = 0; py < size; ++py)
          for (int px = 0; px < size; ++px) blend(x0 + gx * size + px, y0 + gy * size + py, c, 255);
        // The fringe falls on the column right of the cell at alpha 96 and on the row below at 64.
        // Cells are drawn row by row, left to right, so a lit neighbour drawn later covers the
        // fringe opaquely; it stays only on the glyph's right and bottom outline.
        for (int p = 0; p < size; ++p) {
          blend(x0 + gx * size + size, y0 + gy * size + p, c, 96);
          blend(x0 + gx * size + p, y0 + gy * size + size, c, 64);
        }
      }
    }
  }

  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// Picks word i by noiseHash(seed + i) % 16, so a seed and a count always give the same text. Zero
// words gives an empty string.
inline std::string sentence(std::uint32_t seed, int words) {
  static const char* const kWords[] = {"Datei",     "Bearbeiten", "Ansicht",        "Einstellungen",
                                       "Speichern", "screenshot", "upload",         "image0042.gif",
                                       "Ordner",    "Optionen",   "const",          "return",
                                       "void",      "Klipora",    "Zwischenablage", "Farben"};
  std::string s;
  for (int i = 0; i < words; ++i) {
    if (i) s += ' ';
    s += kWords[noiseHash(seed + std::uint32_t(i)) % (sizeof kWords / sizeof *kWords)];
  }
  return s;
}

inline std::vector<std::uint8_t> drawScreenshot(int width, int height) {
  // s is 1 for any width below 3840 and 2 from 3840, so the window chrome keeps its proportions on
  // large screens.
  const int s = std::max(1, width / 1920);  // UI scale
  Canvas canvas(width, height);

  // Wallpaper: a landscape of smooth gradients, waves and grain.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t u = std::int64_t(x) * 65536 / width;  // 0 to 1 as 0 to 65536
      const std::int64_t v = std::int64_t(y) * 65536 / height;
      // The horizon in the same fixed point: 36045 is about 0.55 of the height, and the waves move
      // it by at most 8*1024 = 8192. It therefore stays within 27853..44237, and the meadow's
      // divisor 65536 - hill is never zero.
      const std::int64_t hill =
          36045 + 5 * waveSin(u * 9 * 10430 / 65536) + 3 * waveSin(u * 23 * 10430 / 65536 + 13690);
      const int grain = int(noiseHash(std::uint32_t(y) * 7919u + std::uint32_t(x)) % 13) - 6;
      int r, g, b;
      if (v < hill) {  // sky with clouds
        // cloud is the positive part of a product of two waves, 0..1024. Negative products leave
        // clear sky. A bright cloud can push r to 90 + 110 + 120 = 320, which set() clamps.
        const std::int64_t cloud =
            std::max<std::int64_t>(0, std::int64_t(waveSin((u * 14 + v * 5) * 10430 / 65536)) *
                                          waveSin((u * 5 - v * 11) * 10430 / 65536) / 1024);
        r = int(90 + 110 * v / 65536 + 120 * cloud / 1024);
        g = int(140 + 80 * v / 65536 + 100 * cloud / 1024);
        b = int(220 - 20 * v / 65536 + 30 * cloud / 1024);
      } else {  // meadow
        // t runs from 0 at the horizon to 1024 at the bottom edge.
        const std::int64_t t = (v - hill) * 1024 / (65536 - hill);
        r = int(60 + 70 * t / 1024 + 25 * waveSin(x * 522 + y * 209) / 1024);
        g = int(120 - 30 * t / 1024 + 20 * waveSin(x * 115) / 1024);
        b = int(40 + 20 * t / 1024);
      }
      canvas.set(x, y, {r + grain, g + grain, b + grain});
    }
  }

  // Application window with title bar, menu, toolbar, sidebar and a document.
  const int wx = width / 20, wy = height / 16, ww = width * 6 / 10, wh = height * 7 / 10;
  // The shadow comes first, offset by 6*s, so the window leaves only its right and bottom strips
  // visible.
  canvas.fill(wx + 6 * s, wy + 6 * s, ww, wh, {40, 40, 40});  // shadow
  canvas.fill(wx, wy, ww, wh, {240, 240, 240});
  canvas.gradient(wx, wy, ww, 30 * s, {0, 84, 166}, {0, 120, 215});
  canvas.text(wx + 10 * s, wy + 9 * s, "Klipora - Konfiguration", {255, 255, 255}, 2 * s);
  int mx = wx + 10 * s;
  for (int i = 0; i < 5; ++i)
    mx = canvas.text(mx, wy + 40 * s, sentence(std::uint32_t(i), 1), {20, 20, 20}, s) + 14 * s;
  // Twelve buttons on a 34*s pitch, each icon coloured from noiseHash below 200 per channel.
  for (int i = 0; i < 12; ++i) {
    canvas.gradient(wx + (8 + i * 34) * s, wy + 60 * s, 28 * s, 28 * s, {250, 250, 250},
                    {200, 205, 215});
    canvas.frame(wx + (8 + i * 34) * s, wy + 60 * s, 28 * s, 28 * s, {150, 150, 160});
    canvas.fill(
        wx + (14 + i * 34) * s, wy + 66 * s, 16 * s, 16 * s,
        {int(noiseHash(std::uint32_t(i)) % 200), int(noiseHash(std::uint32_t(i) + 50) % 200),
         int(noiseHash(std::uint32_t(i) + 99) % 200)});
  }
  canvas.fill(wx, wy + 96 * s, 220 * s, wh - 96 * s, {228, 232, 238});
  // Sidebar rows every 22*s while they fit; row 3 gets a selection background before its text.
  for (int i = 0; i * 22 * s < wh - 110 * s; ++i) {
    if (i == 3) canvas.fill(wx, wy + (100 + i * 22) * s, 220 * s, 22 * s, {204, 228, 247});
    canvas.text(wx + 16 * s, wy + (106 + i * 22) * s, sentence(std::uint32_t(i) * 31, 2),
                {30, 30, 30}, s);
  }
  canvas.fill(wx + 230 * s, wy + 100 * s, ww - 240 * s, wh - 110 * s, {255, 255, 255});
  // Every seventh line, the first included, is blue; lines hold 4 to 9 words.
  for (int i = 0; (i + 1) * 18 * s < wh - 120 * s; ++i) {
    const Colour ink = i % 7 == 0 ? Colour{0, 102, 204} : Colour{33, 33, 33};
    canvas.text(wx + 244 * s, wy + (110 + i * 18) * s,
                sentence(1000 + std::uint32_t(i) * 17, 4 + int(noiseHash(std::uint32_t(i)) % 6)),
                ink, s);
  }

  // Terminal with coloured output on a dark background.
  const int tx = width * 45 / 100, ty = height * 42 / 100, tw = width * 52 / 100,
            th = height * 54 / 100;
  // The terminal starts at 45% of the width, inside the window's span of 5% to 65%, and is drawn
  // later, so it covers the window's lower right part.
  canvas.fill(tx, ty, tw, th, {30, 30, 30});
  canvas.gradient(tx, ty, tw, 24 * s, {60, 60, 60}, {45, 45, 45});
  canvas.text(tx + 8 * s, ty + 8 * s, "bash - build", {220, 220, 220}, s);
  const Colour colours[] = {
      {204, 204, 204}, {78, 201, 176}, {220, 220, 170}, {86, 156, 214}, {244, 71, 71}};
  // A green prompt, then one cell further on, 3 to 10 words in one of five colours.
  for (int i = 0; (i + 1) * 16 * s < th - 32 * s; ++i) {
    const int x = canvas.text(tx + 8 * s, ty + (32 + i * 16) * s, "$", {106, 153, 85}, s);
    canvas.text(
        x + 6 * s, ty + (32 + i * 16) * s,
        sentence(5000 + std::uint32_t(i) * 13, 3 + int(noiseHash(std::uint32_t(i) + 7) % 8)),
        colours[noiseHash(std::uint32_t(i) + 3) % 5], s);
  }

  // Taskbar.
  canvas.gradient(0, height - 40 * s, width, 40 * s, {32, 40, 52}, {20, 24, 32});
  for (int i = 0; i < 8; ++i)
    canvas.fill((60 + i * 48) * s, height - 32 * s, 32 * s, 24 * s,
                {70 + i * 20, 90, 160 - i * 10});
  canvas.text(width - 90 * s, height - 26 * s, "16:42", {230, 230, 230}, s);
  // Moves the buffer out rather than copying it; the canvas is discarded right after.
  return std::move(canvas.pixels());
}

inline std::vector<std::uint8_t> drawPlasma(int width, int height, std::uint32_t seed) {
  // Diamond-square on a power-of-two grid that covers the image, one
  // channel at a time, then a little per-pixel grain.
  int size = 1;
  while (size < width || size < height) size *= 2;
  // Far corners sit at index size. A 100 x 60 image gives size 128 and a 129 x 129 grid.
  const std::size_t n = std::size_t(size) + 1;
  std::vector<int> grid(n * n);
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int channel = 0; channel < 3; ++channel) {
    // Each channel has its own sequence from seed*3 + channel, so the channels differ, yet a seed
    // always gives the same picture.
    std::uint32_t state = seed * 3 + std::uint32_t(channel);
    auto random = [&](int range) {
      state = noiseHash(state + 0x9e3779b9u);
      return int(state % std::uint32_t(2 * range + 1)) - range;
    };
    auto at = [&](int x, int y) -> int& { return grid[std::size_t(y) * n + std::size_t(x)]; };
    // Corners start at 128 ± 100.
    at(0, 0) = 128 + random(100);
    at(size, 0) = 128 + random(100);
    at(0, size) = 128 + random(100);
    at(size, size) = 128 + random(100);
    // Each halving of step cuts the random range to two thirds, with a floor of 2: 96, 64, 42, 28,
    // 18, 12, 8, 5, 3, 2.
    for (int step = size, range = 96; step > 1; step /= 2, range = std::max(2, range * 2 / 3)) {
      const int h = step / 2;
      // Diamond step: the centre of each square gets the mean of its four corners plus noise.
      for (int y = h; y < size; y += step)
        for (int x = h; x < size; x += step)
          at(x, y) =
              (at(x - h, y - h) + at(x + h, y - h) + at(x - h, y + h) + at(x + h, y + h)) / 4 +
              random(range);
      for (int y = 0; y <= size; y += h) {
        // Square step: on rows at even multiples of h the edge midpoints lie at odd multiples of
        // h, and on the other rows at even multiples. Border points have three neighbours, so the
        // mean divides by count. By the last round every grid point has been written for this
        // channel, so nothing carries over from the previous channel.
        for (int x = (y / h) % 2 == 0 ? h : 0; x <= size; x += step) {
          int sum = 0, count = 0;
          if (x >= h) sum += at(x - h, y), ++count;
          if (x + h <= size) sum += at(x + h, y), ++count;
          if (y >= h) sum += at(x, y - h), ++count;
          if (y + h <= size) sum += at(x, y + h), ++count;
          at(x, y) = sum / count + random(range);
        }
      }
    }
    // Only the top-left width x height part is copied. The grain in -3..3 depends on position and
    // seed but not on the channel, so it shifts all three channels alike.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int grain = int(noiseHash(std::uint32_t(y * width + x) ^ seed) % 7) - 3;
        rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(channel)] =
            std::uint8_t(std::clamp(at(x, y) + grain, 0, 255));
      }
    }
  }
  return rgb;
}

}  // namespace klipora::testing
