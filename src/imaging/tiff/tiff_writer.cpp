/*
 * Writes a bitmap as a little-endian, uncompressed, single-strip TIFF in one forward pass plus one
 * patch. A header block holds the file header and every value too large for a directory entry
 * (resolutions, bits per sample, the software name, the colour map), the pixel strip follows, then
 * a 15-entry directory, and the directory's offset is written into the header last. AssignBitmap
 * records in the TTIFFFile fields the same layout choices writeTiff makes.
 */
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "imaging/block_writer.h"
#include "imaging/byte_order.h"
#include "imaging/pixel_rows.h"
#include "imaging/tiff/tiff_file.h"
#include "imaging/tiff/tiff_tags.h"

namespace klipora::imaging::tiff {
namespace {

constexpr char kSoftwareName[] = "QUILL-FABRIK";  // stored without its terminating zero
constexpr std::uint32_t kSoftwareLength = 12;
constexpr std::uint32_t kResolutionNumerator = 877;  // 87.7 pixels per inch
constexpr std::uint32_t kResolutionDenominator = 10;

enum Type : std::uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

// One 12-byte directory entry; value is either the data itself or an offset into the header block,
// told apart by whether the values fit in four bytes.
void entry(LittleEndianBuffer& out, Tag tag, Type type, std::uint32_t count, std::uint32_t value) {
  out.u16(tag);
  out.u16(type);
  out.u32(count);
  out.u32(value);  // a SHORT sits in the low half, the high half stays 0
}

// Depths 1, 4 and 8 keep their indices; every other depth, 16 and 32 included, is written as
// 24-bit RGB.
TTIFFFile::Layout layoutFor(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return TTIFFFile::Layout::indexed1;
    case 4:
      return TTIFFFile::Layout::indexed4;
    case 8:
      return TTIFFFile::Layout::indexed8;
    default:
      return TTIFFFile::Layout::rgb;
  }
}

int bitsOf(TTIFFFile::Layout layout) {
  switch (layout) {
    case TTIFFFile::Layout::indexed1:
      return 1;
    case TTIFFFile::Layout::indexed4:
      return 4;
    default:
      return 8;
  }
}

// Palette colour for every indexed depth: a 1-bit file then shows its own
// two colours, whatever they are.
int photometricOf(TTIFFFile::Layout layout) { return layout == TTIFFFile::Layout::rgb ? 2 : 3; }

}  // namespace

void TTIFFFile::AssignBitmap(const Bitmap& bitmap) {
  bitmap_ = bitmap;
  byteOrder_ = 0x4949;
  version_ = 42;
  // Stays 0 because the directory offset is known only when writeTiff runs.
  firstDirectory_ = 0;
  compression_ = 1;
  predictor_ = 1;
  layout_ = layoutFor(bitmap.bitsPerPixel());
  const bool rgb = layout_ == Layout::rgb;
  samplesPerPixel_ = rgb ? 3 : 1;
  bitsPerSample_ = rgb ? std::vector<int>{8, 8, 8} : std::vector<int>{bitsOf(layout_)};
  photometric_ = photometricOf(layout_);
}

void TTIFFFile::SaveToStream(OutputStream& stream) const { writeTiff(bitmap_, stream); }

