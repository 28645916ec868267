/*
 * Checks a software cursor that is drawn onto the visible surface while the stored frame stays
 * free of it. Each test starts from a blue frame in a window, and compares screen and frame with
 * pictures computed pixel by pixel. Redraw presents the frame together with the cursor at mCursorX
 * and mCursorY, whereas SetCursorPos moves it on the screen between presents. The later tests
 * cover the drawer object by itself and the recording of failed Direct3D calls.
 */
#include <gtest/gtest.h>

#include "display/display_window_support.hpp"
#include "engine/CursorImageDrawer.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"

namespace display_test {
namespace {

using Kite::DDInterface;
using Kite::Rect;
using namespace platform;

// Every channel changes visibly under the fill scaling: 0x33 is 51, and 51 × 255 >> 8 = 50, or
// 0x32.
constexpr std::uint32_t kBlue = 0xFF336699;
// The cursor image lives in memory, where a fill keeps this red exact, so the expected pictures
// use it unscaled.
constexpr std::uint32_t kRed = 0xFFFF0000;
// What fills of these colours leave on a 32-bit surface: each channel scaled by 255/256.
constexpr std::uint32_t kBlueFilled = 0xFF326598;
constexpr std::uint32_t kRedFilled = 0xFFFE0000;
// With an even size the cursor reaches 4 pixels left of the mouse but only 3 to the right: at 10
// it covers 6 to 13.
constexpr int kCursorSize = 8;

// The software cursor is an 8 × 8 red image, drawn centred on the mouse, over
// a blue frame in a window at (100, 50) of the desktop.
class CursorTest : public DisplayWindowTest {
 protected:
  // A constructor cannot use the fatal ASSERT macros, hence EXPECT. Init has to come first because
  // FillFrame draws through the display it creates.
  CursorTest() {
    EXPECT_EQ(Init(true), DDInterface::RESULT_OK);
    FillFrame(kBlue);
    cursorImage.Create(kCursorSize, kCursorSize);
    Kite::Graphics g(&cursorImage);
    g.SetColor(Kite::Color(kRed));
    g.FillRect(0, 0, kCursorSize, kCursorSize);
  }

  // The client area as the screen shows it.
  std::vector<std::uint32_t> Shown() {
    // The primary surface is the whole desktop, so the rectangle starts at the window's place and
    // not at (0, 0).
    return Pixels(display->mPrimarySurface, Rect(kWindowX, kWindowY, 640, 480));
  }
  // The blue frame with the cursor at each of the points.
  static std::vector<std::uint32_t> FrameWithCursorAt(std::initializer_list<std::pair<int, int>> points) {
    std::vector<std::uint32_t> picture(640 * 480, kBlueFilled);
    for (const auto& [x, y] : points) {
      // The block is cut at the frame's edges. At (638, 1) columns 634 to 639 and rows 0 to 4
      // remain, 30 red pixels.
      for (int py = y - kCursorSize / 2; py < y + kCursorSize / 2; ++py)
        for (int px = x - kCursorSize / 2; px < x + kCursorSize / 2; ++px)
          if (px >= 0 && py >= 0 && px < 640 && py < 480) picture[static_cast<std::size_t>(py) * 640 + px] = kRed;
    }
    return picture;
  }
  // Reads the draw surface, where a cursor left behind by a present would be seen.
  std::vector<std::uint32_t> Frame() { return Pixels(display->mDrawSurface, Rect(0, 0, 640, 480)); }

