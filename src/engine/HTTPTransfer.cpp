/*
 * Runs one HTTP transfer on a worker thread while the owner asks for its result through Status.
 * Begin splits the target into host, port and path, stores the request and starts the worker,
 * which connects, sends, and feeds what it receives to an HTTPResponseReader. The stages share the
 * stop flag: whichever sets it makes the later ones return early. While a demo is recorded, Poll
 * writes changed results into it; during playback no worker starts and the result comes from the
 * demo instead.
 */
#include "engine/HTTPTransfer.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/AppServices.hpp"
#include "engine/Buffer.hpp"
#include "engine/HTTPResponseReader.hpp"
#include "platform/crash_handler.hpp"
#include "platform/socket.hpp"
#include "platform/thread.hpp"

namespace Kite {

namespace {

// Socket waits are cut into steps of this length, which bounds how long a stop goes unnoticed in
// one.
constexpr int socketWaitStepMs = 100;
constexpr auto joinSleep = std::chrono::milliseconds(20);
constexpr int receiveChunkBytes = 256;
constexpr std::uint16_t defaultPort = 80;

// The demo command that carries a transfer's result.
constexpr int demoCommandTransferResult = 17;
// The longest text that a demo's string field gives back whole.
constexpr std::size_t longestDemoString = 32767;

std::atomic<int> nextTransferId{1};

// Demo playback matches results by id, so ids must be taken in the same order as while recording.
// The constructor, Clear and Prepare each take one: the first transfer gets 1, and its Begin,
// which runs Clear and then Prepare, leaves it with 3.
int TakeTransferId() { return nextTransferId++; }

HTTPTransfer::Result ResultOfResponse(HTTPResponseReader::State state) {
  switch (state) {
    case HTTPResponseReader::NotFound: return HTTPTransfer::NotFound;
    case HTTPResponseReader::BadStatus: return HTTPTransfer::BadStatus;
    case HTTPResponseReader::TooLarge: return HTTPTransfer::TooLarge;
    default: return HTTPTransfer::Complete;
  }
}

}  // namespace

HTTPTransfer::HTTPTransfer() : id(TakeTransferId()), socket(platform::invalid_socket) {}

// The worker uses this object's members until it clears threadRunning, so they must not go away
// before that.
HTTPTransfer::~HTTPTransfer() {
  Cancel();
  while (threadRunning) std::this_thread::sleep_for(joinSleep);
}

void HTTPTransfer::Begin(const std::string& target, const std::string& request) {
  // Must come before the request is stored, because it empties sendBuffer through Clear.
  Prepare(target);
  sendBuffer = request;
  Launch();
}

int HTTPTransfer::Status() {
  Poll();
  return result;
}

// Only raises the flags. The result changes to Cancelled when the worker reaches its end.
void HTTPTransfer::Cancel() {
  cancelled = true;
  stop = true;
}

void HTTPTransfer::Clear() {
  // The worker has to be done before the fields it uses are emptied and the flags that stop it are
  // lowered. busy would not do as the test, since playback sets it without a worker.
  if (threadRunning) {
    Cancel();
    Join();
  }
  result = Idle;
  recordedResult = Idle;
  id = TakeTransferId();
  content.clear();
  url.clear();
  sendBuffer.clear();
  path.clear();
  stop = false;
  cancelled = false;
}

void HTTPTransfer::Join() {
  while (busy) {
    // Polling while waiting lets a result that changes meanwhile still enter a demo being
    // recorded.
    Poll();
    std::this_thread::sleep_for(joinSleep);
  }
}

void HTTPTransfer::Prepare(const std::string& target) {
  Clear();
  id = TakeTransferId();
  url = target;
  stop = false;
  cancelled = false;
  result = Running;
  content.clear();
  contentLength = 0;
  port = defaultPort;
  protocol.clear();

  std::size_t hostStart = 0;
  if (const std::size_t slashes = url.find("//"); slashes != std::string::npos) {
    protocol = url.substr(0, slashes > 0 ? slashes - 1 : 0);
    hostStart = slashes + 2;
  }
  const std::size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string::npos) {
    host = url.substr(hostStart);
    path.assign(1, '/');  // (an assignment from a literal trips a false -Wrestrict in GCC 12)
  } else {
    host = url.substr(hostStart, pathStart - hostStart);
    path = url.substr(pathStart);
  }
  if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
    port = static_cast<std::uint16_t>(std::strtol(host.c_str() + colon + 1, nullptr, 10));
    host.erase(colon);
  }
}

void HTTPTransfer::Launch() {
  // Set before the thread starts, since the worker clears both flags itself and a later write here
  // could undo that.
  busy = true;
  if (AppServices* app = GetAppServices(); app && app->IsPlayingDemo()) return;
  threadRunning = true;
  platform::ThreadHandle worker = platform::begin_thread(0, WorkerEntry, this, 0, nullptr);
  if (!worker) {
    // Without a worker nothing would ever end the transfer.
    Finish(SocketFailed);
    busy = false;
    threadRunning = false;
    return;
  }
  platform::close_thread_handle(worker);
}

// A later call replaces an earlier result.
void HTTPTransfer::Finish(Result code) {
  result = code;
  stop = true;
}

