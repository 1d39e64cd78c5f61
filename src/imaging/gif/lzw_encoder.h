#pragma once
// GIF image-data encoders. One frame's index bytes go in; the code stream,
// packed into sub-blocks, goes out (without the code-size byte and the
// terminator, which belong to the frame).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/gif/gif_hash_table.h"
#include "imaging/gif/gif_writer.h"
#include "imaging/output_stream.h"

namespace klipora::imaging::gif {

struct GifPixels {
  const std::uint8_t* data = nullptr;  // width * height bytes, rows top to bottom
  int width = 0;
  int height = 0;
  bool interlaced = false;  // encode rows in the four-pass interlaced order
};

class TGIFEncoder {
 public:
  virtual ~TGIFEncoder() = default;
  // bitsPerPixel is the LZW minimum code size (2 to 8); an index at or above
  // colorLimit raises "Color not in color table".
  virtual void encode(OutputStream& sink, const GifPixels& pixels, int bitsPerPixel,
                      int colorLimit) = 0;

 protected:
  void begin(int bitsPerPixel, int colorLimit);

  int bitsPerPixel_ = 0;
  int initialCodeWidth_ = 0;
  int clearCode_ = 0;
  int endCode_ = 0;
  int freeCode_ = 0;
  int colorLimit_ = 0;

  // The code stream: codes go in least significant bit first at the current
  // width; whole 32-bit words go to a stage and a full stage to the
  // sub-block packer. Hot loops copy it into a local and back.
  struct CodeStream {
    std::uint64_t bucket = 0;
    int bits = 0;
    int width = 0;
    int maxCode = 0;
    std::size_t staged = 0;
  };
  static constexpr std::size_t kStageBytes = 4096;
  CodeStream stream_;
  // A word of room behind the stage: every code writes one there.
  std::array<std::uint8_t, kStageBytes + 4> stage_{};
};

class TLZWEncoder final : public TGIFEncoder {
 public:
  TLZWEncoder();
  void encode(OutputStream& sink, const GifPixels& pixels, int bitsPerPixel,
              int colorLimit) override;

 private:
  static constexpr std::size_t kCodes = 4096;

  class Codes;
  // Encodes the pixels from `begin` to `end` that follow the string `prefix`
  // (-1 at the very start) and returns the string they leave pending.
  int encodeSpan(const std::uint8_t* begin, const std::uint8_t* end, int prefix,
                 TGIFWriter& writer);
  // Empties the dictionary and the shortcuts in front of it, as a clear
  // code does.
  void resetTable();

  THashTable table_;
  // Codes that stand for a run of one colour: per colour, the code of each
  // run length from 1 up to the longest run entered since the last clear.
  // Only a shortcut: the table above stays complete.
  std::array<std::uint16_t, 256> longestRun_{};
  std::unique_ptr<std::uint16_t[]> runCodes_;
};

}  // namespace klipora::imaging::gif
