// The "ls -l" layout most servers send, with the variants real servers
// produce: inode and block columns, ACL marks, missing owner or group,
// owner and group names with blanks, device numbers, numeric dates.
#include <string>

#include "upload/net/listing_layouts.h"
#include "upload/net/listing_text.h"

namespace klipora::net::listing {

// Checks only the first ten characters, ignoring case, so text such as "-rw-r--r--+" or a glued
// link count after them still passes. The first character must be one of l, d, b, c, p, s or '-'.
// Each of the next nine must be one of t, s, r, w, x or '-', with 'a' also allowed at offsets 2
// and 7, 'h' at 4 and 'y' at 6. "drwxr-xr-x" passes, while "Directory:" fails at its second
// character.
bool beginsWithPermissionText(std::string_view line) {
  if (line.size() < 10) return false;
  auto upper = [&](std::size_t i) { return ascii::toUpper(line[i]); };
  if (std::string_view("LDBCPS-").find(upper(0)) == std::string_view::npos) return false;
  for (std::size_t i = 1; i < 10; ++i) {
    const char c = upper(i);
    if (std::string_view("TSRWX-").find(c) != std::string_view::npos) continue;
    if (c == 'A' && (i == 2 || i == 7)) continue;
    if (c == 'H' && i == 4) continue;
    if (c == 'Y' && i == 6) continue;
    return false;
  }
  return true;
}

namespace {

// Matches "total 48" but not a heading such as "total:" that ends in a colon; the test is
// case-sensitive.
bool isTotalLine(std::string_view line) {
  return line.starts_with("total") && !line.ends_with(":");
}

// Index of the permission field after an optional inode and block count.
std::optional<std::size_t> permissionField(const std::vector<Field>& fields) {
  // Allows at most two all-digit fields before the permissions. So "123 8 -rw-r--r-- ..." gives 2
  // and "-rw-r--r-- ..." gives 0, while any other leading word, or a third leading number, gives
  // nothing.
  for (std::size_t i = 0; i < fields.size() && i < 3; ++i) {
    if (beginsWithPermissionText(fields[i].text)) return i;
    if (!isDigits(fields[i].text)) return std::nullopt;
  }
  return std::nullopt;
}

// Only the first character of the permissions decides the type, in either case; '-' and any
// unlisted letter give a plain file.
ItemType typeFromPermissions(char c) {
  switch (c) {
    case 'd':
    case 'D':
      return ItemType::Directory;
    case 'l':
    case 'L':
      return ItemType::SymbolicLink;
    case 'b':
    case 'B':
      return ItemType::BlockDevice;
    case 'c':
    case 'C':
      return ItemType::CharacterDevice;
    case 'p':
    case 'P':
      return ItemType::Fifo;
    case 's':
    case 'S':
      return ItemType::Socket;
    default:
      return ItemType::File;
  }
}

// The size column before a date: a number, a device's "major, minor" pair
// (no size), or digits glued to a long group name.
struct SizeColumn {
  std::size_t first = 0;  // first field of the column
  std::optional<std::uint64_t> size;
};

// `date` is the field where the date starts and `minimum` the first field the column may use,
// which keeps it off the permissions. "1024" gives size 1024. "4,5", or the pair "4," "5", gives a
// device column with no size that starts one or two fields back. "staff12345" gives size 12345
// with the column on that field.
std::optional<SizeColumn> sizeBefore(const std::vector<Field>& fields, std::size_t date,
                                     std::size_t minimum) {
  if (date == 0 || date - 1 < minimum) return std::nullopt;
  const auto text = fields[date - 1].text;
  if (const auto value = parseNumber(text)) return SizeColumn{date - 1, value};
  if (const auto comma = text.find(','); comma != std::string_view::npos) {
    if (isDigits(text.substr(0, comma)) && isDigits(text.substr(comma + 1))) {
      return SizeColumn{date - 1, std::nullopt};
    }
    return std::nullopt;
  }
  if (date >= 2 && date - 2 >= minimum && fields[date - 2].text.size() > 1 &&
      fields[date - 2].text.ends_with(",") &&
      isDigits(fields[date - 2].text.substr(0, fields[date - 2].text.size() - 1)) &&
      isDigits(text)) {
    return SizeColumn{date - 2, std::nullopt};
  }
  // Walks back over trailing digits; only a field with both a non-digit prefix and a digit suffix
  // counts, and a suffix too large to parse still yields a column with no size.
  std::size_t digits = text.size();
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
  if (digits > 0 && digits < text.size()) {
    return SizeColumn{date - 1, parseNumber(text.substr(digits))};
  }
  return std::nullopt;
}

class UnixParser final : public ListingParser {
 public:
  std::string name() const override { return "Unix"; }

  // Decides on the first line that is not blank, a "total" line, an "/bin/ls:" error or a
  // directory heading ending in ':'; a listing of nothing but such lines is refused.
  bool accepts(const std::vector<std::string>& lines, std::string_view,
               bool detailed) const override {
    if (!detailed) return false;
    for (const auto& line : lines) {
      if (line.empty() || isTotalLine(line) || line.starts_with("/bin/ls:")) continue;
      if (line.back() == ':' && !beginsWithPermissionText(line)) continue;
      const auto fields = splitFields(line);
      if (!permissionField(fields)) return false;
      // Look-alikes that put AM/PM after the time.
      if (fields.size() > 9 && (fields[9].text == "AM" || fields[9].text == "PM")) return false;
      return true;
    }
    return false;
  }

