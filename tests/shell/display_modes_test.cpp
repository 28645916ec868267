/*
 * Checks how the application picks and changes its display mode: where the window goes, what
 * happens when a window, full screen or 3-D is refused, and which logical size and raster
 * functions result. Most tests set fields or the settings of the simulated drivers first and then
 * call Init, because the mode is chosen there. Others start normally and force a later change
 * through ChangeScreenMode, Switch3D or Redraw. Failures that end the program run in a child
 * process, whose exit code and error output are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/DDImage.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "platform/desktop.hpp"
#include "platform/direct3d.hpp"
#include "platform/direct_draw.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

TEST_F(ShellTest, AStoredWindowPositionIsPulledInsideTheWorkArea) {
  TestApp app;
  // Both values lie outside the work area, one to the left and one below. The client area ends up
  // 4 pixels inside the edge it crossed: at left + 4, and with its 480 rows ending 4 above the
  // bottom.
  app.storedWindowX = -100;
  app.storedWindowY = 5000;
  app.Init();
  platform::ScreenRect area;
  ASSERT_TRUE(platform::work_area(area));
  int x = 0;
  int y = 0;
  ASSERT_TRUE(platform::client_origin(app.mainWindow, x, y));
  EXPECT_EQ(x, area.left + 4);
  EXPECT_EQ(y, area.bottom - 480 - 4);
}

TEST_F(ShellTest, WithoutAStoredPositionTheWindowIsCentredAcrossAndHighUp) {
  TestApp app;
  app.Init();
  platform::ScreenRect area;
  ASSERT_TRUE(platform::work_area(area));
  int x = 0;
  int y = 0;
  ASSERT_TRUE(platform::client_origin(app.mainWindow, x, y));
  EXPECT_EQ(x, (area.right - area.left - 640) / 2 + area.left);
  // The window gets 0.382 of the free height above it, cut to a whole number before the area's top
  // is added. A work area 1080 high leaves 600 free, which gives 229.
  EXPECT_EQ(y, static_cast<int>((area.bottom - area.top - 480) * 0.382) + area.top);
}

TEST_F(ShellTest, AWindowTheDisplayRefusesForItsColourDepthBecomesFullScreen) {
  TestApp app;
  // A window has to live with the desktop's colour depth, and 24 bits are refused. Full screen
  // sets its own depth, so the start succeeds there without a message.
  platform::display_driver().desktop_bits = 24;
  app.Init();
  EXPECT_TRUE(app.windowedRefused);
  EXPECT_FALSE(app.windowed);
  EXPECT_FALSE(app.framedWindow);
  EXPECT_EQ(app.display().mRGBBits, 32u);  // the full-screen mode has the application's depth
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellTest, AFullScreenTheDisplayRefusesFallsBackToAWindow) {
  TestApp app;
  app.windowed = false;
  // The opposite case: full screen is asked for and refused, and the refusal is remembered in
  // fullScreenRefused while the application opens a framed window.
  platform::display_driver().refuse_exclusive = true;
  app.Init();
  EXPECT_TRUE(app.fullScreenRefused);
  EXPECT_TRUE(app.windowed);
  EXPECT_TRUE(app.framedWindow);
}

// Message boxes of a child process that ends: their texts go to its standard error.
void PrintBoxes() {
  // Returning 1 answers the box with OK, so the child does not wait for a user. The tests install
  // this hook inside EXPECT_EXIT, so it replaces the hook in the child only.
  platform::set_message_box_hook([](void*, const char* text, const char*, unsigned) {
    std::fprintf(stderr, "%s\n", text);
    return 1;
  });
}

TEST_F(ShellTest, WhenNeitherModeWorksTheColourDepthMessageEndsTheRun) {
  TestApp app;
  // Marking full screen as already refused closes that way out, and an 8-bit desktop rules out the
  // window, so only the message is left.
  app.fullScreenRefused = true;
  platform::display_driver().desktop_bits = 8;
  EXPECT_EXIT((PrintBoxes(), app.Init()), testing::ExitedWithCode(1),
              "Please set your desktop color depth to 16 bit.");
}

TEST_F(ShellTest, AFailedDisplayShowsTheResultAndEndsWithCodeOne) {
  TestApp app;
  platform::display_driver().fail_surface_creation = 2;  // the draw surface
  EXPECT_EXIT((PrintBoxes(), app.Init()), testing::ExitedWithCode(1),
              "Failed to initialize DirectDraw: RESULT_SURFACE_FAIL CreateSurface Windowed DrawSurface: E_OUTOFMEMORY");
}

TEST_F(ShellTest, AFailingThreeDPathSilentlyFallsBackToSoftware) {
  TestApp app;
  // The first start uses the software display. The driver is made to fail only afterwards, so the
  // failure strikes during the mode change.
  app.Init();
  platform::direct3d_driver().fail_device_creation = 1;  // the 3-D path cannot be made
  app.display().mIs3D = true;
  app.ChangeScreenMode();
  // The driver settings are shared by the whole process, so the defaults are put back before the
  // checks.
  platform::direct3d_driver() = platform::Direct3DDriverSettings{};
  EXPECT_FALSE(app.Is3DAccelerated());
  EXPECT_NE(app.display().GetScreenImage()->mSurface, nullptr);
  EXPECT_TRUE(app.switched3DThisSession);
  EXPECT_TRUE(boxes.empty());
}

// A 3-D path whose device is always made and whose frames are presented.
class Working3D : public Kite::Direct3DPath {
 public:
  // The assignment is also the result, so Init always succeeds. From then on HasDevice is true
  // until ReleaseDevice clears the same flag.
  bool Init(Kite::DDInterface*) override { return device = true; }
  bool HasDevice() override { return device; }
  bool Flush() override { return true; }
  void ReleaseDevice() override { device = false; }
  void ForgetImage(Kite::MemoryImage*) override {}
  bool ReadBackImageBits(Kite::MemoryImage*) override { return false; }
  bool device = false;
};

TEST_F(ShellTest, AThreeDCallFailingDuringAFrameBringsTheSoftwareDisplayBack) {
  TestApp app;
  // Installed before Init, so that the application uses this path and needs no real 3-D device.
  app.d3dInterface = std::make_unique<Working3D>();
  app.Init();
  app.Switch3D(true, true);
  ASSERT_TRUE(app.Is3DAccelerated());
  // While 3-D is active there is no software draw surface; its return below shows that the
  // software display was rebuilt.
  EXPECT_EQ(app.display().mDrawSurface, nullptr);
  const int presents = app.presentCount;
  // A failed 3-D call is reported through this global text. Setting it by hand lets the next
  // Redraw find a failure without any call having failed.
  Kite::gD3DErrorText = "DrawPrimitive (Tri) 1: D3DERR_INVALIDCALL";
  app.Redraw(nullptr);
  EXPECT_FALSE(app.Is3DAccelerated());
  ASSERT_NE(app.display().mDrawSurface, nullptr);
  // The switch gives the display a new screen image, and the widgets must draw into that one and
  // not keep a pointer to the old.
  EXPECT_EQ(app.widgets().screenImage, app.display().GetScreenImage());
  app.Redraw(nullptr);
  // Two redraws add one present: the frame that met the failure is not shown, the next one is.
  EXPECT_EQ(app.presentCount, presents + 1);  // the screen moves on
  EXPECT_TRUE(app.switched3DThisSession);
  // The text is global, and left in place it would make a later test's Redraw switch the display
  // too.
  Kite::gD3DErrorText.clear();
}

TEST_F(ShellTest, TheAlternativeSizeIsUsedForAFourToThreeSizeOnlyWhenForced) {
  TestApp app;
  app.logicalWidth = 1024;
  app.logicalHeight = 768;
  app.altWidth = 1280;
  app.altHeight = 720;
  app.Init();
  EXPECT_EQ(app.logicalWidth, 1024);
  app.forceAltSize = true;
  app.ChangeScreenMode();
  EXPECT_EQ(app.logicalWidth, 1280);
  EXPECT_EQ(app.logicalHeight, 720);
  // The offset centres the 1024 x 768 content in the new size: (1024 - 1280) / 2 = -128 across and
  // (768 - 720) / 2 = 24 down.
  EXPECT_EQ(app.contentOffset[0], -128);
  EXPECT_EQ(app.contentOffset[1], 24);
  app.forceAltSize = false;
  app.ChangeScreenMode();
  EXPECT_EQ(app.logicalWidth, 1024);  // the put-aside size comes back
}

TEST_F(ShellTest, AspectsCompareReducedRatios) {
  TestApp app;
  const struct {
    int width, height;
    // 1680 x 1050 reduces to 8:5 and 1280 x 768 to 5:3, and both count as wide. 1280 x 720 reduces
    // to 16:9, which is non-standard but not wide here. The 4:3 sizes are neither.
    bool nonStandard, wide;
  } cases[] = {{1024, 768, false, false}, {1280, 720, true, false}, {1680, 1050, true, true},
               {1280, 768, true, true},   {800, 600, false, false}};
  for (const auto& c : cases) {
    app.logicalWidth = app.desktopWidth = c.width;
    app.logicalHeight = app.desktopHeight = c.height;
    EXPECT_EQ(app.IsNonStandardAspect(), c.nonStandard) << c.width << "x" << c.height;
    EXPECT_EQ(app.IsWideDesktop(), c.wide) << c.width << "x" << c.height;
  }
}

TEST_F(ShellTest, Is3DIsStoredOnlyWhenItWasSwitched) {
  {
    TestApp app;
    app.registryKey = "Corvalen\\Modes";
    app.Init();
  }
  // This application is never started; it only reads the registry under the same key. Each
  // application under test sits in its own block, so it has been destroyed before the value is
  // looked up.
  TestApp check;
  check.registryKey = "Corvalen\\Modes";
  int value = 0;
  EXPECT_FALSE(check.RegistryReadInteger("Is3D", value));
  {
    TestApp app;
    app.registryKey = "Corvalen\\Modes";
    app.Init();
    // The flag is set by hand so that switching to false is a real change. The stored value is
    // then 0, which differs from the first run, where no value was stored.
    app.display().mIs3D = true;
    app.Switch3D(false, true);
  }
  EXPECT_TRUE(check.RegistryReadInteger("Is3D", value));
  EXPECT_EQ(value, 0);
}

// Software triangles (matrix blits, textured triangles) draw through the
// rasteriser's table, which nothing but the application's start fills.
TEST_F(ShellTest, StartingTheApplicationFillsTheRasterTable) {
  // The table is global and may have been filled by an earlier test, so it is emptied to make sure
  // that this start fills it.
  std::fill(std::begin(Kite::gRasterTable), std::end(Kite::gRasterTable), nullptr);
  TestApp app;
  app.Init();
  for (int slot = 0; slot < Kite::kRasterTableSize; ++slot) EXPECT_NE(Kite::gRasterTable[slot], nullptr) << slot;
}

}  // namespace
}  // namespace shell_test
