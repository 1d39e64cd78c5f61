/*
 * Wraps a socket as a line- and byte-reading connection that can be upgraded to TLS. When a
 * message pump is registered, every wait is cut into slices so that window messages keep flowing:
 * connectTo does this while a worker thread connects, and waitForData does it while waiting for
 * reads. While a TlsSession is set, raw bytes collect in records_ and are decrypted into buffer_;
 * otherwise they go straight to buffer_. readLine, readSome and hasPendingInput all take from
 * buffer_. startTls needs an open socket, and close resets every TLS field so that the object can
 * be opened again.
 */
#include "upload/net/tcp_connection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

#include "base/error.h"
#include "base/message_pump.h"
#include "base/strings.h"

namespace klipora::net {
namespace {

// Length of one wait slice in milliseconds; the pump runs between slices.
constexpr int kIdleSlice = 250;
constexpr int kConnectStep = 125;
// Two minutes, which is 960 polls of 125 ms.
constexpr int kConnectLimit = 120000;
// Used for the handshake and for the drain in finishTls when readTimeout_ is 0.
constexpr int kDefaultHandshakeTimeout = 60000;
// finishTls reads at most 1 MiB before giving up on the peer's close.
constexpr std::size_t kMaxDrainedBytes = 1024 * 1024;

}  // namespace

bool waitForData(Socket& socket, int timeoutMilliseconds) {
  MessagePump* pump = activeMessagePump();
  // Without a pump the wait is a single call; a timeout of 0 or below is passed on as -1.
  if (!pump) return socket.waitReadable(timeoutMilliseconds > 0 ? timeoutMilliseconds : -1);
  int waited = 0;
  for (;;) {
    int slice = kIdleSlice;
    // The last slice is clipped to the time left: a 600 ms timeout gives slices of 250, 250 and
    // 100, after which waited is 600 and the function returns false.
    if (timeoutMilliseconds > 0) slice = std::min(slice, timeoutMilliseconds - waited);
    if (socket.waitReadable(slice)) return true;
    waited += slice;
    // Messages are handled only after a slice that brought no data.
    pump->processPendingMessages();
    if (timeoutMilliseconds > 0 && waited >= timeoutMilliseconds) return false;
  }
}

Socket connectTo(const std::string& host, std::uint16_t port) {
  const Endpoint to{resolveHost(host), port};
  Socket socket = Socket::create();
  MessagePump* pump = activeMessagePump();
  // The flag lives in this frame and the connect thread reads it by reference, so no exit path may
  // leave before that thread has finished.
  std::atomic<bool> cancel{false};
  if (!pump) {
    socket.connect(to, cancel);
    return socket;
  }
  // The connect thread touches nothing but the socket; the caller keeps
  // the messages flowing until it finishes or the time runs out.
  auto done = std::async(std::launch::async, [&] { socket.connect(to, cancel); });
  int waited = 0;
  try {
    while (done.wait_for(std::chrono::milliseconds(kConnectStep)) != std::future_status::ready) {
      pump->processPendingMessages();
      waited += kConnectStep;
      // This throw, and any exception from processPendingMessages, lands in the catch below.
      if (waited >= kConnectLimit) throw Error("Connect timed out.");
    }
  } catch (...) {
    // Stop the connect thread before the socket goes away.
    cancel = true;
    // Keeps the captured references alive until socket.connect has returned.
    done.wait();
    throw;
  }
  // get() rethrows any exception that socket.connect raised on the worker thread.
  done.get();
  return socket;
}

TcpConnection::~TcpConnection() = default;

void TcpConnection::open(const std::string& host, std::uint16_t port) {
  // Closing first means a reused object starts without leftover text, records or TLS session.
  close();
  socket_ = connectTo(host, port);
}

void TcpConnection::close() noexcept {
  socket_.close();
  buffer_.clear();
  tls_.reset();
  records_.clear();
  tlsClosed_ = false;
  closedWithoutNotice_ = false;
}

void TcpConnection::requireOpen() const {
  if (!socket_.isOpen()) throw Error("Not Connected");
}

void TcpConnection::sendRaw(const std::string& data) {
  if (!data.empty()) socket_.sendAll(data.data(), data.size());
}

bool TcpConnection::receiveRaw() {
  char chunk[16384];
  const auto got = socket_.receive(chunk, sizeof chunk);
  if (got == 0) {
    // A zero-byte receive while TLS is active and no close notice has been decrypted marks the
    // stream as cut off; readSome later turns that into a TlsError.
    if (tls_ && !tlsClosed_) closedWithoutNotice_ = true;
    return false;
  }
  (tls_ ? records_ : buffer_).append(chunk, got);
  decryptPending();
  return true;
}

void TcpConnection::decryptPending() {
  if (!tls_ || tlsClosed_) return;
  std::string outgoing;
  // decrypt empties records_ into buffer_ and may produce records of its own, for example a reply
  // to a key update, which are sent at once; false means the close notice arrived.
  const bool open = tls_->decrypt(records_, buffer_, outgoing);
  sendRaw(outgoing);
  if (!open) tlsClosed_ = true;
}

void TcpConnection::startTls(const std::string& host, const TrustedCertificates& trusted,
                             const TcpConnection* resumeFrom) {
  requireOpen();
  try {
    auto session = TlsSession::startClient(host, resumeFrom ? resumeFrom->tls_.get() : nullptr);
    // Bytes received before the upgrade are taken as the first handshake records. The clear is
    // needed because a moved-from string is left in an unspecified state.
    records_ = std::move(buffer_);
    buffer_.clear();
    // A server that stalls the handshake is given up like a silent one.
    const int limit = readTimeout_ > 0 ? readTimeout_ : kDefaultHandshakeTimeout;
    for (;;) {
      std::string outgoing;
      // The final handshake call can still produce records, so they are sent before the done
      // check.
      const bool done = session->handshake(records_, outgoing);
      sendRaw(outgoing);
      if (done) break;
      if (!waitForData(socket_, limit)) throw Error("Read timed out.");
      char chunk[16384];
      const auto got = socket_.receive(chunk, sizeof chunk);
      if (got == 0) throw TlsError(std::string(text::TlsFailed) + text::TlsPeerHungUp);
      records_.append(chunk, got);
    }
    // tls_ is set only after acceptCertificate returns, so write cannot encrypt anything to a peer
    // whose certificate has not been judged.
    acceptCertificate(session->checkCertificate(), host, trusted);
    tls_ = std::move(session);
    // Plain text may have come with the last handshake records.
    decryptPending();
  } catch (...) {
    // close drops the session, records_ and buffer_, so a failed upgrade leaves a closed, empty
    // connection.
    close();
    throw;
  }
}

void TcpConnection::finishTls() {
  if (!tls_ || !socket_.isOpen()) return;
  std::string outgoing;
  tls_->shutdown(outgoing);
  sendRaw(outgoing);
  // Ending the send side after the close notice lets the peer read end of stream.
  socket_.shutdownSend();
  // What still comes is of no use; read it only so the close stays clean.
  const int limit = readTimeout_ > 0 ? readTimeout_ : kDefaultHandshakeTimeout;
  std::size_t drained = 0;
  char chunk[16384];
  try {
    // The loop stops after 1 MiB, on a timeout, or when the peer closes.
    while (drained < kMaxDrainedBytes && waitForData(socket_, limit)) {
      const auto got = socket_.receive(chunk, sizeof chunk);
      if (got == 0) break;
      drained += got;
    }
  } catch (const Error&) {
    // A peer that resets now has had everything; its reply tells the rest.
  }
}

// Loops because a TLS record may decrypt to no text at all, such as a session ticket, or may still
// be incomplete.
bool TcpConnection::fill() {
  const auto before = buffer_.size();
  for (;;) {
    if (tlsClosed_ || closedWithoutNotice_) return false;
    // A readTimeout_ of 0 is passed on as 0, which waitForData treats as no limit.
    if (!waitForData(socket_, readTimeout_)) throw Error("Read timed out.");
    // At the peer's close, the result says whether the last bytes still carried text.
    if (!receiveRaw()) return buffer_.size() > before;
    if (buffer_.size() > before) return true;
  }
}

std::string TcpConnection::readLine() {
  requireOpen();
  // Each pass searches only from where the previous pass stopped, so no byte is scanned twice.
  std::size_t searched = 0;
  for (;;) {
    const auto end = buffer_.find('\n', searched);
    if (end != std::string::npos) {
      std::size_t length = end;
      // Only one CR is dropped: for "abc\r\n", end is 4 and length becomes 3, giving "abc".
      if (length > 0 && buffer_[length - 1] == '\r') --length;
      if (length > kMaxLineLength) throw Error("Max line length exceeded.");
      std::string line = buffer_.substr(0, length);
      buffer_.erase(0, end + 1);
      return line;
    }
    // Bounded memory: a peer that never ends its line is cut off.
    if (buffer_.size() > kMaxLineLength + 1) throw Error("Max line length exceeded.");
    searched = buffer_.size();
    // A partial line left in the buffer is discarded when the peer closes.
    if (!fill()) {
      close();
      throw Error("Connection Closed Gracefully.");
    }
  }
}

bool TcpConnection::lineArrivesWithin(int milliseconds) {
  if (buffer_.find('\n') != std::string::npos) return true;
  if (!socket_.isOpen() || !socket_.waitReadable(milliseconds)) return false;
  const auto before = buffer_.size();
  // Only one receive is made, so true means new text arrived, not necessarily a whole line.
  return receiveRaw() && buffer_.size() > before;
}

bool TcpConnection::hasPendingInput() {
  if (!buffer_.empty()) return true;
  if (!socket_.isOpen()) return false;
  // Without TLS, a readable socket already covers both new data and the peer's close.
  if (!tls_) return socket_.waitReadable(0);
  // Records such as session tickets arrive unasked; only plain text or a
  // close counts.
  while (socket_.waitReadable(0)) {
    // A chunk that decrypts to nothing, such as a ticket, sends the loop back for more; a close, a
    // TLS close or new text ends it with true.
    if (!receiveRaw() || tlsClosed_ || !buffer_.empty()) return true;
  }
  return false;
}

std::size_t TcpConnection::readSome(char* buffer, std::size_t size) {
  requireOpen();
  // The socket is read only when nothing is buffered.
  if (buffer_.empty() && !fill()) {
    // A close without a close notice is an error; a clean close returns 0.
    if (closedWithoutNotice_) throw TlsError(text::TlsClosedWithoutNotice);
    return 0;
  }
  const auto count = std::min(size, buffer_.size());
  std::copy_n(buffer_.data(), count, buffer);
  buffer_.erase(0, count);
  return count;
}

void TcpConnection::write(std::string_view data) {
  requireOpen();
  if (!tls_) {
    socket_.sendAll(data.data(), data.size());
    return;
  }
  // In slices, so a large body is never held twice.
  constexpr std::size_t kSlice = 256 * 1024;
  while (!data.empty()) {
    const auto slice = data.substr(0, kSlice);
    std::string outgoing;
    tls_->encrypt(slice, outgoing);
    sendRaw(outgoing);
    data.remove_prefix(slice.size());
  }
}

}  // namespace klipora::net
