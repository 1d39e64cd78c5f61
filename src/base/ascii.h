#pragma once
// Text helpers that look only at ASCII characters; every other byte passes
// through unchanged, so they work on UTF-8 as well as on Windows-1252.
#include <string>
#include <string_view>

namespace klipora {

// The text with every blank (code 32) removed; tabs and the rest stay.
std::string removeBlanks(std::string_view text);

// The text without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);

// Whether `pattern` occurs in `text`, ASCII letters compared without regard
// to case; false for an empty pattern.
bool containsNoCase(std::string_view text, std::string_view pattern);

}  // namespace klipora
