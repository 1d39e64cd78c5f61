#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <span>
#include <thread>

#include "fake_ftp_server.h"
#include "upload/net/certificate_trust.h"
#include "upload/net/digest.h"
#include "upload/net/ftp_client.h"
#include "upload/net/tcp_connection.h"

namespace klipora::net {
namespace {

using testing::FakeFtpServer;
using testing::FakeSession;

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const auto byte : bytes) text += {kHex[byte >> 4], kHex[byte & 15]};
  return text;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CertificateTrust, Sha256KnownAnswers) {
  EXPECT_EQ(hex(sha256Digest(bytesOf(""))),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256Digest(bytesOf("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks of padding.
  EXPECT_EQ(hex(sha256Digest(bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(CertificateTrust, OnlyAnUnknownIssuerCanBeTrustedAndOnlyForThatCertificate) {
  CertificateCheck check;
  check.certificate.der = "certificate one";
  const auto one = certificateFingerprint(check.certificate);
  const TrustedCertificates pinned = {{"ftp.example.org", one}};
  const TrustedCertificates otherPin = {{"ftp.example.org", std::string(64, 'A')}};

  struct Case {
    unsigned faults;
    const char* host;
    const TrustedCertificates* trusted;
    bool accepted, trustable, changed;
  };
  const Case cases[] = {
      {0, "ftp.example.org", &otherPin, true, false, false},
      {kUntrustedIssuer, "ftp.example.org", nullptr, false, true, false},
      {kUntrustedIssuer, "FTP.Example.org", &pinned, true, false, false},
      {kUntrustedIssuer, "other.example.org", &pinned, false, true, false},
      {kUntrustedIssuer, "ftp.example.org", &otherPin, false, true, true},
      {kUntrustedIssuer | kExpired, "ftp.example.org", &pinned, false, false, false},
      {kUntrustedIssuer | kWrongHost, "ftp.example.org", &pinned, false, false, false},
      {kOtherFault, "ftp.example.org", &pinned, false, false, false},
      {kUntrustedIssuer | kBadSignature, "ftp.example.org", &pinned, false, false, false},
  };
  const TrustedCertificates none;
  for (const auto& c : cases) {
    check.faults = c.faults;
    SCOPED_TRACE(::testing::Message() << c.faults << " " << c.host);
    try {
      acceptCertificate(check, c.host, c.trusted ? *c.trusted : none);
      EXPECT_TRUE(c.accepted);
    } catch (const TlsCertificateError& error) {
      EXPECT_FALSE(c.accepted);
      EXPECT_EQ(error.canBeTrusted(), c.trustable);
      EXPECT_EQ(error.changed(), c.changed);
      EXPECT_EQ(error.sha256(), one);
    }
  }
}

TEST(CertificateTrust, RefusalsNameEveryReasonInGerman) {
  CertificateCheck check;
  check.faults = kUntrustedIssuer | kExpired | kWrongHost | kBadSignature | kOtherFault;
  check.detail = "certificate revoked";
  check.certificate.subject = "CN=ftp.example.org";
  check.certificate.validFrom = 1767225600;   // 01.01.2026
  check.certificate.validUntil = 1798761599;  // 31.12.2026 23:59:59
  try {
    acceptCertificate(check, "ftp.example.org", {});
    FAIL() << "accepted";
  } catch (const TlsCertificateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Das Zertifikat des Servers \"ftp.example.org\" wurde abgelehnt, die Verbindung "
              "wurde vor dem Senden von Daten getrennt:\r\n"
              "Es stammt von einem Aussteller, dem dieses System nicht vertraut.\r\n"
              "Es ist abgelaufen oder noch nicht gültig.\r\n"
              "Es ist für einen anderen Servernamen ausgestellt.\r\n"
              "Seine Signatur ist ungültig: Es wurde verändert oder nicht von dem Aussteller "
              "unterschrieben, den es nennt.\r\n"
              "Es ist ungültig: certificate revoked");
    const auto question = trustQuestion(error);
    EXPECT_NE(question.find("Inhaber: CN=ftp.example.org\r\n"
                            "Gültig vom 01.01.2026 00:00 UTC bis 31.12.2026 23:59 UTC\r\n"
                            "SHA-256-Fingerabdruck: " +
                            readableFingerprint(error.sha256())),
              std::string::npos)
        << question;
  }
}

TEST(CertificateTrust, StoredListSurvivesARoundTripAndDropsWhatIsMalformed) {
  const std::string a(64, 'A');
  const std::string b = std::string(63, 'b') + "c";
  const auto parsed = parseTrustedCertificates("Example.org=" + a + ",bad,x=12,=" + a +
                                               ",127.0.0.1=" + b + ",example.org=" + b);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0], (TrustedCertificate{"example.org", std::string(63, 'B') + "C"}));
  EXPECT_EQ(parsed[1].host, "127.0.0.1");
  EXPECT_EQ(parseTrustedCertificates(formatTrustedCertificates(parsed)), parsed);
  EXPECT_TRUE(parseTrustedCertificates("").empty());
  EXPECT_EQ(readableFingerprint("A1B2C3"), "A1:B2:C3");
}

// A listener that accepts one connection and does what `serve` says.
class RawServer {
 public:
  explicit RawServer(std::function<void(int)> serve) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, serve] {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection >= 0) {
        serve(connection);
        ::close(connection);
      }
    });
  }
  ~RawServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::uint16_t port() const { return port_; }

 private:
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST(TlsConnection, HandshakeThatStallsOrBreaksOffFailsInTime) {
  struct Case {
    std::function<void(int)> serve;
    std::string error;
  };
  const Case cases[] = {
      {[](int fd) {
         char hello[4096];
         (void)::recv(fd, hello, sizeof hello, 0);
         std::this_thread::sleep_for(std::chrono::milliseconds(1500));
       },
       "Read timed out."},
      {[](int fd) {
         char hello[4096];
         (void)::recv(fd, hello, sizeof hello, 0);
       },
       "Die verschlüsselte Verbindung (TLS) zum Server kam nicht zustande: Der Server hat die "
       "Verbindung getrennt."},
  };
  for (const auto& c : cases) {
    RawServer server(c.serve);
    TcpConnection connection;
    connection.open("127.0.0.1", server.port());
    connection.setReadTimeout(300);
    const auto started = std::chrono::steady_clock::now();
    try {
      connection.startTls("localhost", {});
      FAIL() << "handshake succeeded";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200));
    EXPECT_FALSE(connection.isOpen());
  }
}

