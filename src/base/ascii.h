#pragma once
// ASCII-only text helpers for protocol words, header names, INI names and
// file names: only 'A'..'Z' and 'a'..'z' change case, whatever the locale,
// so bytes of other code pages stay as they are.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace klipora::ascii {

constexpr char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The value of a digit in base 10 or 16 (either case), or -1.
constexpr int digitValue(char c, int base = 10) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toLower(c);
  return out;
}

inline std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toUpper(c);
  return out;
}

// The text without the leading and trailing characters of `blanks` (by
// default spaces and tabs; FTP replies trim spaces only).
constexpr std::string_view trim(std::string_view text, std::string_view blanks = " \t") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return toLower(x) == toLower(y);
         });
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Whether `pattern` occurs in `text`, letters compared without regard to
// case; false for an empty pattern.
constexpr bool containsNoCase(std::string_view text, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > text.size()) return false;
  for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    if (equalsNoCase(text.substr(at, pattern.size()), pattern)) return true;
  }
  return false;
}

// The text with every blank (code 32) removed; tabs and the rest stay.
inline std::string removeBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// CR, LF and backslash written as the C escapes (backslash + r, n, or a
// second backslash), so a message stays on one line of a line-based output.
inline std::string escapeLineBreaks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// A decimal integer with an optional sign ('+' or '-') and nothing else
// around it; nothing for other text or a value outside int.
inline std::optional<int> parseInteger(std::string_view text) {
  // from_chars takes a '-' but no '+', so a '+' is taken off here.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace klipora::ascii
