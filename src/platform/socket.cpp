/*
 * Thin wrappers over the system's IPv4 socket calls. A caller resolves the host, opens a socket
 * and starts the connection, waits for it to become writable if that is pending, then sends and
 * receives. The handle is a bare descriptor that the caller must close.
 */
#include "platform/socket.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

SocketHandle open_tcp_socket() {
  const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  return handle < 0 ? invalid_socket : handle;
}

bool resolve_host_ipv4(const std::string& host, std::uint32_t* address) {
  in_addr dotted{};
  // inet_pton returns 1 only for a full dotted address, which thus needs no lookup; the result is
  // already in network byte order.
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    *address = dotted.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return true;
}

ConnectState start_connect(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr.s_addr = address;
  target.sin_port = htons(port);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) return ConnectState::connected;
  // EINPROGRESS is the usual answer of a non-blocking socket: the handshake goes on, and the
  // socket turns writable when it ends.
  return errno == EINPROGRESS ? ConnectState::pending : ConnectState::failed;
}

SocketReady wait_for_socket(SocketHandle socket, bool want_read, bool want_write, int timeout_ms) {
  pollfd entry{};
  entry.fd = socket;
  entry.events = static_cast<short>((want_read ? POLLIN : 0) | (want_write ? POLLOUT : 0));
  const int count = ::poll(&entry, 1, timeout_ms);
  // A signal ends the wait early and counts as a timeout, so a timeout may come before timeout_ms
  // has passed.
  if (count < 0) return errno == EINTR ? SocketReady::timeout : SocketReady::failed;
  if (count == 0) return SocketReady::timeout;
  // Tested before readiness, because a refused connection can report POLLOUT along with POLLERR
  // and would otherwise pass for connected.
  if ((entry.revents & (POLLERR | POLLNVAL)) != 0) return SocketReady::failed;
  // A peer that hung up leaves its last bytes readable; reading finds the end.
  if (want_read && (entry.revents & (POLLIN | POLLHUP)) != 0) return SocketReady::ready;
  if (want_write && (entry.revents & POLLOUT) != 0) return SocketReady::ready;
  return (entry.revents & POLLHUP) != 0 ? SocketReady::failed : SocketReady::timeout;
}

long send_on_socket(SocketHandle socket, const char* bytes, std::size_t count) {
  // May send fewer bytes than count; the caller goes on from the number returned. With a full send
  // buffer it gives -1 and errno EAGAIN instead of blocking.
  return static_cast<long>(::send(socket, bytes, count, MSG_NOSIGNAL));
}

long receive_from_socket(SocketHandle socket, char* bytes, std::size_t capacity) {
  return static_cast<long>(::recv(socket, bytes, capacity, 0));
}

void close_socket(SocketHandle socket) {
  if (socket != invalid_socket) ::close(socket);
}

}  // namespace platform