TEST(FtpTls, ARefusedAuthTlsSendsNoLoginWhenTlsIsRequired) {
  for (const auto mode : {FtpTls::required, FtpTls::whenOffered}) {
    FakeFtpServer server([&](FakeSession& s) {
      s.reply("220 fake");
      s.expect("AUTH TLS", "500 AUTH not understood");
      if (mode == FtpTls::required) {
        s.expect("QUIT", "221 bye");
        return;
      }
      s.expect("USER ", "230 in");
      s.expect("FEAT", "500 unknown");
      s.expect("SYST", "215 UNIX");
      s.expect("TYPE I", "200 ok");
      s.expect("QUIT", "221 bye");
    });
    TFtpClient client;
    client.host = "127.0.0.1";
    client.port = server.port();
    client.userName = "user";
    client.password = "secret";
    client.ReadTimeout = 5000;
    client.UseTLS = mode;
    if (mode == FtpTls::required) {
      try {
        client.Connect();
        FAIL() << "connected";
      } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Der FTP-Server bietet keine verschlüsselte Verbindung (AUTH TLS) an, die "
                  "Einstellungen verlangen sie aber. Benutzername und Passwort wurden nicht "
                  "gesendet. Antwort des Servers: AUTH not understood\r\n");
      }
      EXPECT_FALSE(client.IsConnected());
    } else {
      client.Connect();
      EXPECT_FALSE(client.IsEncrypted());
      client.Disconnect();
    }
    server.join();
    for (const auto& command : server.commands()) EXPECT_FALSE(command.starts_with("PASS"));
  }
}

}  // namespace
}  // namespace klipora::net
