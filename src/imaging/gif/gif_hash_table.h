#pragma once
// The LZW dictionary: an open-addressed table of (prefix, pixel) -> code with
// 16,384 slots and linear probing. A clear code empties it before it holds
// more than 3,837 entries, so it stays less than a quarter full and most
// lookups end at the first slot.
#include <algorithm>
#include <cstdint>
#include <memory>

namespace klipora::imaging::gif {

class THashTable {
 public:
  static constexpr int kSize = 16384;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  THashTable() : slots_(std::make_unique<std::uint32_t[]>(kSize)) { clear(); }

  void clear() { std::fill(slots_.get(), slots_.get() + kSize, kEmpty); }

  // The slot that holds (prefix, pixel), or else the empty slot where an
  // insert of it would go. prefix < 4096, pixel < 256.
  int probe(std::uint32_t prefix, std::uint32_t pixel) const {
    const std::uint32_t key = keyOf(prefix, pixel);
    int h = hash(prefix, pixel);
    for (;;) {
      const std::uint32_t slot = slots_[h];
      if ((slot >> 12) == key || (slot >> 12) == (kEmpty >> 12)) return h;
      h = nextProbe(h);
    }
  }
  bool empty(int slot) const { return (slots_[slot] >> 12) == (kEmpty >> 12); }
  int code(int slot) const { return static_cast<int>(slots_[slot] & 0xFFF); }
  // A slot holds (key << 12) | code, key = (prefix << 8) | pixel.
  void store(int slot, std::uint32_t prefix, std::uint32_t pixel, int code) {
    slots_[slot] = (keyOf(prefix, pixel) << 12) | static_cast<std::uint32_t>(code);
  }

  // The prefix shifted above a hash of the pixel. The prefix is the code
  // the previous lookup has just read, and the pixel's part does not wait
  // for it, so the chain from one lookup to the next is two instructions
  // long. For one pixel, every prefix has a home slot of its own.
  static int hash(std::uint32_t prefix, std::uint32_t pixel) {
    return static_cast<int>(((prefix << 2) ^ ((pixel * 0x9E3779B1u) >> 18)) & (kSize - 1));
  }
  static int nextProbe(int h) { return (h + 1) & (kSize - 1); }

 private:
  static std::uint32_t keyOf(std::uint32_t prefix, std::uint32_t pixel) {
    return (prefix << 8) | pixel;
  }

  std::unique_ptr<std::uint32_t[]> slots_;
};

}  // namespace klipora::imaging::gif
