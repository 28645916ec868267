#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kite {
class HTTPTransfer;
}

namespace shell_test {

// Polls the transfer as its caller does until it ends (at most 10 s); its result.
int WaitForResult(Kite::HTTPTransfer& transfer);

// A one-connection HTTP server on 127.0.0.1 for the client's tests. It reads
// the request (headers and the body that "Content-Length: " announces), then
// answers with the pieces in order, each sent on its own, and closes; a silent
// server answers nothing and keeps the connection open until it is destroyed;
// a held one answers once the test releases it.
class LoopbackServer {
 public:
  enum class Mode { Answer, Silent, Held };

  explicit LoopbackServer(std::vector<std::string> pieces, Mode mode = Mode::Answer);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:" + port.
  std::string target() const;
  // What the client sent; waits until the whole request was read.
  std::string request();
  // Lets a held server answer.
  void release() { released_ = true; }

  // A port on which nothing listens.
  static std::uint16_t closed_port();

 private:
  void serve();
  bool read_request(int connection);
  void answer(int connection);

  std::vector<std::string> pieces_;
  Mode mode_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> request_read_{false};
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

}  // namespace shell_test