void HTTPTransfer::Poll() {
  AppServices* app = GetAppServices();
  if (!app) return;
  if (app->IsPlayingDemo()) {
    ReadResultFromDemo(*app);
  } else if (app->IsRecordingDemo() && result != recordedResult) {
    RecordResultInDemo(*app);
  }
}

void HTTPTransfer::ReadResultFromDemo(AppServices& app) {
  if (!app.PendingDemoCommandIs(false, demoCommandTransferResult)) return;
  Buffer& demo = app.DemoBuffer();
  const int idPosition = demo.ReadBitPos();
  if (demo.ReadNumBits(32, false) != id) {
    // Another transfer's result: it stays pending for that one.
    demo.SeekReadBit(idPosition);
    return;
  }
  // The widths and order here must mirror RecordResultInDemo: id, result, then text.
  recordedResult = demo.ReadNumBits(8, false);
  content = demo.ReadString();
  // Set after the content, so that a finished result comes with its text.
  result = recordedResult;
  app.TakeDemoCommand();
}

void HTTPTransfer::RecordResultInDemo(AppServices& app) {
  // Read once, because the worker may change it at any moment. The number, the choice of text and
  // recordedResult then agree, and a later change is picked up by the next Poll.
  const int current = result;
  app.WriteDemoCommandHeader(false, demoCommandTransferResult);
  Buffer& demo = app.DemoBuffer();
  demo.WriteNumBits(static_cast<std::uint32_t>(id), 32);
  demo.WriteNumBits(static_cast<std::uint32_t>(current), 8);
  // A longer text would not come back whole and would put the rest of the
  // stream out of step.
  demo.WriteString(current == Running ? std::string() : content.substr(0, longestDemoString));
  recordedResult = current;
}

// Also returns true when stop is set, so callers that go on to use the socket test stop again. The
// deadline applies to this one wait and is checked after each step that times out: with timeoutMs
// 250, the wait ends after about 300 ms.
bool HTTPTransfer::AwaitSocket(bool wantRead, bool wantWrite) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!stop) {
    switch (platform::wait_for_socket(socket, wantRead, wantWrite, socketWaitStepMs)) {
      case platform::SocketReady::ready: return true;
      case platform::SocketReady::failed: Finish(SocketFailed); return false;
      case platform::SocketReady::timeout:
        if (std::chrono::steady_clock::now() >= deadline) {
          Finish(TimedOut);
          return false;
        }
        break;
    }
  }
  return true;
}

unsigned HTTPTransfer::WorkerEntry(void* transfer) {
  static_cast<HTTPTransfer*>(transfer)->WorkerMain();
  return 0;
}

void HTTPTransfer::WorkerMain() {
  platform::set_up_crash_stack();
  socket = platform::open_tcp_socket();
  if (socket == platform::invalid_socket) {
    Finish(SocketFailed);
  } else {
    Connect();
    Send();
    Receive();
    platform::close_socket(socket);
    socket = platform::invalid_socket;
  }
  // Cancelling overrides any other outcome. Otherwise only a result still Running becomes
  // Complete, which keeps an error set by one of the stages.
  if (cancelled) {
    Finish(Cancelled);
  } else {
    int running = Running;
    result.compare_exchange_strong(running, Complete);
  }
  busy = false;
  threadRunning = false;  // last: the destructor may go on from here
}

void HTTPTransfer::Connect() {
  if (stop) return;
  std::uint32_t address = 0;
  if (!platform::resolve_host_ipv4(host, &address)) {
    Finish(NoAddress);
    return;
  }
  switch (platform::start_connect(socket, address, port)) {
    case platform::ConnectState::connected: break;
    case platform::ConnectState::failed: Finish(NoConnection); break;
    case platform::ConnectState::pending:
      // This replaces what AwaitSocket reported, so a timeout while connecting ends as
      // NoConnection.
      if (!AwaitSocket(false, true)) Finish(NoConnection);
      break;
  }
}

void HTTPTransfer::Send() {
  while (!sendBuffer.empty() && !stop) {
    if (!AwaitSocket(false, true) || stop) return;
    const long sent = platform::send_on_socket(socket, sendBuffer.data(), sendBuffer.size());
    if (sent < 1) {
      Finish(SendFailed);
      return;
    }
    // A send may take only part of the data: after 600 of 1000 bytes, the remaining 400 go out in
    // the next rounds.
    sendBuffer.erase(0, static_cast<std::size_t>(sent));
  }
}

void HTTPTransfer::Receive() {
  HTTPResponseReader response(maxResponseBytes);
  char bytes[receiveChunkBytes];
  while (!stop) {
    if (!AwaitSocket(true, false) || stop) break;
    const long received = platform::receive_from_socket(socket, bytes, sizeof bytes);
    // For a body without a length this is the normal end; what has arrived so far is kept below.
    if (received < 1) break;  // the server closed the connection, or failed
    const HTTPResponseReader::State state = response.Receive(bytes, static_cast<std::size_t>(received));
    if (state == HTTPResponseReader::Reading) continue;
    if (state != HTTPResponseReader::Ended) {
      // An error status or an oversized response ends the transfer without a body.
      Finish(ResultOfResponse(state));
      return;
    }
    break;
  }
  // Stored before WorkerMain sets Complete, so a caller seeing that result finds the body in
  // place.
  contentLength = response.GetContentLength();
  content = response.TakeContent();
}

}  // namespace Kite
