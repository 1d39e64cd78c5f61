#include "imaging/gif/lzw_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "imaging/gif/gif_exception.h"
#include "imaging/gif/gif_messages.h"
#include "imaging/gif/gif_rows.h"

namespace klipora::imaging::gif {

namespace {

// Number of bytes equal to `value` from `at`, up to `end`.
std::size_t runOf(const std::uint8_t* at, const std::uint8_t* end, std::uint8_t value) {
  const std::uint8_t* p = at;
  const std::uint64_t pattern = 0x0101010101010101ull * value;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word != pattern) break;
    p += 8;
  }
  while (p < end && *p == value) ++p;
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
    if (s_.bits >= 32) {
      for (std::size_t i = 0; i < 4; ++i) {
        stage_[s_.staged + i] = static_cast<std::uint8_t>(s_.bucket >> (8 * i));
      }
      s_.staged += 4;
      s_.bucket >>= 32;
      s_.bits -= 32;
      if (s_.staged == kStageBytes) {
        writer_.put(stage_, s_.staged);
        s_.staged = 0;
      }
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
    runColor_[at] = static_cast<std::int16_t>(c);
    runLength_[at] = 1;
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

  if (prefix < 0 && at < stop) prefix = *at++;
  while (at < stop) {
    const int pixel = *at;
    const auto from = static_cast<std::size_t>(prefix);
    // Inside a run of one colour the dictionary holds c, cc, ccc, ... up to
    // the longest run seen; jump along it instead of one lookup per pixel.
    if (runColor_[from] == pixel) {
      const std::size_t have = runLength_[from];
      const std::size_t longest = longestRun_[static_cast<std::size_t>(pixel)];
      if (have < longest) {
        // Only as far as the dictionary reaches: scanning a long run to its
        // end at every step would make a plain image quadratic.
        const std::size_t reach = std::min(longest - have, static_cast<std::size_t>(stop - at));
        const std::size_t step = runOf(at, at + reach, static_cast<std::uint8_t>(pixel));
        prefix = runCodes_[static_cast<std::size_t>(pixel) * kCodes + have + step];
        at += step;
        continue;
      }
    }
    const std::uint32_t key =
        (static_cast<std::uint32_t>(prefix) << 8) | static_cast<std::uint32_t>(pixel);
    const int slot = table_.probe(key);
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
      table_.store(slot, key, code);
      // (c^k, c) is new only when c^k is the longest run of c so far.
      const auto added = static_cast<std::size_t>(code);
      if (runColor_[from] == pixel) {
        const int length = runLength_[from] + 1;
        runColor_[added] = static_cast<std::int16_t>(pixel);
        runLength_[added] = static_cast<std::uint16_t>(length);
        longestRun_[static_cast<std::size_t>(pixel)] = static_cast<std::uint16_t>(length);
        runCodes_[static_cast<std::size_t>(pixel) * kCodes + static_cast<std::size_t>(length)] =
            static_cast<std::uint16_t>(code);
      } else {
        runColor_[added] = -1;
      }
    }
    prefix = pixel;
    ++at;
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
