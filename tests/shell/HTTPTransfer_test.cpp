/*
 * Runs HTTPTransfer against a scripted server on the local machine and checks how a transfer ends
 * and what it leaves behind. Most tests hand the server its answer in pieces, call Begin, wait for
 * the final state and then read the accessors. The later tests put an application double in place
 * first, so that polling Status() writes result commands into its demo stream, or takes them from
 * there during playback. The two helpers for that stream have to agree bit for bit on the command
 * layout.
 */
#include "engine/HTTPTransfer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_services_double.hpp"
#include "loopback_server.hpp"

namespace {

using Kite::HTTPTransfer;
using shell_test::LoopbackServer;
using shell_test::WaitForResult;
using Clock = std::chrono::steady_clock;

const std::string request = "GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

TEST(HTTPTransfer, SendsTheRequestAsGivenAndDecodesABodyArrivingInPieces) {
  // The first cut goes through the name Content-Length, so headers must be joined before they are
  // parsed. The body is "hello" plus " world", 5 + 6 = 11 bytes, and the last piece lies past that
  // length and must be dropped.
  LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-", "Length: 11\r\n\r\nhello", " world", "trailing noise"});
  HTTPTransfer transfer;
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Idle);
  // The path of the address differs from the path inside the request text on purpose: the server
  // must receive the text unaltered, with /status in it.
  transfer.Begin("http://" + server.target() + "/error_report.php", request);
  EXPECT_EQ(transfer.GetProtocol(), "http");
  EXPECT_EQ(transfer.GetHost(), "127.0.0.1");
  EXPECT_EQ(transfer.GetPort(), server.port());
  EXPECT_EQ(transfer.GetPath(), "/error_report.php");
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);
  EXPECT_EQ(transfer.GetContent(), "hello world");
  EXPECT_EQ(transfer.GetContentLength(), 11);
  EXPECT_EQ(server.request(), request);
}

TEST(HTTPTransfer, ChunkedBodySplitAnywhere) {
  // The size line is cut between "1" and "0": joined it is hexadecimal 10, so 16 bytes follow. The
  // line end after that chunk is cut as well, then 3 bytes follow, and the chunk of size 0 ends
  // the body.
  LoopbackServer server(
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1", "0\r\n0123456789abcdef\r", "\n3\r\nxyz\r\n0\r\n\r\n"});
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  // A target without scheme and path gets the root path.
  EXPECT_EQ(transfer.GetPath(), "/");
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);
  EXPECT_EQ(transfer.GetContent(), "0123456789abcdefxyz");
}

TEST(HTTPTransfer, BodyWithoutLengthEndsWhenTheServerCloses) {
  // Neither a length nor chunks are announced, so the close of the connection is the regular end
  // of the body and not an error.
  LoopbackServer server({"HTTP/1.0 200 OK\r\n\r\nfirst ", "second"});
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);
  EXPECT_EQ(transfer.GetContent(), "first second");
}

TEST(HTTPTransfer, StatusDecidesBeforeTheBody) {
  // 404 has a result of its own, a redirect is not followed, and a status cut down to "2" does not
  // pass as a success. In each case the four body bytes are withheld from GetContent().
  const struct {
    const char* statusLine;
    int result;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\n", HTTPTransfer::NotFound},
      {"HTTP/1.1 302 Found\r\n", HTTPTransfer::BadStatus},
      {"HTTP/1.1 2\r\n", HTTPTransfer::BadStatus},
  };
  for (const auto& c : cases) {
    LoopbackServer server({std::string(c.statusLine) + "Content-Length: 4\r\n\r\nbody"});
    HTTPTransfer transfer;
    transfer.Begin(server.target(), request);
    EXPECT_EQ(WaitForResult(transfer), c.result) << c.statusLine;
    EXPECT_EQ(transfer.GetContent(), "") << c.statusLine;
  }
}

TEST(HTTPTransfer, OversizedResponseEndsWithTooLarge) {
  // The body alone is exactly maxResponseBytes long, and the 19 bytes of the header take the whole
  // response past that number.
  LoopbackServer server({"HTTP/1.1 200 OK\r\n\r\n", std::string(HTTPTransfer::maxResponseBytes, 'x')});
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::TooLarge);
  EXPECT_EQ(transfer.GetContent(), "");
}

TEST(HTTPTransfer, SilentServerTimesOut) {
  LoopbackServer server({}, LoopbackServer::Mode::Silent);
  HTTPTransfer transfer;
  transfer.SetTimeout(300);
  // Taken before Begin, so the measured span cannot come out shorter than the wait itself. Only
  // the lower bound is checked, because a loaded machine may take longer.
  const auto start = Clock::now();
  transfer.Begin(server.target(), request);
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::TimedOut);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(server.request(), request);
}

TEST(HTTPTransfer, CancelEndsAWaitingTransferSoon) {
  LoopbackServer server({}, LoopbackServer::Mode::Silent);
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  server.request();
  transfer.Cancel();
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Cancelled);
}

TEST(HTTPTransfer, ConnectionAndAddressFailures) {
  HTTPTransfer refused;
  refused.Begin("127.0.0.1:" + std::to_string(LoopbackServer::closed_port()), request);
  EXPECT_EQ(WaitForResult(refused), HTTPTransfer::NoConnection);

  HTTPTransfer nameless;
  // An address with an empty host ends as NoAddress, which callers can tell from a host that
  // refuses the connection.
  nameless.Begin("http:///nothing", request);
  EXPECT_EQ(nameless.GetHost(), "");
  EXPECT_EQ(WaitForResult(nameless), HTTPTransfer::NoAddress);
}

