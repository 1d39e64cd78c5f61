#pragma once
// Which server certificates an upload accepts: a chain this system trusts
// for the host, or a certificate the user has trusted for exactly that host
// (for servers with self-made certificates, like an SSH known host).
#include <string>

#include "base/error.h"
#include "upload/net/tls_session.h"
#include "upload/net/trusted_certificates.h"

namespace klipora::net {

// Upper-case hex of the certificate's SHA-256.
std::string certificateFingerprint(const PeerCertificate& certificate);
// "AB:CD:..." for people to compare.
std::string readableFingerprint(const std::string& sha256);

// A certificate the connection was refused for, before anything was sent.
class TlsCertificateError : public TlsError {
 public:
  TlsCertificateError(std::string host, CertificateCheck check, std::string sha256, bool changed);

  const std::string& host() const { return host_; }
  const CertificateCheck& check() const { return check_; }
  const std::string& sha256() const { return sha256_; }
  // Another certificate than the one the user trusted for this host.
  bool changed() const { return changed_; }
  // The only fault is an issuer this system does not know: the user may
  // choose to trust exactly this certificate (never for a hotkey upload).
  bool canBeTrusted() const { return check_.faults == kUntrustedIssuer; }

 private:
  std::string host_;
  CertificateCheck check_;
  std::string sha256_;
  bool changed_;
};

// Returns when the certificate is acceptable for `host`, else raises
// TlsCertificateError with the German reasons.
void acceptCertificate(const CertificateCheck& check, const std::string& host,
                       const TrustedCertificates& trusted);

// The question the settings test asks before trusting a certificate.
std::string trustQuestion(const TlsCertificateError& error);

}  // namespace klipora::net
