/*
 * Computes MD4, MD5, SHA-1 and SHA-256 digests over a byte span. All four share one padding
 * routine that copies the input into 64-byte blocks with the bit length at the end; the MD pair
 * loads words little-endian and starts from the same four-word state, while the SHA pair uses
 * big-endian. Each block's working variables are added back into the running state, and storeWords
 * serialises the final state in the matching byte order. Calls are independent; the only data they
 * share are constant tables.
 */
#include "upload/net/digest.h"

#include <bit>
#include <vector>

namespace klipora::net {
namespace {

// Pads to whole 64-byte blocks with the message length in bits, little- or
// big-endian as the digest wants it.
std::vector<std::uint8_t> pad(std::span<const std::uint8_t> data, bool bigEndian) {
  // The whole input is copied, so memory use is about twice the input size for the duration of the
  // call.
  std::vector<std::uint8_t> out(data.begin(), data.end());
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  // One 0x80 byte ends the data, then zeros until 8 bytes remain in the block: empty input gives a
  // single 64-byte block, 55 bytes also fit in one block, and 56 bytes need two blocks, 128 bytes
  // in all.
  out.push_back(0x80);
  while (out.size() % 64 != 56) out.push_back(0);
  for (int i = 0; i < 8; ++i) {
    // Big-endian writes the most significant length byte first, as the SHA functions need;
    // little-endian writes the least significant first, for MD4 and MD5.
    const int shift = bigEndian ? (7 - i) * 8 : i * 8;
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return out;
}

std::uint32_t loadLittle(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint32_t loadBig(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

template <std::size_t N>
std::array<std::uint8_t, N * 4> storeWords(const std::array<std::uint32_t, N>& words,
                                           bool bigEndian) {
  std::array<std::uint8_t, N * 4> out{};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t b = 0; b < 4; ++b) {
      // Word 0x01020304 becomes 01 02 03 04 big-endian or 04 03 02 01 little-endian.
      const auto shift = bigEndian ? (3 - b) * 8 : b * 8;
      out[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> shift);
    }
  }
  return out;
}

// Starting state shared by md4Digest and md5Digest.
constexpr std::array<std::uint32_t, 4> kMdInit = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

}  // namespace

std::array<std::uint8_t, 16> md4Digest(std::span<const std::uint8_t> data) {
  const auto message = pad(data, false);
  auto state = kMdInit;
  static constexpr int kShift1[4] = {3, 7, 11, 19};
  static constexpr int kShift2[4] = {3, 5, 9, 13};
  static constexpr int kShift3[4] = {3, 9, 11, 15};
  // The third round reads the message words in this fixed order instead of 0 to 15.
  static constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadLittle(&message[block + i * 4]);
    auto [a, b, c, d] = state;
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t f = (b & c) | (~b & d);
      const std::uint32_t t = std::rotl(a + f + x[i], kShift1[i % 4]);
      // The freshly computed t becomes b while the other variables move one place along, so
      // successive steps update a different variable without indexing.
      a = d, d = c, c = b, b = t;
    }
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t g = (b & c) | (b & d) | (c & d);
      // The second round reads words column by column: k = (i % 4) * 4 + i / 4, so i = 1 gives 4
      // and i = 4 gives 1, covering 0 to 15 once each.
      const int k = (i % 4) * 4 + i / 4;
      const std::uint32_t t = std::rotl(a + g + x[k] + 0x5a827999u, kShift2[i % 4]);
      a = d, d = c, c = b, b = t;
    }
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t h = b ^ c ^ d;
      const std::uint32_t t = std::rotl(a + h + x[kOrder3[i]] + 0x6ed9eba1u, kShift3[i % 4]);
      a = d, d = c, c = b, b = t;
    }
    // Each block's result is added word by word to the running state, wrapping modulo 2^32.
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
  }
  return storeWords(state, false);
}

std::array<std::uint8_t, 16> md5Digest(std::span<const std::uint8_t> data) {
  // Built once on the first call; static initialisation of a local is thread-safe in C++.
  static const auto kSines = [] {
    std::array<std::uint32_t, 64> table{};
    for (int i = 0; i < 64; ++i) {
      // floor(abs(sin(i + 1)) * 2^32), computed once.
      table[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(
          static_cast<std::uint64_t>(__builtin_fabs(__builtin_sin(i + 1.0)) * 4294967296.0));
    }
    return table;
  }();
  static constexpr int kShifts[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  const auto message = pad(data, false);
  auto state = kMdInit;
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadLittle(&message[block + i * 4]);
    auto [a, b, c, d] = state;
    for (int i = 0; i < 64; ++i) {
      // Four rounds of 16 steps; each round picks its own mixing function, word order and shift
      // set.
      const int round = i / 16;
      std::uint32_t f = 0;
      int k = 0;
      switch (round) {
        case 0:
          f = (b & c) | (~b & d);
          k = i;
          break;
        case 1:
          f = (d & b) | (~d & c);
          // Step 17 reads word (5 * 17 + 1) % 16 = 6.
          k = (5 * i + 1) % 16;
          break;
        case 2:
          f = b ^ c ^ d;
          k = (3 * i + 5) % 16;
          break;
        default:
          f = c ^ (b | ~d);
          k = (7 * i) % 16;
          break;
      }
      const std::uint32_t t = d;
      d = c;
      c = b;
      // Unlike MD4, the rotated sum is added onto the old b, and the old d moves into a through t.
      b = b + std::rotl(a + f + kSines[static_cast<std::size_t>(i)] + x[k], kShifts[round][i % 4]);
      a = t;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
  }
  return storeWords(state, false);
}

std::array<std::uint8_t, 20> sha1Digest(std::span<const std::uint8_t> data) {
  const auto message = pad(data, true);
  std::array<std::uint32_t, 5> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = loadBig(&message[block + i * 4]);
    // The 16 block words are expanded to 80, each new word being four earlier ones XORed and
    // rotated left by one.
    for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    auto [a, b, c, d, e] = state;
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f = 0;
      std::uint32_t k = 0;
      if (i < 20) {
        f = (b & c) | (~b & d), k = 0x5a827999;
      } else if (i < 40) {
        f = b ^ c ^ d, k = 0x6ed9eba1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d), k = 0x8f1bbcdc;
      } else {
        f = b ^ c ^ d, k = 0xca62c1d6;
      }
      const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
      // Old b moves into c rotated by 30; only a receives the new step result.
      e = d, d = c, c = std::rotl(b, 30), b = a, a = t;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
  }
  return storeWords(state, true);
}

std::array<std::uint8_t, 32> sha256Digest(std::span<const std::uint8_t> data) {
  static constexpr std::uint32_t kRound[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  const auto message = pad(data, true);
  std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = loadBig(&message[block + i * 4]);
    // Extends the schedule from 16 to 64 words, each one built from four earlier words; s0 and s1
    // mix bits by rotations and a shift.
    for (int i = 16; i < 64; ++i) {
      const auto s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const auto s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    auto [a, b, c, d, e, f, g, h] = state;
    for (int i = 0; i < 64; ++i) {
      const auto t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                      ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const auto t2 =
          (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // All eight variables move one place; only e and a take new values, from t1 and from t1 +
      // t2.
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
  }
  // The 32 output bytes are the eight state words, each written most significant byte first.
  return storeWords(state, true);
}

}  // namespace klipora::net
