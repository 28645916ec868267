// The Direct3D device of the display: creation, texture limits from the caps,
// the per-draw and per-frame state, and the display's fall-back on failure.
#include <gtest/gtest.h>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/TextureLimits.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Adds nothing to the shared fixture but a suite name. InitDisplay is called by the tests
// themselves and not by a SetUp, because several of them must change the window, the driver
// settings or the application's flags before the device is made.
class D3DDevice : public D3DPathTest {};

TEST_F(D3DDevice, ThreeDIsOffUnlessWished) {
  ASSERT_EQ(InitDisplay(false), DDInterface::RESULT_OK);
  EXPECT_FALSE(D3D().HasDevice());
  // A primary surface marks the software path; the next test finds it null once 3-D is on.
  EXPECT_NE(display->mPrimarySurface, nullptr);
}

TEST_F(D3DDevice, MadeOverTheDisplaysWindowWithItsSizeAndTwoBackBuffers) {
  ASSERT_EQ(InitDisplay(true, 80, 60), DDInterface::RESULT_OK);
  ASSERT_TRUE(D3D().HasDevice());
  EXPECT_EQ(display->mPrimarySurface, nullptr) << "no DirectDraw surfaces on the 3-D path";
  const D3DPRESENT_PARAMETERS& p = D3D().mPresentParams;
  EXPECT_EQ(p.BackBufferWidth, 80u);
  EXPECT_EQ(p.BackBufferHeight, 60u);
  EXPECT_EQ(p.BackBufferCount, 2u);
  EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(p.Windowed, 1);
  EXPECT_EQ(p.hDeviceWindow, window);
  EXPECT_EQ(D3D().mViewport.Width, 80u);
  EXPECT_EQ(D3D().mViewport.Height, 60u);
  EXPECT_EQ(D3D().mPresentRight, 80);
  // The count of buffers still to be cleared starts at the back buffer count: 2 here, 1 when
  // waiting for vertical sync.
  EXPECT_EQ(D3D().mBackBuffersToClear, 2);
  EXPECT_EQ(gTextureLimits.maxWidth, 2048);
  EXPECT_EQ(gTextureLimits.minWidth, 2);
  EXPECT_EQ(gTextureLimits.formats, 7u);
}

// A window fitted into a desktop smaller than the game has a client area smaller than the picture, which
// the present stretches over it: the game still draws its whole picture, to the back buffer's far corner.
TEST_F(D3DDevice, AWindowSmallerThanThePictureHasTheWholePictureDrawn) {
  // The outer size of 62 by 46 includes the caption, so the client area is smaller still than the
  // 80 by 60 picture.
  window = create_window(0, "D3DPathTest", L"3-D", WS_POPUP | WS_CAPTION, 10, 10, 62, 46);
  ASSERT_EQ(InitDisplay(true, 80, 60), DDInterface::RESULT_OK);
  EXPECT_EQ(D3D().mViewport.Width, 80u);
  EXPECT_EQ(D3D().mViewport.Height, 60u);
  Graphics g(Screen());
  g.SetColor(Color(255, 0, 0));
  g.FillRect(0, 0, 80, 60);
  // The fill opened the scene, and it is closed here before the back buffer is read.
  ASSERT_EQ(Device()->EndScene(), D3D_OK);
  const D3DPicture picture = back_buffer_picture(Device());
  ASSERT_EQ(picture.argb.size(), 80u * 60u);
  // The last word, index 80 * 60 - 1 = 4799, is the bottom-right pixel. The mask drops the top
  // byte, which carries no colour in X8R8G8B8.
  EXPECT_EQ(picture.argb.back() & 0xFFFFFF, 0xFF0000u);
}

