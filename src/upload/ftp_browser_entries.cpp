/*
 * Turns FTP listing items into the browser's list entries. entryKind gives each item type its
 * picture, its type text and whether it can be entered or removed. shownText makes names
 * displayable, using isUtf8 to decide whether a name is kept as it is or converted from
 * Windows-1252. browserEntries builds the entries and sorts them.
 */
#include "upload/ftp_browser_entries.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/strings.h"
#include "base/text_encoding.h"

namespace klipora::upload {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    char32_t min = 0;
    // Leads C0 and C1 fall to the rejecting branch, since they could only start overlong two-byte
    // forms, as do bare continuation bytes 80..BF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    // The lead keeps only its payload bits. For é, C3 A9, cp = 0xC3 & 0x1F = 3, then (3 << 6) |
    // 0x29 = 0xE9, which is at least the two-byte minimum 0x80.
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, which is below 0x800, so it is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool nameBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Bytes compare as unsigned, so non-ASCII bytes sort after ASCII letters.
    return static_cast<unsigned char>(ascii::toLower(x)) <
           static_cast<unsigned char>(ascii::toLower(y));
  });
}

}  // namespace

EntryKind entryKind(net::ItemType type) {
  switch (type) {
    case net::ItemType::Directory:
      return {imDirectory, text::EntryDirectory, true, true};
    case net::ItemType::File:
      return {imFile, text::EntryFile, false, false};
    // A link to a directory is a link like any other: shown and entered as
    // one, never removed as a directory.
    case net::ItemType::SymbolicLink:
    case net::ItemType::SymbolicLinkToDirectory:
      return {imSymbolicLink, text::EntrySymbolicLink, true, false};
    default:
      return {imFile, text::EntryUnknown, false, false};
  }
}

std::string shownText(std::string_view raw) {
  // A single invalid sequence converts the whole string.
  const std::string text = isUtf8(raw) ? std::string(raw) : cp1252ToUtf8(raw);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // C1 controls are U+0080..U+009F, encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      shown += '?';
      // Both bytes of the C1 character become a single '?'.
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      shown += '?';
    } else {
      shown += text[i];
    }
  }
  return shown;
}

std::vector<BrowserEntry> browserEntries(const std::vector<net::ListItem>& items) {
  std::vector<BrowserEntry> entries;
  entries.reserve(items.size());
  for (const auto& item : items) {
    // name stays raw for the server commands; only caption is cleaned.
    entries.push_back({item.name, shownText(item.name), item.type, entryKind(item.type)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    // Types compare by their numeric value, and stable_sort keeps listing order for names that are
    // equal without regard to case.
    if (a.type != b.type) return static_cast<int>(a.type) < static_cast<int>(b.type);
    return nameBefore(a.name, b.name);
  });
  return entries;
}

}  // namespace klipora::upload