TEST(HTTPTransfer, ClearStopsTheWorkerAndEachRequestGetsANewId) {
  LoopbackServer server({}, LoopbackServer::Mode::Silent);
  HTTPTransfer transfer;
  const int firstId = transfer.GetId();
  transfer.Begin(server.target(), request);
  const int runningId = transfer.GetId();
  // Ids only grow here, at Begin and again at Clear, so a result that carries an earlier id cannot
  // be taken for one of the current request.
  EXPECT_GT(runningId, firstId);
  transfer.Clear();
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Idle);
  EXPECT_GT(transfer.GetId(), runningId);
  EXPECT_EQ(transfer.GetPath(), "");
}

// Reads one transfer-result command of the double's demo stream.
struct RecordedResult {
  int id;
  int result;
  std::string content;
};

RecordedResult ReadRecordedResult(Kite::Buffer& demo) {
  // These are EXPECT checks because the ASSERT macros of GoogleTest return without a value and do
  // not compile in a function that returns one. Kind 17 needs the 5-bit field that follows a mouse
  // flag of 0.
  EXPECT_EQ(demo.ReadNumBits(4, false), 0);
  EXPECT_EQ(demo.ReadNumBits(1, false), 0);
  EXPECT_EQ(demo.ReadNumBits(5, false), 17);
  RecordedResult recorded;
  recorded.id = demo.ReadNumBits(32, false);
  recorded.result = demo.ReadNumBits(8, false);
  recorded.content = demo.ReadString();
  return recorded;
}

TEST(HTTPTransferDemo, RecordingWritesEachChangeOfTheResult) {
  shell_test::AppServicesDouble app;
  app.recording = true;
  // The held server answers only after release(), which guarantees that the first poll sees
  // Running and that there are two states to record.
  LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi"}, LoopbackServer::Mode::Held);
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Running);
  server.release();
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);
  transfer.Status();  // no change, nothing more recorded

  const RecordedResult running = ReadRecordedResult(app.demo);
  EXPECT_EQ(running.id, transfer.GetId());
  EXPECT_EQ(running.result, HTTPTransfer::Running);
  EXPECT_EQ(running.content, "");
  const RecordedResult complete = ReadRecordedResult(app.demo);
  EXPECT_EQ(complete.id, transfer.GetId());
  EXPECT_EQ(complete.result, HTTPTransfer::Complete);
  EXPECT_EQ(complete.content, "hi");
  // Two commands and then the end of the stream: the extra poll after completion has written
  // nothing.
  EXPECT_TRUE(app.demo.AtEnd());
}

TEST(HTTPTransferDemo, ALongBodyIsCutSoThatTheStreamStaysInStep) {
  shell_test::AppServicesDouble app;
  app.recording = true;
  // Longer than the 32767 characters a recorded text may have. Only the recording is cut, while
  // the transfer itself keeps the 40000 bytes.
  const std::string body(40000, 'b');
  LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 40000\r\n\r\n" + body}, LoopbackServer::Mode::Held);
  HTTPTransfer transfer;
  transfer.Begin(server.target(), request);
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Running);
  server.release();
  ASSERT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);
  EXPECT_EQ(transfer.GetContent(), body);
  app.demo.WriteNumBits(0xA, 4);  // whatever comes next must still be found

  // Skips the command for Running, which comes first in the stream.
  ReadRecordedResult(app.demo);
  EXPECT_EQ(ReadRecordedResult(app.demo).content, body.substr(0, 32767));
  EXPECT_EQ(app.demo.ReadNumBits(4, false), 0xA);
}

// The demo command that a recording of the given transfer result would hold.
void WriteResultCommand(Kite::Buffer& demo, int id, int result, const std::string& content) {
  // The widths mirror ReadRecordedResult: 4 + 1 + 5 bits of header, 32 for the id, 8 for the
  // result, then the text.
  demo.WriteNumBits(0, 4);
  demo.WriteNumBits(0, 1);
  demo.WriteNumBits(17, 5);
  demo.WriteNumBits(static_cast<std::uint32_t>(id), 32);
  demo.WriteNumBits(static_cast<std::uint32_t>(result), 8);
  demo.WriteString(content);
}

TEST(HTTPTransferDemo, PlaybackNeverConnectsAndTakesOnlyItsOwnResult) {
  shell_test::AppServicesDouble app;
  app.playing = true;
  HTTPTransfer transfer;
  // Nothing listens there: a connection would end the transfer at once.
  transfer.Begin("127.0.0.1:" + std::to_string(LoopbackServer::closed_port()), request);
  const int id = transfer.GetId();
  WriteResultCommand(app.demo, id + 1000, HTTPTransfer::NotFound, "");
  // Gives a connection attempt, if one were made by mistake, time to be refused and to change the
  // state.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Running);
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Running);  // the other transfer's command stays pending

  Kite::Buffer& demo = app.demo;
  // Status() has already read this header, and the double keeps it until it is taken. Hence the id
  // comes next in the stream, and the payload must be read completely before TakeDemoCommand().
  ASSERT_TRUE(app.PendingDemoCommandIs(false, 17));
  EXPECT_EQ(demo.ReadNumBits(32, false), id + 1000);
  demo.ReadNumBits(8, false);
  demo.ReadString();
  app.TakeDemoCommand();

  WriteResultCommand(demo, id, HTTPTransfer::Complete, "from the demo");
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Complete);
  EXPECT_EQ(transfer.GetContent(), "from the demo");
}

}  // namespace
