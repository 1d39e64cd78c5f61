#pragma once
// A TCP connection with the waiting rules of the user-interface thread:
// while a message pump is registered, the connect runs on its own thread
// and waits are sliced so window messages keep flowing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "upload/net/certificate_trust.h"
#include "upload/net/socket.h"
#include "upload/net/tls_session.h"

namespace klipora::net {

// The longest line a peer may send.
inline constexpr std::size_t kMaxLineLength = 16384;

// Waits until `socket` has data, calling the message pump after each idle
// slice; 0 means no limit. False when the time ran out.
bool waitForData(Socket& socket, int timeoutMilliseconds);

// Resolves `host` and connects; "Connect timed out." after two minutes
// when the pump is registered.
Socket connectTo(const std::string& host, std::uint16_t port);

class TcpConnection {
 public:
  TcpConnection() = default;
  explicit TcpConnection(Socket socket) : socket_(std::move(socket)) {}

  TcpConnection(TcpConnection&&) noexcept = default;
  TcpConnection& operator=(TcpConnection&&) noexcept = default;
  ~TcpConnection();

  void open(const std::string& host, std::uint16_t port);
  bool isOpen() const { return socket_.isOpen(); }
  void close() noexcept;

  // Encrypts the open connection for `host`. The certificate is judged
  // (acceptCertificate) before this returns; on any failure the connection
  // is closed and nothing has been sent. `resumeFrom` offers that
  // connection's session for resumption.
  void startTls(const std::string& host, const TrustedCertificates& trusted,
                const TcpConnection* resumeFrom = nullptr);
  bool isEncrypted() const { return tls_ != nullptr; }
  // Sends the close notice, so the peer knows it has everything, ends the
  // sending side and waits (bounded) for the peer to close: closing with
  // unread records (a TLS 1.3 ticket) would reset the connection and could
  // cost the peer the last data.
  void finishTls();

  // 0: no limit.
  void setReadTimeout(int milliseconds) { readTimeout_ = milliseconds; }
  int readTimeout() const { return readTimeout_; }

  // One line without its CR LF (or LF).
  std::string readLine();
  // True when a complete line is buffered or arrives within the time.
  bool lineArrivesWithin(int milliseconds);
  // True when something waits to be read now: buffered bytes, new data or
  // the peer's close.
  bool hasPendingInput();
  // Up to `size` bytes; 0 when the peer closed the connection.
  std::size_t readSome(char* buffer, std::size_t size);
  void write(std::string_view data);

  Endpoint localEndpoint() const { return socket_.localEndpoint(); }

 private:
  void requireOpen() const;
  // Reads more into the buffer; false when the peer closed.
  bool fill();
  // Raw bytes from the socket; false when the peer closed.
  bool receiveRaw();
  // Decrypts what has arrived into the buffer.
  void decryptPending();
  void sendRaw(const std::string& data);

  Socket socket_;
  std::string buffer_;  // plain text not yet taken
  int readTimeout_ = 0;
  std::unique_ptr<TlsSession> tls_;
  std::string records_;  // received, not yet decrypted
  bool tlsClosed_ = false;
  bool closedWithoutNotice_ = false;
};

}  // namespace klipora::net
