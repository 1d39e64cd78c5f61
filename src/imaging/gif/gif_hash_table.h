#pragma once
// The LZW dictionary: an open-addressed table of (prefix, pixel) -> code.
// Probing doubles the slot index modulo a prime; 2 has order 4,004 there,
// so each probe cycle has more slots than the encoder ever fills (< 3,840).
#include <algorithm>
#include <cstdint>
#include <memory>

namespace klipora::imaging::gif {

class THashTable {
 public:
  static constexpr int kSize = 8009;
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
  void store(int slot, std::uint32_t key, int code) {
    slots_[slot] = (key << 12) | static_cast<std::uint32_t>(code);
  }

  // Returns the code or -1.
  int lookup(std::uint32_t key) const {
    const int slot = probe(key);
    return empty(slot) ? -1 : code(slot);
  }
  // The key must not be in the table yet.
  void insert(std::uint32_t key, int code) { store(probe(key), key, code); }

  // (key xor (key shr 4)) mod 8,009. The value is below 2^20, where
  // 536,268 / 2^32 stands in for 1 / 8,009 exactly (536,268 * 8,009 - 2^32
  // = 3,116, and 3,116 * 2^20 < 2^32); the general division the compiler
  // would emit is twice as long, and it sits on every probe.
  static int hash(std::uint32_t key) {
    const std::uint64_t x = key ^ (key >> 4);
    const std::uint64_t quotient = (x * 536268u) >> 32;
    return static_cast<int>(x - quotient * kSize);
  }
  static int nextProbe(int h) {
    if (h == 0) return kSize - 1;
    const int next = h - (kSize - h);
    return next < 0 ? next + kSize : next;
  }

 private:
  std::unique_ptr<std::uint32_t[]> slots_;
};

}  // namespace klipora::imaging::gif