 protected:
  std::optional<ListItem> parseLine(std::string_view line) const override {
    // Returns the first reading that works. Date candidates start two fields past the permissions,
    // leaving room for at least a size column. At each start a month-name date is tried, then a
    // numeric one, and a size column must sit just before it.
    if (isTotalLine(line) || line.starts_with("/bin/ls:")) return std::nullopt;
    const auto fields = splitFields(line);
    const auto perm = permissionField(fields);
    if (!perm) return std::nullopt;

    ListItem item;
    const auto permText = fields[*perm].text;
    // The permission field is at least ten characters long, so this cut and permText[0] stay in
    // range; an inode and block count exist only when the permission field is third or second.
    item.permissions = std::string(permText.substr(0, 10));
    item.type = typeFromPermissions(permText[0]);
    if (*perm == 2) {
      item.inode = *parseNumber(fields[0].text);
      item.blocks = *parseNumber(fields[1].text);
    } else if (*perm == 1) {
      item.blocks = *parseNumber(fields[0].text);
    }
    // A link count may be glued to the permissions behind an ACL mark.
    auto glued = permText.substr(10);
    // For "-rw-r--r--+2" the '+' is dropped and 2 becomes the link count, which then stops
    // fillOwnerGroup from reading its first field as the count.
    if (!glued.empty() && (glued[0] == '+' || glued[0] == '.' || glued[0] == '@')) {
      glued.remove_prefix(1);
    }
    const bool gluedCount = !glued.empty() && isDigits(glued);
    if (gluedCount) item.linkCount = parseNumber(glued).value_or(0);

    const auto now = currentDateTime();
    // For "-rw-r--r-- 1 ftp ftp 1024 Mar  2 15:13 a b.txt", Mar at field 5 matches and field 4
    // gives size 1024. Fields 1 to 3 give link count 1, owner "ftp" and group "ftp". The name is
    // "a b.txt", with its inner blank kept.
    for (std::size_t i = *perm + 2; i < fields.size(); ++i) {
      auto date = matchMonthNameDate(fields, i, now);
      if (!date) date = matchNumericDate(fields, i, now);
      if (!date) continue;
      const auto size = sizeBefore(fields, i, *perm + 1);
      if (!size) continue;
      item.size = size->size;
      item.modified = date->when;
      fillOwnerGroup(line, fields, *perm + 1, size->first, gluedCount, item);
      const auto& last = fields[date->lastField];
      // An empty name ends the search at once instead of trying a later date in the line.
      if (!finishName(restAfterOneBlank(line, last.offset + last.text.size()), item)) break;
      return item;
    }
    // Lines whose date cannot be read give no item; the rest of the
    // listing stays usable.
    return std::nullopt;
  }

 private:
  static void fillOwnerGroup(std::string_view line, const std::vector<Field>& fields,
                             std::size_t first, std::size_t end, bool gluedCount, ListItem& item) {
    // The fields from `first` up to `end` sit between the permissions and the size column. The
    // owner is one field, while the group runs from the next field to the last one and is cut from
    // the line itself, so blanks inside it survive. With one field there is an owner but no group;
    // with none, neither is set.
    if (!gluedCount && first < end && isDigits(fields[first].text)) {
      item.linkCount = parseNumber(fields[first].text).value_or(0);
      ++first;
    }
    if (first >= end) return;
    item.owner = std::string(fields[first].text);
    if (first + 1 < end) {
      const auto from = fields[first + 1].offset;
      const auto to = fields[end - 1].offset + fields[end - 1].text.size();
      item.group = std::string(line.substr(from, to - from));
    }
  }

  static bool finishName(std::string_view rest, ListItem& item) {
    std::string name(rest);
    if (item.type == ItemType::SymbolicLink) {
      // Only a symbolic link is split, at the first " -> "; a target such as "dir/" loses its
      // slash and marks the link as pointing at a directory, while a bare "/" is kept as is.
      if (const auto arrow = name.find(" -> "); arrow != std::string::npos) {
        item.linkTarget = name.substr(arrow + 4);
        name.resize(arrow);
        if (item.linkTarget.size() > 1 && item.linkTarget.back() == '/') {
          item.linkTarget.pop_back();
          item.type = ItemType::SymbolicLinkToDirectory;
        }
      }
    }
    // "ls -F" marks directories with "/" and executables with "*".
    if (name.size() > 1 && (name.back() == '/' || name.back() == '*')) name.pop_back();
    // The length test above keeps a lone "/" or "*" as the name; an empty rest, as when nothing
    // follows the date, fails here.
    if (name.empty()) return false;
    item.name = std::move(name);
    return true;
  }
};

}  // namespace

std::unique_ptr<ListingParser> makeUnixParser() { return std::make_unique<UnixParser>(); }

}  // namespace klipora::net::listing
