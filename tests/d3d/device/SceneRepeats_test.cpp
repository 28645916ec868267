#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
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

// A texture rewritten in part between scenes and freed inside the last, after
// a draw read it: the scene's end no longer looks at it (the sanitizers' builds
// tell a read of freed memory).
TEST_F(SceneRepeats, ATextureFreedInsideASceneIsNotLookedAtAfterwards) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  const std::vector<TLVertex> quad = Quad(-0.5f, -0.5f, 7.5f, 7.5f);
  for (int i = 0; i < 6; ++i) {
    const RECT part{1, 1, 2, 2};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    std::memcpy(locked.pBits, i % 2 == 0 ? &kGreen : &kBlue, 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetVertexShader(d3d_test::kTLFormat);
    device->SetTexture(0, texture);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(TLVertex)), D3D_OK);
    device->SetTexture(0, nullptr);
    if (i == 5) {
      EXPECT_EQ(texture->Release(), 0u);
    }
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(At(2, 2), i % 2 == 0 ? kGreen : kBlue) << "scene " << i;
  }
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

// Scenes of a 64 x 48 target that differ from the last in a few draws: a
// device that draws them where they differ must leave the bytes of one that
// draws every scene whole (its picture touched before each scene, so that
// none counts as a repeat), whether or not the picture settles.
class ScenesDrawnInPart : public d3d_test::DeviceTest {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;

  void SetUp() override {
    ASSERT_TRUE(MakeDevice(kWidth, kHeight));
    D3DPRESENT_PARAMETERS parameters = Parameters(kWidth, kHeight);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &parameters, &whole),
              D3D_OK);
    for (IDirect3DDevice8* d : {device, whole}) {
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
      d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
      d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
      d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
  }
  void TearDown() override {
    for (IDirect3DTexture8* texture : whole_textures) texture->Release();
    if (whole != nullptr) {
      EXPECT_EQ(whole->Release(), 0u);
    }
  }

  // A texture of the same texels on both devices; its index.
  std::size_t BothTextures(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb) {
    std::swap(device, whole);
    whole_textures.push_back(Texture(width, height, argb));
    textures.pop_back();
    std::swap(device, whole);
    Texture(width, height, argb);
    return textures.size() - 1;
  }
  // Texels written into both devices' texture of that index.
  void Rewrite(std::size_t texture, std::size_t width, const std::vector<std::uint32_t>& argb) {
    for (IDirect3DTexture8* t : {textures[texture], whole_textures[texture]}) {
      D3DLOCKED_RECT locked;
      ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
      for (std::size_t y = 0; y < argb.size() / width; ++y)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * static_cast<std::size_t>(locked.Pitch),
                    argb.data() + y * width, width * 4);
      ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }
  }

  // Texels written through a lock of the rectangle into both devices' texture of that index.
  void RewritePart(std::size_t texture, const RECT& rect, std::uint32_t seed) {
    for (IDirect3DTexture8* t : {textures[texture], whole_textures[texture]}) RewritePartOf(t, rect, seed);
  }
  static void RewritePartOf(IDirect3DTexture8* texture, const RECT& rect, std::uint32_t seed) {
    const std::size_t width = static_cast<std::size_t>(rect.right - rect.left);
    const std::vector<std::uint32_t> argb =
        Texels(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(rect.bottom - rect.top), seed, 0);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    for (std::size_t y = 0; y < argb.size() / width; ++y)
      std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * static_cast<std::size_t>(locked.Pitch),
                  argb.data() + y * width, width * 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  }

  // Texels of a texture rewritten inside a scene, just before a draw.
  struct PartRewritten {
    RECT rect;
    std::uint32_t seed;
  };
  // A draw of a scene: a quad, with a texture of BothTextures or none, whose rectangle given is
  // rewritten first.
  struct Sprite {
    std::vector<TLVertex> quad;
    int texture = -1;
    std::optional<PartRewritten> rewrite = std::nullopt;
  };

  // The scene on both devices, the whole one's picture touched first; true where both leave the same bytes.
  ::testing::AssertionResult Scene(const std::vector<Sprite>& sprites) {
    const D3DRECT none{0, 0, 0, 0};
    whole->Clear(1, &none, D3DCLEAR_TARGET, 0, 1.0f, 0);
    for (IDirect3DDevice8* d : {device, whole}) {
      const std::vector<IDirect3DTexture8*>& own = d == device ? textures : whole_textures;
      d->BeginScene();
      d->SetVertexShader(d3d_test::kTLFormat);
      for (const Sprite& sprite : sprites) {
        if (sprite.rewrite)
          RewritePartOf(own[static_cast<std::size_t>(sprite.texture)], sprite.rewrite->rect, sprite.rewrite->seed);
        d->SetTexture(0, sprite.texture < 0 ? nullptr : own[static_cast<std::size_t>(sprite.texture)]);
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, sprite.quad.data(), sizeof(TLVertex));
      }
      d->SetTexture(0, nullptr);
      d->EndScene();
    }
    if (Frame().argb == back_buffer_picture(whole).argb) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the picture differs from the one drawn whole";
  }

  static std::vector<std::uint32_t> Texels(std::uint32_t count, std::uint32_t seed, std::uint32_t alpha_mask) {
    std::vector<std::uint32_t> texels(count);
    for (std::uint32_t& texel : texels) {
      seed = seed * 1103515245u + 12345u;
      texel = (seed >> 8) | alpha_mask;
    }
    return texels;
  }

  IDirect3DDevice8* whole = nullptr;
  std::vector<IDirect3DTexture8*> whole_textures;
};

