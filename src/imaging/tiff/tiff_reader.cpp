/*
 * Reads the first image directory of a classic TIFF held in memory and decodes its strips into a
 * Bitmap. Input bounds-checks every read in the file's byte order, Directory maps tags to field
 * locations, and readFormat turns the tag values into a Format that picks a row mapping and the
 * output depth. LoadFromStream then checks compression, predictor, planar layout and strip sizes,
 * decompresses each strip, undoes the predictor row by row and hands each row to convertRow. Every
 * rejection raises Error, with kCorrupt or a more specific message.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "base/error.h"
#include "imaging/tiff/tiff_decompress.h"
#include "imaging/tiff/tiff_file.h"
#include "imaging/tiff/tiff_tags.h"

namespace klipora::imaging::tiff {
namespace {

constexpr const char* kNotTiff = "TIFF: Not a TIFF file";
constexpr const char* kCorrupt = "TIFF: Corrupt file";
// A screenshot viewer has no use for more; it also keeps a hostile header
// from asking for gigabytes.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
// RGB or CMYK with an alpha and one more extra sample at most.
constexpr int kMaxSamples = 6;

enum Photometric {
  kWhiteIsZero = 0,
  kBlackIsZero = 1,
  kRgb = 2,
  kPalette = 3,
  kCmyk = 5,
  kCieLab = 8
};
enum Compression { kNone = 1, kLzw = 5, kPackBits = 32773 };

// Location of one entry's values: at is either the entry's own four-byte value slot or the offset
// stored there, depending on whether the values fit in four bytes.
struct Field {
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::uint64_t at = 0;  // where the values start
};

// Read-only view of the whole file; it rejects data shorter than the 8-byte header or without an
// II/MM mark, and each accessor throws kCorrupt before touching bytes outside the span.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> data) : data_(data) {
    if (data.size() < 8) throw Error(kNotTiff);
    if (data[0] == 'I' && data[1] == 'I') {
      big_ = false;
    } else if (data[0] == 'M' && data[1] == 'M') {
      big_ = true;
    } else {
      throw Error(kNotTiff);
    }
  }

  bool bigEndian() const { return big_; }
  std::uint64_t size() const { return data_.size(); }

  // Written as two comparisons so at + length cannot wrap: at is checked against the size first,
  // then length against the bytes that remain.
  void need(std::uint64_t at, std::uint64_t length) const {
    if (at > data_.size() || length > data_.size() - at) throw Error(kCorrupt);
  }
  std::uint16_t u16(std::uint64_t at) const {
    need(at, 2);
    const std::uint8_t* p = data_.data() + at;
    return static_cast<std::uint16_t>(big_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }
  // Built from two 16-bit reads, each already in file order. Little-endian bytes 01 02 03 04 give
  // a = 0x0201, b = 0x0403 and the result 0x04030201.
  std::uint32_t u32(std::uint64_t at) const {
    const std::uint32_t a = u16(at);
    const std::uint32_t b = u16(at + 2);
    return big_ ? (a << 16) | b : (b << 16) | a;
  }
  std::span<const std::uint8_t> bytes(std::uint64_t at, std::uint64_t length) const {
    need(at, length);
    return data_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }

 private:
  std::span<const std::uint8_t> data_;
  bool big_ = false;
};

// Byte size of one value of a field type; 0 marks a type the reader does not know, so Directory
// drops that entry.
unsigned typeSize(std::uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 0;
  }
}

class Directory {
 public:
  // All entries are range-checked in one need call before the loop; the values they point to are
  // checked later, when values reads them. With duplicate tags, emplace keeps the first.
  Directory(const Input& input, std::uint64_t at) : input_(input) {
    const unsigned count = input.u16(at);
    input.need(at + 2, 12ull * count);
    for (unsigned i = 0; i < count; ++i) {
      const std::uint64_t entry = at + 2 + 12ull * i;
      Field field;
      field.type = input.u16(entry + 2);
      field.count = input.u32(entry + 4);
      const unsigned size = typeSize(field.type);
      if (size == 0) continue;  // unknown types are skipped, as TIFF allows
      const std::uint64_t length = std::uint64_t{size} * field.count;
      // Values of four bytes or fewer sit in the entry itself: one SHORT (2 bytes) is read from
      // entry + 8, while three SHORTs (6 bytes) are read from the offset stored there.
      field.at = length <= 4 ? entry + 8 : input.u32(entry + 8);
      fields_.emplace(input.u16(entry), field);
    }
  }

  bool has(std::uint16_t tag) const { return fields_.contains(tag); }

  // Integer values of a BYTE, SHORT or LONG field; empty when it is absent.
  std::vector<std::uint32_t> values(std::uint16_t tag) const {
    const auto found = fields_.find(tag);
    if (found == fields_.end()) return {};
    const Field& field = found->second;
    const unsigned size = typeSize(field.type);
    // ASCII, FLOAT and the 8-byte types cannot be read as integers here, so asking for such a
    // field counts as a corrupt file; signed BYTE, SHORT and LONG pass and are read as unsigned.
    if (field.type == 2 || size > 4 || field.type == 11) throw Error(kCorrupt);
    input_.need(field.at, std::uint64_t{size} * field.count);
    std::vector<std::uint32_t> out(field.count);
    for (std::uint32_t i = 0; i < field.count; ++i) {
      const std::uint64_t at = field.at + std::uint64_t{size} * i;
      out[i] = size == 1 ? input_.bytes(at, 1)[0] : size == 2 ? input_.u16(at) : input_.u32(at);
    }
    return out;
  }

  // First value of the field, or fallback when the tag is absent; a present field with zero values
  // also yields fallback.
  std::uint32_t value(std::uint16_t tag, std::uint32_t fallback) const {
    const auto all = values(tag);
    return all.empty() ? fallback : all.front();
  }

 private:
  const Input& input_;
  std::map<std::uint16_t, Field> fields_;
};

// How the samples of one decoded row become bitmap pixels.
enum class Mapping { indexed, gray16, palette16, rgb, cmyk, lab };

// Derived once by readFormat: depth is the bits per pixel of the output bitmap and rowBytes the
// packed size of one decoded input row.
struct Format {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int samples = 1;
  int bits = 1;
  int photometric = kBlackIsZero;
  Mapping mapping = Mapping::indexed;
  int depth = 8;
  bool bigEndian = false;
  std::uint64_t rowBytes = 0;
};

// A 16-bit sample is reduced to its high byte, which is the first byte in big-endian files and the
// second in little-endian ones.
std::uint8_t sample8(const Format& format, const std::uint8_t* row, std::size_t index) {
  if (format.bits == 8) return row[index];
  return format.bigEndian ? row[2 * index] : row[2 * index + 1];  // the high byte
}

// Reverses horizontal differencing in place: each sample adds the same sample of the pixel to its
// left, so step is the sample count. A one-sample 8-bit row 10, 5, 3 becomes 10, 15, 18. Sums wrap
// modulo 256 or 65536, and 16-bit samples are read and written in the file's byte order.
void undoPredictor(const Format& format, std::uint8_t* row) {
  const std::size_t count = std::size_t{format.width} * format.samples;
  const auto step = static_cast<std::size_t>(format.samples);
  if (format.bits == 8) {
    for (std::size_t i = step; i < count; ++i)
      row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
    return;
  }
  const auto get = [&](std::size_t i) -> unsigned {
    return format.bigEndian ? (row[2 * i] << 8) | row[2 * i + 1]
                            : (row[2 * i + 1] << 8) | row[2 * i];
  };
  for (std::size_t i = step; i < count; ++i) {
    const unsigned value = (get(i) + get(i - step)) & 0xFFFF;
    row[2 * i + (format.bigEndian ? 0 : 1)] = static_cast<std::uint8_t>(value >> 8);
    row[2 * i + (format.bigEndian ? 1 : 0)] = static_cast<std::uint8_t>(value);
  }
}

// Clamps before rounding, so out-of-range values saturate at 0 or 255.
std::uint8_t clampByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// CIE L*a*b* (D65 white) to sRGB.
void labToBgr(std::uint8_t l8, std::int8_t a, std::int8_t b, std::uint8_t* out) {
  // L arrives scaled to 0..255, a and b as signed bytes. For white, l8 = 255 and a = b = 0 give l
  // = 100, fy = 1, x, y, z = 0.95047, 1, 1.08883, and each linear channel comes out at about 1.0,
  // encoded to 255.
  const double l = l8 * 100.0 / 255.0;
  const double fy = (l + 16.0) / 116.0;
  const double fx = fy + a / 500.0;
  const double fz = fy - b / 200.0;
  const auto inverse = [](double f) {
    return f > 6.0 / 29.0 ? f * f * f : 3 * (6.0 / 29.0) * (6.0 / 29.0) * (f - 4.0 / 29.0);
  };
  const double x = 0.95047 * inverse(fx);
  const double y = inverse(fy);
  const double z = 1.08883 * inverse(fz);
  const double linear[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z,
                            -0.9689 * x + 1.8758 * y + 0.0415 * z,
                            0.0557 * x - 0.2040 * y + 1.0570 * z};
  for (int i = 0; i < 3; ++i) {
    const double c = std::clamp(linear[i], 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    // Writing out[2 - i] puts red last, the blue, green, red byte order the other mappings also
    // produce.
    out[2 - i] = clampByte(encoded * 255.0);
  }
}

// Missing width or height counts as 0 and is rejected; more than 2^26 pixels is refused before any
// allocation. Every BitsPerSample value must equal the first, and a missing tag means 1 bit.
Format readFormat(const Directory& dir, const Input& input) {
  Format format;
  format.bigEndian = input.bigEndian();
  format.width = dir.value(kImageWidth, 0);
  format.height = dir.value(kImageLength, 0);
  if (format.width == 0 || format.height == 0) throw Error("TIFF: Illegal image dimensions");
  if (std::uint64_t{format.width} * format.height > kMaxPixels)
    throw Error("TIFF: Image too large");

  format.samples = static_cast<int>(dir.value(kSamplesPerPixel, 1));
  const auto bits = dir.values(kBitsPerSample);
  format.bits = bits.empty() ? 1 : static_cast<int>(bits.front());
  for (const auto b : bits) {
    if (static_cast<int>(b) != format.bits) throw Error("TIFF: Unsupported Bits Per Sample");
  }
  // One sample allows 1, 4, 8 or 16 bits; several samples allow only 8 or 16, and at most
  // kMaxSamples of them.
  const bool single = format.samples == 1;
  const bool bitsOk =
      single ? (format.bits == 1 || format.bits == 4 || format.bits == 8 || format.bits == 16)
             : (format.bits == 8 || format.bits == 16);
  if (format.samples < 1 || format.samples > kMaxSamples || !bitsOk)
    throw Error("TIFF: Unsupported Bits Per Sample");

  // Without the tag, one sample is read as black-is-zero grey and several as RGB.
  format.photometric = static_cast<int>(dir.value(kPhotometric, single ? kBlackIsZero : kRgb));
  switch (format.photometric) {
    case kWhiteIsZero:
    case kBlackIsZero:
      if (!single) throw Error("TIFF: Unsupported photometric interpretation");
      // 16-bit grey becomes an 8-bit index into a 256-step grey palette; lower depths keep their
      // own packed indices.
      format.mapping = format.bits == 16 ? Mapping::gray16 : Mapping::indexed;
      format.depth = format.bits == 16 ? 8 : format.bits;
      break;
    case kPalette:
      if (!single) throw Error("TIFF: Unsupported photometric interpretation");
      format.mapping = format.bits == 16 ? Mapping::palette16 : Mapping::indexed;
      // 16-bit palette indices cannot be held in an indexed bitmap, so they are looked up per
      // pixel into 24-bit colour.
      format.depth = format.bits == 16 ? 24 : format.bits;
      break;
    case kRgb:
      if (format.samples < 3) throw Error("TIFF: Unsupported photometric interpretation");
      format.mapping = Mapping::rgb;
      // With more than three samples only the fourth is kept, as the last byte of a 32-bit pixel;
      // further samples are skipped through the sample stride.
      format.depth = format.samples > 3 ? 32 : 24;
      break;
    case kCmyk:
      if (format.samples < 4) throw Error("TIFF: Unsupported photometric interpretation");
      // Only the first four samples are used and the result has no alpha.
      format.mapping = Mapping::cmyk;
      format.depth = 24;
      break;
    case kCieLab:
      if (format.samples < 3) throw Error("TIFF: Unsupported photometric interpretation");
      format.mapping = Mapping::lab;
      format.depth = 24;
      break;
    default:
      throw Error("TIFF: Unsupported photometric interpretation");
  }
  // Packed bits rounded up to whole bytes: width 10 with one 1-bit sample gives (10 + 7) / 8 = 2
  // bytes.
  format.rowBytes = (std::uint64_t{format.width} * format.samples * format.bits + 7) / 8;
  return format;
}

// ColorMap values are 16 bits, stored as all reds, then all greens, then all blues; the high byte
// of each becomes the 8-bit channel. Grey images get a linear ramp instead.
Palette readPalette(const Directory& dir, const Format& format) {
  const std::size_t entries = std::size_t{1} << format.bits;
  Palette palette(format.mapping == Mapping::palette16 ? 0 : entries);
  if (format.photometric == kPalette) {
    const auto map = dir.values(kColorMap);
    if (map.size() < 3 * entries) throw Error(kCorrupt);
    palette.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
      palette[i].red = static_cast<std::uint8_t>(map[i] >> 8);
      palette[i].green = static_cast<std::uint8_t>(map[entries + i] >> 8);
      palette[i].blue = static_cast<std::uint8_t>(map[2 * entries + i] >> 8);
    }
    return palette;
  }
  // A 4-bit grey image gets 16 levels, so index 5 maps to 5 * 255 / 15 = 85, and white-is-zero
  // turns it into 170. 16-bit grey uses 256 levels, matching the high byte gray16 keeps.
  const std::size_t levels = format.bits == 16 ? 256 : entries;
  palette.resize(levels);
  for (std::size_t i = 0; i < levels; ++i) {
    auto grey = static_cast<std::uint8_t>(i * 255 / (levels - 1));
    if (format.photometric == kWhiteIsZero) grey = static_cast<std::uint8_t>(255 - grey);
    palette[i] = {grey, grey, grey, 0};
  }
  return palette;
}

// in must hold rowBytes decoded bytes and out one bitmap row of format.depth.
void convertRow(const Format& format, const Palette& palette, const std::uint8_t* in,
                std::uint8_t* out) {
  const std::uint32_t width = format.width;
  const auto samples = static_cast<std::size_t>(format.samples);
  switch (format.mapping) {
    case Mapping::indexed:
      // Indexed rows already have the bitmap's packing, so they are copied unchanged.
      std::memcpy(out, in, static_cast<std::size_t>(format.rowBytes));
      break;
    case Mapping::gray16:
      for (std::uint32_t x = 0; x < width; ++x) out[x] = sample8(format, in, x);
      break;
    case Mapping::palette16:
      for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const unsigned index =
            format.bigEndian ? (in[2 * x] << 8) | in[2 * x + 1] : (in[2 * x + 1] << 8) | in[2 * x];
        const PaletteEntry& entry = palette[index];
        out[0] = entry.blue;
        out[1] = entry.green;
        out[2] = entry.red;
      }
      break;
    case Mapping::rgb: {
      const int step = format.depth / 8;
      for (std::uint32_t x = 0; x < width; ++x, out += step) {
        const std::size_t s = x * samples;
        out[0] = sample8(format, in, s + 2);
        out[1] = sample8(format, in, s + 1);
        out[2] = sample8(format, in, s);
        if (step == 4) out[3] = sample8(format, in, s + 3);
      }
      break;
    }
    case Mapping::cmyk:
      for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const std::size_t s = x * samples;
        // Each channel is (255 - ink) scaled by (255 - K) / 255: C = 0 with K = 128 gives 255 *
        // 127 / 255 = 127.
        const unsigned white = 255u - sample8(format, in, s + 3);
        for (int i = 0; i < 3; ++i) {
          out[2 - i] =
              static_cast<std::uint8_t>((255u - sample8(format, in, s + i)) * white / 255u);
        }
      }
      break;
    case Mapping::lab:
      for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const std::size_t s = x * samples;
        labToBgr(sample8(format, in, s), static_cast<std::int8_t>(sample8(format, in, s + 1)),
                 static_cast<std::int8_t>(sample8(format, in, s + 2)), out);
      }
      break;
  }
}

// The largest output a compressed byte may stand for; bounds what a small
// hostile file can make the reader allocate.
std::uint64_t maxExpansion(int compression) {
  switch (compression) {
    case kPackBits:
      return 64;
    case kLzw:
      return 4096;
    default:
      return 1;
  }
}

}  // namespace

// Header fields are set as parsing goes, while the new bitmap is built aside; bitmap_ and layout_
// are replaced only after every strip has decoded, so a failure keeps the previous bitmap while
// fields set before it already hold the new file's values.
void TTIFFFile::LoadFromStream(std::span<const std::uint8_t> data) {
  const Input input(data);
  byteOrder_ = input.bigEndian() ? 0x4D4D : 0x4949;
  version_ = input.u16(2);
  if (version_ != 42) throw Error("TIFF: Unsupported version");
  // Only the first directory is read; the link to a next directory is ignored.
  firstDirectory_ = input.u32(4);
  const Directory dir(input, firstDirectory_);

  const Format format = readFormat(dir, input);
  samplesPerPixel_ = format.samples;
  bitsPerSample_.assign(static_cast<std::size_t>(format.samples), format.bits);
  photometric_ = format.photometric;
  compression_ = static_cast<int>(dir.value(kCompression, kNone));
  if (compression_ != kNone && compression_ != kLzw && compression_ != kPackBits) {
    throw Error("TIFF: Unsupported compression scheme");
  }
  predictor_ = static_cast<int>(dir.value(kPredictor, 1));
  // Predictor 2 is accepted only for 8- and 16-bit samples, because undoPredictor works on whole
  // bytes.
  if (predictor_ != 1 && (predictor_ != 2 || format.bits < 8))
    throw Error("TIFF: Unsupported predictor");
  // Samples must be interleaved per pixel; with a single sample the setting does not matter.
  if (format.samples > 1 && dir.value(kPlanarConfiguration, 1) != 1) {
    throw Error("TIFF: Unsupported planar configuration");
  }
  if (dir.has(kTileWidth)) throw Error("TIFF: Tiled images are not supported");

  // A RowsPerStrip of zero or beyond the height means one strip. Height 100 with 30 rows per strip
  // gives (100 + 29) / 30 = 4 strips, the last holding 10 rows.
  std::uint32_t rowsPerStrip = dir.value(kRowsPerStrip, format.height);
  if (rowsPerStrip == 0 || rowsPerStrip > format.height) rowsPerStrip = format.height;
  const std::uint32_t strips = (format.height + rowsPerStrip - 1) / rowsPerStrip;
  const auto offsets = dir.values(kStripOffsets);
  auto counts = dir.values(kStripByteCounts);
  // Uncompressed files may omit byte counts: each strip is then taken to hold rowBytes *
  // rowsPerStrip bytes, capped to 32 bits, and still checked against the data below.
  if (counts.empty() && compression_ == kNone) {
    counts.assign(strips, static_cast<std::uint32_t>(
                              std::min<std::uint64_t>(format.rowBytes * rowsPerStrip, 0xFFFFFFFF)));
  }
  if (offsets.size() < strips || counts.size() < strips) throw Error(kCorrupt);
  std::uint64_t available = 0;
  // Every strip must lie wholly inside the data before any decoding starts.
  for (std::uint32_t i = 0; i < strips; ++i) {
    input.need(offsets[i], counts[i]);
    available += counts[i];
  }
  // Refuses a header whose pixels could not come from the strips given: 100 bytes of LZW may stand
  // for at most 409,600 output bytes.
  if (format.rowBytes * format.height > available * maxExpansion(compression_))
    throw Error(kCorrupt);

  Bitmap bitmap(static_cast<int>(format.width), static_cast<int>(format.height), format.depth);
  const bool paletted = format.mapping == Mapping::indexed || format.mapping == Mapping::gray16 ||
                        format.mapping == Mapping::palette16;
  // palette16 needs the table only for the lookups in convertRow.
  Palette palette = paletted ? readPalette(dir, format) : Palette{};
  std::vector<std::uint8_t> strip;
  for (std::uint32_t i = 0; i < strips; ++i) {
    const std::uint32_t first = i * rowsPerStrip;
    const std::uint32_t rows = std::min(rowsPerStrip, format.height - first);
    // Sized to exactly the rows of this strip and zero-filled before the codec writes into it.
    strip.assign(static_cast<std::size_t>(format.rowBytes * rows), 0);
    const auto in = input.bytes(offsets[i], counts[i]);
    if (compression_ == kLzw) {
      decodeLzw(in, strip);
    } else if (compression_ == kPackBits) {
      decodePackBits(in, strip);
    } else {
      // An uncompressed strip must hold at least the rows it covers; surplus bytes are ignored.
      if (in.size() < strip.size()) throw Error(kCorrupt);
      std::memcpy(strip.data(), in.data(), strip.size());
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::uint8_t* row = strip.data() + format.rowBytes * r;
      // The predictor is undone on each whole decoded row before conversion, since the differences
      // are between file samples, not output pixels.
      if (predictor_ == 2) undoPredictor(format, row);
      convertRow(format, palette, row, bitmap.row(static_cast<int>(first + r)));
    }
  }
  // palette16 rows are already expanded to colour, so only indexed and gray16 bitmaps keep the
  // palette.
  if (format.mapping == Mapping::indexed || format.mapping == Mapping::gray16) {
    bitmap.palette() = std::move(palette);
  }
  bitmap_ = std::move(bitmap);
  // Matches what layoutFor gives for the bitmap's depth: gray16 becomes 8-bit indexed, and
  // palette16, RGB, CMYK and Lab all become RGB.
  layout_ = format.mapping == Mapping::indexed
                ? (format.bits == 1   ? Layout::indexed1
                   : format.bits == 4 ? Layout::indexed4
                                      : Layout::indexed8)
                : (format.mapping == Mapping::gray16 ? Layout::indexed8 : Layout::rgb);
}

}  // namespace klipora::imaging::tiff
