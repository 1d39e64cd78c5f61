/*
 * Converts the settings text of trusted certificates to a list and back, and adds or replaces one
 * host's entry. Parsing splits on commas, lowers each host and raises each fingerprint, keeps only
 * well-formed pairs and stores them through trustCertificate, so a host named twice keeps its last
 * fingerprint. Formatting joins the entries in list order.
 */
#include "upload/net/trusted_certificates.h"

#include <algorithm>

#include "base/ascii.h"

namespace klipora::net {
namespace {

bool isFingerprint(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

bool isHostName(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
           c == ':';
  });
}

}  // namespace

TrustedCertificates parseTrustedCertificates(const std::string& text) {
  TrustedCertificates trusted;
  std::size_t start = 0;
  // The loop runs once past the last comma so the final entry is read; an empty text gives one
  // empty entry, which has no "=" and is dropped.
  while (start <= text.size()) {
    auto end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    const auto equals = entry.find('=');
    if (equals != std::string::npos) {
      const auto host = ascii::lowerCase(entry.substr(0, equals));
      const auto sha256 = ascii::upperCase(entry.substr(equals + 1));
      if (isHostName(host) && isFingerprint(sha256)) trustCertificate(trusted, host, sha256);
    }
    start = end + 1;
  }
  return trusted;
}

std::string formatTrustedCertificates(const TrustedCertificates& trusted) {
  std::string text;
  for (const auto& entry : trusted) {
    if (!text.empty()) text += ',';
    text += entry.host + "=" + entry.sha256;
  }
  return text;
}

void trustCertificate(TrustedCertificates& trusted, const std::string& host,
                      const std::string& sha256) {
  const auto key = ascii::lowerCase(host);
  for (auto& entry : trusted) {
    if (entry.host == key) {
      entry.sha256 = sha256;
      return;
    }
  }
  trusted.push_back({key, sha256});
}

}  // namespace klipora::net
