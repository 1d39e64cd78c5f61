/*
 * Out-of-line helpers in namespace klipora for removing blanks, trimming, and ASCII case-blind
 * searching.
 */
#include "base/ascii.h"

#include <algorithm>

namespace klipora {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Every byte up to 0x20 counts, so tabs, CR, LF and NUL are trimmed. Bytes above 127 are compared
// unsigned and never trimmed.
bool isSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string removeBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && isSpaceOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceOrControl(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool containsNoCase(std::string_view text, std::string_view pattern) {
  // std::search would match an empty pattern at the start of any text, so an empty pattern is
  // answered false here.
  if (pattern.empty()) return false;
  const auto found = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                 [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
  return found != text.end();
}

}  // namespace klipora
