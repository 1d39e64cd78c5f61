#pragma once
// Decimal numbers padded with leading zeros, as running file numbers are.
#include <cstddef>
#include <cstdint>
#include <string>

namespace klipora {

// The decimal value with '0' put in front up to width characters; a longer
// number is kept whole. The zeros go after a minus sign.
inline std::string zeroPad(int width, std::int64_t value) {
  std::string digits = std::to_string(value);
  const bool negative = value < 0;
  if (negative) digits.erase(0, 1);
  const std::size_t sign = negative ? 1 : 0;
  if (width > 0 && digits.size() + sign < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - sign - digits.size(), '0');
  }
  return negative ? "-" + digits : digits;
}

}  // namespace klipora
