// The TLS seam over the system's SChannel: Windows keeps it up to date and
// its certificate store decides which roots are trusted. Records pass
// through buffers, so the socket and every wait stay with the caller.
#define SECURITY_WIN32
// SCH_CREDENTIALS, which TLS 1.3 needs, is declared only with this.
#define SCHANNEL_USE_BLACKLISTS
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>
#include <subauth.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/strings.h"
#include "upload/net/tls_session.h"

namespace klipora::net {
namespace {

// A record's body is at most 2^14 bytes plus what encryption adds.
constexpr std::size_t kMaxRecordBody = 16384 + 2048;
// ALLOCATE_MEMORY makes SChannel allocate each output token, which step frees.
// MANUAL_CRED_VALIDATION lets the handshake finish whatever the certificate is like;
// checkCertificate judges it afterwards.
constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                ISC_REQ_EXTENDED_ERROR | ISC_REQ_MANUAL_CRED_VALIDATION;
// wininet's flags for the SSL chain policy.
constexpr DWORD kIgnoreUnknownCa = 0x00000100;
constexpr DWORD kIgnoreWrongUsage = 0x00000200;
constexpr DWORD kIgnoreCertNameInvalid = 0x00001000;
constexpr DWORD kIgnoreCertDateInvalid = 0x00002000;

// With length -1 the count includes the terminator, which is then dropped; with an explicit length
// there is none. Failure yields an empty string.
std::string toUtf8(const wchar_t* text, int length = -1) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  if (length < 0 && !out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

// The buffer holds at least one character, and the resize cuts at the first NUL, so a failed
// conversion yields an empty string.
std::wstring toWide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(size, 1)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  out.resize(wcslen(out.c_str()));
  return out;
}

// FormatMessageW allocates the text, which LocalFree releases. Trailing line breaks, spaces and
// periods are trimmed and the code is appended: code 5 gives "<text> (0x00000005)", or
// "0x00000005" alone when the system has no text.
std::string systemText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text) message = toUtf8(text, static_cast<int>(length));
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
  return message.empty() ? number : message + " (" + number + ")";
}

// The cast to DWORD makes a negative status print as eight hex digits.
[[noreturn]] void fail(SECURITY_STATUS status) {
  throw TlsError(std::string(text::TlsFailed) + systemText(static_cast<DWORD>(status)));
}

[[noreturn]] void failWith(const char* why) { throw TlsError(std::string(text::TlsFailed) + why); }

// A record header announcing more than a record may hold ends the session
// before it can grow a buffer.
void checkRecordHeader(const std::string& incoming) {
  // Fewer than five bytes is an incomplete header, so there is nothing to check yet. Bytes 3 and 4
  // hold the body length, high byte first: 0x40 0x00 gives 16384 and passes, while anything above
  // 18432 throws.
  if (incoming.size() < 5) return;
  const std::size_t length =
      static_cast<unsigned char>(incoming[3]) << 8 | static_cast<unsigned char>(incoming[4]);
  if (length > kMaxRecordBody) failWith("record too large");
}

// One credentials handle for the process: SChannel keeps its session cache
// per handle, so FTP data connections resume the control session.
CredHandle* sharedCredentials() {
  // The handle and status are shared by every session. call_once runs the acquisition once only,
  // so a failure is kept and every later call throws with the same status.
  static CredHandle handle{};
  static std::once_flag once;
  static SECURITY_STATUS status = SEC_E_OK;
  std::call_once(once, [] {
    TimeStamp expiry;
    // TLS 1.2 and 1.3 where the system has them; some systems refuse 1.3
    // here, and then 1.2 alone.
    TLS_PARAMETERS parameters{};
    // Disables every client protocol except TLS 1.2 and 1.3.
    parameters.grbitDisabledProtocols =
        static_cast<DWORD>(~(SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT) & SP_PROT_ALL);
    SCH_CREDENTIALS modern{};
    modern.dwVersion = SCH_CREDENTIALS_VERSION;
    modern.dwFlags =
        SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;
    modern.cTlsParameters = 1;
    modern.pTlsParameters = &parameters;
    status =
        AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND,
                                  nullptr, &modern, nullptr, nullptr, &handle, &expiry);
    // Runs only if SCH_CREDENTIALS was refused: it tries SCHANNEL_CRED with 1.2 and 1.3, then with
    // 1.2 alone, and stops at the first success.
    for (const DWORD protocols :
         {DWORD{SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT}, DWORD{SP_PROT_TLS1_2_CLIENT}}) {
      if (status == SEC_E_OK) break;
      SCHANNEL_CRED classic{};
      classic.dwVersion = SCHANNEL_CRED_VERSION;
      classic.grbitEnabledProtocols = protocols;
      classic.dwFlags =
          SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;
      status = AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W),
                                         SECPKG_CRED_OUTBOUND, nullptr, &classic, nullptr, nullptr,
                                         &handle, &expiry);
    }
  });
  if (status != SEC_E_OK) fail(status);
  return &handle;
}

