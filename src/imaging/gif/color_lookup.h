#pragma once
// Colour lookups: map a colour to a palette index and hand back the palette
// colour, which the dither engines need to compute the error. The concrete
// lookups are final and defined inline so that templated callers pay no
// virtual call per pixel.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "imaging/bitmap.h"

namespace klipora::imaging::gif {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

class TColorLookup {
 public:
  virtual ~TColorLookup() = default;
  int colorCount() const { return colorCount_; }
  virtual std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                Rgb& chosen) = 0;

 protected:
  explicit TColorLookup(int colorCount) : colorCount_(colorCount) {}
  int colorCount_;
};

// Nearest palette entry by the sum of channel differences, cached per
// 5-bit-per-channel cell. A cell is claimed by the first palette entry that
// falls into it, otherwise by the answer for the first colour looked up in
// it; so results depend on the order of the lookups, and that order is part
// of the output.
class TFastColorLookup final : public TColorLookup {
 public:
  explicit TFastColorLookup(const Palette& palette);

  std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        Rgb& chosen) override {
    // (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3), as three
    // independent terms: the dither engines wait for it on every pixel.
    const unsigned cell = ((blue & 0xF8u) << 7) | ((green & 0xF8u) << 2) | (red >> 3u);
    const std::uint32_t answer = answerIn(cell, red, green, blue);
    chosen = {static_cast<std::uint8_t>(answer >> 8), static_cast<std::uint8_t>(answer >> 16),
              static_cast<std::uint8_t>(answer >> 24)};
    return static_cast<std::uint8_t>(answer);
  }

  // The index alone, for a colour packed as blue | green << 8 | red << 16:
  // the cell comes straight from the packed bits.
  std::uint8_t MapIndex(std::uint32_t bgr) {
    const unsigned cell = ((bgr & 0xF8u) << 7) | ((bgr >> 6) & 0x3E0u) | (bgr >> 19);
    return static_cast<std::uint8_t>(answerIn(cell, static_cast<int>(bgr >> 16),
                                              static_cast<int>((bgr >> 8) & 0xFF),
                                              static_cast<int>(bgr & 0xFF)));
  }

 private:
  static constexpr std::size_t kCells = 32768;

  std::uint32_t answerIn(unsigned cell, int red, int green, int blue) {
    const std::uint32_t answer = cells_[cell];
    if (answer == empty_) [[unlikely]]
      return fill(cell, red, green, blue);
    return answer;
  }
  // A cell's answer: the index, then the entry's red, green and blue.
  std::uint32_t answerFor(int index) const;
  std::uint32_t fill(unsigned cell, int red, int green, int blue);

  std::array<Rgb, 256> entries_{};
  // Index and colour share one word, so that a lookup is one read; the
  // dither engines wait for its colour before they can go on. No entry can
  // have the answer `empty_`: it pairs index 0 with another red.
  std::uint32_t empty_ = 0;
  std::unique_ptr<std::uint32_t[]> cells_;
};

// The 216-colour web palette, computed rather than searched.
class TNetscapeColorLookup final : public TColorLookup {
 public:
  TNetscapeColorLookup() : TColorLookup(216) {}

  std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        Rgb& chosen) override {
    const int r = (red + 3) / 51, g = (green + 3) / 51, b = (blue + 3) / 51;
    chosen = {static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
              static_cast<std::uint8_t>(51 * b)};
    return static_cast<std::uint8_t>(36 * r + 6 * g + b);
  }
};

class TGrayScaleLookup final : public TColorLookup {
 public:
  TGrayScaleLookup() : TColorLookup(256) {}

  std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        Rgb& chosen) override {
    const auto grey = static_cast<std::uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
    chosen = {grey, grey, grey};
    return grey;
  }
};

class TMonochromeLookup final : public TColorLookup {
 public:
  TMonochromeLookup() : TColorLookup(2) {}

  std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        Rgb& chosen) override {
    if (77 * red + 150 * green + 29 * blue > 32512) {
      chosen = {255, 255, 255};
      return 1;
    }
    chosen = {0, 0, 0};
    return 0;
  }
};

}  // namespace klipora::imaging::gif
