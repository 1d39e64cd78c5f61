#pragma once
// What the FTP browser's list shows for a listing: each entry's picture,
// kind text and what can be done with it, in the list's order.
#include <string>
#include <string_view>
#include <vector>

#include "upload/net/listing_item.h"

namespace klipora::upload {

// The pictures of the browser's image list, by index.
enum BrowserImage : int {
  imOpenDirectory = 0,
  imNewDirectory = 1,
  imDirectoryUp = 2,
  imDirectory = 3,
  imFile = 4,
  imRemoveDirectory = 5,
  imTakeOver = 6,
  imSymbolicLink = 7,
};
inline constexpr int kBrowserImageCount = 8;

struct EntryKind {
  int image = imFile;
  const char* typeText = "";  // the "Typ" column
  bool canEnter = false;
  bool canRemove = false;
};

EntryKind entryKind(net::ItemType type);

struct BrowserEntry {
  std::string name;     // as the server sent it: what CWD and RMD get
  std::string caption;  // what the list shows (UTF-8, no control characters)
  net::ItemType type = net::ItemType::File;
  EntryKind kind;
};

// The list's order: by type code, so directories come first, then files,
// then links and the rest; within a type by name, letters compared without
// regard to case, and in listing order where names are equal.
std::vector<BrowserEntry> browserEntries(const std::vector<net::ListItem>& items);

// A name or path as the list and the path field show it: UTF-8 as it is,
// other bytes read as Windows-1252, control characters as "?".
std::string shownText(std::string_view raw);

}  // namespace klipora::upload