std::int64_t unixSeconds(const FILETIME& time) {
  const std::int64_t ticks =
      static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
  // FILETIME counts 100 ns ticks since 1601. The constant is the tick count from 1601 to 1970, and
  // dividing by 10^7 gives seconds.
  return (ticks - 116444736000000000LL) / 10000000;
}

bool isIpv4(const std::string& host, BYTE (&address)[4]) {
  unsigned parts[4];
  char rest;
  if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                  &rest) != 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (parts[i] > 255) return false;
    address[i] = static_cast<BYTE>(parts[i]);
  }
  return true;
}

// Some SSL policy checks compare only names, not a certificate's IP
// entries: an address host is matched against those here.
bool hasIpEntry(PCCERT_CONTEXT leaf, const BYTE (&address)[4]) {
  const CERT_EXTENSION* extension = CertFindExtension(
      szOID_SUBJECT_ALT_NAME2, leaf->pCertInfo->cExtension, leaf->pCertInfo->rgExtension);
  if (!extension) return false;
  CERT_ALT_NAME_INFO* names = nullptr;
  DWORD size = 0;
  // CRYPT_DECODE_ALLOC_FLAG allocates `names`, which LocalFree releases below.
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, extension->Value.pbData,
                           extension->Value.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr, &names,
                           &size)) {
    return false;
  }
  bool found = false;
  for (DWORD i = 0; i < names->cAltEntry; ++i) {
    const auto& entry = names->rgAltEntry[i];
    // Only 4-byte entries are compared, so IPv6 entries never match.
    if (entry.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS && entry.IPAddress.cbData == 4 &&
        std::memcmp(entry.IPAddress.pbData, address, 4) == 0) {
      found = true;
    }
  }
  LocalFree(names);
  return found;
}

unsigned faultsOfChain(DWORD status) {
  unsigned faults = 0;
  if (status & (CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN)) {
    faults |= kUntrustedIssuer;
  }
  if (status & CERT_TRUST_IS_NOT_TIME_VALID) faults |= kExpired;
  if (status & CERT_TRUST_IS_NOT_SIGNATURE_VALID) faults |= kBadSignature;
  // Revocation is not asked for; what else the chain reports is a fault.
  const DWORD other =
      status &
      ~(CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN | CERT_TRUST_IS_NOT_TIME_VALID |
        CERT_TRUST_IS_NOT_TIME_NESTED | CERT_TRUST_IS_NOT_SIGNATURE_VALID |
        CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION);
  if (other) faults |= kOtherFault;
  return faults;
}

// A policy's error code as a fault; kOtherFault for what we have no words of.
unsigned faultOfPolicy(DWORD error) {
  switch (static_cast<HRESULT>(error)) {
    case S_OK:
      return 0;
    case CERT_E_CN_NO_MATCH:
      return kWrongHost;
    case CERT_E_UNTRUSTEDROOT:
    case CERT_E_CHAINING:
      return kUntrustedIssuer;
    case CERT_E_EXPIRED:
      return kExpired;
    case TRUST_E_CERT_SIGNATURE:
      return kBadSignature;
    default:
      return kOtherFault;
  }
}

