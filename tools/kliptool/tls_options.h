#pragma once
// The TLS flags every network subcommand takes: --tls N (FTPS: 0 never,
// 1 when offered, 2 required), --trust HOST=SHA256 (repeatable) and
// --accept-trust, which answers yes when a certificate may be trusted and
// prints the fingerprints trusted then as "trusted HOST=SHA256".
#include <string_view>
#include <vector>

#include "command.h"
#include "engine_messages.h"
#include "upload/ftp_upload_class.h"

namespace klipora::kliptool {

struct TlsOptions {
  int ftpTls = 1;
  net::TrustedCertificates trusted;
  bool acceptTrust = false;
};

// Takes the TLS flags out of `args`; the other arguments keep their order.
std::vector<std::string_view> takeTlsOptions(Args args, TlsOptions& options);

// Hands the options to an engine and its messages.
void applyTlsOptions(const TlsOptions& options, upload::TFTPUploadClass& engine,
                     StderrMessages& messages);

// Prints each fingerprint the engine trusts now that the options did not.
void printNewlyTrusted(const TlsOptions& options, const net::TrustedCertificates& now);

}  // namespace klipora::kliptool
