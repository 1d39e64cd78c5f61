/*
 * Chooses the Content-Type for an uploaded file from its extension. On Windows the registry's
 * Content Type value for that extension is tried first. Otherwise, or when that gives nothing, a
 * built-in table is consulted, and application/octet-stream is the final fallback.
 */
#include "upload/net/content_types.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace klipora::net {
namespace {

// Keys are lower-case with the leading dot, matching what builtInContentType compares after
// lower-casing.
constexpr std::pair<std::string_view, std::string_view> kTable[] = {
    {".bmp", "image/bmp"},
    {".gif", "image/gif"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".jpe", "image/jpeg"},
    {".png", "image/x-png"},
    {".tif", "image/x-tiff"},
    {".tiff", "image/x-tiff"},
    {".ico", "image/x-icon"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".txt", "text/plain"},
    {".css", "text/css"},
    {".xml", "text/xml"},
    {".js", "application/x-javascript"},
    {".pdf", "application/pdf"},
    {".zip", "application/x-zip-compressed"},
    {".wav", "audio/x-wav"},
    {".mp3", "audio/mpeg"},
};

using ascii::lowerCase;

#ifdef _WIN32
std::string registeredContentType(const std::string& extension) {
  const std::wstring key(extension.begin(), extension.end());  // ASCII by construction
  wchar_t value[256];
  // RegGetValueW takes the buffer size in bytes, not in characters.
  DWORD size = sizeof value;
  // A missing key, a missing value or a value that is not a plain string all give an empty result,
  // which sends the caller on to the built-in table.
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"Content Type", RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  std::string result;
  for (const wchar_t* c = value; *c; ++c) {
    // A MIME type is printable ASCII; anything else is a broken entry that
    // must not reach the request.
    if (*c < 0x20 || *c > 0x7e) return {};
    result += static_cast<char>(*c);
  }
  return result;
}
#else
// Without a registry every lookup falls through to the table.
std::string registeredContentType(const std::string&) { return {}; }
#endif

}  // namespace

std::string builtInContentType(std::string_view extension) {
  // Lower-cased here too, so ".JPG" matches ".jpg" whichever caller passes it.
  const std::string key = lowerCase(extension);
  for (const auto& [ext, type] : kTable) {
    if (ext == key) return std::string(type);
  }
  return {};
}

std::string contentTypeFor(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  // The dot must come after the last path separator: in "v1.2/readme" the dot belongs to a
  // directory, so no extension is taken.
  if (dot != std::string_view::npos &&
      fileName.find_first_of("/\\", dot) == std::string_view::npos) {
    const std::string extension = lowerCase(fileName.substr(dot));
    const bool ascii = std::all_of(extension.begin(), extension.end(),
                                   [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    // Extensions containing blanks, control or non-ASCII bytes are not looked up, and neither is a
    // bare trailing dot ("name." gives "."); both end in octet-stream.
    if (ascii && extension.size() > 1) {
      std::string type = registeredContentType(extension);
      if (type.empty()) type = builtInContentType(extension);
      if (!type.empty()) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace klipora::net
