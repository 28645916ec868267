/*
 * Tests the reduction of ratios, the names of result codes and how a DDInterface sets itself up
 * against a simulated display driver. Every fixture test arranges its conditions first, through
 * display_driver(), the DirectDraw module or app, then calls Init with true for a window or false
 * for full screen and reads the outcome from the display's fields. The order matters, because Init
 * is where those settings take effect. Init may be called again on the same display, and several
 * tests rely on the second call replacing what the first one built.
 */
#include <gtest/gtest.h>

#include "display/display_window_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Ratio.hpp"

namespace display_test {
namespace {

using Kite::DDInterface;
using namespace platform;

// Both terms are divided by their greatest common divisor: 1280:800 shares 160 and becomes 8:5,
// while 1366:768 shares only 2 and becomes 683:384. A zero term is allowed, so 5:0 reduces to 1:0,
// and 0:0 has no divisor at all and must stay 0:0 instead of dividing by zero.
TEST(Ratio, IsKeptInLowestTerms) {
  const struct {
    int a, b, numerator, denominator;
  } cases[] = {{1024, 768, 4, 3}, {800, 600, 4, 3}, {1280, 800, 8, 5}, {1366, 768, 683, 384},
               {5, 0, 1, 0},      {0, 0, 0, 0},     {7, 7, 1, 1}};
  for (const auto& c : cases) {
    const Kite::Ratio ratio(c.a, c.b);
    EXPECT_EQ(ratio.mNumerator, c.numerator) << c.a << ":" << c.b;
    EXPECT_EQ(ratio.mDenominator, c.denominator) << c.a << ":" << c.b;
  }
  EXPECT_EQ(Kite::Ratio(), Kite::Ratio(1, 1));
}

// Codes 0 to 6 have names of their own. The values on either side, 7 and -1, must give
// RESULT_UNKNOWN, so a lookup has to check both ends of its range.
TEST(DDInterfaceResultName, NamesEveryCodeButTheThreeDOne) {
  EXPECT_EQ(DDInterface::ResultName(0), "RESULT_OK");
  EXPECT_EQ(DDInterface::ResultName(1), "RESULT_FAIL");
  EXPECT_EQ(DDInterface::ResultName(2), "RESULT_DD_CREATE_FAIL");
  EXPECT_EQ(DDInterface::ResultName(3), "RESULT_SURFACE_FAIL");
  EXPECT_EQ(DDInterface::ResultName(4), "RESULT_EXCLUSIVE_FAIL");
  EXPECT_EQ(DDInterface::ResultName(5), "RESULT_DISPCHANGE_FAIL");
  EXPECT_EQ(DDInterface::ResultName(6), "RESULT_INVALID_COLORDEPTH");
  EXPECT_EQ(DDInterface::ResultName(7), "RESULT_UNKNOWN");
  EXPECT_EQ(DDInterface::ResultName(-1), "RESULT_UNKNOWN");
}

using DDInterfaceTest = DisplayWindowTest;

TEST_F(DDInterfaceTest, AWindowGetsADesktopPrimaryAFrameOfItsOwnSizeAndTheDesktopFormat) {
  // An ASSERT, because the checks below dereference surfaces and images that exist only after a
  // successful Init.
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  EXPECT_TRUE(display->mInitialized);
  EXPECT_EQ(display->mPresentationRect, Kite::Rect(0, 0, 640, 480));
  EXPECT_EQ(app->centringRect, Kite::Rect(0, 0, 640, 480));
  EXPECT_EQ(display->mAspect, Kite::Ratio(4, 3));
  EXPECT_EQ(Whole(display->mPrimarySurface), Kite::Rect(0, 0, 1024, 768));  // the dummy desktop
  EXPECT_EQ(Whole(display->mDrawSurface), Kite::Rect(0, 0, 640, 480));
  DDSURFACEDESC desc;
  // DirectDraw reads dwSize to learn which version of the structure it was given, so it has to be
  // set before the call.
  desc.dwSize = DDSURFACEDESC_SIZE;
  display->mDrawSurface->GetSurfaceDesc(&desc);
  // 640 pixels of 4 bytes take 2560 bytes. A pitch strictly above that means code walking the rows
  // must step by lPitch, not by the width.
  EXPECT_GT(desc.lPitch, 640 * 4);  // rows are padded
  ASSERT_NE(display->mSecondarySurface, nullptr);  // the video-memory copy
  EXPECT_EQ(display->GetScreenImage()->mSurface, display->mDrawSurface);
  EXPECT_EQ(display->GetScreenImage()->GetWidth(), 640);
  EXPECT_FALSE(display->GetScreenImage()->mDrawNothing);
  EXPECT_EQ(display->mRGBBits, 32u);
  EXPECT_EQ(display->mRedShift, 16u);
  EXPECT_EQ(display->mRedBits, 8u);
  EXPECT_EQ(display->mBlueShift, 0u);
  EXPECT_TRUE(Kite::gDisplayRedHigh);
  EXPECT_EQ(display->mRefreshRate, 60u);
  // Whole milliseconds, rounded down: 1000 / 60 gives 16.
  EXPECT_EQ(display->mMillisecondsPerFrame, 16u);
  EXPECT_FALSE(app->vsyncBroken);
  ASSERT_NE(display->mOldCursorAreaImage, nullptr);
  EXPECT_EQ(display->mOldCursorAreaImage->GetWidth(), 64);
  // The add tables are indexed by the sum of two channel values and saturate. With 8 bits the
  // largest sum is 255 + 255 = 510, which still reads 255.
  EXPECT_EQ(display->mBlueAddTable[255], 255);
  EXPECT_EQ(display->mBlueAddTable[510], 255);
}

TEST_F(DDInterfaceTest, FullScreenTakesTheModeWithAFlippingPrimary) {
  // This depth applies to full screen only; a window takes the depth of the desktop.
  app->colorDepth = 16;
  ASSERT_EQ(Init(false), DDInterface::RESULT_OK);
  EXPECT_FALSE(display->mIsWindowed);
  EXPECT_EQ(Whole(display->mPrimarySurface), Kite::Rect(0, 0, 640, 480));
  ASSERT_NE(display->mSecondarySurface, nullptr);  // the back buffer
  EXPECT_EQ(Whole(display->mSecondarySurface), Kite::Rect(0, 0, 640, 480));
  EXPECT_EQ(display->mRGBBits, 16u);
  // 5-6-5: red 11 and 5 bits, green 5 and 6, blue 0 and 5; tables of 63, 127 and 63 entries.
  EXPECT_EQ(std::make_pair(display->mRedShift, display->mRedBits), std::make_pair(11u, 5u));
  EXPECT_EQ(std::make_pair(display->mGreenShift, display->mGreenBits), std::make_pair(5u, 6u));
  EXPECT_EQ(std::make_pair(display->mBlueShift, display->mBlueBits), std::make_pair(0u, 5u));
  // The last index is twice the channel's maximum: 31 + 31 = 62 yields 31, and 63 + 63 = 126
  // yields 63. A sum below the maximum, such as 40 in green, passes unchanged.
  EXPECT_EQ(display->mRedAddTable[62], 31);
  EXPECT_EQ(display->mGreenAddTable[126], 63);
  EXPECT_EQ(display->mGreenAddTable[40], 40);
  // With 5-5-5 green loses a bit, so red moves down from shift 11 to 10. The second Init has to
  // work the layout out again instead of keeping the earlier one.
  display_driver().sixteen_bit_555 = true;
  ASSERT_EQ(Init(false), DDInterface::RESULT_OK);
  EXPECT_EQ(std::make_pair(display->mGreenShift, display->mGreenBits), std::make_pair(5u, 5u));
  EXPECT_EQ(display->mRedShift, 10u);
}

TEST_F(DDInterfaceTest, EachRefusalHasItsCodeAndText) {
  const struct {
    bool windowed;
    int desktopBits;
    int fullScreenBits;
    bool refuseExclusive;
    bool refuseMode;
    // Which surface creation fails, counted from 1; 0 lets them all succeed. The rows therefore
    // also pin the order of creation: primary, draw surface, then in a window the old and the new
    // cursor area.
    int failingCreation;
    int result;
    // Names the step and the DirectDraw error. It is empty for a rejected colour depth, where no
    // DirectDraw call has failed.
    const char* error;
  } cases[] = {
      {false, 32, 32, true, false, 0, DDInterface::RESULT_EXCLUSIVE_FAIL,
       "SetCooperativeLevel FullScreen: DDERR_EXCLUSIVEMODEALREADYSET"},
      {false, 32, 32, false, true, 0, DDInterface::RESULT_DISPCHANGE_FAIL,
       "SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE"},
      {false, 32, 24, false, false, 0, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT"},
      {true, 24, 32, false, false, 0, DDInterface::RESULT_INVALID_COLORDEPTH, ""},
      {true, 8, 32, false, false, 0, DDInterface::RESULT_INVALID_COLORDEPTH, ""},
      {true, 32, 32, false, false, 1, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface Windowed Primary: E_OUTOFMEMORY"},
      {true, 32, 32, false, false, 2, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface Windowed DrawSurface: E_OUTOFMEMORY"},
      {false, 32, 32, false, false, 2, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface FullScreen DrawSurface: E_OUTOFMEMORY"},
      {true, 32, 32, false, false, 3, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface OldCursorArea: E_OUTOFMEMORY"},
      {true, 32, 32, false, false, 4, DDInterface::RESULT_SURFACE_FAIL,
       "CreateSurface NewCursorArea: E_OUTOFMEMORY"},
  };
  for (const auto& c : cases) {
    display.reset();
    // Back to the defaults, so that a refusal set by one row cannot leak into the next.
    display_driver() = DisplayDriverSettings{};
    display_driver().desktop_bits = c.desktopBits;
    display_driver().refuse_exclusive = c.refuseExclusive;
    display_driver().refuse_display_mode = c.refuseMode;
    display_driver().fail_surface_creation = c.failingCreation;
    app->colorDepth = c.fullScreenBits;
    MakeWindow(c.windowed);
    EXPECT_EQ(Init(c.windowed), c.result) << c.error;
    EXPECT_EQ(display->mErrorString, c.error);
    EXPECT_FALSE(display->mInitialized);
    // A display whose Init failed must turn Redraw down rather than reach for surfaces it does not
    // have.
    EXPECT_FALSE(display->Redraw(nullptr));
  }
}

// Rates outside 60 to 100 are pulled to the nearer bound and reported as broken vsync; 100 itself
// still counts as usable. The frame time follows the adjusted rate, so 120 Hz gives 1000 / 100 =
// 10, and 75 Hz gives 13 after rounding down.
TEST_F(DDInterfaceTest, TheMonitorRateIsHeldBetweenSixtyAndAHundred) {
  const struct {
    std::uint32_t hertz;
    std::uint32_t rate;
    std::uint32_t milliseconds;
    bool unusable;
  } cases[] = {{0, 60, 16, true}, {50, 60, 16, true}, {120, 100, 10, true}, {75, 75, 13, false}, {100, 100, 10, false}};
  for (const auto& c : cases) {
    display_driver().monitor_hz = c.hertz;
    // Cleared for each row, or the true left by 120 Hz would spoil the 75 Hz row.
    app->vsyncBroken = false;
    ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
    EXPECT_EQ(display->mRefreshRate, c.rate) << c.hertz;
    EXPECT_EQ(display->mMillisecondsPerFrame, c.milliseconds) << c.hertz;
    EXPECT_EQ(app->vsyncBroken, c.unusable) << c.hertz;
  }
}

TEST_F(DDInterfaceTest, InitialisingAgainLeavesNothingOfTheFirstBehind) {
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  const int surfaces = live_direct_draw_surfaces();
  const int objects = live_direct_draw_objects();
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  EXPECT_EQ(live_direct_draw_surfaces(), surfaces);
  EXPECT_EQ(live_direct_draw_objects(), objects);
  // A detour through full screen, which builds a different set of surfaces. Returning to a window
  // must bring back the same count as before.
  ASSERT_EQ(Init(false), DDInterface::RESULT_OK);
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  EXPECT_EQ(live_direct_draw_surfaces(), surfaces);
  display.reset();
  EXPECT_EQ(live_direct_draw_surfaces(), 0);
  EXPECT_EQ(live_direct_draw_objects(), 0);
}

TEST_F(DDInterfaceTest, TheFirstDisplayInterfaceServesWhenTheNewerOneIsMissing) {
  // Only the older creation function is offered, so mDD is filled and mDD7 stays null.
  const DirectDrawModule previous = set_direct_draw_module({DirectDrawCreate, nullptr});
  EXPECT_EQ(Init(true), DDInterface::RESULT_OK);
  EXPECT_EQ(display->mDD7, nullptr);
  EXPECT_NE(display->mDD, nullptr);
  EXPECT_EQ(Whole(display->mDrawSurface), Kite::Rect(0, 0, 640, 480));
  set_direct_draw_module({nullptr, nullptr});
  EXPECT_EQ(Init(true), DDInterface::RESULT_DD_CREATE_FAIL);
  EXPECT_FALSE(display->mErrorString.empty());
  // The module outlives this test, so the previous one is put back. The checks above are EXPECTs,
  // which do not leave the function early and skip this step.
  set_direct_draw_module(previous);
}

TEST_F(DDInterfaceTest, TheThreeDPathMakesNoDirectDrawObjectAndKeepsTheRate) {
  FakeDirect3D& direct3D = Give3DPath();
  display = std::make_unique<DDInterface>(app.get());
  display_driver().monitor_hz = 75;
  // This Init runs before mIs3D is set and takes 75 Hz from the monitor. The next one follows the
  // 3-D path and must keep that figure although the monitor now says 85.
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  ASSERT_EQ(display->mRefreshRate, 75u);
  display->mIs3D = true;
  display_driver().monitor_hz = 85;
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  // Zero here also means that the second Init released whatever the first one had created.
  EXPECT_EQ(live_direct_draw_objects(), 0);
  EXPECT_EQ(live_direct_draw_surfaces(), 0);
  EXPECT_EQ(display->mRefreshRate, 75u);  // nobody asked the monitor
  EXPECT_EQ(display->mRedMask, 0x00FF0000u);
  EXPECT_EQ(display->mOldCursorAreaImage, nullptr);
  Kite::DDImage* screen = display->GetScreenImage();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mSurface, nullptr);
  EXPECT_TRUE(screen->mDrawNothing);
  EXPECT_EQ(screen->GetWidth(), 640);
  EXPECT_TRUE(screen->Uses3DScreen());
  EXPECT_TRUE(direct3D.device);

  // A refused device gives its own result code, with the reason appended to the error text.
  direct3D.initSucceeds = false;
  EXPECT_EQ(Init(true), DDInterface::RESULT_3D_FAIL);
  EXPECT_EQ(display->mErrorString, "3D init error: CreateDevice: E_FAIL");
}

// After the 3-D path went there is no DirectDraw object: making a surface
// fails cleanly, and so does everything that would need one.
TEST_F(DDInterfaceTest, WithoutADirectDrawObjectSurfacesCannotBeMade) {
  Give3DPath();
  display = std::make_unique<DDInterface>(app.get());
  display->mIs3D = true;
  ASSERT_EQ(Init(true), DDInterface::RESULT_OK);
  // A pending 3-D error makes the next Redraw fail and switch mIs3D off, which leaves a display
  // with neither path to draw through.
  Kite::gD3DErrorText = "DrawPrimitive: D3DERR_INVALIDCALL";
  EXPECT_FALSE(display->Redraw(nullptr));
  EXPECT_FALSE(display->mIs3D);
  IDirectDrawSurface* surface = nullptr;
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 8;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  EXPECT_EQ(display->CreateSurface(desc, &surface), DDERR_NOTINITIALIZED);
  EXPECT_EQ(surface, nullptr);
  // The request needs a surface that cannot be made, so the flag must stay false.
  display->SetVideoOnlyDraw(true);
  EXPECT_FALSE(display->mVideoOnlyDraw);
  EXPECT_FALSE(display->Redraw(nullptr));
  // There is no result to compare; the call only has to return without using a missing surface.
  display->SetCursorPos(10, 10);
}

}  // namespace
}  // namespace display_test
