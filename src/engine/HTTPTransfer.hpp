#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Kite {

class AppServices;

// Sends one HTTP/1.x request over a plain TCP connection on a worker thread of
// its own and collects the decoded response body. The caller polls Status and
// is never blocked. While a demo is recorded every change of the result goes
// into it; while one is played back no connection is made and the results
// come from the demo.
class HTTPTransfer {
 public:
  enum Result {
    Complete = 0,
    Idle = 1,
    Running = 2,
    NotFound = 3,
    BadStatus = 4,
    Cancelled = 5,
    SocketFailed = 6,
    NoAddress = 7,
    NoConnection = 8,
    SendFailed = 9,
    // The response grew past maxResponseBytes.
    TooLarge = 10,
    // The server let the timeout pass without taking or sending a byte.
    TimedOut = 11,
  };

  static constexpr int maxResponseBytes = 4 << 20;
  static constexpr int defaultTimeoutMs = 30000;

  HTTPTransfer();
  virtual ~HTTPTransfer();
  HTTPTransfer(const HTTPTransfer&) = delete;
  HTTPTransfer& operator=(const HTTPTransfer&) = delete;

  // Sends request byte for byte to target ("[protocol://]host[:port][/path]").
  void Begin(const std::string& target, const std::string& request);
  // Synchronises with the demo, then answers the result.
  int Status();
  // The worker notices within its next wait (at most 100 ms).
  void Cancel();
  // Stops a running worker and returns to Idle.
  void Clear();
  void Join();

  // How long a silent server is waited for; defaultTimeoutMs unless set.
  void SetTimeout(int milliseconds) { timeoutMs = milliseconds; }

  int GetId() const { return id; }
  const std::string& GetProtocol() const { return protocol; }
  const std::string& GetHost() const { return host; }
  std::uint16_t GetPort() const { return port; }
  const std::string& GetPath() const { return path; }
  // The response body; complete once Status is neither Running nor Idle.
  const std::string& GetContent() const { return content; }
  int GetContentLength() const { return contentLength; }

 private:
  void Prepare(const std::string& url);
  void Launch();
  void Poll();
  void ReadResultFromDemo(AppServices& app);
  void RecordResultInDemo(AppServices& app);
  void Finish(Result code);
  // Waits in steps of 100 ms until the socket is ready or stop is set (true);
  // false after a failure or the timeout, with the result set.
  bool AwaitSocket(bool wantRead, bool wantWrite);
  static unsigned WorkerEntry(void* transfer);
  void WorkerMain();
  void Connect();
  void Send();
  void Receive();

  int id;
  int socket;
  std::string sendBuffer;
  std::string url;
  std::string protocol;
  std::string host;
  std::uint16_t port = 80;
  std::string path;
  int contentLength = 0;
  std::string content;
  int timeoutMs = defaultTimeoutMs;
  std::atomic<bool> busy{false};
  std::atomic<bool> threadRunning{false};
  std::atomic<bool> stop{false};
  std::atomic<bool> cancelled{false};
  std::atomic<int> result{Idle};
  int recordedResult = Idle;
};

}  // namespace Kite