// A background under things that move by fractions of a pixel, one that comes and goes, one whose texels
// change: drawn in part once the background stands, and to the same bytes.
TEST_F(ScenesDrawnInPart, AStandingBackgroundUnderMovingThingsIsDrawnWhereTheyMove) {
  const std::size_t ground = BothTextures(16, 16, Texels(256, 1, 0xFF000000u));
  const std::size_t sprite = BothTextures(8, 8, Texels(64, 2, 0));
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const float f = static_cast<float>(k);
    std::vector<Sprite> sprites{{Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f), static_cast<int>(ground)},
                                {Quad(4.3f + 0.37f * f, 6.1f + 0.21f * f, 16.3f + 0.37f * f, 15.6f + 0.21f * f),
                                 static_cast<int>(sprite)},
                                {Quad(40.0f, 30.0f, 52.0f, 40.0f, 0x80FFFFFFu), static_cast<int>(sprite)}};
    sprites.insert(sprites.begin() + 2, {Quad(50.0f - 0.5f * f, 2.0f, 60.0f - 0.5f * f, 9.0f, 0x9020C040u), -1});
    if (k % 5 < 2) sprites.push_back({Quad(20.0f, 30.0f, 28.5f, 44.5f, 0xC0C02020u), -1});
    if (k == 15) Rewrite(sprite, 8, Texels(64, 3, 0));
    ASSERT_TRUE(Scene(sprites));
  }
  EXPECT_GT(device_scenes_drawn_in_part(device), 12);
}

// Pictures with clear margins and a hole, as a title's and a cloud's, moving and growing by fractions of a
// pixel over a standing background, and a wrapped strip whose texels scroll by: each drawn again only
// about where its texels are not clear, and to the same bytes.
TEST_F(ScenesDrawnInPart, PicturesWithClearMarginsAreDrawnAgainWhereTheyAreNotClear) {
  const std::size_t ground = BothTextures(16, 16, Texels(256, 1, 0xFF000000u));
  std::vector<std::uint32_t> title = Texels(16 * 16, 4, 0xFF000000u);
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x)
      if (x < 3 || x > 12 || y < 4 || y > 10 || (x > 6 && x < 9 && y > 6 && y < 9)) title[y * 16 + x] &= 0x00FFFFFFu;
  const std::size_t sprite = BothTextures(16, 16, title);
  std::vector<std::uint32_t> foam(32 * 8, 0x00FFFFFFu);
  for (std::uint32_t x = 0; x < 32; ++x) foam[(3 + x % 3) * 32 + x] = 0xC0F0F8F0u;
  const std::size_t strip = BothTextures(32, 8, foam);
  for (IDirect3DDevice8* d : {device, whole}) d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  // Whole, their bounds change too much of the picture for it to be drawn in part: it is drawn whole until
  // the next look, which finds the texels that are not clear read.
  for (int k = 0; k < 100; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const float f = static_cast<float>(k % 30), x = 10.2f + 0.31f * f, y = 4.4f + 0.17f * f, side = 24 * (1 + 0.01f * f);
    std::vector<TLVertex> waves = Quad(30.0f, 36.0f + 0.3f * f, 60.0f, 44.0f + 0.3f * f);
    for (TLVertex& v : waves) v.tu = v.tu * 2.0f + 0.07f * f;
    ASSERT_TRUE(Scene({{Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f), static_cast<int>(ground)},
                       {Quad(x, y, x + side, y + side), static_cast<int>(sprite)},
                       {waves, static_cast<int>(strip)}}));
  }
  EXPECT_GT(device_scenes_drawn_in_part(device), 20);
}

