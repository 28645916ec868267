#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Plain TCP over IPv4 for the engine's HTTP client: non-blocking sockets and
// a bounded wait, so that the caller decides how long a silent peer is given.
namespace platform {

using SocketHandle = int;
inline constexpr SocketHandle invalid_socket = -1;

// A TCP socket in non-blocking mode; invalid_socket when none can be made.
SocketHandle open_tcp_socket();

// The IPv4 address of a host (network byte order): a dotted address as it
// stands, else the first IPv4 address that a name lookup gives.
bool resolve_host_ipv4(const std::string& host, std::uint32_t* address);

enum class ConnectState { connected, pending, failed };

// Starts connecting to address (network byte order) and port (host order).
ConnectState start_connect(SocketHandle socket, std::uint32_t address, std::uint16_t port);

enum class SocketReady { ready, timeout, failed };

// Waits at most timeout_ms for the socket to become readable (want_read) or
// writable (want_write). An error pending on the socket (a refused or reset
// connection) is failed.
SocketReady wait_for_socket(SocketHandle socket, bool want_read, bool want_write, int timeout_ms);

// The bytes sent, or -1; a peer that has gone never raises a signal.
long send_on_socket(SocketHandle socket, const char* bytes, std::size_t count);

// The bytes received, 0 when the peer closed the connection, or -1.
long receive_from_socket(SocketHandle socket, char* bytes, std::size_t capacity);

void close_socket(SocketHandle socket);

}  // namespace platform
