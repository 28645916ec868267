#include <gtest/gtest.h>

#include <cstring>

#include "display/display_window_support.hpp"
#include "engine/BaseCursorDrawer.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "platform/desktop.hpp"
#include "support/WindowPixels.hpp"

namespace display_test {
namespace {

using Kite::DDInterface;
using namespace platform;

constexpr std::uint32_t kBlue = 0xFF336699;
constexpr std::uint32_t kRed = 0xFFFF0000;
// What fills of these colours leave on a 32-bit surface: each channel scaled by 255/256.
constexpr std::uint32_t kBlueFilled = 0xFF326598;
constexpr std::uint32_t kRedFilled = 0xFFFE0000;

// Draws a 4 × 4 block of red centred on the point.
class BlockCursor : public Kite::BaseCursorDrawer {
 public:
  void Draw(Kite::Graphics* g, int x, int y) override {
    g->SetColor(Kite::Color(kRed));
    g->FillRect(x - 2, y - 2, 4, 4);
  }
};

class PresentTest : public DisplayWindowTest {
 protected:
  // Where the window's client area lies on the desktop primary.
  static Kite::Rect ClientArea() { return Kite::Rect(kWindowX, kWindowY, 640, 480); }

  std::vector<std::uint32_t> Frame() { return Pixels(display->mDrawSurface, Kite::Rect(0, 0, 640, 480)); }
};

TEST_F(PresentTest, AWindowedPresentCopiesTheFrameIntoTheClientArea) {
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  FillFrame(kBlue);
  Kite::Graphics g(display->GetScreenImage());
  g.SetColor(Kite::Color(kRed));
  g.FillRect(10, 20, 30, 40);
  const int uploads = display_driver_counters().uploads;
  ASSERT_TRUE(display->Redraw(nullptr));
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(frame[20 * 640 + 10], kRedFilled);
  EXPECT_EQ(frame[0], kBlueFilled);
  EXPECT_EQ(Pixels(display->mPrimarySurface, ClientArea()), frame);
  EXPECT_EQ(Pixels(display->mPrimarySurface, Kite::Rect(kWindowX - 1, kWindowY, 1, 1))[0], 0xFF000000u);
  EXPECT_GT(display_driver_counters().uploads, uploads);  // the window shows it
  EXPECT_FALSE(display->mInRedraw);
}

// A game of 1024 x 768 in a framed window fitted into a smaller desktop, its client area half the game's
// size: the present puts the whole frame at the client origin, past the desktop's edge, and the window
// shows all of it shrunk, each quarter's colour in its own corner. The cursor, moved on the screen between
// frames to the frame's far corner, shows in the window's.
TEST_F(PresentTest, AFittedWindowShowsTheWholeFrameShrunkAndTheCursorToItsCorner) {
  app->logicalWidth = 1024;
  app->logicalHeight = 768;
  int desktopWidth = 0;
  int desktopHeight = 0;
  MakeWindow(true);
  ASSERT_TRUE(screen_size(desktopWidth, desktopHeight));
  ASSERT_LT(desktopWidth, kWindowX + 1024);
  ASSERT_TRUE(move_window(window, kWindowX, kWindowY, 512, 384));
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  // A pixel of the desktop left of the window, which the screen keeps as it grows.
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(display->mPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + 700 * desc.lPitch + 4 * 4, &kRed, 4);
  display->mPrimarySurface->Unlock(nullptr);
  Kite::Graphics g(display->GetScreenImage());
  const std::uint32_t quarters[] = {kBlue, kRed, 0xFF20C040, 0xFFE0E0E0};
  for (int i = 0; i < 4; ++i) {
    g.SetColor(Kite::Color(quarters[i]));
    g.FillRect(i % 2 * 512, i / 2 * 384, 512, 384);
  }
  ASSERT_TRUE(display->Redraw(nullptr));
  const Kite::Rect primary = Whole(display->mPrimarySurface);
  ASSERT_GE(primary.width, kWindowX + 1024);
  ASSERT_GE(primary.height, kWindowY + 768);
  EXPECT_EQ(Pixels(display->mPrimarySurface, Kite::Rect(4, 700, 1, 1))[0], kRed);
  const std::vector<std::uint32_t> frame = Pixels(display->mDrawSurface, Kite::Rect(0, 0, 1024, 768));
  EXPECT_EQ(Pixels(display->mPrimarySurface, Kite::Rect(kWindowX, kWindowY, 1024, 768)), frame);
  std::vector<std::uint32_t> shown = test_support::WindowPixels(window);
  ASSERT_EQ(shown.size(), 512u * 384u);
  EXPECT_EQ(shown[0], frame[0]);
  EXPECT_EQ(shown[511], frame[1023]);
  EXPECT_EQ(shown[383 * 512], frame[767 * 1024]);
  EXPECT_EQ(shown.back(), frame.back());

  display->SetCursorDrawer(std::make_shared<BlockCursor>());
  display->SetCursorPos(1022, 766);
  shown = test_support::WindowPixels(window);
  ASSERT_EQ(shown.size(), 512u * 384u);
  EXPECT_EQ(shown.back(), kRedFilled);
}

TEST_F(PresentTest, ASixteenBitDesktopShowsTheFrameInItsOwnFormat) {
  display_driver().desktop_bits = 16;
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  EXPECT_EQ(display->mRGBBits, 16u);
  EXPECT_EQ((std::vector<std::uint32_t>{display->mRedShift, display->mRedBits, display->mGreenShift,
                                        display->mGreenBits, display->mBlueShift, display->mBlueBits}),
            (std::vector<std::uint32_t>{11, 5, 5, 6, 0, 5}));
  // Additive sums of two channel values clamp at the channel's own maximum.
  EXPECT_EQ(display->mRedAddTable[30], 30);
  EXPECT_EQ(display->mRedAddTable[62], 31);
  EXPECT_EQ(display->mGreenAddTable[62], 62);
  EXPECT_EQ(display->mGreenAddTable[126], 63);
  EXPECT_EQ(display->mBlueAddTable[62], 31);
  FillFrame(kBlue);
  ASSERT_TRUE(display->Redraw(nullptr));
  // 0x33, 0x66, 0x99 scaled by each channel's mask, rounded up a step.
  EXPECT_EQ(Frame()[0], 0xFF306490u);
  EXPECT_EQ(Pixels(display->mPrimarySurface, ClientArea()), Frame());
  EXPECT_EQ(display->GetScreenImage()->GetBits()[0], 0xFF306490u);
}

TEST_F(PresentTest, FullScreenFlipsTheFrameWithTheCursorOntoTheScreen) {
  ASSERT_EQ(Init(false), DDInterface::RESULT_OK);
  display->SetCursorDrawer(std::make_shared<BlockCursor>());
  display->mCursorX = 20;
  display->mCursorY = 30;
  FillFrame(kBlue);
  const int flips = display_driver_counters().flips;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display_driver_counters().flips, flips + 1);
  const std::vector<std::uint32_t> screen = Pixels(display->mPrimarySurface, Kite::Rect(0, 0, 640, 480));
  EXPECT_EQ(screen[30 * 640 + 20], kRedFilled);
  EXPECT_EQ(screen[0], kBlueFilled);
  EXPECT_EQ(Frame()[30 * 640 + 20], kBlueFilled);  // the frame itself has no cursor

