#pragma once
// The parts of an http:// or https:// URL the HTTP client needs.
#include <cstdint>
#include <string>

namespace klipora::net {

struct Url {
  std::string protocol;  // lower case; "http" when the URL names none
  std::string user;      // percent-decoded
  std::string password;  // percent-decoded
  std::string host;
  std::uint16_t port = 0;
  std::string path;  // document and query, never empty ("/")

  // What the "Host" header carries: the host, plus ":port" unless it is
  // the protocol's own (80 for http, 443 for https).
  std::string hostHeader() const;
  // "https://host:port" as far as hostHeader names the port.
  std::string origin() const;
  bool hasCredentials() const { return !user.empty() || !password.empty(); }
};

// Splits `text`; the port defaults by protocol (80 http, 443 https) and any
// other protocol without a port fails with "Unknown Protocol".
Url parseUrl(const std::string& text);

// The absolute address a "Location" names, relative to `base`; never
// carries the base's credentials.
std::string resolveLocation(const Url& base, const std::string& location);

}  // namespace klipora::net
