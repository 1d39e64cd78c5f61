#pragma once
// The LZW dictionary: an open-addressed table of (prefix, pixel) -> code with
// 16,384 slots, a multiplicative hash and linear probing. A clear code empties
// it before it holds more than 3,837 entries, so it stays less than a
// quarter full and most lookups end at the first slot: one multiplication
// and one read decide most pixels.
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

  // key = (prefix << 8) | pixel, below 2^20. The slot that holds the key, or
  // else the empty slot where an insert of it would go.
  int probe(std::uint32_t key) const {
    int h = hash(key);
    for (;;) {
      const std::uint32_t slot = slots_[h];
      if ((slot >> 12) == key || (slot >> 12) == (kEmpty >> 12)) return h;
      h = nextProbe(h);
    }
  }
  bool empty(int slot) const { return (slots_[slot] >> 12) == (kEmpty >> 12); }
  int code(int slot) const { return static_cast<int>(slots_[slot] & 0xFFF); }
  // A slot holds (key << 12) | code.
  void store(int slot, std::uint32_t key, int code) {
    slots_[slot] = (key << 12) | static_cast<std::uint32_t>(code);
  }

  // The top 14 bits of the key times 2^32 / golden ratio.
  static int hash(std::uint32_t key) { return static_cast<int>((key * 0x9E3779B1u) >> 18); }
  static int nextProbe(int h) { return (h + 1) & (kSize - 1); }

 private:
  std::unique_ptr<std::uint32_t[]> slots_;
};

}  // namespace klipora::imaging::gif