  FillFrame(kRed);
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(Pixels(display->mPrimarySurface, Kite::Rect(0, 0, 1, 1))[0], kRedFilled);
}

TEST_F(PresentTest, WhileASystemBoxShowsFullScreenIsBlittedWithoutCursor) {
  ASSERT_EQ(Init(false), DDInterface::RESULT_OK);
  display->SetCursorDrawer(std::make_shared<BlockCursor>());
  display->mCursorX = 20;
  display->mCursorY = 30;
  FillFrame(kBlue);
  app->inputBlocked = true;
  const int flips = display_driver_counters().flips;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display_driver_counters().flips, flips);
  EXPECT_EQ(Pixels(display->mPrimarySurface, Kite::Rect(0, 0, 640, 480)), Frame());
}

TEST_F(PresentTest, LostSurfacesFailThePresentWithTheStep) {
  const struct {
    bool windowed;
    const char* error;
  } cases[] = {{true, "Redraw Windowed: DDERR_SURFACELOST"}, {false, "Redraw FullScreen Flip: DDERR_SURFACELOST"}};
  for (const auto& c : cases) {
    MakeWindow(c.windowed);
    ASSERT_EQ(Init(c.windowed), DDInterface::RESULT_OK);
    lose_direct_draw_surfaces();
    EXPECT_FALSE(display->Redraw(nullptr));
    EXPECT_EQ(display->mErrorString, c.error);
    EXPECT_FALSE(display->mInRedraw);
    // A new initialisation brings the display back.
    ASSERT_EQ(Init(c.windowed), DDInterface::RESULT_OK);
    EXPECT_TRUE(display->Redraw(nullptr));
  }
}

TEST_F(PresentTest, AnUninitialisedDisplayPresentsNothing) {
  display = std::make_unique<DDInterface>(app.get());
  EXPECT_FALSE(display->Redraw(nullptr));
  display_driver().fail_surface_creation = 2;
  EXPECT_EQ(Init(true), DDInterface::RESULT_SURFACE_FAIL);
  EXPECT_FALSE(display->Redraw(nullptr));
}

