// The TLS seam over OpenSSL: memory BIOs carry the records, so the socket
// and every wait stay with the caller.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>

#include "base/strings.h"
#include "upload/net/tls_session.h"

namespace klipora::net {
namespace {

// Empties the whole OpenSSL error queue and joins its entries with "; ", so the next call starts
// with an empty queue.
std::string openSslErrors() {
  std::string text;
  while (const unsigned long code = ERR_get_error()) {
    char line[256];
    ERR_error_string_n(code, line, sizeof line);
    if (!text.empty()) text += "; ";
    text += line;
  }
  return text.empty() ? "unknown error" : text;
}

[[noreturn]] void fail() { throw TlsError(std::string(text::TlsFailed) + openSslErrors()); }

// One context for every session: TLS 1.2 and later, the system's roots
// (OpenSSL's default paths, SSL_CERT_FILE / SSL_CERT_DIR honoured).
SSL_CTX* sharedContext() {
  // A function-local static, initialized once even with several threads. If fail() throws during
  // initialization, the next call tries again.
  static SSL_CTX* context = [] {
    SSL_CTX* made = SSL_CTX_new(TLS_client_method());
    if (!made) fail();
    SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(made);
    // The certificate is judged after the handshake with every fault
    // collected; nothing is sent before that judgement.
    SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
    // Client sessions are not looked up in an internal cache; resumption happens only through
    // SSL_set_session in the constructor.
    SSL_CTX_set_session_cache_mode(made, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL);
    return made;
  }();
  return context;
}

bool isIpAddress(const std::string& host) {
  // A non-null result means the text parsed as an IPv4 or IPv6 address.
  ASN1_OCTET_STRING* parsed = a2i_IPADDRESS(host.c_str());
  if (!parsed) return false;
  ASN1_OCTET_STRING_free(parsed);
  return true;
}

// Turns an X509 verify error into one fault bit; any error not listed becomes kOtherFault.
unsigned faultOf(int error) {
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
      return kUntrustedIssuer;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return kExpired;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return kWrongHost;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return kBadSignature;
    default:
      return kOtherFault;
  }
}

// Records every fault and lets the check go on to find the others.
int collectFault(int ok, X509_STORE_CTX* store) {
  // Returning 1 even for a failure keeps X509_verify_cert running, so all faults are collected.
  // detail keeps only the first unnamed error's text.
  if (!ok) {
    auto* check = static_cast<CertificateCheck*>(X509_STORE_CTX_get_app_data(store));
    const int error = X509_STORE_CTX_get_error(store);
    const unsigned fault = faultOf(error);
    check->faults |= fault;
    if (fault == kOtherFault && check->detail.empty()) {
      check->detail = X509_verify_cert_error_string(error);
    }
  }
  return 1;
}

std::int64_t secondsOf(const ASN1_TIME* time) {
  std::tm parts{};
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return 0;
  // Gives 0 for a null or unparsable time; timegm reads the parts as UTC.
  return static_cast<std::int64_t>(timegm(&parts));
}

std::string subjectOf(X509* certificate) {
  BIO* out = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(out, X509_get_subject_name(certificate), 0,
                     XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  // A memory BIO's data is not NUL-terminated, so the returned size bounds the copy.
  const long size = BIO_get_mem_data(out, &data);
  std::string text(data, static_cast<std::size_t>(size));
  BIO_free(out);
  return text;
}

class OpenSslSession final : public TlsSession {
 public:
  OpenSslSession(const std::string& host, const TlsSession* resumeFrom) : host_(host) {
    ssl_ = SSL_new(sharedContext());
    if (!ssl_) fail();
    in_ = BIO_new(BIO_s_mem());
    out_ = BIO_new(BIO_s_mem());
    // SSL_free in the destructor releases both BIOs together with ssl_.
    SSL_set_bio(ssl_, in_, out_);  // the session owns both now
    SSL_set_connect_state(ssl_);
    // SNI is sent only for host names, because address literals are not allowed in that extension.
    if (!isIpAddress(host)) SSL_set_tlsext_host_name(ssl_, host.c_str());
    // Only another OpenSSL session can be resumed. get1 adds a reference and set_session takes its
    // own, so freeing ours keeps the count balanced.
    if (const auto* from = dynamic_cast<const OpenSslSession*>(resumeFrom)) {
      if (SSL_SESSION* session = SSL_get1_session(from->ssl_)) {
        SSL_set_session(ssl_, session);
        SSL_SESSION_free(session);
      }
    }
  }
  ~OpenSslSession() override { SSL_free(ssl_); }
  OpenSslSession(const OpenSslSession&) = delete;
  OpenSslSession& operator=(const OpenSslSession&) = delete;

  bool handshake(std::string& incoming, std::string& outgoing) override {
    feed(incoming);
    // Clearing the queue first makes SSL_get_error judge only this call.
    ERR_clear_error();
    const int result = SSL_do_handshake(ssl_);
    drain(outgoing);
    if (result == 1) return true;
    // WANT_READ means more records are needed; any other result throws with the queued errors.
    if (SSL_get_error(ssl_, result) == SSL_ERROR_WANT_READ) return false;
    fail();
  }

  bool decrypt(std::string& incoming, std::string& plain, std::string& outgoing) override {
    feed(incoming);
    char buffer[16384];
    for (;;) {
      ERR_clear_error();
      // Reads until OpenSSL needs more input, appending all the text that is ready.
      const int got = SSL_read(ssl_, buffer, sizeof buffer);
      if (got > 0) {
        plain.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      const int error = SSL_get_error(ssl_, got);
      // Reading can produce records to send, such as the answer to a close notice, so they are
      // drained before every return.
      drain(outgoing);
      if (error == SSL_ERROR_WANT_READ) return true;
      // ZERO_RETURN signals the peer's close notice.
      if (error == SSL_ERROR_ZERO_RETURN) return false;
      fail();
    }
  }

  void encrypt(std::string_view plain, std::string& outgoing) override {
    while (!plain.empty()) {
      ERR_clear_error();
      // At most 1 MiB per SSL_write, so the length fits in an int.
      const int chunk = static_cast<int>(std::min<std::size_t>(plain.size(), 1 << 20));
      const int written = SSL_write(ssl_, plain.data(), chunk);
      if (written <= 0) fail();
      plain.remove_prefix(static_cast<std::size_t>(written));
      drain(outgoing);
    }
  }

  void shutdown(std::string& outgoing) override {
    ERR_clear_error();
    // The result of SSL_shutdown is ignored; both clears keep its errors from reaching the next
    // call's SSL_get_error.
    SSL_shutdown(ssl_);
    ERR_clear_error();
    drain(outgoing);
  }

  CertificateCheck checkCertificate() override {
    CertificateCheck check;
    X509* leaf = SSL_get0_peer_certificate(ssl_);
    if (!leaf) {
      check.faults = kOtherFault;
      check.detail = "no certificate";
      return check;
    }
    unsigned char* der = nullptr;
    // With a null output pointer, i2d_X509 allocates the buffer that OPENSSL_free releases.
    const int size = i2d_X509(leaf, &der);
    if (size > 0) check.certificate.der.assign(reinterpret_cast<char*>(der), size);
    OPENSSL_free(der);
    check.certificate.subject = subjectOf(leaf);
    check.certificate.validFrom = secondsOf(X509_get0_notBefore(leaf));
    check.certificate.validUntil = secondsOf(X509_get0_notAfter(leaf));

    X509_STORE_CTX* store = X509_STORE_CTX_new();
    // The peer's chain supplies the intermediates; the roots come from the shared context's store.
    if (!store || X509_STORE_CTX_init(store, SSL_CTX_get_cert_store(sharedContext()), leaf,
                                      SSL_get_peer_cert_chain(ssl_)) != 1) {
      X509_STORE_CTX_free(store);
      fail();
    }
    // Applies the verification defaults for TLS server certificates.
    X509_STORE_CTX_set_default(store, "ssl_server");
    X509_STORE_CTX_set_app_data(store, &check);
    X509_STORE_CTX_set_verify_cb(store, collectFault);
    // A failed verification that the callback never saw is still counted as a fault.
    if (X509_verify_cert(store) != 1 && check.faults == 0) check.faults = kOtherFault;
    X509_STORE_CTX_free(store);
    ERR_clear_error();

    // The leaf's own dates and name, whatever the chain building reported.
    if (X509_cmp_current_time(X509_get0_notAfter(leaf)) <= 0 ||
        X509_cmp_current_time(X509_get0_notBefore(leaf)) >= 0) {
      check.faults |= kExpired;
    }
    // The host is checked here because the store was given no host name to check.
    const int named = isIpAddress(host_)
                          ? X509_check_ip_asc(leaf, host_.c_str(), 0)
                          : X509_check_host(leaf, host_.c_str(), host_.size(), 0, nullptr);
    if (named != 1) check.faults |= kWrongHost;
    return check;
  }

 private:
  void feed(std::string& incoming) {
    if (incoming.empty()) return;
    // The memory BIO keeps everything written to it, so the caller's copy can be cleared.
    BIO_write(in_, incoming.data(), static_cast<int>(incoming.size()));
    incoming.clear();
  }

  void drain(std::string& outgoing) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(out_, &data);
    if (size > 0) outgoing.append(data, static_cast<std::size_t>(size));
    (void)BIO_reset(out_);
  }

  std::string host_;
  SSL* ssl_ = nullptr;
  BIO* in_ = nullptr;
  BIO* out_ = nullptr;
};

}  // namespace

std::unique_ptr<TlsSession> TlsSession::startClient(const std::string& host,
                                                    const TlsSession* resumeFrom) {
  return std::make_unique<OpenSslSession>(host, resumeFrom);
}

}  // namespace klipora::net