void writeTiff(const Bitmap& bitmap, OutputStream& stream) {
  if (bitmap.empty()) return;
  const TTIFFFile::Layout layout = layoutFor(bitmap.bitsPerPixel());
  const std::uint32_t width = static_cast<std::uint32_t>(bitmap.width());
  const std::uint32_t height = static_cast<std::uint32_t>(bitmap.height());
  const bool rgb = layout == TTIFFFile::Layout::rgb;
  const int bits = bitsOf(layout);
  // Whole rows, each padded to full bytes: no column of the source is lost.
  const std::uint64_t rowBytes = rgb ? 3ull * width : (std::uint64_t{width} * bits + 7) / 8;
  const std::uint64_t stripBytes = rowBytes * height;
  const std::uint32_t colours = rgb ? 0 : 1u << bits;
  // ImageWidth and ImageLength are SHORT fields and every offset 32 bits:
  // refuse what they cannot describe rather than write a broken file.
  if (width > 0xFFFF || height > 0xFFFF || stripBytes + 4096 > 0xFFFFFFFFull) {
    throw Error("TIFF: Image too large");
  }

  const std::uint64_t base = stream.position();
  LittleEndianBuffer head;
  head.u16(0x4949);
  head.u16(42);
  head.u32(0);  // directory offset, patched last
  // Offsets taken from head.size() are relative to base, which is offset 0 of the file.
  const std::uint32_t xResolutionAt = head.size();
  head.u32(kResolutionNumerator);
  head.u32(kResolutionDenominator);
  const std::uint32_t yResolutionAt = head.size();
  head.u32(kResolutionNumerator);
  head.u32(kResolutionDenominator);
  const std::uint32_t bitsAt = head.size();
  if (rgb) {
    head.u16(8);
    head.u16(8);
    head.u16(8);
  } else {
    head.u32(static_cast<std::uint32_t>(bits));
  }
  const std::uint32_t softwareAt = head.size();
  head.bytes(kSoftwareName, kSoftwareLength);
  const std::uint32_t colourMapAt = head.size();
  if (!rgb) {
    const Palette& palette = bitmap.palette();
    // 8-bit maps are scaled by 256, the smaller ones by 257; undefined
    // entries are black.
    const unsigned scale = bits == 8 ? 256 : 257;
    // Component-major order: colours reds, then colours greens, then colours blues.
    for (int component = 0; component < 3; ++component) {
      for (std::uint32_t i = 0; i < colours; ++i) {
        unsigned value = 0;
        if (i < palette.size()) {
          const PaletteEntry& entry = palette[i];
          value = component == 0 ? entry.red : component == 1 ? entry.green : entry.blue;
        }
        // 255 becomes 65,280 at 8 bits or 65,535 below; the reader keeps the high byte, 255 either
        // way.
        head.u16(value * scale);
      }
    }
  }
  const std::uint32_t stripAt = head.size();

  BlockWriter out(stream);
  out.append(head.data().data(), head.size());
  for (int y = 0; y < bitmap.height(); ++y) {
    if (rgb) {
      // Non-indexed rows of any depth are converted to 24-bit RGB straight into the reserved
      // output space; indexed rows are copied in their packed form.
      readRgb24Row(bitmap, y, out.reserve(rowBytes));
    } else {
      out.append(bitmap.row(y), rowBytes);
    }
  }

  const std::uint32_t directoryAt = stripAt + static_cast<std::uint32_t>(stripBytes);
  LittleEndianBuffer directory;
  // 15 entries in both layouts: RGB adds PlanarConfiguration, indexed adds ColorMap.
  directory.u16(15);
  entry(directory, kNewSubfileType, kLong, 1, 0);
  entry(directory, kImageWidth, kShort, 1, width);
  entry(directory, kImageLength, kShort, 1, height);
  if (rgb) {
    entry(directory, kBitsPerSample, kShort, 3, bitsAt);
  } else {
    entry(directory, kBitsPerSample, kShort, 1, static_cast<std::uint32_t>(bits));
  }
  entry(directory, kCompression, kShort, 1, 1);
  entry(directory, kPhotometric, kShort, 1, static_cast<std::uint32_t>(photometricOf(layout)));
  entry(directory, kStripOffsets, kLong, 1, stripAt);
  entry(directory, kSamplesPerPixel, kShort, 1, rgb ? 3 : 1);
  entry(directory, kRowsPerStrip, kLong, 1, height);
  entry(directory, kStripByteCounts, kLong, 1, static_cast<std::uint32_t>(stripBytes));
  entry(directory, kXResolution, kRational, 1, xResolutionAt);
  entry(directory, kYResolution, kRational, 1, yResolutionAt);
  if (rgb) entry(directory, kPlanarConfiguration, kShort, 1, 1);
  entry(directory, kResolutionUnit, kShort, 1, 2);
  entry(directory, kSoftware, kAscii, kSoftwareLength, softwareAt);
  if (!rgb) entry(directory, kColorMap, kShort, 3 * colours, colourMapAt);
  directory.u32(0);
  out.append(directory.data().data(), directory.size());
  // Flushing before reading the position makes end include every buffered byte.
  out.flush();

  const std::uint64_t end = stream.position();
  LittleEndianBuffer offset;
  offset.u32(directoryAt);
  // Needs a seekable stream: the directory offset is patched at base + 4 and the position is then
  // restored to the end of the file.
  stream.seek(base + 4);
  stream.write(offset.data().data(), offset.size());
  stream.seek(end);
}

void TTIFFFile::SaveToFile(const std::string& path) const {
  writeFileOrDiscard(path, [this](OutputStream& file) { SaveToStream(file); });
}

}  // namespace klipora::imaging::tiff