// Under the moving quad the picture never settles: a veil blended over what the last scene left.
TEST_F(ScenesDrawnInPart, APictureThatNeverSettlesIsStillDrawnAsWhole) {
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const float f = static_cast<float>(k);
    ASSERT_TRUE(Scene({{Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0x20FFFFFFu), -1},
                       {Quad(3.0f + f, 3.0f, 9.0f + f, 9.0f, 0xFF2040FFu), -1}}));
  }
}

// Only a corner of the picture is covered, so most pixels no draw touches; the rest settles.
TEST_F(ScenesDrawnInPart, PixelsNoDrawTouchesKeepTheirBytes) {
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const float f = static_cast<float>(k);
    ASSERT_TRUE(Scene({{Quad(-0.5f, -0.5f, 20.0f, 20.0f, 0xFF808080u), -1},
                       {Quad(2.0f + 0.5f * f, 2.0f, 6.0f + 0.5f * f, 6.0f, 0x80FF0000u), -1}}));
  }
  EXPECT_GT(device_scenes_drawn_in_part(device), 0);
}

// A texture rewritten in small rectangles between scenes (along its edges and corners too, two
// rectangles at a time, now and then whole) under quads that place it in different ways, clamped or
// wrapped: each drawn again only where it reads what was rewritten, and to the same bytes.
TEST_F(ScenesDrawnInPart, ATextureRewrittenInPartIsDrawnWhereItIsRead) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    std::vector<std::vector<TLVertex>> quads;
    std::uint32_t address = D3DTADDRESS_CLAMP;
  };
  std::vector<TLVertex> beyond = Quad(0.5f, 0.5f, 62.5f, 46.5f);  // texture positions -0.25 to 1.25
  for (TLVertex& v : beyond) v.tu = v.tu2 = v.tu * 1.5f - 0.25f, v.tv = v.tv2 = v.tv * 1.5f - 0.25f;
  const std::vector<Case> cases{
      {"moved by whole pixels", 56, 40, {Quad(2.5f, 3.5f, 58.5f, 43.5f)}},
      {"moved by parts of a pixel, filtered", 56, 40, {Quad(3.3f, 2.7f, 59.3f, 42.7f)}},
      {"stretched", 16, 12, {Quad(1.2f, 0.6f, 61.7f, 46.1f)}},
      {"clamped beyond its edges", 20, 16, {beyond}},
      {"read twice, stretched and shrunk", 32, 24, {Quad(-0.5f, -0.5f, 63.5f, 47.5f), Quad(40.2f, 4.4f, 56.1f, 16.3f)}},
      {"wrapped, read past its edges", 40, 32, {beyond}, D3DTADDRESS_WRAP},
      {"wrapped, moved by parts of a pixel", 56, 40, {Quad(3.3f, 2.7f, 59.3f, 42.7f)}, D3DTADDRESS_WRAP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (IDirect3DDevice8* d : {device, whole}) {
      d->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address);
      d->SetTextureStageState(0, D3DTSS_ADDRESSV, c.address);
    }
    const int drawnInPart = device_scenes_drawn_in_part(device);
    const std::size_t texture = BothTextures(c.width, c.height, Texels(c.width * c.height, 7, 0xFF000000u));
    const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
    for (int k = 0; k < 20; ++k) {
      SCOPED_TRACE("scene " + std::to_string(k));
      const int x = (k * 5) % (w - 2), y = (k * 3) % (h - 2);
      RewritePart(texture, RECT{x, y, x + 2, y + 2}, 11u + static_cast<std::uint32_t>(k));
      if (k % 4 == 1) RewritePart(texture, RECT{w - 3, 0, w, 3}, 40u + static_cast<std::uint32_t>(k));  // a corner
      if (k % 4 == 3) RewritePart(texture, RECT{0, h / 2, 1, h}, 60u + static_cast<std::uint32_t>(k));  // an edge
      if (k == 9) RewritePart(texture, RECT{0, 0, w, h}, 90);
      std::vector<Sprite> sprites{{Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFF406080u), -1}};
      for (const std::vector<TLVertex>& quad : c.quads) sprites.push_back({quad, static_cast<int>(texture)});
      ASSERT_TRUE(Scene(sprites));
    }
    EXPECT_GT(device_scenes_drawn_in_part(device) - drawnInPart, 8);
  }
}

