#pragma once
// The server certificates a user chose to trust, by host, as the settings
// store them: a plain value with no TLS behind it.
#include <string>
#include <vector>

namespace klipora::net {

struct TrustedCertificate {
  std::string host;    // lower case
  std::string sha256;  // upper-case hex, 64 digits

  bool operator==(const TrustedCertificate&) const = default;
};

using TrustedCertificates = std::vector<TrustedCertificate>;

// "host=HEX,host=HEX" as the settings store it; malformed entries are dropped.
TrustedCertificates parseTrustedCertificates(const std::string& text);
std::string formatTrustedCertificates(const TrustedCertificates& trusted);
// Adds or replaces the entry for `host`.
void trustCertificate(TrustedCertificates& trusted, const std::string& host,
                      const std::string& sha256);

}  // namespace klipora::net
