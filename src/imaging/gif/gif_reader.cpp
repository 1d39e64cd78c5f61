// Reading GIF87a and GIF89a streams into a TGIFImage.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/ascii.h"
#include "imaging/gif/gif_exception.h"
#include "imaging/gif/gif_image.h"
#include "imaging/gif/gif_input.h"
#include "imaging/gif/gif_messages.h"
#include "imaging/gif/gif_rows.h"
#include "imaging/gif/lzw_decoder.h"

namespace klipora::imaging::gif {
namespace {

// Block introducers written as ASCII characters, the same bytes the writer uses for the image
// separator and the trailer.
constexpr std::uint8_t kExtensionIntroducer = '!';
constexpr std::uint8_t kImageIntroducer = ',';
constexpr std::uint8_t kTrailer = ';';

constexpr std::uint8_t kPlainTextLabel = 0x01;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kCommentLabel = 0xFE;
constexpr std::uint8_t kApplicationLabel = 0xFF;

// All frames of one stream together may not claim more pixels than this, and
// no frame more than its remaining data could encode (one code of at least
// 2 bits stands for at most 4,096 pixels), so hostile headers cannot make us
// allocate without bound.
constexpr std::uint64_t kMaxTotalPixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kMaxPixelsPerDataByte = 4 * 4096;

bool isSignature(std::span<const std::uint8_t> bytes) {
  // Only the first three of the six bytes read are compared, ignoring case, so the version bytes
  // are not checked.
  return ascii::equalsNoCase(std::string_view(reinterpret_cast<const char*>(bytes.data()), 3),
                             "GIF");
}

void readColorMap(GifInput& input, TGIFColorMap& map, int count) {
  // The table's bytes are taken in one call: the 2 to 256 entries allowed by the 2 << n counts
  // need 6 to 768 bytes.
  const auto bytes = input.bytes(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 3;
    map.add({bytes[at], bytes[at + 1], bytes[at + 2]});
  }
}

GifExtension readExtension(GifInput& input) {
  GifExtension extension;
  extension.label = input.byte();
  // Only the four GIF89a extension labels are accepted; any other label fails the whole load.
  switch (extension.label) {
    case kPlainTextLabel:
    case kGraphicControlLabel:
    case kCommentLabel:
    case kApplicationLabel:
      break;
    default:
      throw GIFException(msg::UnknownExtension);
  }
  // Each sub-block is kept together with its length byte, so writeFrame can write it back
  // unchanged. The zero length that ends the list is consumed but not stored.
  for (std::uint8_t length = input.byte(); length != 0; length = input.byte()) {
    const auto data = input.bytes(length);
    extension.blocks.push_back(length);
    extension.blocks.insert(extension.blocks.end(), data.begin(), data.end());
  }
  // The loop block of animations: "NETSCAPE2.0", then a 3-byte sub-block 1.
  const auto& blocks = extension.blocks;
  if (extension.label == kApplicationLabel && blocks.size() >= 12 && blocks[0] == 11 &&
      std::memcmp(blocks.data() + 1, "NETSCAPE2.0", 11) == 0) {
    // blocks[12] is the next sub-block's length and blocks[13] its first byte. A sub-block with id
    // 1 must be 3 bytes long; any other id passes.
    const bool valid = blocks.size() >= 14 && (blocks[13] != 1 || blocks[12] == 3);
    if (!valid) throw GIFException(msg::InvalidData);
  }
  return extension;
}

}  // namespace

void TGIFImage::readFrame(GifInput& input, std::vector<GifExtension>& pending,
                          std::uint64_t& budget) {
  auto owned = std::make_unique<TGIFSubImage>();
  TGIFSubImage& frame = *owned;
  frame.left_ = input.word();
  frame.top_ = input.word();
  frame.width_ = input.word();
  frame.height_ = input.word();
  frame.packedFields_ = input.byte();
  if (frame.packedFields_ & 0x80) {
    // The low 3 bits n give 2 << n entries: 0 gives 2 and 7 gives 256.
    readColorMap(input, frame.colorMap_, 2 << (frame.packedFields_ & 7));
    frame.colorMap_.setSorted((frame.packedFields_ & 0x20) != 0);
  }
  const int codeSize = input.byte();
  // Minimum code sizes outside 1 to 11 are rejected before any pixel memory is allocated.
  if (codeSize < 1 || codeSize > 11) throw GIFException(msg::InvalidData);

  // A frame of zero width or height takes the whole screen's size, with a warning, and is still
  // decoded.
  if (frame.width_ == 0 || frame.height_ == 0) {
    frame.width_ = header_.width;
    frame.height_ = header_.height;
    warn(msg::ExceedsScreen);
  } else if (frame.left_ + frame.width_ > header_.width ||
             frame.top_ + frame.height_ > header_.height) {
    warn(msg::ExceedsScreen);
  }

  input.peek();  // a stream that ends here is cut short, not too large
  const std::uint64_t area = std::uint64_t{static_cast<std::uint32_t>(frame.width_)} *
                             static_cast<std::uint32_t>(frame.height_);
  // For example, with 100 bytes left a frame may claim at most 1,638,400 pixels.
  if (area > budget || area > kMaxPixelsPerDataByte * input.remaining()) {
    throw GIFException(msg::ImageTooLarge);
  }
  // The budget is passed by reference, so it is shared by all frames of one stream.
  budget -= area;

  LzwDecoder decoder;
  LzwDecoder::Result result;
  // With no pixels to store, the data still goes through the decoder, with no target buffer.
  if (area == 0) {
    result = decoder.decode(input, codeSize, nullptr, 0);
  } else if (!frame.interlaced()) {
    frame.pixels_.assign(area, 0);
    result = decoder.decode(input, codeSize, frame.pixels_.data(), area);
  } else {
    // Interlaced rows arrive in pass order. They are decoded into a separate buffer, and each one
    // is then copied to the row y that forEachRow yields at that point in the order.
    std::vector<std::uint8_t> passes(area, 0);
    result = decoder.decode(input, codeSize, passes.data(), area);
    frame.pixels_.assign(area, 0);
    const std::size_t width = static_cast<std::size_t>(frame.width_);
    const std::uint8_t* source = passes.data();
    forEachRow(frame.height_, true, [&](int y) {
      std::copy(source, source + width, frame.pixels_.data() + static_cast<std::size_t>(y) * width);
      source += width;
    });
  }
  // Short or corrupt data only warns: the missing pixels stay 0 and the frame is kept.
  if (result.corrupt || result.decoded < area) warn(msg::CorruptImageData);

  // Extensions read since the previous image belong to this frame, and pending is emptied for the
  // next one.
  frame.extensions_ = std::move(pending);
  pending.clear();
  // The frame joins the list only after decoding succeeds, so a throw above leaves no partial
  // frame.
  frames_.push_back(std::move(owned));
}

std::size_t TGIFImage::readFrom(std::span<const std::uint8_t> data) {
  clear();
  ProgressScope progress(progress_, this, msg::Loading);
  GifInput input(data);
  try {
    // When the signature is not at the start, it is looked for once more at position 4.
    if (!isSignature(input.bytes(6))) {
      input.seek(4);
      if (!isSignature(input.bytes(6))) throw GIFException(msg::InvalidSignature);
    }
    header_.width = input.word();
    header_.height = input.word();
    header_.packedFields = input.byte();
    header_.backgroundColorIndex = input.byte();
    header_.aspectRatio = input.byte();
    if (header_.packedFields & 0x80) {
      readColorMap(input, header_.colorMap, 2 << (header_.packedFields & 7));
      header_.colorMap.setSorted((header_.packedFields & 0x08) != 0);
    }

    std::vector<GifExtension> pending;
    std::uint64_t budget = kMaxTotalPixels;
    bool afterExtension = false;
    bool trailer = false;
    for (;;) {
      while (!input.atEnd() && input.peek() == 0) input.byte();
      if (input.atEnd()) break;
      const std::uint8_t block = input.peek();
      if (block == kTrailer) {
        input.byte();
        trailer = true;
        break;
      }
      if (block == kExtensionIntroducer) {
        input.byte();
        pending.push_back(readExtension(input));
        afterExtension = true;
      } else if (block == kImageIntroducer) {
        input.byte();
        readFrame(input, pending, budget);
        afterExtension = false;
        progress.running(progressPercent(input.position(), input.size()));
      } else {
        // An unknown byte ends reading with a warning and keeps the frames read so far. The
        // message depends on whether an extension came just before it.
        warn(afterExtension ? msg::InvalidIntroducer : msg::UnknownBlockType);
        break;
      }
    }
    // A missing trailer warns only when unread bytes remain, that is after an unknown block. Data
    // that simply runs out is accepted without a warning.
    if (!trailer && !input.atEnd()) warn(msg::InvalidTrailer);
  } catch (...) {
    // Any failure empties the image before rethrowing, so no part of a failed load survives.
    clear();
    throw;
  }
  progress.finish();
  // The position after the trailer or the last block read is what loadFromStream uses to place the
  // stream.
  return input.position();
}

}  // namespace klipora::imaging::gif
