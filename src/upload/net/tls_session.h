#pragma once
// The platform seam for TLS: a client session that turns bytes from the
// network into plain text and back without touching the socket, so every
// wait stays with TcpConnection (sliced, pumped, bounded). OpenSSL natively,
// SChannel on Windows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"

namespace klipora::net {

// What is wrong with a server's certificate, as flags.
enum CertificateFault : unsigned {
  kUntrustedIssuer = 1,  // the chain ends at no root this system trusts
  kExpired = 2,          // expired or not yet valid
  kWrongHost = 4,        // issued for another name
  kOtherFault = 8,       // revoked, wrong purpose...
  kBadSignature = 16,    // altered, or not signed by the issuer it names
};

struct PeerCertificate {
  std::string der;  // the server's own certificate
  std::string subject;
  std::int64_t validFrom = 0;  // seconds since 1970, UTC
  std::int64_t validUntil = 0;
};

struct CertificateCheck {
  unsigned faults = 0;
  std::string detail;  // the system's words for kOtherFault
  PeerCertificate certificate;
};

// A failed handshake or a broken record; the text says why.
class TlsError : public Error {
 public:
  using Error::Error;
};

class TlsSession {
 public:
  virtual ~TlsSession() = default;

  // A client for `host` (named to the server and checked against its
  // certificate). `resumeFrom` offers that session for resumption, as FTP
  // servers want for data connections.
  static std::unique_ptr<TlsSession> startClient(const std::string& host,
                                                 const TlsSession* resumeFrom);

  // One handshake step: consumes `incoming`, appends what must be sent to
  // `outgoing`. True once the handshake is complete.
  virtual bool handshake(std::string& incoming, std::string& outgoing) = 0;
  // Plain text from the records in `incoming` (whole records are consumed,
  // a partial one waits for more). False once the server's close notice
  // has arrived. Records the session must answer go to `outgoing`.
  virtual bool decrypt(std::string& incoming, std::string& plain, std::string& outgoing) = 0;
  virtual void encrypt(std::string_view plain, std::string& outgoing) = 0;
  // The close notice.
  virtual void shutdown(std::string& outgoing) = 0;

  // The server's chain checked against this system's trusted roots and the
  // host name; the session itself accepts any certificate.
  virtual CertificateCheck checkCertificate() = 0;
};

}  // namespace klipora::net
