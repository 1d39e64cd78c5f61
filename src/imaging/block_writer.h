#pragma once
// Gathers rows into large blocks before they reach a stream: a file then
// gets a few big writes instead of one or two system calls per row.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/output_stream.h"

namespace klipora::imaging {

class BlockWriter {
 public:
  // A quarter megabyte stays in the processor's cache between filling a
  // block and writing it, and keeps the write calls few.
  static constexpr std::size_t kBlockSize = 256 * 1024;

  explicit BlockWriter(OutputStream& out);

  // Room for `size` more bytes, to be filled in place before the next call.
  std::uint8_t* reserve(std::size_t size);
  void append(const void* data, std::size_t size);
  // Writes what is gathered; call it before the stream is used otherwise.
  void flush();

 private:
  OutputStream& out_;
  std::unique_ptr<std::uint8_t[]> block_;  // not zeroed: every byte is written before use
  std::size_t capacity_ = kBlockSize;
  std::size_t used_ = 0;
};

}  // namespace klipora::imaging
