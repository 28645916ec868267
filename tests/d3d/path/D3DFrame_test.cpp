// The end of a frame on the 3-D path: present, the clears after the first
// presents, device loss and reset, and leaving 3-D mode after a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/RTImage.hpp"
#include "engine/VertexBuffer.hpp"
#include "engine/WidgetManager.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Starts with a working 3-D display. The tests draw something, change the device or a driver
// setting, and then call Redraw, which ends the scene and presents or resets.
class D3DFrame : public D3DPathTest {
 protected:
  void SetUp() override { ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK); }

  // Opens a scene by drawing, so that the Redraw that follows has one to close.
  void DrawSomething() {
    Graphics g(Screen());
    g.SetColor(Color(0, 128, 255));
    g.FillRect(1, 1, 10, 10);
  }
};

TEST_F(D3DFrame, AFrameEndsItsSceneAndPresentsClearingTheFirstTwoBackBuffers) {
  for (int frame = 0; frame < 3; ++frame) {
    DrawSomething();
    // Cleared after drawing, so that the counts below cover only what Redraw does.
    ClearJournal();
    EXPECT_TRUE(display->Redraw(nullptr));
    const std::vector<D3DJournalEntry> ends = Calls(D3DCall::EndScene);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Calls(D3DCall::Present).size(), 1u);
    const std::vector<D3DJournalEntry> clears = Calls(D3DCall::Clear);
    // Each of the two back buffers is cleared once: frames 0 and 1 clear, frame 2 no longer does.
    EXPECT_EQ(clears.size(), frame < 2 ? 1u : 0u) << frame;
    if (!clears.empty()) {
      EXPECT_EQ(clears[0].value, 0u) << "transparent black";
    }
  }
  EXPECT_EQ(device_presents(Device()), 3);
  EXPECT_FALSE(D3D().mSceneOpen);
}

// A frame draws the cursor where the cursor thread last put it and notes that place, by which the thread
// knows whether the pointer moved since: back to where the cursor stood before, too.
TEST_F(D3DFrame, AFrameNotesWhereItDrewTheCursor) {
  // The second round moves the cursor back to (0, 0), so a place noted once and then kept would
  // fail.
  for (const auto& [x, y] : {std::pair{30, 20}, std::pair{0, 0}}) {
    display->mCursorX = x;
    display->mCursorY = y;
    DrawSomething();
    EXPECT_TRUE(display->Redraw(nullptr));
    EXPECT_EQ(display->mCursorDrawnX, x);
    EXPECT_EQ(display->mCursorDrawnY, y);
  }
}

TEST_F(D3DFrame, ALostDeviceSkipsPresentingButClosesTheScene) {
  DrawSomething();
  // The device is lost while the scene is open, which is why the scene must still be closed below.
  lose_device(Device());
  gD3DErrorText.clear();
  ClearJournal();
  EXPECT_FALSE(display->Redraw(nullptr));
  EXPECT_EQ(Calls(D3DCall::EndScene).size(), 1u);
  EXPECT_TRUE(Calls(D3DCall::Present).empty());
  EXPECT_FALSE(D3D().mSceneOpen);
  EXPECT_TRUE(display->mIs3D) << "a lost device is no failure: the display stays in 3-D";
}

TEST_F(D3DFrame, AResetReleasesEveryDeviceObjectAndEachIsMadeAgainOnFirstUse) {
  auto image = MakeImage(300, 20, 0xFF808080u);
  RTImage target;
  // The render target, the image's textures and the pooled vertex buffer are the three kinds of
  // device object that the reset has to release.
  target.Create(16, 16);
  Graphics g(Screen());
  g.DrawImage(image.get(), 0, 0);
  TriVertex triangle[1][3] = {};
  triangle[0][1].x = 10;
  triangle[0][1].u = 1;
  triangle[0][2].y = 10;
  triangle[0][2].v = 1;
  g.DrawTrianglesTex(image.get(), triangle, 1);  // takes a pooled vertex buffer
  ASSERT_NE(image->mTextureData, nullptr);
  ASSERT_EQ(D3D().VertexBufferPoolSize(), 1u);

  lose_device(Device());
  // While the device cannot yet be reset, Redraw only reports false. Once it can, the next Redraw
  // spends its frame on the reset, and presenting resumes with the one after.
  EXPECT_FALSE(display->Redraw(nullptr));
  let_device_reset(Device());
  ClearJournal();
  EXPECT_TRUE(display->Redraw(nullptr)) << "reset, nothing presented";
  EXPECT_EQ(Calls(D3DCall::Reset).size(), 1u);
  // Direct3D refuses a reset while anything in its default pool is still alive, so success here
  // shows that all of it was released first.
  EXPECT_EQ(Calls(D3DCall::Reset)[0].result, D3D_OK) << "nothing of the default pool was still held";
  EXPECT_TRUE(Calls(D3DCall::Present).empty());
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_EQ(target.GetRenderTexture(), nullptr);
  EXPECT_EQ(D3D().VertexBufferPoolSize(), 0u);

  g.DrawImage(image.get(), 0, 0);
  EXPECT_NE(image->mTextureData, nullptr);
  EXPECT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(Calls(D3DCall::Present).size(), 1u);
}

