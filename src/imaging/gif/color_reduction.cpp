#include "imaging/gif/color_reduction.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/error.h"
#include "imaging/gif/color_lookup.h"
#include "imaging/gif/dib.h"
#include "imaging/gif/dither.h"
#include "imaging/gif/octree.h"
#include "imaging/gif/palettes.h"

namespace klipora::imaging::gif {

namespace {

// The octree colours of the image from entry `first` on, in the
// quantizer's order; the palette has `size` entries, the rest black.
Palette octreePalette(const Bitmap& image, int maxColors, int first, std::size_t size) {
  Palette palette(size);
  TColorQuantizer quantizer(maxColors, 8);
  quantizer.ProcessBitmap(image);
  quantizer.WriteColorTable(std::span<PaletteEntry>(palette).subspan(
      static_cast<std::size_t>(first), static_cast<std::size_t>(maxColors)));
  return palette;
}

Palette octreeWindowsPalette(const Bitmap& image, PlatformPalettes& platform) {
  Palette palette = octreePalette(image, 236, 10, 256);
  const Palette system = platform.stockDefaultPalette();
  for (std::size_t i = 0; i < 10 && i < system.size(); ++i) palette[i] = system[i];
  for (std::size_t i = 10; i < 20 && i < system.size(); ++i) palette[236 + i] = system[i];
  return palette;
}

// The palette of a mode; none for a mode outside the enumeration.
std::optional<Palette> buildPalette(TColorReduction reduction, const Bitmap& image,
                                    int reductionBits, const Palette* customPalette,
                                    PlatformPalettes& platform) {
  switch (reduction) {
    case ReductionWindows20:
      return platform.stockDefaultPalette();
    case ReductionHalftone256:
      return platform.halftonePalette();
    case ReductionGray4:
      return grayPalette4();
    case ReductionMonochrome:
      return monochromePalette();
    case ReductionGray256:
      return grayPalette256();
    case ReductionWeb216:
      return webPalette216();
    case ReductionOctree: {
      if (reductionBits < 0 || reductionBits > 8) throw Error("Invalid reduction bits");
      const int colors = 1 << reductionBits;
      return octreePalette(image, colors, 0, static_cast<std::size_t>(colors));
    }
    case ReductionOctreeWindows:
      return octreeWindowsPalette(image, platform);
    case ReductionCustomPalette: {
      if (!customPalette) return Palette{};
      const std::size_t count = std::min<std::size_t>(customPalette->size(), 256);
      return Palette(customPalette->begin(),
                     customPalette->begin() + static_cast<std::ptrdiff_t>(count));
    }
    default:
      return std::nullopt;
  }
}

// Rows top to bottom; each engine walks its row from its current column in
// its current direction and turns round in EndRow, so every mode maps the
// image in serpentine order.
template <class Engine>
void walkSerpentine(Engine& engine, const TDIBReader& reader, TDIBWriter& writer, int height) {
  for (int y = 0; y < height; ++y) {
    engine.DitherRow(reader.GetRow(y), writer.GetRow(y));
    engine.EndRow();
  }
}

// Where the 8-bit result goes: a new bitmap, or over the source's own
// pixels when the caller gives the source up. The serpentine walk reads
// each source row while it writes the same result row, and row 0 goes left
// to right, as the writer needs for that.
struct Target {
  Bitmap& result;
  Bitmap* donor;
};

TDIBWriter writerFor(Target target, const Palette& palette, const Bitmap& image) {
  return target.donor
             ? TDIBWriter(target.result, palette, image.height(), image.width(), 8, *target.donor)
             : TDIBWriter(target.result, palette, image.height(), image.width(), 8);
}

// Kept out of line: each engine's row loop then gets the registers to
// itself, instead of sharing a frame with every other engine's.
template <class Engine, class Lookup>
[[gnu::noinline]] void runEngine(Lookup& lookup, const TDIBReader& reader, Target target,
                                 const Palette& palette) {
  const Bitmap& image = reader.bitmap();
  Engine engine(image.width(), lookup);
  TDIBWriter writer = writerFor(target, palette, image);
  walkSerpentine(engine, reader, writer, image.height());
  writer.deliver();
}

template <class Lookup>
void mapPixels(Lookup& lookup, TDitherMode dither, const TDIBReader& reader, Target target,
               const Palette& palette) {
  if (lookup.colorCount() == 0) return;
  switch (dither) {
    case DitherNearest:
      return runEngine<TDitherEngine<Lookup>>(lookup, reader, target, palette);
    case DitherFloydSteinberg:
      return runEngine<TFloydSteinbergDitherer<Lookup>>(lookup, reader, target, palette);
    case DitherStucki:
      return runEngine<TStuckiDitherer<Lookup>>(lookup, reader, target, palette);
    case DitherSierra:
      return runEngine<TSierraDitherer<Lookup>>(lookup, reader, target, palette);
    case DitherJarvisJudiceNinke:
      return runEngine<TJaJuNiDitherer<Lookup>>(lookup, reader, target, palette);
    case DitherStevensonArce:
      return runEngine<TSteveArcheDitherer<Lookup>>(lookup, reader, target, palette);
    case DitherBurkes:
      return runEngine<TBurkesDitherer<Lookup>>(lookup, reader, target, palette);
    default:
      return;  // unknown dither mode: the result stays empty
  }
}

// Both entries: `donor` is the source when its memory may take the result.
Bitmap reduce(Bitmap& source, Bitmap* donor, TColorReduction reduction, TDitherMode dither,
              int reductionBits, const Palette* customPalette, PlatformPalettes& platform) {
  Bitmap result;
  if (reduction == ReductionNone) {
    result = donor ? std::move(source) : source;
    result.convertTo24Bits();
    return result;
  }
  const TDIBReader reader(source);
  const std::optional<Palette> built =
      buildPalette(reduction, reader.bitmap(), reductionBits, customPalette, platform);
  if (!built) return result;
  const Palette& palette = *built;
  const Target target{result, donor};
  switch (reduction) {
    case ReductionMonochrome: {
      TMonochromeLookup lookup;
      mapPixels(lookup, dither, reader, target, palette);
      break;
    }
    case ReductionGray256: {
      TGrayScaleLookup lookup;
      mapPixels(lookup, dither, reader, target, palette);
      break;
    }
    case ReductionWeb216: {
      TNetscapeColorLookup lookup;
      mapPixels(lookup, dither, reader, target, palette);
      break;
    }
    default: {
      TFastColorLookup lookup(palette);
      mapPixels(lookup, dither, reader, target, palette);
      break;
    }
  }
  return result;
}

}  // namespace

GifModes GifModesFromSettings(int colorIndex, int ditherIndex) {
  TColorReduction reduction = ReductionOctreeWindows;
  switch (colorIndex) {
    case 0:
      reduction = ReductionMonochrome;
      break;
    case 1:
      reduction = ReductionWeb216;
      break;
    case 2:
      reduction = ReductionHalftone256;
      break;
    default:
      break;
  }
  return {reduction, static_cast<TDitherMode>(ditherIndex)};
}

Bitmap ReduceBitmapColors(Bitmap& source, TColorReduction reduction, TDitherMode dither,
                          int reductionBits, const Palette* customPalette) {
  return ReduceBitmapColors(source, reduction, dither, reductionBits, customPalette,
                            platformPalettes());
}

Bitmap ReduceBitmapColors(Bitmap& source, TColorReduction reduction, TDitherMode dither,
                          int reductionBits, const Palette* customPalette,
                          PlatformPalettes& platform) {
  return reduce(source, nullptr, reduction, dither, reductionBits, customPalette, platform);
}

Bitmap ReduceBitmapColors(Bitmap&& source, TColorReduction reduction, TDitherMode dither,
                          int reductionBits, const Palette* customPalette) {
  Bitmap taken = std::move(source);
  return reduce(taken, &taken, reduction, dither, reductionBits, customPalette, platformPalettes());
}

}  // namespace klipora::imaging::gif
