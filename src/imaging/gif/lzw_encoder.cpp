#include "imaging/gif/lzw_encoder.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "imaging/gif/gif_exception.h"
#include "imaging/gif/gif_messages.h"
#include "imaging/gif/gif_rows.h"

namespace klipora::imaging::gif {

namespace {

// Number of bytes equal to `value` from `at` on, at most `reach`. Bytes up
// to `end` may be read: a word's first differing byte ends the run without
// a loop over the bytes.
std::size_t runOf(const std::uint8_t* at, std::size_t reach, const std::uint8_t* end,
                  std::uint8_t value) {
  const std::uint64_t pattern = 0x0101010101010101ull * value;
  const std::uint8_t* p = at;
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (const std::uint64_t differs = word ^ pattern; differs != 0) {
        const auto run = static_cast<std::size_t>(p - at + std::countr_zero(differs) / 8);
        return std::min(run, reach);
      }
      if (static_cast<std::size_t>(p + 8 - at) >= reach) return reach;
    }
  }
  while (p < end && *p == value && static_cast<std::size_t>(p - at) < reach) ++p;
  return static_cast<std::size_t>(p - at);
}

int maxCodeFor(int width) { return width >= 12 ? 4096 : (1 << width) - 1; }

}  // namespace

void TGIFEncoder::begin(int bitsPerPixel, int colorLimit) {
  bitsPerPixel_ = bitsPerPixel;
  clearCode_ = 1 << bitsPerPixel;
  endCode_ = clearCode_ + 1;
  freeCode_ = clearCode_ + 2;
  initialCodeWidth_ = bitsPerPixel + 1;
  stream_ = {0, 0, initialCodeWidth_, maxCodeFor(initialCodeWidth_), 0};
  colorLimit_ = colorLimit;
}

// The code stream as a value, so that the hot loop keeps it in registers.
class TLZWEncoder::Codes {
 public:
  Codes(TLZWEncoder& encoder, TGIFWriter& writer)
      : s_(encoder.stream_), stage_(encoder.stage_.data()), writer_(writer) {}

