#pragma once
// An input stream over bytes held elsewhere, so an encoded capture goes to
// the upload engine without a copy. The bytes must outlive the stream.
#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>

namespace klipora::upload {

class ByteInputStream : public std::istream {
 public:
  explicit ByteInputStream(std::span<const std::uint8_t> bytes) : std::istream(&buffer_) {
    buffer_.reset(bytes);
  }

 private:
  class Buffer : public std::streambuf {
   public:
    void reset(std::span<const std::uint8_t> bytes) {
      // The get area is never written through; streambuf only wants char*.
      char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
      setg(begin, begin, begin + bytes.size());
    }

   protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                     std::ios_base::openmode mode) override {
      if (!(mode & std::ios_base::in)) return pos_type(off_type(-1));
      const off_type base = from == std::ios_base::beg   ? 0
                            : from == std::ios_base::cur ? gptr() - eback()
                                                         : egptr() - eback();
      const off_type target = base + offset;
      if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
      setg(eback(), eback() + target, egptr());
      return pos_type(target);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override {
      return seekoff(off_type(position), std::ios_base::beg, mode);
    }
  };

  Buffer buffer_;
};

}  // namespace klipora::upload