TEST_F(D3DFrame, PixelsKeptOnlyInTexturesSurviveAReset) {
  auto image = MakeImage(70, 10, 0xFF123456u);
  // Asks for the memory copy to be dropped once the textures are made, which leaves them as the
  // only holder of the pixels.
  image->mDropBitsWanted = true;
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  ASSERT_FALSE(image->mBits);
  lose_device(Device());
  let_device_reset(Device());
  EXPECT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(image->mTextureData, nullptr);
  ASSERT_TRUE(image->mBits) << "read back before the textures went";
  // Index 69 + 9 * 70 = 699 is the last of the 700 pixels, so the read-back must have reached the
  // far corner.
  EXPECT_EQ(image->mBits[69 + 9 * 70], 0xFF123456u);
}

TEST_F(D3DFrame, DeviceObjectsAreReleasedUnderTheDisplaysLock) {
  auto image = MakeImage(8, 8, 0xFFFFFFFFu);
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  std::atomic<bool> holding{false};
  std::atomic<bool> released{false};
  std::thread loader([&] {
    // The loading thread holds the lock, as while it makes or frees an image.
    CriticalLock::Lock hold(display->mLock);
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Set while the lock is still held, since hold is destroyed only after this line. A release
    // that waits for the lock must therefore find it true.
    released = true;
  });
  while (!holding) std::this_thread::yield();
  // Called only after the loader has signalled that it holds the lock; without that wait, the
  // release might get in first and prove nothing.
  D3D().ReleaseDeviceObjects();
  EXPECT_TRUE(released) << "the release waited for the lock";
  EXPECT_EQ(image->mTextureData, nullptr);
  loader.join();
}

TEST_F(D3DFrame, AFailedResetIsTriedAgainAtTheNextFrame) {
  lose_device(Device());
  let_device_reset(Device());
  // The setting makes one reset fail; the second Redraw succeeds with nothing changed in between.
  direct3d_driver().fail_reset = 1;
  EXPECT_FALSE(display->Redraw(nullptr));
  EXPECT_TRUE(display->Redraw(nullptr));
}

TEST_F(D3DFrame, AnyDirect3DFailureMakesTheApplicationRemakeTheSoftwareDisplay) {
  app->widgetManager->screenImage = Screen();
  direct3d_driver().fail_call = "DrawPrimitiveUP";
  // The failure does not stop the drawing code: it is noted in the error text, and the Redraw of
  // the application acts on it afterwards.
  DrawSomething();
  EXPECT_EQ(gD3DErrorText, "DrawPrimitive (Rect): D3DERR_INVALIDCALL");
  app->Redraw(nullptr);
  EXPECT_FALSE(app->Is3DAccelerated());
  EXPECT_FALSE(D3D().HasDevice()) << "the device went with the 3-D display";
  ASSERT_NE(display->mPrimarySurface, nullptr) << "the software display was made again";
  EXPECT_EQ(app->widgetManager->screenImage, Screen());
  // A new context is needed, because the screen image was replaced together with the display.
  Graphics g(Screen());
  g.SetColor(Color(255, 255, 0));
  g.FillRect(0, 0, 4, 4);  // drawing goes on, in software
  EXPECT_TRUE(display->Redraw(nullptr));
}

}  // namespace
}  // namespace d3d_test
