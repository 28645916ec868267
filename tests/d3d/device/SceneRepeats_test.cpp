#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "d3d/device/device_test_support.hpp"

namespace {

using namespace platform;
using d3d_test::Quad;
using d3d_test::TLVertex;

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// An 8 x 8 back buffer drawn by scenes of untextured quads, blended by their alpha.
class SceneRepeats : public d3d_test::DeviceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDevice(8, 8));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }

  // One scene of the quads, in order.
  void Scene(const std::vector<std::vector<TLVertex>>& quads, const std::function<void()>& between = {}) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetVertexShader(d3d_test::kTLFormat);
    for (std::size_t i = 0; i < quads.size(); ++i) {
      if (i == 1 && between) between();
      ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quads[i].data(), sizeof(TLVertex)), D3D_OK);
    }
    ASSERT_EQ(device->EndScene(), D3D_OK);
  }

  std::uint32_t At(int x, int y) { return Frame().argb[static_cast<std::size_t>(y * 8 + x)]; }

  // Red over all of it, blue over its left half.
  const std::vector<std::vector<TLVertex>> still{Quad(-0.5f, -0.5f, 7.5f, 7.5f, kRed),
                                                 Quad(-0.5f, -0.5f, 3.5f, 7.5f, kBlue)};
};

TEST_F(SceneRepeats, AStillSceneIsDrawnUntilItsPictureStandsThenNotAgain) {
  // The second scene is the first one again, the third shows that it leaves the picture as it was.
  for (int i = 0; i < 3; ++i) Scene(still);
  EXPECT_EQ(device_repeated_scenes(device), 0);
  const D3DPicture standing = Frame();
  for (int i = 0; i < 3; ++i) Scene(still);
  EXPECT_EQ(device_repeated_scenes(device), 3);
  EXPECT_EQ(Frame().argb, standing.argb);
  EXPECT_EQ(At(1, 1), kBlue);
  EXPECT_EQ(At(6, 1), kRed);
}

// A scene that blends over what the last one left changes the picture every
// time: the same draws are not the same picture.
TEST_F(SceneRepeats, ASceneThatBuildsOnItsOwnPictureIsAlwaysDrawn) {
  const std::vector<std::vector<TLVertex>> veil{Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0x80FFFFFF)};
  std::uint32_t last = At(0, 0);
  for (int i = 0; i < 5; ++i) {
    Scene(veil);
    EXPECT_GT(At(0, 0) & 0xFF, last & 0xFF) << "scene " << i;
    last = At(0, 0);
  }
  EXPECT_EQ(device_repeated_scenes(device), 0);
}

// From the standing picture, the draws held back are drawn when one differs:
// the scene's picture is that of all its draws.
TEST_F(SceneRepeats, ADrawThatDiffersBringsTheHeldBackDrawsFirst) {
  for (int i = 0; i < 4; ++i) Scene(still);
  ASSERT_EQ(device_repeated_scenes(device), 1);
  Scene({still[0], Quad(3.5f, -0.5f, 7.5f, 7.5f, kGreen)});
  EXPECT_EQ(At(1, 1), kRed) << "the red quad was drawn over the blue half";
  EXPECT_EQ(At(6, 1), kGreen);
  // One draw fewer than the last scene is no repeat either.
  Scene({still[0]});
  EXPECT_EQ(At(6, 1), kRed);
}

TEST_F(SceneRepeats, ATextureWrittenBetweenScenesIsDrawnAgain) {
  IDirect3DTexture8* texture = Texture(1, 1, {kRed});
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  const std::vector<std::vector<TLVertex>> textured{Quad(-0.5f, -0.5f, 7.5f, 7.5f)};
  for (int i = 0; i < 4; ++i) Scene(textured);
  ASSERT_EQ(device_repeated_scenes(device), 1);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  std::memcpy(locked.pBits, &kGreen, 4);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  Scene(textured);
  EXPECT_EQ(At(3, 3), kGreen);
  EXPECT_EQ(device_repeated_scenes(device), 1);
  device->SetTexture(0, nullptr);
}

// Whatever reads or writes a surface inside a scene comes after the draws
// held back before it.
TEST_F(SceneRepeats, ASurfaceTouchedInsideAHeldBackSceneSeesTheDrawsBeforeIt) {
  for (int i = 0; i < 4; ++i) Scene(still);
  ASSERT_EQ(device_repeated_scenes(device), 1);
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* copy = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_X8R8G8B8, &copy), D3D_OK);
  Scene(still, [&] { ASSERT_EQ(device->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK); });
  EXPECT_EQ(surface_picture(copy).argb[1 * 8 + 1], kRed) << "the red quad, drawn before the copy";
  EXPECT_EQ(At(1, 1), kBlue);
  // The picture between the scenes was written: the next scene is drawn.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
  const int repeated = device_repeated_scenes(device);
  Scene(still);
  EXPECT_EQ(device_repeated_scenes(device), repeated);
  EXPECT_EQ(At(1, 1), kBlue);
  copy->Release();
  back->Release();
}

}  // namespace
