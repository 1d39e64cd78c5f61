/*
 * Builds, writes and reads back the in-memory GIF object. A bitmap enters through assign, which
 * clears the image and turns the bitmap into one frame of palette indices, reducing deeper bitmaps
 * first. saveToStream writes the screen header and global table, then each frame's extensions,
 * descriptor, local table and LZW data, then the trailer. Loading copies the bytes into memory and
 * hands them to readFrom. Changes to the frame list or to frame sizes drop the cached view, which
 * bitmap() rebuilds from the first frame on its next call.
 */
#include "imaging/gif/gif_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>

#include "imaging/gif/color_reduction.h"
#include "imaging/gif/gif_exception.h"
#include "imaging/gif/gif_messages.h"
#include "imaging/gif/lzw_encoder.h"

namespace klipora::imaging::gif {
namespace {

constexpr std::uint8_t kTrailer = 0x3B;  // TGIFTrailer's one byte
constexpr int kMaxDimension = 65535;
// 16,384 x 16,384: beyond any screen, and a bound for hostile headers.
constexpr std::uint64_t kMaxViewPixels = std::uint64_t{1} << 28;

// Writes a little-endian 16-bit field, the byte order of GIF words; 300 gives 0x2C, then 0x01.
void put16(std::uint8_t* at, int value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The index of pixel x in a row of 1, 4 or 8 bits per pixel.
std::uint8_t indexAt(const std::uint8_t* row, int x, int bits) {
  // Pixels are packed most significant bit first: with 1 bit, x = 10 is byte 1 shifted by 7 - 2 =
  // 5; with 4 bits, an even x takes the high nibble of byte x / 2.
  switch (bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
      return row[x];
  }
}

}  // namespace

std::string_view TGIFSubImage::version() const {
  // A sorted local table or any extension block needs the newer format.
  return (colorMap_.sorted() || !extensions_.empty()) ? "89a" : "87a";
}

void TGIFSubImage::clear() {
  left_ = top_ = width_ = height_ = 0;
  packedFields_ = 0;
  colorMap_.clear();
  extensions_.clear();
  pixels_.clear();
}

TGIFImage::TGIFImage() = default;
TGIFImage::~TGIFImage() = default;

void TGIFImage::clear() {
  frames_.clear();
  header_.clear();
  dropBitmap();
}

TGIFSubImage& TGIFImage::addFrame() {
  frames_.push_back(std::make_unique<TGIFSubImage>());
  dropBitmap();
  return *frames_.back();
}

void TGIFImage::setFrameSize(TGIFSubImage& frame, int width, int height) {
  if (width < 0 || width > kMaxDimension) throw GIFException(msg::RangeError);
  frame.width_ = width;
  // The logical screen only grows, to at least left plus width, and is capped at 65,535: a frame
  // at left 100 that is 65,500 wide leaves the screen 65,535 wide.
  header_.width = static_cast<std::uint16_t>(
      std::clamp(std::max<int>(header_.width, frame.left_ + width), 0, kMaxDimension));
  if (height < 0 || height > kMaxDimension) throw GIFException(msg::RangeError);
  frame.height_ = height;
  header_.height = static_cast<std::uint16_t>(
      std::clamp(std::max<int>(header_.height, frame.top_ + height), 0, kMaxDimension));
  // The cached view was drawn at the old size.
  dropBitmap();
}

void TGIFImage::warn(const std::string& message) const {
  if (warnings_) warnings_(message);
}

void TGIFImage::assign(const Bitmap& bitmap) {
  clear();
  auto frame = std::make_unique<TGIFSubImage>();
  // No consumable bitmap is passed, so the pixels are copied into the frame.
  importFrame(*frame, bitmap, nullptr);
  frames_.push_back(std::move(frame));
}

void TGIFImage::assign(Bitmap&& bitmap) {
  clear();
  auto frame = std::make_unique<TGIFSubImage>();
  // The bitmap is both the source and the consumable, so an 8-bit one gives up its pixel memory.
  importFrame(*frame, bitmap, &bitmap);
  frames_.push_back(std::move(frame));
}

void TGIFImage::assign(const TGIFImage& other) {
  // Without this, clear() would empty the frames before they could be copied.
  if (&other == this) return;
  clear();
  header_ = other.header_;
  // Each frame becomes a new TGIFSubImage built from the other's, because frames_ owns its frames
  // one by one.
  for (const auto& frame : other.frames_) frames_.push_back(std::make_unique<TGIFSubImage>(*frame));
}

void TGIFImage::importFrame(TGIFSubImage& frame, const Bitmap& bitmap, Bitmap* consumable) {
  frame.clear();
  // An empty bitmap leaves a 0 x 0 frame, and writeFrame writes only that frame's extensions.
  if (bitmap.empty()) return;
  const int bits = bitmap.bitsPerPixel();
  if (bits != 1 && bits != 4 && bits != 8) {
    Bitmap copy = bitmap;
    // Any other depth goes through colour reduction with this image's public settings. The reduced
    // bitmap is owned here, so it is imported again with its memory free to take.
    Bitmap reduced = ReduceBitmapColors(copy, colorReduction, ditherMode, reductionBits);
    if (reduced.bitsPerPixel() > 8) throw GIFException(msg::UnsupportedPixelFormat);
    importFrame(frame, reduced, &reduced);
    return;
  }
  setFrameSize(frame, bitmap.width(), bitmap.height());
  const std::size_t width = static_cast<std::size_t>(frame.width_);
  const std::size_t height = static_cast<std::size_t>(frame.height_);
  // An 8-bit bitmap the caller gives up lends its memory to the frame, so
  // the largest buffer of a save is never copied.
  const bool take = consumable != nullptr && bits == 8;
  // Without taking, the frame gets its own zeroed buffer of width * height bytes, filled row by
  // row below.
  if (!take) frame.pixels_.assign(width * height, 0);

  ProgressScope progress(progress_, this, msg::Converting);
  for (const PaletteEntry& entry : bitmap.palette()) {
    frame.colorMap_.add({entry.red, entry.green, entry.blue});
  }
  const std::size_t stride = bitmap.stride();
  // From here on, the bitmap's rows sit in frame.pixels_ at the bitmap's stride, and the loop
  // below packs them together.
  if (take) frame.pixels_ = consumable->releasePixels();
  for (std::size_t y = 0; y < height; ++y) {
    // Progress is reported every 32 rows.
    if (y % 32 == 0) progress.running(progressPercent(y * 100, height * 100));
    std::uint8_t* target = frame.pixels_.data() + y * width;
    // Rows move in increasing y from offset y * stride to y * width. When stride is larger than
    // width, each target lies at or before its source, so no row is overwritten before it is read.
    // For example, with width 6 and stride 8, row 1 moves from 8 to 6.
    if (take) {
      // Rows close up in place, dropping their padding.
      if (stride != width) std::memmove(target, frame.pixels_.data() + y * stride, width);
    } else if (bits == 8) {
      const std::uint8_t* source = bitmap.row(static_cast<int>(y));
      std::copy(source, source + width, target);
    } else {
      const std::uint8_t* source = bitmap.row(static_cast<int>(y));
      // 1-bit and 4-bit rows are unpacked to one index byte per pixel.
      for (int x = 0; x < frame.width_; ++x) target[x] = indexAt(source, x, bits);
    }
  }
  // Cuts off the bytes behind the last packed row, which still hold the old stride layout.
  if (take) frame.pixels_.resize(width * height);
  progress.finish();
}

std::string_view TGIFImage::version() const {
  // save calls this before writing anything, so an image without frames fails with nothing
  // written.
  if (frames_.empty()) throw GIFException(msg::UnsupportedVersion);
  std::string_view version = "87a";
  // string_view compares bytes, so "89a" is greater than "87a", and a single 89a frame makes the
  // whole file 89a.
  for (const auto& frame : frames_) version = std::max(version, frame->version());
  return version;
}

void TGIFImage::saveToStream(OutputStream& sink) const {
  ProgressScope progress(progress_, this, msg::Saving);
  const std::string_view version = this->version();

  // Colour resolution and table size follow the largest table in the image,
  // except that a global table's size field must describe that table itself,
  // or readers would take the wrong number of bytes for it.
  const int globalBits = header_.colorMap.bitsPerEntry();
  int maxBits = globalBits;
  for (const auto& frame : frames_) maxBits = std::max(maxBits, frame->colorMap_.bitsPerEntry());
  const int sizeBits = header_.colorMap.empty() ? maxBits : globalBits;
  // With bitsPerEntry 8 for both maxBits and sizeBits, the packed byte is (7 << 4) | 7 = 0x77, and
  // 0xF7 once the global flag is set.
  std::uint8_t packed =
      static_cast<std::uint8_t>((((maxBits - 1) & 7) << 4) | ((sizeBits - 1) & 7));
  if (!header_.colorMap.empty()) packed |= 0x80;
  if (header_.colorMap.sorted()) packed |= 0x08;

  // Bytes 0 to 5 hold the signature and version, 6 to 9 the screen size, and 10 to 12 the packed
  // fields, background index and aspect ratio.
  std::uint8_t head[13] = {'G', 'I', 'F'};
  std::copy(version.begin(), version.end(), head + 3);
  put16(head + 6, header_.width);
  put16(head + 8, header_.height);
  head[10] = packed;
  head[11] = header_.backgroundColorIndex;
  head[12] = header_.aspectRatio;
  sink.write(head, sizeof head);
  // The global table follows the header only when the flag set above announces it.
  if (packed & 0x80) header_.colorMap.writeTo(sink);

  for (std::size_t i = 0; i < frames_.size(); ++i) {
    // Frames without a local table encode with the image-wide maxBits.
    writeFrame(sink, *frames_[i], maxBits);
    progress.running(progressPercent(i + 1, frames_.size()));
  }
  sink.write(&kTrailer, 1);
  progress.finish();
}

void TGIFImage::writeFrame(OutputStream& sink, const TGIFSubImage& frame, int imageBits) const {
  // Extensions go out before the image they belong to, in the order the reader collected them: the
  // introducer and label, the stored sub-blocks with their length bytes, then a zero terminator.
  for (const GifExtension& extension : frame.extensions_) {
    const std::uint8_t introducer[2] = {0x21, extension.label};
    sink.write(introducer, 2);
    sink.write(extension.blocks.data(), extension.blocks.size());
    const std::uint8_t terminator = 0;
    sink.write(&terminator, 1);
  }
  // A frame without pixels writes only its extensions, and no descriptor.
  if (frame.pixels_.empty() || frame.width_ == 0 || frame.height_ == 0) return;

  const TGIFLocalColorMap& map = frame.colorMap_;
  const bool local = !map.empty();
  // Without a local table, the interlace flag 0x40 and bits 0x18 are kept from the frame. A local
  // table replaces every bit, so such a frame is written without interlacing, which matches the
  // interlaced argument passed to the encoder below.
  std::uint8_t packed = frame.packedFields_ & 0x58;
  if (local)
    packed = static_cast<std::uint8_t>(0x80 | (map.sorted() ? 0x20 : 0) |
                                       ((map.bitsPerEntry() - 1) & 7));

  std::uint8_t descriptor[10] = {TGIFSubImage::kImageSeparator};
  put16(descriptor + 1, frame.left_);
  put16(descriptor + 3, frame.top_);
  put16(descriptor + 5, frame.width_);
  put16(descriptor + 7, frame.height_);
  descriptor[9] = packed;
  sink.write(descriptor, sizeof descriptor);
  map.writeTo(sink);

  int bits = local ? map.bitsPerEntry() : imageBits;
  const int colorLimit = local ? map.count() : (1 << bits);
  // The LZW minimum code size is at least 2. A 2-colour global image writes code size 2 but keeps
  // colorLimit 2, so indices 2 and 3 still make the encoder raise its colour error.
  bits = std::max(bits, 2);
  const std::uint8_t codeSize = static_cast<std::uint8_t>(bits);
  sink.write(&codeSize, 1);
  TLZWEncoder encoder;
  encoder.encode(sink,
                 {frame.pixels_.data(), frame.width_, frame.height_, !local && frame.interlaced()},
                 bits, colorLimit);
  // The zero-length sub-block ends the image data that the encoder wrote.
  const std::uint8_t terminator = 0;
  sink.write(&terminator, 1);
}

std::vector<std::uint8_t> TGIFImage::saveToMemory() const {
  MemoryStream stream;
  saveToStream(stream);
  return stream.bytes();
}

void TGIFImage::saveToFile(const std::string& path) const {
  writeFileOrDiscard(path, [this](OutputStream& file) { saveToStream(file); });
}

void TGIFImage::loadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GIFException(std::string(msg::CannotOpenFile) + "\"" + path + "\"");
  loadFromStream(in);
}

void TGIFImage::loadFromStream(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  // The rest of the stream is read into memory at once, because readFrom works on a span.
  std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  in.clear();
  std::size_t consumed = 0;
  try {
    consumed = readFrom(data);
  } catch (...) {
    in.seekg(start);
    throw;
  }
  // Only the bytes the GIF used count as consumed, so data after the trailer stays in the stream
  // for the caller.
  in.seekg(start + static_cast<std::streamoff>(consumed));
}

void TGIFImage::loadFromMemory(std::span<const std::uint8_t> data) { readFrom(data); }

const Bitmap& TGIFImage::bitmap() const {
  if (view_) return *view_;
  // The product is taken in 64 bits, since 65,535 x 65,535 would overflow int. The largest square
  // allowed is 16,384 x 16,384.
  if (std::uint64_t{header_.width} * header_.height > kMaxViewPixels) {
    throw GIFException(msg::ImageTooLarge);
  }
  auto view = std::make_unique<Bitmap>(header_.width, header_.height, 8);
  if (!frames_.empty()) {
    const TGIFSubImage& frame = *frames_.front();
    const TGIFColorMap& map = frame.colorMap_.empty()
                                  ? static_cast<const TGIFColorMap&>(header_.colorMap)
                                  : frame.colorMap_;
    Palette& palette = view->palette();
    // All 256 entries exist, so every index byte has an entry; entries past the table's count stay
    // as resize left them.
    palette.resize(256);
    for (int i = 0; i < map.count(); ++i)
      palette[static_cast<std::size_t>(i)] = {map[i].red, map[i].green, map[i].blue, 0};
    // Draw the frame clipped to the logical screen.
    const int right = std::min<int>(frame.left_ + frame.width_, header_.width);
    const int bottom = std::min<int>(frame.top_ + frame.height_, header_.height);
    // A frame that starts at or beyond the screen's right edge gives right <= left and draws
    // nothing, and rows below the screen stop at bottom.
    if (!frame.pixels_.empty() && right > frame.left_) {
      for (int y = frame.top_; y < bottom; ++y) {
        const std::uint8_t* source =
            frame.pixels_.data() +
            static_cast<std::size_t>(y - frame.top_) * static_cast<std::size_t>(frame.width_);
        std::copy(source, source + (right - frame.left_), view->row(y) + frame.left_);
      }
    }
  }
  // The view is kept in a mutable member; addFrame, setFrameSize and clear drop it.
  view_ = std::move(view);
  return *view_;
}

}  // namespace klipora::imaging::gif
