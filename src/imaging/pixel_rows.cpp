#include "imaging/pixel_rows.h"

#include <cstring>

// Byte shuffles with SSSE3 where the processor has it: every RGB file of a
// capture passes through one of these loops, and byte by byte they cost more
// than the file writing itself.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KLIPORA_SHUFFLE_X86 1
#endif

namespace klipora::imaging {
namespace {

void putEntry(const Palette& palette, unsigned index, std::uint8_t* out) {
  if (index < palette.size()) {
    out[0] = palette[index].blue;
    out[1] = palette[index].green;
    out[2] = palette[index].red;
  } else {
    out[0] = out[1] = out[2] = 0;
  }
}

std::uint8_t expand5(unsigned value) {
  return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

// Pixels of `step` bytes (blue, green, red first) to red, green, blue; in
// place too, since each pixel is read whole before it is written.
template <std::size_t step>
void toRgbScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  for (std::size_t x = 0; x < pixels; ++x, in += step, out += 3) {
    const std::uint8_t blue = in[0], green = in[1], red = in[2];
    out[0] = red;
    out[1] = green;
    out[2] = blue;
  }
}

#ifdef KLIPORA_SHUFFLE_X86
bool hasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Five pixels a step: 16 bytes are loaded and stored, the 16th unchanged
// and rewritten by the next step, so one pixel beyond the step must exist.
__attribute__((target("ssse3"))) std::size_t bgrToRgbSsse3(const std::uint8_t* in,
                                                           std::uint8_t* out, std::size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::size_t x = 0;
  for (; x + 6 <= pixels; x += 5, in += 15, out += 15) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
  }
  return x;
}

// Four pixels a step into 12 bytes; the store writes 16, so two pixels
// beyond the step must fit in the output.
__attribute__((target("ssse3"))) std::size_t bgrxToRgbSsse3(const std::uint8_t* in,
                                                            std::uint8_t* out, std::size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  std::size_t x = 0;
  for (; x + 6 <= pixels; x += 4, in += 16, out += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
  }
  return x;
}
#endif

// The wide steps where the processor has them, the pixel loop for the rest.
template <std::size_t step>
void toRgb(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  std::size_t done = 0;
#ifdef KLIPORA_SHUFFLE_X86
  if (hasSsse3()) {
    done = step == 3 ? bgrToRgbSsse3(in, out, pixels) : bgrxToRgbSsse3(in, out, pixels);
  }
#endif
  toRgbScalar<step>(in + step * done, out + 3 * done, pixels - done);
}

}  // namespace

void swapRedBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  toRgb<3>(in, out, pixels);
}

void readBgr24Row(const Bitmap& bitmap, int y, std::uint8_t* out) {
  const std::uint8_t* in = bitmap.row(y);
  const int width = bitmap.width();
  const Palette& palette = bitmap.palette();
  switch (bitmap.bitsPerPixel()) {
    case 1:
      for (int x = 0; x < width; ++x, out += 3) {
        putEntry(palette, (in[x >> 3] >> (7 - (x & 7))) & 1u, out);
      }
      break;
    case 4:
      for (int x = 0; x < width; ++x, out += 3) {
        putEntry(palette, (x & 1) ? (in[x >> 1] & 0x0Fu) : (in[x >> 1] >> 4), out);
      }
      break;
    case 8:
      for (int x = 0; x < width; ++x, out += 3) putEntry(palette, in[x], out);
      break;
    case 16:
      for (int x = 0; x < width; ++x, out += 3) {
        const unsigned value = in[2 * x] | (in[2 * x + 1] << 8);
        out[0] = expand5(value & 0x1F);
        out[1] = expand5((value >> 5) & 0x1F);
        out[2] = expand5((value >> 10) & 0x1F);
      }
      break;
    case 24:
      std::memcpy(out, in, static_cast<std::size_t>(width) * 3);
      break;
    case 32:
      for (int x = 0; x < width; ++x, out += 3, in += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
      break;
    default:
      std::memset(out, 0, static_cast<std::size_t>(width) * 3);
      break;
  }
}

void readRgb24Row(const Bitmap& bitmap, int y, std::uint8_t* out) {
  const auto width = static_cast<std::size_t>(bitmap.width());
  switch (bitmap.bitsPerPixel()) {
    // The capture's own depths in one pass.
    case 24:
      swapRedBlue(bitmap.row(y), out, width);
      break;
    case 32:
      toRgb<4>(bitmap.row(y), out, width);
      break;
    default:
      readBgr24Row(bitmap, y, out);
      swapRedBlue(out, out, width);
      break;
  }
}

}  // namespace klipora::imaging