class VSyncTest : public PresentTest {
 protected:
  VSyncTest() {
    app->windowedVSync = true;
    EXPECT_EQ(Init(true), DDInterface::RESULT_OK);
    FillFrame(kBlue);
  }
  // Beam lines around the window's middle (50 + 240) and bottom (50 + 480).
  static constexpr std::uint32_t kAboveMiddle = 100;
  static constexpr std::uint32_t kBelowMiddle = 300;
};

TEST_F(VSyncTest, TheSplitBlitWaitsForTheBeamToPassTheMiddleAndComeBack) {
  display_driver().scan_lines = {kAboveMiddle, kBelowMiddle, 10};
  const int waits = display_driver_counters().vertical_blank_waits;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display->mScanLineFailCount, 0);
  EXPECT_EQ(display_driver_counters().vertical_blank_waits, waits);
  EXPECT_EQ(Pixels(display->mPrimarySurface, ClientArea()), Frame());
}

// A beam that stops below the middle would hold the bottom half for ever:
// after 200 ms it goes out all the same.
TEST_F(VSyncTest, ABeamThatNeverComesBackDelaysTheBottomHalfOnlySoLong) {
  display_driver().scan_lines = {kAboveMiddle, kBelowMiddle};
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display->mScanLineFailCount, 0);
  EXPECT_EQ(Pixels(display->mPrimarySurface, ClientArea()), Frame());
}

TEST_F(VSyncTest, ABeamThatNeverPassesTheMiddleGivesUpTheSplitBlit) {
  display_driver().scan_lines = {kAboveMiddle};
  const int waits = display_driver_counters().vertical_blank_waits;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display->mScanLineFailCount, 1);
  EXPECT_EQ(display_driver_counters().vertical_blank_waits, waits + 1);
  EXPECT_EQ(Pixels(display->mPrimarySurface, ClientArea()), Frame());
}

TEST_F(VSyncTest, AfterThreeFailedTriesOnlyTheVerticalBlankIsAwaited) {
  display_driver().scan_line_fails = true;
  for (int present = 1; present <= 5; ++present) {
    const int reads = display_driver_counters().scan_line_reads;
    const int waits = display_driver_counters().vertical_blank_waits;
    ASSERT_TRUE(display->Redraw(nullptr));
    EXPECT_EQ(display_driver_counters().scan_line_reads - reads, present <= 3 ? 1 : 0) << present;
    EXPECT_EQ(display_driver_counters().vertical_blank_waits - waits, 1) << present;
  }
  EXPECT_EQ(display->mScanLineFailCount, 3);
}

TEST_F(PresentTest, TheThreeDPathPresentsThroughDirect3DAndKeepsTheCursorThreadOut) {
  FakeDirect3D& direct3D = Give3DPath();
  display = std::make_unique<DDInterface>(app.get());
  display->mIs3D = true;
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(direct3D.flushes, 1);
  EXPECT_TRUE(display->mInRedraw);
  display->SetCursorPos(40, 50);
  EXPECT_EQ(display->mCursorX.load(), 40);
  EXPECT_EQ(display->mCursorDrawnX.load(), 0);
}

// Video-only drawing goes straight to the video-memory copy, which is as big
// as the frame: the cursor goes in at its client position and comes out again.
TEST_F(PresentTest, AVideoOnlyFrameShowsTheCursorWhereItIsAndKeepsNoTrail) {
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  display->SetVideoOnlyDraw(true);
  ASSERT_TRUE(display->mVideoOnlyDraw);
  Kite::DDImage* screen = display->GetScreenImage();
  ASSERT_EQ(screen->mSurface, display->mSecondarySurface);
  EXPECT_TRUE(screen->mDrawNothing);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(display->mSecondarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, &kBlue, 4);
  display->mSecondarySurface->Unlock(nullptr);

  display->SetCursorDrawer(std::make_shared<BlockCursor>());
  display->mCursorX = 20;
  display->mCursorY = 30;
  ASSERT_TRUE(display->Redraw(nullptr));
  const std::vector<std::uint32_t> shown = Pixels(display->mPrimarySurface, ClientArea());
  EXPECT_EQ(shown[30 * 640 + 20], kRedFilled);
  EXPECT_EQ(shown[(30 + kWindowY) * 640 + 20 + kWindowX], kBlue);
  const std::vector<std::uint32_t> frame = Pixels(display->mSecondarySurface, Kite::Rect(0, 0, 640, 480));
  EXPECT_EQ(frame, std::vector<std::uint32_t>(640 * 480, kBlue));
}

}  // namespace
}  // namespace display_test