// The SSL policy with some checks switched off; its error code.
DWORD sslPolicy(PCCERT_CHAIN_CONTEXT chain, std::wstring& host, DWORD ignore) {
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA extra{};
  extra.cbSize = sizeof extra;
  extra.dwAuthType = AUTHTYPE_SERVER;
  extra.fdwChecks = ignore;
  // The policy takes a non-const string pointer, which is why host is passed by non-const
  // reference.
  extra.pwszServerName = host.data();
  CERT_CHAIN_POLICY_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.pvExtraPolicyPara = &extra;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  // If the call itself fails, its last error is returned; otherwise the policy's verdict is
  // returned, which is 0 when the policy passes.
  if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &parameters, &status)) {
    return GetLastError();
  }
  return status.dwError;
}

class SchannelSession final : public TlsSession {
 public:
  // sharedCredentials throws if acquisition failed, so construction fails with it.
  explicit SchannelSession(const std::string& host) : host_(host), target_(toWide(host)) {
    credentials_ = sharedCredentials();
  }
  ~SchannelSession() override {
    // A context exists only after a step returned OK or CONTINUE_NEEDED.
    if (hasContext_) DeleteSecurityContext(&context_);
  }
  SchannelSession(const SchannelSession&) = delete;
  SchannelSession& operator=(const SchannelSession&) = delete;

