/*
 * Builds the autostart Run value from a short folder and a long file name, and compares stored
 * values with it. Both sides go through the same upper-casing, so a difference in case of ASCII
 * letters or ä ö ü still matches.
 */
#include "appcore/autostart_path.h"

namespace klipora {

std::string upperCaseGermanUtf8(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // ä ö ü are C3 A4, C3 B6, C3 BC; their capitals 0x20 lower.
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next == 0xA4 || next == 0xB6 || next == 0xBC) out[i + 1] = static_cast<char>(next - 0x20);
      // Skipping the second byte keeps it from being read again as a lead byte. A lone 0xC3 as the
      // last byte is left as it is.
      ++i;
    }
  }
  return out;
}

std::string autostartPath(std::string_view shortFolder, std::string_view fileName) {
  std::string path(shortFolder);
  if (path.empty() || path.back() != '\\') path += '\\';
  path += fileName;
  return upperCaseGermanUtf8(path);
}

bool autostartValueMatches(std::string_view value, std::string_view path) {
  return !path.empty() && upperCaseGermanUtf8(value) == path;
}

}  // namespace klipora
