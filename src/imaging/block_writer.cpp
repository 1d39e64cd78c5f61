#include "imaging/block_writer.h"

#include <cstring>

namespace klipora::imaging {

BlockWriter::BlockWriter(OutputStream& out) : out_(out), block_(new std::uint8_t[kBlockSize]) {}

std::uint8_t* BlockWriter::reserve(std::size_t size) {
  if (used_ + size > capacity_) {
    flush();
    if (size > capacity_) {  // a row longer than a block gets a block of its own
      block_.reset(new std::uint8_t[size]);
      capacity_ = size;
    }
  }
  std::uint8_t* room = block_.get() + used_;
  used_ += size;
  return room;
}

void BlockWriter::append(const void* data, std::size_t size) {
  if (size > 0) std::memcpy(reserve(size), data, size);
}

void BlockWriter::flush() {
  out_.write(block_.get(), used_);
  used_ = 0;
}

}  // namespace klipora::imaging
