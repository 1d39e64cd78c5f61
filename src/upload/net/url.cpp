/*
 * Splits an address into protocol, credentials, host, port and path, and builds the Host header,
 * origin and redirect targets from the result. parseUrl drops the fragment, defaults the protocol
 * to http, takes the authority up to the first "/" or "?", peels credentials off at the last "@",
 * and reads a port after the last colon unless the authority holds a "]". resolveLocation builds
 * on origin, which uses hostHeader, so no result carries credentials.
 */
#include "upload/net/url.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/error.h"

namespace klipora::net {
namespace {

using ascii::lowerCase;

int hexValue(char c) { return ascii::digitValue(c, 16); }

std::string percentDecode(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it is: "a%2Fb" gives "a/b", but "100%"
    // stays.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::uint16_t parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
    throw Error("Invalid port number: " + text);
  }
  // Five digits at most always fit an int, so stoi cannot overflow here; values such as 0 or 70000
  // are rejected next.
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) throw Error("Invalid port number: " + text);
  return static_cast<std::uint16_t>(port);
}

// The port an address of this protocol means when it names none.
std::optional<std::uint16_t> defaultPort(const std::string& protocol) {
  if (protocol == "http") return 80;
  if (protocol == "https") return 443;
  return std::nullopt;
}

}  // namespace

std::string Url::hostHeader() const {
  // A protocol without a default compares against 80: ftp on port 80 gives the bare host, on port
  // 21 "host:21".
  return port == defaultPort(protocol).value_or(80) ? host : host + ":" + std::to_string(port);
}

std::string Url::origin() const { return protocol + "://" + hostHeader(); }

std::string resolveLocation(const Url& base, const std::string& location) {
  const auto scheme = location.find("://");
  const auto firstSpecial = location.find_first_of("/?#");
  if (scheme != std::string::npos && scheme < firstSpecial) return location;
  if (location.starts_with("//")) return base.protocol + ":" + location;
  if (location.starts_with("/")) return base.origin() + location;
  const std::string path = base.path.substr(0, base.path.find('?'));
  if (location.starts_with("?")) return base.origin() + path + location;
  // A relative name replaces the last path segment after the query is cut: base path "/a/b?x" with
  // "c" gives the origin plus "/a/c".
  return base.origin() + path.substr(0, path.rfind('/') + 1) + location;
}

Url parseUrl(const std::string& text) {
  Url url;
  std::string rest = text;
  const auto fragment = rest.find('#');
  if (fragment != std::string::npos) rest.erase(fragment);

  const auto scheme = rest.find("://");
  if (scheme != std::string::npos) {
    url.protocol = lowerCase(rest.substr(0, scheme));
    rest.erase(0, scheme + 3);
  } else {
    url.protocol = "http";
  }

  const auto pathStart = rest.find_first_of("/?");
  std::string authority = rest.substr(0, pathStart);
  url.path = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
  if (url.path.front() == '?') url.path = "/" + url.path;

  // The last "@" ends the credentials: a password may hold one unencoded.
  const auto at = authority.rfind('@');
  if (at != std::string::npos) {
    const std::string credentials = authority.substr(0, at);
    authority.erase(0, at + 1);
    const auto colon = credentials.find(':');
    url.user = percentDecode(credentials.substr(0, colon));
    if (colon != std::string::npos) url.password = percentDecode(credentials.substr(colon + 1));
  }

  const auto colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    url.host = authority.substr(0, colon);
    url.port = parsePort(authority.substr(colon + 1));
  } else {
    url.host = authority;
    const auto port = defaultPort(url.protocol);
    if (!port) throw Error("Unknown Protocol");
    url.port = *port;
  }
  return url;
}

}  // namespace klipora::net