  void put(int code) {
    s_.bucket |= static_cast<std::uint64_t>(code) << s_.bits;
    s_.bits += s_.width;
    // Every code stores the bucket's low word, and keeps it once 32 bits
    // are complete: no branch that a code stream's widths would mispredict.
    const auto word = static_cast<std::uint32_t>(s_.bucket);
    for (std::size_t i = 0; i < 4; ++i) {
      stage_[s_.staged + i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
    const int full = s_.bits >> 5;
    s_.staged += 4 * static_cast<std::size_t>(full);
    s_.bucket >>= 32 * full;
    s_.bits -= 32 * full;
    if (s_.staged == kStageBytes) {
      writer_.put(stage_, s_.staged);
      s_.staged = 0;
    }
  }
  // After a code other than the clear code: one bit wider once the next
  // free code no longer fits.
  void widenFor(int freeCode) {
    if (freeCode > s_.maxCode) s_.maxCode = maxCodeFor(++s_.width);
  }
  // A clear code, after which the width starts again.
  void clear(int clearCode, int initialWidth) {
    put(clearCode);
    s_.width = initialWidth;
    s_.maxCode = maxCodeFor(initialWidth);
  }

  // The bits left over as whole bytes, the last one zero-filled.
  void flushBits() {
    for (; s_.bits > 0; s_.bits -= 8, s_.bucket >>= 8) {
      stage_[s_.staged++] = static_cast<std::uint8_t>(s_.bucket);
    }
    writer_.put(stage_, s_.staged);
    s_.staged = 0;
    s_.bits = 0;
  }

  const CodeStream& state() const { return s_; }

 private:
  CodeStream s_;
  std::uint8_t* stage_;
  TGIFWriter& writer_;
};

// The run codes are read only up to a colour's longest run, which are all
// written since the last clear code, so the 2 MB need no clearing.
TLZWEncoder::TLZWEncoder()
    : runCodes_(std::make_unique_for_overwrite<std::uint16_t[]>(256 * kCodes)) {}

void TLZWEncoder::resetTable() {
  table_.clear();
  for (int c = 0; c < clearCode_; ++c) {
    const auto at = static_cast<std::size_t>(c);
    longestRun_[at] = 1;
    runCodes_[at * kCodes + 1] = static_cast<std::uint16_t>(c);
  }
  freeCode_ = clearCode_ + 2;
}

int TLZWEncoder::encodeSpan(const std::uint8_t* at, const std::uint8_t* end, int prefix,
                            TGIFWriter& writer) {
  // Codes go out for every pixel before one at or above the colour limit,
  // and then the error is raised, as if each pixel had been checked in turn.
  const std::uint8_t* const stop =
      colorLimit_ >= 256
          ? end
          : std::find_if(at, end, [limit = colorLimit_](std::uint8_t p) { return p >= limit; });
  Codes codes(*this, writer);
  int freeCode = freeCode_;

  // A string that starts with colour c: inside a run of c the dictionary
  // holds c, cc, ccc, ... up to the longest run seen, so jump along it
  // instead of one lookup per pixel. A string ends where the dictionary
  // cannot follow, so a run met inside a string soon starts a new one
  // here; looking only here keeps the per-pixel path to one lookup. The
  // scan goes only as far as the dictionary reaches: scanning a long run
  // to its end at every string would make a plain image quadratic.
  const auto startString = [&](std::size_t color) {
    const std::size_t step =
        runOf(at, longestRun_[color] - 1u, stop, static_cast<std::uint8_t>(color));
    prefix = runCodes_[color * kCodes + 1 + step];
    at += step;
  };

  if (prefix < 0 && at < stop) startString(*at++);
  while (at < stop) {
    const std::size_t pixel = *at;
    const auto from = static_cast<std::uint32_t>(prefix);
    const int slot = table_.probe(from, static_cast<std::uint32_t>(pixel));
    if (!table_.empty(slot)) {
      prefix = table_.code(slot);
      ++at;
      continue;
    }
    // A new string: the prefix goes out, and the string becomes the next
    // code, unless the table is full, when a clear code empties it.
    codes.put(prefix);
    codes.widenFor(freeCode);
    if (freeCode >= 4095) {
      codes.clear(clearCode_, initialCodeWidth_);
      resetTable();
      freeCode = freeCode_;
    } else {
      const int code = freeCode++;
      table_.store(slot, from, static_cast<std::uint32_t>(pixel), code);
      // (c^k, c) is new only when c^k is the longest run of c so far.
      std::uint16_t& longest = longestRun_[pixel];
      std::uint16_t* runs = runCodes_.get() + pixel * kCodes;
      if (prefix == runs[longest]) runs[++longest] = static_cast<std::uint16_t>(code);
    }
    ++at;
    startString(pixel);
  }
  freeCode_ = freeCode;
  stream_ = codes.state();
  if (stop != end) throw GIFException(msg::ColorNotInTable);
  return prefix;
}

void TLZWEncoder::encode(OutputStream& sink, const GifPixels& pixels, int bitsPerPixel,
                         int colorLimit) {
  TGIFWriter writer(sink);
  begin(bitsPerPixel, colorLimit);
  {
    Codes codes(*this, writer);
    codes.clear(clearCode_, initialCodeWidth_);
    stream_ = codes.state();
  }
  resetTable();

  int prefix = -1;
  const std::size_t width = static_cast<std::size_t>(pixels.width);
  if (!pixels.interlaced) {
    prefix = encodeSpan(pixels.data, pixels.data + width * static_cast<std::size_t>(pixels.height),
                        prefix, writer);
  } else {
    forEachRow(pixels.height, true, [&](int y) {
      const std::uint8_t* row = pixels.data + static_cast<std::size_t>(y) * width;
      prefix = encodeSpan(row, row + width, prefix, writer);
    });
  }

  Codes codes(*this, writer);
  if (prefix >= 0) {
    codes.put(prefix);
    codes.widenFor(freeCode_);
  }
  codes.put(endCode_);
  codes.flushBits();
  writer.finish();
}

}  // namespace klipora::imaging::gif