// A picture kept up to date while the frame is drawn: its texture rewritten in part inside the scene,
// before the draw that reads it, is drawn again only where it changed. Now and then a draw reads it
// before the rewrite, and keeps the texels it read.
TEST_F(ScenesDrawnInPart, ATextureRewrittenInsideTheSceneIsDrawnWhereItIsRead) {
  const std::size_t texture = BothTextures(56, 40, Texels(56 * 40, 7, 0xFF000000u));
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const int x = (k * 5) % 54, y = (k * 3) % 38;
    std::vector<Sprite> sprites{{Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFF406080u), -1},
                                {Quad(2.5f, 3.5f, 58.5f, 43.5f), static_cast<int>(texture),
                                 PartRewritten{RECT{x, y, x + 2, y + 2}, 11u + static_cast<std::uint32_t>(k)}}};
    if (k % 5 == 4)  // read whole before it is rewritten
      sprites.insert(sprites.begin() + 1, {Quad(-20.5f, -10.5f, 35.5f, 29.5f), static_cast<int>(texture)});
    ASSERT_TRUE(Scene(sprites));
  }
  EXPECT_GT(device_scenes_drawn_in_part(device), 6);
}

// A sprite that moves every other scene over a background in two pieces, as a large picture is drawn. Where
// the background overwrites the picture whole (opaque texels, a whole diffuse alpha), the scene after a move
// finds nothing left to settle and is not drawn at all; where it blends over the picture (one texel short of
// opaque), that scene is drawn again where the sprite was, to see whether it settles. Both to the bytes
// drawn whole.
TEST_F(ScenesDrawnInPart, ASceneRepeatedOverAnOpaqueBackgroundIsNotDrawnAgain) {
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "blended");
    std::vector<std::uint32_t> texels = Texels(256, 1, 0xFF000000u);
    if (!opaque) texels[17] &= 0xFEFFFFFFu;
    const int ground = static_cast<int>(BothTextures(16, 16, texels));
    const int sprite = static_cast<int>(BothTextures(8, 8, Texels(64, 2, 0x80000000u)));
    std::vector<TLVertex> left = Quad(-0.5f, -0.5f, 31.5f, kHeight - 0.5f);
    std::vector<TLVertex> right = Quad(31.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f);
    for (TLVertex& v : left) v.tu *= 0.5f;
    for (TLVertex& v : right) v.tu = 0.5f + v.tu * 0.5f;
    for (int k = 0; k < 40; ++k) {
      SCOPED_TRACE("scene " + std::to_string(k));
      const float x = 20.3f + 0.4f * static_cast<float>(k / 2);  // across the pieces' edge
      const int repeats = device_repeated_scenes(device), drawnInPart = device_scenes_drawn_in_part(device);
      ASSERT_TRUE(Scene({{left, ground}, {right, ground}, {Quad(x, 10.2f, x + 14.0f, 22.7f), sprite}}));
      if (k < 20 || k % 2 == 0) continue;
      if (opaque)
        EXPECT_EQ(device_repeated_scenes(device) - repeats, 1) << "the repeated scene was drawn";
      else
        EXPECT_EQ(device_scenes_drawn_in_part(device) - drawnInPart, 1) << "the repeated scene was not checked";
    }
  }
}

}  // namespace