  bool handshake(std::string& incoming, std::string& outgoing) override {
    for (;;) {
      // The first call has no context and runs with no input to produce the opening message; after
      // that, empty input means the caller must read more.
      if (hasContext_ && incoming.empty()) return false;
      checkRecordHeader(incoming);
      SecBuffer input[2] = {
          {static_cast<unsigned long>(incoming.size()), SECBUFFER_TOKEN, incoming.data()},
          {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
      // Input is passed only once a context exists; the first step gets none.
      const SECURITY_STATUS status = step(hasContext_ ? &inputs : nullptr, outgoing);
      if (status == SEC_E_INCOMPLETE_MESSAGE) {
        // The caller reads more and retries; buffering is capped at 4 × 18432 = 73728 bytes.
        if (incoming.size() > 4 * kMaxRecordBody) failWith("record too large");
        return false;
      }
      // Only the bytes SChannel marked as extra are kept for the next round.
      consume(incoming, input[1]);
      if (status == SEC_E_OK) {
        // The stream sizes are needed by encrypt, so they are fetched once the handshake is done.
        const SECURITY_STATUS sized =
            QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
        if (sized != SEC_E_OK) fail(sized);
        return true;
      }
      // INCOMPLETE_CREDENTIALS continues with none, because no client certificate is offered; any
      // other status throws.
      if (status != SEC_I_CONTINUE_NEEDED && status != SEC_I_INCOMPLETE_CREDENTIALS) fail(status);
    }
  }

  bool decrypt(std::string& incoming, std::string& plain, std::string& outgoing) override {
    // Once the close notice is seen, the session reports closed and reads no more.
    if (closed_) return false;
    while (!incoming.empty()) {
      checkRecordHeader(incoming);
      // Content type 21 marks a TLS alert record.
      const bool alert = static_cast<unsigned char>(incoming[0]) == 21;
      SecBuffer buffers[4] = {
          {static_cast<unsigned long>(incoming.size()), SECBUFFER_DATA, incoming.data()},
          {0, SECBUFFER_EMPTY, nullptr},
          {0, SECBUFFER_EMPTY, nullptr},
          {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
      // DecryptMessage works in place, so the DATA and EXTRA buffers point into `incoming`.
      const SECURITY_STATUS status = DecryptMessage(&context_, &description, 0, nullptr);
      // An incomplete record stays in `incoming` for the next call.
      if (status == SEC_E_INCOMPLETE_MESSAGE) return true;
      if (status == SEC_I_CONTEXT_EXPIRED) {
        closed_ = true;
        return false;
      }
      if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) fail(status);
      std::size_t data = 0;
      std::string extra;
      for (const auto& buffer : buffers) {
        if (buffer.BufferType == SECBUFFER_DATA) {
          plain.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
          data += buffer.cbBuffer;
        } else if (buffer.BufferType == SECBUFFER_EXTRA) {
          extra.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
        }
      }
      // The extra bytes are copied out before `incoming` is replaced, because they pointed into
      // it.
      incoming = std::move(extra);
      // After RENEGOTIATE, SChannel expects the bytes that follow to go through
      // InitializeSecurityContext.
      if (status == SEC_I_RENEGOTIATE) {
        // Post-handshake messages (TLS 1.3 tickets, key updates) go back
        // through the handshake.
        SecBuffer input[2] = {
            {static_cast<unsigned long>(incoming.size()), SECBUFFER_TOKEN, incoming.data()},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
        const SECURITY_STATUS again = step(&inputs, outgoing);
        // Post-handshake messages may complete, or may ask for more; anything else throws.
        if (again != SEC_E_OK && again != SEC_I_CONTINUE_NEEDED) fail(again);
        consume(incoming, input[1]);
        continue;
      }
      // Some SChannel versions report the close notice as an empty record.
      if (alert && data == 0) {
        closed_ = true;
        return false;
      }
    }
    // Every complete record has been used.
    return true;
  }

  void encrypt(std::string_view plain, std::string& outgoing) override {
    while (!plain.empty()) {
      // cbMaximumMessage is the largest body one record may carry.
      const std::size_t chunk = std::min<std::size_t>(plain.size(), sizes_.cbMaximumMessage);
      // Header, body and trailer are laid out in one buffer, which EncryptMessage fills in place.
      std::string record(sizes_.cbHeader + chunk + sizes_.cbTrailer, '\0');
      std::memcpy(record.data() + sizes_.cbHeader, plain.data(), chunk);
      SecBuffer buffers[4] = {
          {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
          {static_cast<unsigned long>(chunk), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
          {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + chunk},
          {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
      const SECURITY_STATUS status = EncryptMessage(&context_, 0, &description, 0);
      if (status != SEC_E_OK) fail(status);
      // The sizes SChannel wrote back are used, because the trailer may come out shorter than
      // cbTrailer.
      outgoing.append(record.data(),
                      buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
      plain.remove_prefix(chunk);
    }
  }

  void shutdown(std::string& outgoing) override {
    // Applying SCHANNEL_SHUTDOWN makes the next step produce the close notice.
    DWORD type = SCHANNEL_SHUTDOWN;
    SecBuffer token{sizeof type, SECBUFFER_TOKEN, &type};
    SecBufferDesc tokens{SECBUFFER_VERSION, 1, &token};
    // If the token is refused, nothing is appended and no notice is sent.
    if (ApplyControlToken(&context_, &tokens) != SEC_E_OK) return;
    step(nullptr, outgoing);
  }

  CertificateCheck checkCertificate() override {
    CertificateCheck check;
    PCCERT_CONTEXT leaf = nullptr;
    // The returned context is a reference of our own, freed on every path below.
    if (QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &leaf) != SEC_E_OK ||
        !leaf) {
      check.faults = kOtherFault;
      check.detail = "no certificate";
      return check;
    }
    check.certificate.der.assign(reinterpret_cast<const char*>(leaf->pbCertEncoded),
                                 leaf->cbCertEncoded);
    wchar_t subject[1024] = L"";
    CertNameToStrW(X509_ASN_ENCODING, &leaf->pCertInfo->Subject,
                   CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG, subject, 1024);
    check.certificate.subject = toUtf8(subject);
    check.certificate.validFrom = unixSeconds(leaf->pCertInfo->NotBefore);
    check.certificate.validUntil = unixSeconds(leaf->pCertInfo->NotAfter);
    // A nonzero result means the current time is outside the leaf's validity range.
    if (CertVerifyTimeValidity(nullptr, leaf->pCertInfo) != 0) check.faults |= kExpired;

    LPSTR usages[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH),
                      const_cast<LPSTR>(szOID_SERVER_GATED_CRYPTO),
                      const_cast<LPSTR>(szOID_SGC_NETSCAPE)};
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    // With USAGE_MATCH_TYPE_OR, the chain is accepted for any one of the three usages.
    parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    parameters.RequestedUsage.Usage.cUsageIdentifier = 3;
    parameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // The certificate store attached to the leaf supplies the intermediates the server sent.
    if (!CertGetCertificateChain(nullptr, leaf, nullptr, leaf->hCertStore, &parameters, 0, nullptr,
                                 &chain)) {
      check.faults |= kOtherFault;
      check.detail = systemText(GetLastError());
      CertFreeCertificateContext(leaf);
      return check;
    }
    const DWORD chainStatus = chain->TrustStatus.dwErrorStatus;
    check.faults |= faultsOfChain(chainStatus);
    // & binds tighter than &&, so this tests the kOtherFault bit and an empty detail.
    if (check.faults & kOtherFault && check.detail.empty()) {
      char text[48];
      std::snprintf(text, sizeof text, "chain status 0x%08lX",
                    static_cast<unsigned long>(chainStatus));
      check.detail = text;
    }

    // The name alone, then trust and dates alone: the policy stops at its
    // first fault, and every fault is wanted.
    const auto notePolicy = [&](DWORD error) {
      // When the host is an IPv4 address that the leaf lists as an IP entry, a name fault from the
      // policy is cancelled.
      unsigned fault = faultOfPolicy(error);
      BYTE address[4];
      if (fault == kWrongHost && isIpv4(host_, address) && hasIpEntry(leaf, address)) fault = 0;
      check.faults |= fault;
      if (fault == kOtherFault && check.detail.empty()) check.detail = systemText(error);
    };
    notePolicy(
        sslPolicy(chain, target_, kIgnoreUnknownCa | kIgnoreCertDateInvalid | kIgnoreWrongUsage));
    // The second pass ignores the name, so trust and date faults come out.
    notePolicy(sslPolicy(chain, target_, kIgnoreCertNameInvalid));
    CertFreeCertificateChain(chain);
    CertFreeCertificateContext(leaf);
    return check;
  }

 private:
  // One call of the handshake; its output token goes to `outgoing`.
  SECURITY_STATUS step(SecBufferDesc* inputs, std::string& outgoing) {
    // SChannel allocates the output token; it is copied and then freed.
    SecBuffer output{0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc outputs{SECBUFFER_VERSION, 1, &output};
    unsigned long granted = 0;
    const SECURITY_STATUS status = InitializeSecurityContextW(
        credentials_, hasContext_ ? &context_ : nullptr, target_.data(), kContextFlags, 0, 0,
        inputs, 0, hasContext_ ? nullptr : &context_, &outputs, &granted, nullptr);
    // Only these two statuses create a context that must later be deleted.
    if (!hasContext_ && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) {
      hasContext_ = true;
    }
    if (output.pvBuffer) {
      outgoing.append(static_cast<const char*>(output.pvBuffer), output.cbBuffer);
      FreeContextBuffer(output.pvBuffer);
    }
    return status;
  }

  // Keeps only the bytes the handshake left over.
  static void consume(std::string& incoming, const SecBuffer& extra) {
    // The extra bytes are the tail of `incoming`: with 100 bytes and cbBuffer 30, the first 70 are
    // erased.
    if (extra.BufferType == SECBUFFER_EXTRA && extra.cbBuffer <= incoming.size()) {
      incoming.erase(0, incoming.size() - extra.cbBuffer);
    } else {
      incoming.clear();
    }
  }

  std::string host_;
  std::wstring target_;
  // Points to the process-wide handle; a session never frees it.
  CredHandle* credentials_ = nullptr;
  CtxtHandle context_{};
  bool hasContext_ = false;
  bool closed_ = false;
  // Filled when the handshake completes; encrypt builds every record from these sizes.
  SecPkgContext_StreamSizes sizes_{};
};

}  // namespace

std::unique_ptr<TlsSession> TlsSession::startClient(const std::string& host,
                                                    const TlsSession* resumeFrom) {
  // SChannel resumes on its own: the shared credentials keep the session
  // cache, keyed by the host name.
  (void)resumeFrom;
  return std::make_unique<SchannelSession>(host);
}

}  // namespace klipora::net