TEST_F(D3DDevice, WaitingForVerticalSyncCopiesFromOneBackBuffer) {
  app->waitForVSync = true;
  ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
  // Direct3D 8 allows this swap effect with a single back buffer only, so the count drops from 2
  // to 1 and the clears with it.
  EXPECT_EQ(D3D().mPresentParams.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
  EXPECT_EQ(D3D().mPresentParams.BackBufferCount, 1u);
  EXPECT_EQ(D3D().mBackBuffersToClear, 1);
}

TEST_F(D3DDevice, TextureLimitsComeFromTheCaps) {
  struct Case {
    std::uint32_t width, height, aspect;
    int maxWidth, maxHeight, minWidth, maxAspect;
  };
  // A width of 0 overrides the rest of the caps: the aspect of 8 is ignored and becomes 1. An
  // aspect of 0 means no limit and becomes 65536, far above the 1024 that sides between 2 and 2048
  // can reach.
  const Case cases[] = {
      {0, 0, 8, 64, 64, 64, 1},             // no width: every piece 64 square
      {4096, 4096, 8, 2048, 2048, 2, 8},    // sides capped at 2048
      {1024, 512, 0, 1024, 512, 2, 65536},  // no aspect limit
  };
  for (const Case& c : cases) {
    direct3d_driver().max_texture_width = c.width;
    direct3d_driver().max_texture_height = c.height;
    direct3d_driver().max_texture_aspect_ratio = c.aspect;
    // The display is set up again in each round, because the limits are taken from the caps during
    // initialisation.
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    EXPECT_EQ(gTextureLimits.maxWidth, c.maxWidth) << c.width;
    EXPECT_EQ(gTextureLimits.maxHeight, c.maxHeight) << c.width;
    EXPECT_EQ(gTextureLimits.minWidth, c.minWidth) << c.width;
    // Both sides share one minimum, so the table has no column for the height.
    EXPECT_EQ(gTextureLimits.minHeight, c.minWidth) << c.width;
    EXPECT_EQ(gTextureLimits.maxAspect, c.maxAspect) << c.width;
  }
}

TEST_F(D3DDevice, FailuresReportTheCallAndLeaveNoDevice) {
  struct Case {
    // A pointer to member picks the fault, so that one loop can switch on a different setting in
    // each case.
    int Direct3DDriverSettings::*fault;
    const char* error;
  };
  const Case cases[] = {
      {&Direct3DDriverSettings::fail_device_creation, "3D init error: CreateDevice: D3DERR_NOTAVAILABLE"},
      {&Direct3DDriverSettings::fail_display_mode, "3D init error: : D3DERR_NOTAVAILABLE"},
      {&Direct3DDriverSettings::fail_caps, "3D init error: : D3DERR_INVALIDCALL"},
  };
  for (const Case& c : cases) {
    // Clears the fault of the case before; otherwise an earlier failure could hide the one under
    // test.
    direct3d_driver() = Direct3DDriverSettings{};
    direct3d_driver().*c.fault = 1;
    EXPECT_EQ(InitDisplay(true), DDInterface::RESULT_3D_FAIL);
    EXPECT_EQ(display->mErrorString, c.error);
  }
}

TEST_F(D3DDevice, NoDirect3DObjectMeansNo3D) {
  // The Direct3D object is made in the constructor of D3DInterface, so the setting must stand
  // before make_unique below. Set later, it would leave the interface with a working object.
  direct3d_driver().throw_on_create = true;
  app->displayInterface.reset();
  app->d3dInterface = std::make_unique<D3DInterface>();  // the constructor's guard catches the throw
  EXPECT_EQ(InitDisplay(true), DDInterface::RESULT_3D_FAIL);
  EXPECT_FALSE(D3D().HasDevice());
}

TEST_F(D3DDevice, FirstDrawOfAFrameOpensTheSceneWithTheFixedState) {
  ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
  // Drops the calls made while the device was created, so that the checks below see only what the
  // first draw sends.
  ClearJournal();
  Graphics g(Screen());
  g.SetColor(Color(255, 0, 0));
  g.FillRect(1, 1, 4, 4);
  EXPECT_EQ(Calls(D3DCall::BeginScene).size(), 1u);
  EXPECT_EQ(LastRenderState(D3DRS_ALPHATESTENABLE), 1);
  EXPECT_EQ(LastRenderState(D3DRS_ALPHAFUNC), D3DCMP_GREATER);
  EXPECT_EQ(LastRenderState(D3DRS_LIGHTING), 0);
  EXPECT_EQ(LastStageState(0, D3DTSS_MINFILTER), D3DTEXF_POINT);
  EXPECT_EQ(LastStageState(0, D3DTSS_ADDRESSU), D3DTADDRESS_CLAMP);
  EXPECT_EQ(LastStageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE) << "the context's colour operation";
  EXPECT_EQ(LastRenderState(D3DRS_CULLMODE), D3DCULL_NONE);
  EXPECT_EQ(LastRenderState(D3DRS_FOGENABLE), 0);
  EXPECT_EQ(LastStageState(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
  // From here the journal holds the second draw of the same frame alone.
  ClearJournal();
  g.FillRect(6, 6, 2, 2);
  EXPECT_EQ(Calls(D3DCall::BeginScene).size(), 0u) << "the scene stays open";
  // LastRenderState gives -1 when the journal holds no write of that state, which is how the test
  // tells "not set again" from "set to 0".
  EXPECT_EQ(LastRenderState(D3DRS_ALPHATESTENABLE), -1) << "the fixed state is set once a frame";
  EXPECT_EQ(LastRenderState(D3DRS_CULLMODE), D3DCULL_NONE) << "the per-draw state every draw";
}

TEST_F(D3DDevice, PerDrawStateFollowsTheContextOrItsAbsence) {
  ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
  ASSERT_TRUE(D3D().PrepareDraw(nullptr));
  // Without a context the colour operation is ADDSIGNED; with one, as in the test before, it is
  // MODULATE.
  EXPECT_EQ(LastStageState(0, D3DTSS_COLOROP), D3DTOP_ADDSIGNED);
  EXPECT_EQ(LastRenderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(LastRenderState(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);

  Graphics g(Screen());
  g.SetFog(true);
  g.SetFogColor(Color(1, 2, 3, 4));
  g.SetFogDensity(0.5f);
  g.SetNoCulling(false);
  ClearJournal();
  ASSERT_TRUE(D3D().PrepareDraw(&g));
  EXPECT_EQ(LastRenderState(D3DRS_FOGENABLE), 1);
  EXPECT_EQ(LastRenderState(D3DRS_FOGTABLEMODE), D3DFOG_EXP);
  // Colour arguments run red, green, blue, alpha, but the device word has alpha on top: (1, 2, 3,
  // 4) becomes 0x04010203.
  EXPECT_EQ(LastRenderState(D3DRS_FOGCOLOR), 0x04010203);
  // Render states are integers, so the density goes over as its bit pattern, not converted: 0.5f
  // is 0x3F000000, where a plain cast would give 0.
  EXPECT_EQ(LastRenderState(D3DRS_FOGDENSITY), 0x3F000000) << "the float's bits";
  EXPECT_EQ(LastRenderState(D3DRS_CULLMODE), D3DCULL_CCW);
  g.SetFog(false);
  ClearJournal();
  ASSERT_TRUE(D3D().PrepareDraw(&g));
  EXPECT_EQ(LastRenderState(D3DRS_FOGENABLE), 0);
  EXPECT_EQ(LastRenderState(D3DRS_FOGTABLEMODE), -1) << "turning fog off sets only the switch";
}

TEST_F(D3DDevice, NothingReachesTheDeviceWhileMinimised) {
  ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
  app->minimized = true;
  ClearJournal();
  Graphics g(Screen());
  g.FillRect(0, 0, 5, 5);
  // The whole journal is checked, not just the draws: a minimised window must not get a scene or a
  // state change either.
  EXPECT_TRUE(Journal().empty());
  app->minimized = false;
}

TEST_F(D3DDevice, ALinkedTextureModulatesAlphaOnStageOne) {
  ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
  auto mask = MakeImage(16, 16, 0x80FFFFFFu);
  Graphics g(Screen());
  g.SetLinkedTexture(mask.get());
  ClearJournal();
  g.FillRect(0, 0, 4, 4);
  // The mask's textures are made on demand by the fill. This must be fatal, as the pieces are read
  // through the pointer below.
  ASSERT_NE(mask->mTextureData, nullptr);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].textures[1], mask->mTextureData->mPieces.front().texture);
  // The alpha operation multiplies while the colour operation passes its second argument through
  // unchanged, so the stage alters only alpha. Index 1 makes it read the second texture pair, tu2
  // and tv2.
  EXPECT_EQ(draws[0].stage_states[1][D3DTSS_ALPHAOP], D3DTOP_MODULATE);
  EXPECT_EQ(draws[0].stage_states[1][D3DTSS_COLOROP], D3DTOP_SELECTARG2);
  EXPECT_EQ(draws[0].stage_states[1][D3DTSS_TEXCOORDINDEX], 1u);
}

}  // namespace
}  // namespace d3d_test
