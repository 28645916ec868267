/*
 * Checks that the real application object offers itself as the application services, from its
 * construction to its destruction, and that transfer results travel through its own demo stream.
 * The second test records a transfer, rewinds the same buffer and reads the commands back with the
 * application's own header reader.
 */
#include "engine/KiteAppServices.hpp"

#include <gtest/gtest.h>

#include "engine/HTTPTransfer.hpp"
#include "loopback_server.hpp"
#include "shell_test_support.hpp"

namespace shell_test {
namespace {

using Kite::HTTPTransfer;

TEST_F(ShellTest, TheApplicationServesTheCrashHandlerForItsWholeLife) {
  {
    TestApp app;
    app.productName = "Serving";
    ASSERT_NE(Kite::GetAppServices(), nullptr);
    EXPECT_EQ(Kite::GetAppServices()->ProductName(), "Serving");
  }
  EXPECT_EQ(Kite::GetAppServices(), nullptr);
}

TEST_F(ShellTest, TransferResultsJoinTheApplicationsDemoStream) {
  TestApp app;
  app.recordingDemo = true;
  LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi"}, LoopbackServer::Mode::Held);
  HTTPTransfer transfer;
  transfer.Begin(server.target(), "GET / HTTP/1.0\r\n\r\n");
  EXPECT_EQ(transfer.Status(), HTTPTransfer::Running);
  server.release();
  EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::Complete);

  // The application reads its stream back as commands of the current update.
  app.recordingDemo = false;
  // Rewinding the bytes is not enough: needHeader makes the reader parse a header again, and
  // nextCommandUpdate restarts the count to which each header adds its delta.
  app.demoBuffer.SeekFront();
  app.needHeader = true;
  app.nextCommandUpdate = 0;
  for (const auto& [result, content] : {std::pair<int, std::string>{HTTPTransfer::Running, ""},
                                        std::pair<int, std::string>{HTTPTransfer::Complete, "hi"}}) {
    ASSERT_TRUE(app.ReadDemoHeader());
    EXPECT_TRUE(app.PendingDemoCommandIs(false, Kite::DEMO_HTTP_RESULT));
    EXPECT_EQ(app.demoBuffer.ReadNumBits(32, false), transfer.GetId());
    EXPECT_EQ(app.demoBuffer.ReadNumBits(8, false), result);
    EXPECT_EQ(app.demoBuffer.ReadString(), content);
    app.TakeDemoCommand();
  }
  EXPECT_TRUE(app.demoBuffer.AtEnd());
}

}  // namespace
}  // namespace shell_test
