/*
 * Builds and reads the numbered names of local saves, the fixed prefix, the number and the
 * extension, and picks the next local name as one past the highest number already in the folder,
 * so gaps below the highest are never refilled.
 */
#include "imaging/save/file_naming.h"

#include <algorithm>
#include <charconv>

#include "base/ascii.h"
#include "base/file_system.h"
#include "base/zero_pad.h"

namespace klipora::imaging {
namespace {

constexpr std::string_view kPrefix = "image";

}  // namespace

std::string numberedName(std::int64_t number, int digits, std::string_view extension) {
  return std::string(kPrefix) + zeroPad(digits, number) + std::string(extension);
}

bool numberInName(std::string_view name, std::string_view extension, std::int64_t& number) {
  // Too short to hold prefix and extension; this keeps the substr below in range.
  if (name.size() < kPrefix.size() + extension.size()) return false;
  // Both ends compare without case, so "IMAGE0007.PNG" counts for ".png".
  if (!ascii::startsWithNoCase(name, kPrefix) || !ascii::endsWithNoCase(name, extension)) {
    return false;
  }
  std::string_view digits = name.substr(kPrefix.size());
  // The number ends at the first dot: "image0042.png" gives "0042", i.e. 42, and "image12.old.png"
  // gives 12.
  digits = digits.substr(0, digits.find('.'));
  if (digits.empty()) return false;
  // An optional sign and decimal digits, nothing else, within 32 bits.
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  // from_chars takes a '-' but not a '+', so a plus is skipped by hand; "image-3.png" reads as -3,
  // which never raises the highest above 0.
  if (*first == '+') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // A lone "+" leaves an empty range, and a value beyond 32 bits fails with out-of-range; both
  // give false.
  if (error != std::errc() || end != last || first == last) return false;
  number = value;
  return true;
}

std::string NextLocalName(const std::string& folder, std::string_view extension, int digits) {
  // Starting at 0 makes an empty folder yield number 1.
  std::int64_t highest = 0;
  for (const fs::DirectoryEntry& entry : fs::listDirectory(folder)) {
    std::int64_t number = 0;
    // Folders named like images are ignored.
    if (!entry.isDirectory && numberInName(entry.name, extension, number)) {
      highest = std::max(highest, number);
    }
  }
  return numberedName(highest + 1, digits, extension);
}

}  // namespace klipora::imaging
