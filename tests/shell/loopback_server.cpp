/*
 * Gives transfer tests a real HTTP peer on the loopback address, and a bounded wait for a
 * transfer's result. The constructor opens the listener and starts a thread, which accepts one
 * connection, reads a whole request, waits if the mode says so, and sends the prepared pieces. The
 * test's thread shares the request text with it under a mutex, and the stop flag ends the server's
 * waits. The destructor sets that flag, joins the thread and only then closes the listener.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/HTTPTransfer.hpp"

namespace shell_test {

namespace {

// Also the longest a waiting server thread takes to notice that it should stop.
constexpr int poll_step_ms = 20;

// Waits for the socket until it is ready or the server stops.
bool wait_until_ready(int socket, short events, const std::atomic<bool>& stop) {
  // A timeout gives 0 and leads back to the stop flag. A closed or broken connection also counts
  // as ready, and the read or write that follows finds out which it is.
  while (!stop) {
    pollfd entry{socket, events, 0};
    const int count = ::poll(&entry, 1, poll_step_ms);
    if (count < 0) return false;
    if (count > 0) return true;
  }
  return false;
}

// A loopback listener on a port the system picks.
int open_listener(std::uint16_t* port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the zeroed address is 0, which lets the system choose a free one; getsockname then
  // reads it back. If a step fails, the socket is closed before the throw, and otherwise the
  // caller has to close it.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    throw std::runtime_error("loopback listener failed");
  }
  *port = ntohs(address.sin_port);
  return listener;
}

// The announced body length of a request whose headers end at headers_end.
std::size_t announced_length(const std::string& request, std::size_t headers_end) {
  // The name with its colon and space is 16 characters long, and strtoul stops at the line end, so
  // "Content-Length: 12" gives 12. A match beyond the headers belongs to the body and counts as no
  // length.
  const std::size_t header = request.find("Content-Length: ");
  if (header == std::string::npos || header > headers_end) return 0;
  return std::strtoul(request.c_str() + header + 16, nullptr, 10);
}

}  // namespace

// Asks every 5 ms for at most 10 seconds. A transfer that never ends makes the test fail with
// Running or Idle instead of hanging.
int WaitForResult(Kite::HTTPTransfer& transfer) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int result = transfer.Status();
  while ((result == Kite::HTTPTransfer::Running || result == Kite::HTTPTransfer::Idle) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    result = transfer.Status();
  }
  return result;
}

LoopbackServer::LoopbackServer(std::vector<std::string> pieces, Mode mode) : pieces_(std::move(pieces)), mode_(mode) {
  // The socket listens before the thread starts, so the port is known and a client can connect as
  // soon as the constructor returns.
  listener_ = open_listener(&port_);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The flag must be set before the join, or a silent server would never leave its loop. The
  // listener stays open until the thread, which uses it, has ended.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string LoopbackServer::target() const { return "127.0.0.1:" + std::to_string(port_); }

std::string LoopbackServer::request() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // After 10 seconds without a full request, whatever is stored is returned, which is nothing if
  // none arrived.
  while (!request_read_ && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return request_;
}

std::uint16_t LoopbackServer::closed_port() {
  // The port was free a moment ago and nobody listens on it now, so a connection to it should be
  // refused.
  std::uint16_t port = 0;
  ::close(open_listener(&port));
  return port;
}

void LoopbackServer::serve() {
  if (!wait_until_ready(listener_, POLLIN, stop_)) return;
  // Non-blocking, so that waiting happens in poll, where the stop flag is watched, and not in recv
  // or send.
  const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (connection < 0) return;
  if (read_request(connection)) {
    // A silent server stays here until it is stopped, and a held one until it is released. After a
    // stop, answer() sends nothing, because its first wait returns false.
    while (!stop_ && (mode_ == Mode::Silent || (mode_ == Mode::Held && !released_))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(poll_step_ms));
    }
    answer(connection);
  }
  ::close(connection);
}

bool LoopbackServer::read_request(int connection) {
  std::string received;
  for (;;) {
    // A request is complete when the blank line and the announced body are in: headers ending at
    // 100 with a length of 12 need 100 + 4 + 12 = 116 bytes. Both may arrive in several parts, so
    // the test is repeated after each read.
    const std::size_t headers_end = received.find("\r\n\r\n");
    if (headers_end != std::string::npos &&
        received.size() >= headers_end + 4 + announced_length(received, headers_end)) {
      break;
    }
    if (!wait_until_ready(connection, POLLIN, stop_)) return false;
    char bytes[4096];
    const ssize_t count = ::recv(connection, bytes, sizeof bytes, 0);
    if (count == 0) break;  // the client sent all it had
    if (count > 0) received.append(bytes, static_cast<std::size_t>(count));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  request_ = received;
  // Set after the text is stored, so a caller that sees the flag gets the whole request.
  request_read_ = true;
  return true;
}

void LoopbackServer::answer(int connection) {
  for (const std::string& piece : pieces_) {
    std::size_t sent = 0;
    while (sent < piece.size()) {
      if (!wait_until_ready(connection, POLLOUT, stop_)) return;
      // send may take only part of a piece, so the rest is offered again from the new offset.
      // MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would end
      // the test program.
      const ssize_t count = ::send(connection, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
      if (count < 0 && errno != EAGAIN) return;  // the client has gone
      if (count > 0) sent += static_cast<std::size_t>(count);
    }
    // Apart in time, so that the client receives the pieces apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace shell_test
