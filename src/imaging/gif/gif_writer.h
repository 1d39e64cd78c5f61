#pragma once
// Packs encoded bytes into GIF data sub-blocks (a length byte, then up to 255
// bytes). Whole sub-blocks collect in one buffer, so the target sees a few
// large writes instead of one per block or per byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imaging/output_stream.h"

namespace klipora::imaging::gif {

class TGIFWriter {
 public:
  explicit TGIFWriter(OutputStream& sink) : sink_(sink) {}
  TGIFWriter(const TGIFWriter&) = delete;
  TGIFWriter& operator=(const TGIFWriter&) = delete;

  void put(std::uint8_t byte) { put(&byte, 1); }

  void put(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const std::size_t take = std::min(size, kBlockData - fill_);
      std::memcpy(buffer_.data() + used_ + 1 + fill_, data, take);
      fill_ += take;
      data += take;
      size -= take;
      if (fill_ == kBlockData) closeBlock();
    }
  }

  // Writes what is left, the last sub-block shorter; never an empty one.
  void finish() {
    if (fill_ > 0) closeBlock();
    flush();
  }

 private:
  static constexpr std::size_t kBlockData = 255;
  static constexpr std::size_t kBlocks = 64;

  void closeBlock() {
    buffer_[used_] = static_cast<std::uint8_t>(fill_);
    used_ += fill_ + 1;
    fill_ = 0;
    if (used_ + kBlockData + 1 > buffer_.size()) flush();
  }
  void flush() {
    sink_.write(buffer_.data(), used_);
    used_ = 0;
  }

  OutputStream& sink_;
  std::array<std::uint8_t, kBlocks*(kBlockData + 1)> buffer_{};
  std::size_t used_ = 0;  // bytes of closed sub-blocks, length bytes included
  std::size_t fill_ = 0;  // data bytes of the open sub-block behind them
};

}  // namespace klipora::imaging::gif
