#pragma once
// The text of Klipora's autostart entry and the rule that recognises it,
// kept apart from the registry so they can be tested anywhere.
#include <string>
#include <string_view>

namespace klipora {

// 'a'..'z' and the umlauts ä ö ü to upper case in UTF-8 text; every other
// character, ß included, unchanged. The German upper-casing rule applied to
// Unicode paths instead of code-page bytes.
std::string upperCaseGermanUtf8(std::string_view text);

// The Run value for an executable: its folder in short form, a '\' when the
// folder lacks one, the long file name, all upper-cased.
std::string autostartPath(std::string_view shortFolder, std::string_view fileName);

// Whether a stored Run value names the executable of `path` (as built by
// autostartPath): equal after upper-casing, so a lower-case copy counts.
bool autostartValueMatches(std::string_view value, std::string_view path);

}  // namespace klipora
