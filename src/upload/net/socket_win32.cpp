// Winsock: its error numbers are already the codes the messages use.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "upload/net/socket.h"
#include "upload/net/socket_error.h"
#include "upload/net/socket_platform.h"

namespace klipora::net {
namespace {

// Winsock must be started once per process before the first call.
struct WinsockStartup {
  // Asks for Winsock 2.2 and does not check the result; the destructor runs WSACleanup when the
  // static instance is destroyed at process exit.
  WinsockStartup() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockStartup() { WSACleanup(); }
};

// The error is read on entry, so this must follow the failing call directly.
[[noreturn]] void raiseLast() { throw SocketError(WSAGetLastError()); }

SOCKET native(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

void setNonBlocking(SOCKET s, bool on) {
  // FIONBIO with 1 turns non-blocking mode on, and with 0 turns it off.
  u_long mode = on ? 1 : 0;
  if (ioctlsocket(s, FIONBIO, &mode) != 0) raiseLast();
}

}  // namespace

// A function-local static is built once, on the first call, even with several threads, so
// WSAStartup runs once per process.
void startSocketLibrary() { static WinsockStartup startup; }

Socket Socket::create() {
  // Starting Winsock here ensures it is up before the first socket call.
  startSocketLibrary();
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) raiseLast();
  return Socket(static_cast<std::intptr_t>(s));
}

void Socket::close() noexcept {
  if (handle_ != kInvalid) closesocket(native(handle_));
  handle_ = kInvalid;
}

void Socket::shutdownSend() noexcept {
  if (handle_ != kInvalid) ::shutdown(native(handle_), SD_SEND);
}

bool Socket::connect(const Endpoint& to, const std::atomic<bool>& cancel) {
  const SOCKET s = native(handle_);
  const auto address = toSockaddr(to);
  setNonBlocking(s, true);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Winsock reports a connect still in progress as WSAEWOULDBLOCK, not EINPROGRESS.
    if (WSAGetLastError() != WSAEWOULDBLOCK) raiseLast();
    for (;;) {
      if (cancel.load()) return false;
      WSAPOLLFD entry{s, POLLWRNORM, 0};
      // Polls in 100 ms slices so that `cancel` is checked between them.
      const int ready = WSAPoll(&entry, 1, 100);
      if (ready < 0) raiseLast();
      if (ready > 0) break;
    }
    int error = 0;
    int length = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
      raiseLast();
    }
    // SO_ERROR already holds a Winsock code, so it is thrown as is.
    if (error != 0) throw SocketError(error);
  }
  // Restores blocking mode for the calls that follow.
  setNonBlocking(s, false);
  return true;
}

void Socket::listen(const Endpoint& on) {
  const auto address = toSockaddr(on);
  if (::bind(native(handle_), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    raiseLast();
  }
  if (::listen(native(handle_), 1) != 0) raiseLast();
}

Socket Socket::accept() {
  const SOCKET s = ::accept(native(handle_), nullptr, nullptr);
  if (s == INVALID_SOCKET) raiseLast();
  return Socket(static_cast<std::intptr_t>(s));
}

bool Socket::waitReadable(int milliseconds) {
  WSAPOLLFD entry{native(handle_), POLLRDNORM, 0};
  // A timeout of -1 waits for ever; any error raises.
  const int ready = WSAPoll(&entry, 1, milliseconds);
  if (ready < 0) raiseLast();
  return ready > 0;
}

std::size_t Socket::receive(char* buffer, std::size_t size) {
  // recv takes an int length, so one call asks for at most 65536 bytes; a caller wanting more must
  // call again.
  const int got = ::recv(native(handle_), buffer, static_cast<int>(size > 65536 ? 65536 : size), 0);
  if (got < 0) raiseLast();
  return static_cast<std::size_t>(got);
}

void Socket::sendAll(const char* data, std::size_t size) {
  while (size > 0) {
    // Chunks of at most 65536 bytes fit send's int length, and the loop resends whatever a partial
    // send left.
    const int chunk = static_cast<int>(size > 65536 ? 65536 : size);
    const int sent = ::send(native(handle_), data, chunk, 0);
    if (sent == SOCKET_ERROR) raiseLast();
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

Endpoint Socket::localEndpoint() const {
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(native(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    raiseLast();
  }
  return fromSockaddr(address);
}

Endpoint Socket::peerEndpoint() const {
  sockaddr_in address{};
  int length = sizeof address;
  if (getpeername(native(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    raiseLast();
  }
  return fromSockaddr(address);
}

}  // namespace klipora::net