  Kite::MemoryImage cursorImage;
};

TEST_F(CursorTest, APresentShowsTheCursorButLeavesItOutOfTheFrame) {
  ASSERT_TRUE(display->SetCursorImage(&cursorImage));
  display->mCursorX = 100;
  display->mCursorY = 120;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(Shown(), FrameWithCursorAt({{100, 120}}));
  EXPECT_EQ(Frame(), FrameWithCursorAt({}));
  // The saved area is what a later move puts back, so a present that drew the cursor must leave it
  // marked as held.
  EXPECT_TRUE(display->mHasOldCursorArea);
  EXPECT_EQ(display->mCursorDrawnX.load(), 100);
}

// Between frames the cursor thread moves the cursor on the screen itself:
// by a few pixels (the places overlap) or far, the screen shows it only at
// its new place and what lay under it comes back.
TEST_F(CursorTest, MovingTheCursorOnTheScreenLeavesNoTrail) {
  display->SetCursorImage(&cursorImage);
  display->mCursorX = 100;
  display->mCursorY = 120;
  ASSERT_TRUE(display->Redraw(nullptr));
  // The steps are relative to the last place: the first two overlap it, the third is far away, the
  // fourth overlaps by half. (2, 3) is cut by the window's corner.
  const struct {
    int x, y;
  } moves[] = {{103, 122}, {101, 117}, {300, 200}, {304, 200}, {2, 3}, {100, 120}};
  for (const auto& move : moves) {
    display->SetCursorPos(move.x, move.y);
    EXPECT_EQ(Shown(), FrameWithCursorAt({{move.x, move.y}})) << move.x << "," << move.y;
    EXPECT_EQ(display->mCursorDrawnX.load(), move.x);
  }
  EXPECT_EQ(Frame(), FrameWithCursorAt({}));
  // A full present after the moves must not bring back an earlier place or draw a second cursor.
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(Shown(), FrameWithCursorAt({{100, 120}}));
}

TEST_F(CursorTest, ACursorHalfOutsideTheWindowShowsOnlyItsInsideAndOneOutsideNothing) {
  display->SetCursorImage(&cursorImage);
  display->mCursorX = 638;
  display->mCursorY = 1;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(Shown(), FrameWithCursorAt({{638, 1}}));
  // The desktop beside the window stays as it was.
  EXPECT_EQ(Pixels(display->mPrimarySurface, Rect(kWindowX + 640, kWindowY, 4, 4)),
            std::vector<std::uint32_t>(16, 0xFF000000));
  // Wholly outside, the cursor's old place must still be restored although nothing new is drawn.
  // The move after it checks that drawing resumes from that state.
  display->SetCursorPos(-100, -100);
  EXPECT_EQ(Shown(), FrameWithCursorAt({}));
  display->SetCursorPos(50, 60);
  EXPECT_EQ(Shown(), FrameWithCursorAt({{50, 60}}));
}

TEST_F(CursorTest, WithoutADrawerNoCursorAreaIsTouched) {
  display->mCursorX = 100;
  display->mCursorY = 120;
  // Taken after the fixture's set-up, so that only the copies made by this test are counted.
  const int blts = display_driver_counters().blts;
  ASSERT_TRUE(display->Redraw(nullptr));
  EXPECT_EQ(display_driver_counters().blts, blts + 1);  // the frame alone
  EXPECT_FALSE(display->mHasOldCursorArea);
  display->SetCursorPos(10, 10);
  EXPECT_FALSE(display->mHasOldCursorArea);
  // Without a drawer a move copies nothing to or from the screen, so the count stays where the
  // present left it.
  EXPECT_EQ(display_driver_counters().blts, blts + 1);
  EXPECT_EQ(Shown(), FrameWithCursorAt({}));
}

TEST_F(CursorTest, TheFirstMoveAfterStartDrawsTheCursorOnTheScreen) {
  ASSERT_TRUE(display->Redraw(nullptr));
  // The drawer comes after the present, so the first move finds no saved area to put back. The
  // second move then has one and must restore it.
  display->SetCursorImage(&cursorImage);
  display->SetCursorPos(30, 40);
  EXPECT_TRUE(display->mHasOldCursorArea);
  EXPECT_EQ(Shown(), FrameWithCursorAt({{30, 40}}));
  display->SetCursorPos(33, 41);
  EXPECT_EQ(Shown(), FrameWithCursorAt({{33, 41}}));
}

TEST_F(CursorTest, APresentUnderWayOnlyRecordsThePosition) {
  display->SetCursorImage(&cursorImage);
  ASSERT_TRUE(display->Redraw(nullptr));
  // Set by hand to stand for a present in progress. The move then stores the new position but
  // draws nothing, so the drawn position stays at the 0 of the present before.
  display->mInRedraw = true;
  display->SetCursorPos(200, 100);
  EXPECT_EQ(display->mCursorX.load(), 200);
  EXPECT_EQ(display->mCursorDrawnX.load(), 0);
  // Cleared again so that the fixture is not torn down in the middle of a supposed present.
  display->mInRedraw = false;
}

TEST_F(CursorTest, InstallingADrawerSaysWhetherItChanged) {
  auto drawer = std::make_shared<Kite::CursorImageDrawer>(&cursorImage);
  // The result tells whether the drawer differs from the one installed, so the same pointer again,
  // or null after null, gives false.
  EXPECT_TRUE(display->SetCursorDrawer(drawer));
  EXPECT_FALSE(display->SetCursorDrawer(drawer));
  EXPECT_TRUE(display->SetCursorImage(nullptr));
  EXPECT_FALSE(display->SetCursorImage(nullptr));
  EXPECT_TRUE(display->SetCursorImage(&cursorImage));
  EXPECT_TRUE(display->SetCursorImage(&cursorImage));  // a new drawer each time
}

TEST_F(CursorTest, AnImageCursorIsCentredAndNoImageDrawsNothing) {
  Kite::MemoryImage canvas;
  canvas.Create(20, 20);
  canvas.SetAlphaFlags(false, false);
  Kite::Graphics g(&canvas);
  Kite::CursorImageDrawer(&cursorImage).Draw(&g, 10, 10);
  // Centred on (10, 10) the cursor covers 6 to 13 both ways. The corners just inside must be red
  // and those just outside, at 5 and 14, untouched.
  EXPECT_EQ(canvas.GetBits()[6 * 20 + 6], kRed);
  EXPECT_EQ(canvas.GetBits()[13 * 20 + 13], kRed);
  EXPECT_EQ(canvas.GetBits()[5 * 20 + 5], 0u);
  EXPECT_EQ(canvas.GetBits()[14 * 20 + 14], 0u);
  Kite::CursorImageDrawer(nullptr).Draw(&g, 10, 10);
}

TEST_F(CursorTest, AFailedDirect3DCallIsRecordedOnceForTheNextPresent) {
  // A result of 0 is success: it returns false and leaves the error text empty.
  EXPECT_FALSE(Kite::CheckD3DError(0, "Flush"));
  EXPECT_TRUE(Kite::gD3DErrorText.empty());
  EXPECT_TRUE(Kite::CheckD3DError(DDERR_INVALIDPARAMS, "DrawPrimitive (Tri) 1"));
  EXPECT_EQ(Kite::gD3DErrorText, "DrawPrimitive (Tri) 1: E_INVALIDARG");
  std::uint32_t type = 0;
  // The zeroed buffer ends the string whatever the read writes, and 64 bytes leave room for the 35
  // characters expected.
  std::uint8_t text[64] = {};
  std::uint32_t size = sizeof text;
  ASSERT_TRUE(app->RegistryRead("Test3D\\RuntimeError", type, text, size));
  EXPECT_STREQ(reinterpret_cast<const char*>(text), "DrawPrimitive (Tri) 1: E_INVALIDARG");
}

}  // namespace
}  // namespace display_test
