/*
 * Decides whether a server certificate is accepted for an upload, and builds the texts shown when
 * it is not. acceptCertificate looks the lower-cased host up among the user's pinned SHA-256
 * fingerprints and either returns or throws TlsCertificateError. That error's message is composed
 * by refusal from the check's fault bits. trustQuestion later extends the message with subject,
 * validity and fingerprint for the user to confirm.
 */
#include "upload/net/certificate_trust.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "base/ascii.h"
#include "base/calendar_time.h"
#include "base/strings.h"
#include "upload/net/digest.h"

namespace klipora::net {
namespace {

// "13.12.2026 02:50 UTC"
std::string formatTime(std::int64_t seconds) {
  const std::tm parts = utcCalendarTime(static_cast<std::time_t>(seconds));
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M UTC", &parts);
  return text;
}

std::string refusal(const std::string& host, const CertificateCheck& check, bool changed) {
  // When changed is set, only the change message is returned and the fault lines below are
  // skipped.
  if (changed)
    return std::string(text::CertificateChangedBefore) + host + text::CertificateChangedAfter;
  std::string message =
      std::string(text::CertificateRefusedBefore) + host + text::CertificateRefusedAfter;
  // Each set fault bit adds its own line after a CRLF, so two faults give two lines; kOtherFault
  // also appends the check's detail text.
  if (check.faults & kUntrustedIssuer)
    message += std::string("\r\n") + text::CertificateUntrustedIssuer;
  if (check.faults & kExpired) message += std::string("\r\n") + text::CertificateExpired;
  if (check.faults & kWrongHost) message += std::string("\r\n") + text::CertificateWrongHost;
  if (check.faults & kBadSignature) {
    message += std::string("\r\n") + text::CertificateBadSignature;
  }
  if (check.faults & kOtherFault) {
    message += std::string("\r\n") + text::CertificateOtherFault + check.detail;
  }
  return message;
}

}  // namespace

// Hashes the certificate's DER bytes; each digest byte becomes two hex digits, high nibble first,
// so 0x3C gives "3C" and the whole result is 64 characters.
std::string certificateFingerprint(const PeerCertificate& certificate) {
  const auto digest = sha256Digest(std::span(
      reinterpret_cast<const std::uint8_t*>(certificate.der.data()), certificate.der.size()));
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (const auto byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string readableFingerprint(const std::string& sha256) {
  std::string text;
  // Takes the characters in pairs: "ABCDEF" becomes "AB:CD:EF"; an odd length leaves a single last
  // character, and an empty input gives an empty string.
  for (std::size_t i = 0; i < sha256.size(); i += 2) {
    if (i > 0) text += ':';
    text += sha256.substr(i, 2);
  }
  return text;
}

// The refusal text is built from host and check before the members take them by move, because the
// base class is initialised before any member.
TlsCertificateError::TlsCertificateError(std::string host, CertificateCheck check,
                                         std::string sha256, bool changed)
    : TlsError(refusal(host, check, changed)),
      host_(std::move(host)),
      check_(std::move(check)),
      sha256_(std::move(sha256)),
      changed_(changed) {}

void acceptCertificate(const CertificateCheck& check, const std::string& host,
                       const TrustedCertificates& trusted) {
  // A check without fault bits is accepted without consulting the pins.
  if (check.faults == 0) return;
  const auto sha256 = certificateFingerprint(check.certificate);
  // Pins are keyed by lower-case host, so "FTP.Host" and "ftp.host" find the same entry.
  const auto key = ascii::lowerCase(host);
  const auto pinned =
      std::find_if(trusted.begin(), trusted.end(),
                   [&](const TrustedCertificate& entry) { return entry.host == key; });
  const bool known = pinned != trusted.end();
  // A trusted certificate must be exactly that one, and only its issuer
  // may be unknown: an expired one or one for another name stays refused.
  if (known && pinned->sha256 == sha256 && check.faults == kUntrustedIssuer) return;
  // Everything else is refused; changed is true only when this host has a pin with a different
  // fingerprint, while a host without a pin gets the list of faults.
  throw TlsCertificateError(host, check, sha256, known && pinned->sha256 != sha256);
}

std::string trustQuestion(const TlsCertificateError& error) {
  const auto& certificate = error.check().certificate;
  // The refusal text is followed by the subject, both validity times in UTC, and the colon-grouped
  // fingerprint, and the question comes last.
  return std::string(error.what()) + "\r\n\r\n" + text::CertificateSubject + certificate.subject +
         "\r\n" + text::CertificateValidity + formatTime(certificate.validFrom) +
         text::CertificateValidityTo + formatTime(certificate.validUntil) + "\r\n" +
         text::CertificateFingerprint + readableFingerprint(error.sha256()) + "\r\n\r\n" +
         text::CertificateTrustQuestion;
}

}  // namespace klipora::net
