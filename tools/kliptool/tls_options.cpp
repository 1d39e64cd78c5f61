#include "tls_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/error.h"

namespace klipora::kliptool {

std::vector<std::string_view> takeTlsOptions(Args args, TlsOptions& options) {
  std::vector<std::string_view> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tls" && i + 1 < args.size()) {
      const auto value = args[++i];
      if (value != "0" && value != "1" && value != "2") throw Error("--tls takes 0, 1 or 2");
      options.ftpTls = value[0] - '0';
    } else if (args[i] == "--trust" && i + 1 < args.size()) {
      const auto parsed = net::parseTrustedCertificates(std::string(args[++i]));
      if (parsed.empty()) throw Error("--trust takes HOST=SHA256");
      options.trusted.insert(options.trusted.end(), parsed.begin(), parsed.end());
    } else if (args[i] == "--accept-trust") {
      options.acceptTrust = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

void applyTlsOptions(const TlsOptions& options, upload::TFTPUploadClass& engine,
                     StderrMessages& messages) {
  engine.Settings.FTPTLS = options.ftpTls;
  engine.Settings.TrustedCertificates = options.trusted;
  messages.acceptTrust = options.acceptTrust;
}

void printNewlyTrusted(const TlsOptions& options, const net::TrustedCertificates& now) {
  for (const auto& entry : now) {
    if (std::find(options.trusted.begin(), options.trusted.end(), entry) == options.trusted.end()) {
      std::printf("trusted %s=%s\n", entry.host.c_str(), entry.sha256.c_str());
    }
  }
}

}  // namespace klipora::kliptool
