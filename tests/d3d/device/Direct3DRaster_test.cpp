// The device's own drawing: exact coverage, sampling and blending of small
// scenes, and golden pictures of a few more (tests/d3d/device/golden/).
// After an intended change, regenerate them, look at them and review the diff:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R Direct3DRaster
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "d3d/device/device_test_support.hpp"

namespace {

using namespace platform;
using d3d_test::Quad;
using d3d_test::TLVertex;

// Draws small scenes through a Direct3D 8 device and compares the pixels read back with exact
// values or stored pictures. Each test calls MakeDevice first, because the helpers here work
// through its device pointer, then sets state, draws, and reads the result with At, CountNot or
// Golden. Device state persists from one draw to the next within a test, so later draws rely on
// what earlier lines set. Pixel centres lie on whole coordinates, which is why many quads have
// edges at .5: an edge there falls between two pixels and leaves no doubt about coverage.
class Direct3DRaster : public d3d_test::DeviceTest {
 public:
  // The 2-D drawing state of the engine: modulate texture and vertex colour,
  // blend by the source alpha, never write a fully transparent texel.
  void TwoDimensionalState(std::uint32_t source = D3DBLEND_SRCALPHA, std::uint32_t dest = D3DBLEND_INVSRCALPHA) {
    // Filter, addressing and the bound texture are not touched here, so a test may call this again
    // between draws to change only the blend factors.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // The comparison is strictly greater than 0, so alpha 1 passes and alpha 0 is dropped. The
    // test comes before blending and therefore still holds when blending is off or the factors
    // ignore the source alpha.
    device->SetRenderState(D3DRS_ALPHAREF, 0);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, dest);
    // With no texture bound, the tests expect the vertex colour to come out of this stage
    // unchanged, so plain quads need no other state.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }

  // Both filters are set together so that the result does not depend on whether a quad shrinks or
  // stretches its texture.
  void Filter(std::uint32_t filter) {
    device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  }

  void Addressing(std::uint32_t mode) {
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, mode);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, mode);
  }

  // A count of 0 with no rectangles means the whole target. Only the colour flag is given, so the
  // depth and stencil values have no effect. It clears whichever target is current, which may be a
  // texture.
  void ClearTo(D3DCOLOR colour) { device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0); }

  // Fetches the frame anew on each call, so it shows all draws made so far. The coordinates are
  // not checked and must lie inside the frame.
  std::uint32_t At(int x, int y) {
    const D3DPicture frame = Frame();
    return frame.argb[static_cast<std::size_t>(y) * frame.width + x];
  }

  // The pixels of the frame that are not the colour.
  int CountNot(std::uint32_t colour) {
    // All 32 bits are compared, alpha included, so the colour passed must carry the alpha that the
    // frame reports, 0xFF for the back buffer.
    int count = 0;
    for (std::uint32_t pixel : Frame().argb) count += pixel != colour;
    return count;
  }
};

// A 2 × 2 texture of red, green, blue and half-transparent white.
std::vector<std::uint32_t> FourTexels() { return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF}; }

// An 8 × 8 texture: a colour ramp with a transparent corner.
std::vector<std::uint32_t> RampTexels() {
  std::vector<std::uint32_t> texels;
  // The factors keep each channel within its byte: 7 × 36 is 252, and the blue falls from 255 to
  // 31 at x + y = 14. The six texels with x + y above 11 have alpha 0 but keep their colour, so
  // linear filtering near them mixes in that colour, not black.
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 8; ++x)
      texels.push_back((x + y > 11 ? 0u : 0xFF000000u) | (x * 36) << 16 | (y * 36) << 8 | (255 - 16 * (x + y)));
  return texels;
}

TEST_F(Direct3DRaster, AQuadShiftedByHalfAPixelCoversExactlyItsRectangle) {
  ASSERT_TRUE(MakeDevice(32, 32));
  TwoDimensionalState();
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(9.5f, 19.5f, 14.5f, 24.5f)), D3D_OK);
  const D3DPicture frame = Frame();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Edges at 9.5 and 14.5 take in the centres 10 to 14, five pixels, and 19.5 to 24.5 likewise
      // gives rows 20 to 24.
      const bool inside = x >= 10 && x < 15 && y >= 20 && y < 25;
      ASSERT_EQ(frame.argb[y * 32 + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << ", " << y;
    }
}

// Edges through pixel centres: the top-left rule gives each such pixel to exactly one triangle.
TEST_F(Direct3DRaster, TrianglesSharingEdgesThroughPixelCentresCoverEachPixelOnce) {
  ASSERT_TRUE(MakeDevice(16, 16));
  // Adding source to target makes overlap visible: a pixel drawn twice would read 0x020202 and a
  // gap would stay black.
  TwoDimensionalState(D3DBLEND_ONE, D3DBLEND_ONE);
  const std::uint32_t one = 0xFF010101;
  // A fan around (8, 8) with corners on whole coordinates.
  const float corners[9][2] = {{8, 8}, {2, 2}, {8, 1}, {14, 2}, {14, 8}, {14, 14}, {8, 15}, {2, 14}, {2, 2}};
  std::vector<TLVertex> fan(9);
  for (int i = 0; i < 9; ++i) {
    fan[i].x = corners[i][0];
    fan[i].y = corners[i][1];
    fan[i].diffuse = one;
  }
  // The last corner repeats the first outer one, so nine vertices give seven triangles that close
  // the ring around the centre.
  ASSERT_EQ(Draw(D3DPT_TRIANGLEFAN, 7, fan), D3D_OK);
  const D3DPicture frame = Frame();
  int covered = 0;
  for (std::uint32_t pixel : frame.argb) {
    ASSERT_TRUE(pixel == 0xFF000000u || pixel == 0xFF010101u) << std::hex << pixel;
    covered += pixel == 0xFF010101u;
  }
  // The square of pixels 2 to 13 and the bottom point's row 14 (its top edge); the top point holds no centre.
  EXPECT_EQ(covered, 12 * 12 + 12);
}

TEST_F(Direct3DRaster, LinesLeaveTheirStartAndOptionallyTheirEndPixel) {
  ASSERT_TRUE(MakeDevice(16, 4));
  TwoDimensionalState();
  const std::vector<TLVertex> line = {TLVertex{0, 1}, TLVertex{10, 1}};
  ASSERT_EQ(Draw(D3DPT_LINESTRIP, 1, line), D3D_OK);
  EXPECT_EQ(CountNot(0xFF000000), 11) << "pixels 0 to 10, the end included by default";
  EXPECT_EQ(At(10, 1), 0xFFFFFFFFu);
  // Without this the 11 pixels of the first line would be counted again below.
  ClearTo(0xFF000000);
  device->SetRenderState(D3DRS_LASTPIXEL, 0);
  // Drawn from right to left, so the pixel left out must follow the order of the vertices and not
  // simply be the rightmost one.
  ASSERT_EQ(Draw(D3DPT_LINELIST, 1, {TLVertex{10, 2}, TLVertex{0, 2}}), D3D_OK);
  EXPECT_EQ(CountNot(0xFF000000), 10);
  EXPECT_EQ(At(0, 2), 0xFF000000u) << "drawn from 10 towards 0, 0 is the end";
  EXPECT_EQ(At(10, 2), 0xFFFFFFFFu);
}

TEST_F(Direct3DRaster, CullingDropsTrianglesByTheirTurnOnTheScreen) {
  ASSERT_TRUE(MakeDevice(8, 8));
  TwoDimensionalState();
  // Clockwise as seen on a screen whose y grows downwards: right along the top, then to the bottom
  // left corner. The other list swaps the last two vertices and covers the same area.
  const std::vector<TLVertex> clockwise = {TLVertex{0, 0}, TLVertex{8, 0}, TLVertex{0, 8}};
  const std::vector<TLVertex> counter = {TLVertex{0, 0}, TLVertex{0, 8}, TLVertex{8, 0}};
  struct Case {
    std::uint32_t mode;
    bool clockwiseDrawn, counterDrawn;
  };
  // The mode names the turn that is dropped, so D3DCULL_CCW keeps the clockwise triangle.
  for (const Case c : {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CCW, true, false}, Case{D3DCULL_CW, false, true}}) {
    device->SetRenderState(D3DRS_CULLMODE, c.mode);
    for (const auto& [triangle, drawn] : {std::pair{clockwise, c.clockwiseDrawn}, std::pair{counter, c.counterDrawn}}) {
      // Both triangles cover pixel (1, 1), so a culled one would seem drawn if the previous
      // picture were still there.
      ClearTo(0xFF000000);
      ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1, triangle), D3D_OK);
      EXPECT_EQ(At(1, 1) == 0xFFFFFFFFu, drawn) << "cull mode " << c.mode;
    }
  }
}

TEST_F(Direct3DRaster, PointSamplingTakesTheTexelUnderEachPixelCentre) {
  ASSERT_TRUE(MakeDevice(4, 4));
  IDirect3DTexture8* texture = Texture(2, 2, FourTexels());
  TwoDimensionalState();
  Filter(D3DTEXF_POINT);
  ClearTo(0xFF000000);
  device->SetTexture(0, texture);
  // Four pixels span two texels: pixel 1 has its centre at u = 1.5 / 4 = 0.375, in texel 0, and
  // pixel 2 at 0.625, in texel 1.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 3.5f, 3.5f)), D3D_OK);
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(At(2, 1), 0xFF00FF00u);
  EXPECT_EQ(At(1, 2), 0xFF0000FFu);
  // Alpha 128 of white over black gives 255 × 128 / 255 = 128, which is 0x80 in each channel.
  EXPECT_EQ(At(3, 3), 0xFF808080u) << "half-transparent white over black";
}

TEST_F(Direct3DRaster, LinearFilteringBlendsTheFourNearestTexels) {
  ASSERT_TRUE(MakeDevice(4, 4));
  IDirect3DTexture8* texture = Texture(2, 1, {0xFF000000, 0xFFFFFFFF});
  TwoDimensionalState();
  Filter(D3DTEXF_LINEAR);
  // With wrapping, the first pixel would take a quarter of its colour from the white texel at the
  // far side and no longer be black.
  Addressing(D3DTADDRESS_CLAMP);
  device->SetTexture(0, texture);
  // Pixel centres at u = 1/8, 3/8, 5/8, 7/8: texel positions 0.25, 0.75, 1.25, 1.75.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 3.5f, 3.5f)), D3D_OK);
  EXPECT_EQ(At(0, 0), 0xFF000000u) << "clamped: both neighbours are the black texel";
  // Texel centres lie at halves, so position 0.75 is a quarter of the way from texel 0 to texel 1:
  // 0.25 × 255 rounds to 64, 0x40. The next pixel is three quarters of the way, 191 or 0xBF.
  EXPECT_EQ(At(1, 0), 0xFF404040u);
  EXPECT_EQ(At(2, 0), 0xFFBFBFBFu);
  EXPECT_EQ(At(3, 0), 0xFFFFFFFFu);
}

TEST_F(Direct3DRaster, TheDrawModesBlendFactorsOverABackground) {
  ASSERT_TRUE(MakeDevice(2, 2));
  struct Case {
    const char* mode;
    std::uint32_t source, dest, colour, expected;
  };
  // For red at alpha 128 over 0x80, the red channel is 128 + 128 × 127 / 255, about 192 or 0xC0,
  // and the others keep 64, 0x40. The additive red reaches 256 and saturates at 0xFF. Multiplying
  // 128 by 128 / 255 gives 64, and by 64 / 255 gives 32, 0x20.
  const Case cases[] = {
      {"normal, opaque", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF204060, 0xFF204060},
      {"normal, alpha 128", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000, 0xFFC04040},
      {"additive, alpha 128", D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x80FF4000, 0xFFFFA080},
      {"multiply", D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFF808040, 0xFF404020},
  };
  for (const Case& c : cases) {
    ClearTo(0xFF808080);
    TwoDimensionalState(c.source, c.dest);
    // The quad covers pixel (0, 0) alone, which leaves (1, 1) to show that the background is
    // untouched.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 0.5f, 0.5f, c.colour)), D3D_OK);
    EXPECT_EQ(At(0, 0), c.expected) << c.mode << std::hex << " got " << At(0, 0);
    EXPECT_EQ(At(1, 1), 0xFF808080u) << c.mode;
  }
  ClearTo(0xFF808080);
  // The alpha test from the last TwoDimensionalState call stays on, which the transparent draw
  // below depends on.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80FF0000)), D3D_OK);
  EXPECT_EQ(At(0, 0), 0xFFFF0000u) << "without blending the colour is written";
  ClearTo(0xFF808080);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x00FF0000)), D3D_OK);
  EXPECT_EQ(At(0, 0), 0xFF808080u) << "the alpha test keeps transparent pixels out";
}

// A render-target texture keeps the blended alpha, which the back buffer has not.
TEST_F(Direct3DRaster, AlphaIsBlendedIntoTargetsThatKeepIt) {
  ASSERT_TRUE(MakeDevice(4, 4));
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  target->GetSurfaceLevel(0, &level);
  // This has to come before ClearTo, which clears the current target. The texture must start at
  // zero alpha for the expected value to hold.
  device->SetRenderTarget(level, nullptr);
  ClearTo(0);
  TwoDimensionalState();
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80FF0000)), D3D_OK);
  // Red is 255 × 128 / 255 = 0x80, and alpha is multiplied by itself as the source factor: 128 ×
  // 128 / 255 is 64, 0x40. The target adds nothing because it is clear.
  EXPECT_EQ(texture_picture(target, 0).argb[0], 0x40800000u) << "source over clear: alpha 128 × 128 / 255";
  level->Release();
  target->Release();
}

TEST_F(Direct3DRaster, UntransformedVerticesGoThroughTheMatricesAndTheViewport) {
  ASSERT_TRUE(MakeDevice(8, 8));
  TwoDimensionalState();
  D3DVIEWPORT8 viewport{0, 0, 4, 4, 0, 1};
  device->SetViewport(&viewport);
  D3DMATRIX world;  // moves x by 1: clip space is then 0..2 across
  // Vertices are row vectors, so the fourth row holds the translation. The other elements are not
  // set here, and the expected picture needs them to form the identity.
  world.m[3][0] = 1.0f;
  device->SetTransform(D3DTS_WORLD, &world);
  struct Lit {
    float x, y, z;
    std::uint32_t diffuse, specular;
    float tu, tv, tu2, tv2;
  };
  // The draw passes sizeof(Lit) as the stride, so the struct must have no padding: nine fields of
  // four bytes make 36.
  static_assert(sizeof(Lit) == 36);
  const Lit quad[4] = {{-2, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                       {-1, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                       {-2, -1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                       {-1, -1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0}};
  device->BeginScene();
  ASSERT_EQ(device->SetVertexShader(0x2C2), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Lit)), D3D_OK);
  device->EndScene();
  // x −2..−1 moved by the world matrix to −1..0 lands on the left half of the 4 × 4 viewport.
  EXPECT_EQ(CountNot(0xFF000000), 8);
  // Clip x from −1 to 0 becomes screen x from 0 to 2 and y covers 0 to 4. Edges on whole
  // coordinates include the left and top and exclude the right and bottom, giving columns 0 and 1
  // of rows 0 to 3.
  EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(1, 3), 0xFFFFFFFFu);
  EXPECT_EQ(At(2, 0), 0xFF000000u);
}

TEST_F(Direct3DRaster, TextureTransformsMoveTwoCoordinatesByTheThirdRow) {
  ASSERT_TRUE(MakeDevice(4, 4));
  IDirect3DTexture8* texture = Texture(2, 2, FourTexels());
  TwoDimensionalState();
  device->SetTexture(0, texture);
  D3DMATRIX shift;
  // A vertex with two texture coordinates is extended with a 1 in third place, so the third row,
  // not the fourth, is added to u and v.
  shift.m[2][0] = 0.5f;  // u + 0.5
  device->SetTransform(D3DTS_TEXTURE0, &shift);
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4);
  struct Lit {
    float x, y, z;
    std::uint32_t diffuse, specular;
    float tu, tv, tu2, tv2;
  };
  const Lit quad[4] = {{-1, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                       {1, 1, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0},
                       {-1, -1, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0},
                       {1, -1, 0, 0xFFFFFFFF, 0, 1, 1, 0, 0}};
  device->BeginScene();
  device->SetVertexShader(0x2C2);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Lit)), D3D_OK);
  device->EndScene();
  // Pixel 0 has u = 0, moved to 0.5, the start of the second texel. Pixel 2 has u = 0.5, moved to
  // 1.0, which wraps to the first texel.
  EXPECT_EQ(At(0, 0), 0xFF00FF00u) << "u shifted by half: green first";
  EXPECT_EQ(At(2, 0), 0xFFFF0000u) << "then red again, wrapped";
}

// The linked texture of the engine: stage 1 keeps the colour and multiplies
// the alpha by its texture, read at the second texture coordinates.
TEST_F(Direct3DRaster, TheSecondStageMultipliesTheAlphaByItsTextureAtTheSecondCoordinates) {
  ASSERT_TRUE(MakeDevice(4, 1));
  IDirect3DTexture8* mask = Texture(2, 1, {0xFFFFFFFF, 0x00FFFFFF});
  TwoDimensionalState();
  ClearTo(0xFF000000);
  device->SetTexture(1, mask);
  // Without this the stage would read the first coordinates, and the clear and opaque halves would
  // change places.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // The second argument is the result of stage 0, so the mask's colour never reaches the picture
  // and only its alpha counts.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  std::vector<TLVertex> quad = Quad(-0.5f, -0.5f, 3.5f, 0.5f, 0xFFFF0000);
  // At pixel 0, tu is 0.125 and tu2 is 0.875, the clear texel: the alpha becomes 0 and the alpha
  // test drops the pixel. Pixel 3 reads the opaque texel at 0.125.
  for (TLVertex& v : quad) v.tu2 = 1.0f - v.tu;  // the mask runs the other way
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, quad), D3D_OK);
  EXPECT_EQ(At(0, 0), 0xFF000000u) << "under the mask's clear half";
  EXPECT_EQ(At(3, 0), 0xFFFF0000u) << "under its opaque half, the red of the first stage";
}

TEST_F(Direct3DRaster, WireframeDrawsTheEdgesOnly) {
  ASSERT_TRUE(MakeDevice(8, 8));
  TwoDimensionalState();
  device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1, {TLVertex{1, 1}, TLVertex{6, 1}, TLVertex{1, 6}}), D3D_OK);
  EXPECT_EQ(At(3, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(1, 3), 0xFFFFFFFFu);
  // Inside the triangle, whose slanted edge runs along x + y = 7, so a filled triangle would have
  // covered it.
  EXPECT_EQ(At(2, 2), 0xFF000000u);
}

// Positions and texture coordinates that no caller should send draw nothing
// (or only what lies on the target) and never fault.
TEST_F(Direct3DRaster, WildCoordinatesAreDroppedOrClippedSafely) {
  ASSERT_TRUE(MakeDevice(8, 8));
  IDirect3DTexture8* texture = Texture(2, 2, FourTexels());
  TwoDimensionalState();
  device->SetTexture(0, texture);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<TLVertex> vertices;
    D3DPRIMITIVETYPE type;
    int drawn;  // pixels drawn
  };
  // The triangles would partly cover the target, yet are dropped whole instead of being clipped.
  // Lines are clipped up to some length: from −1e6 to 1e6 only the 8 pixels of the row are drawn,
  // while one starting at −1e9 is dropped.
  const std::vector<Case> cases = {
      {"a position that is not a number", {TLVertex{0, 0}, TLVertex{nan, 0}, TLVertex{0, 8}}, D3DPT_TRIANGLELIST, 0},
      {"an infinite position", {TLVertex{0, 0}, TLVertex{inf, 0}, TLVertex{0, 8}}, D3DPT_TRIANGLELIST, 0},
      {"a position far off the target", {TLVertex{0, 0}, TLVertex{1e30f, 0}, TLVertex{0, 8}}, D3DPT_TRIANGLELIST, 0},
      {"a line across a billion pixels", {TLVertex{-1e9f, 2}, TLVertex{1e6f, 2}}, D3DPT_LINELIST, 0},
      {"a long line within reach", {TLVertex{-1e6f, 2}, TLVertex{1e6f, 2}}, D3DPT_LINELIST, 8},
  };
  for (const Case& c : cases) {
    ClearTo(0xFF000000);
    ASSERT_EQ(Draw(c.type, 1, c.vertices), D3D_OK) << c.what;
    EXPECT_EQ(CountNot(0xFF000000), c.drawn) << c.what;
  }
  std::vector<TLVertex> quad = Quad(-0.5f, -0.5f, 7.5f, 7.5f);
  // Only the return value is checked for this draw, as no particular colours are promised for such
  // coordinates.
  quad[1].tu = nan;
  quad[2].tv = 1e30f;
  ClearTo(0xFF000000);
  EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, quad), D3D_OK) << "texture coordinates that are not numbers";
  // The quad has just four vertices, so the call has to be refused by its count before vertices
  // are read.
  EXPECT_EQ(Draw(D3DPT_TRIANGLELIST, 0x100000, quad), D3DERR_INVALIDCALL) << "more primitives than the caps allow";
}

TEST_F(Direct3DRaster, GouraudTriangleGolden) {
  ASSERT_TRUE(MakeDevice(32, 32));
  TwoDimensionalState();
  ClearTo(0xFF202020);
  std::vector<TLVertex> triangle(3);
  triangle[0] = TLVertex{2.25f, 3.5f, 0, 1, 0xFFFF0000};
  triangle[1] = TLVertex{29.75f, 9.0f, 0, 1, 0xFF00FF00};
  // Alpha 0x40 at this corner makes the interpolated alpha fall towards it, so the picture covers
  // blending over the grey as well as the colour ramp.
  triangle[2] = TLVertex{11.0f, 29.5f, 0, 1, 0x400000FF};
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1, triangle), D3D_OK);
  EXPECT_EQ(Golden("gouraud_triangle"), "");
}

TEST_F(Direct3DRaster, TexturedQuadPointAndLinearGolden) {
  ASSERT_TRUE(MakeDevice(64, 32));
  IDirect3DTexture8* texture = Texture(8, 8, RampTexels());
  TwoDimensionalState();
  ClearTo(0xFF406080);
  device->SetTexture(0, texture);
  Addressing(D3DTADDRESS_CLAMP);
  Filter(D3DTEXF_POINT);
  // 28 pixels show 8 texels, 3.5 pixels each, so the texel columns alternate in width. The second
  // quad has the same size and lies 32 pixels to the right, which lets the two filters be compared
  // side by side.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(1.5f, 1.5f, 29.5f, 29.5f)), D3D_OK);
  Filter(D3DTEXF_LINEAR);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(33.5f, 1.5f, 61.5f, 29.5f, 0xFFFFC080)), D3D_OK);
  EXPECT_EQ(Golden("textured_point_linear"), "");
}

TEST_F(Direct3DRaster, ClampAndWrapAddressingGolden) {
  ASSERT_TRUE(MakeDevice(64, 32));
  IDirect3DTexture8* texture = Texture(8, 8, RampTexels());
  TwoDimensionalState();
  ClearTo(0xFF000000);
  device->SetTexture(0, texture);
  Filter(D3DTEXF_POINT);
  // Texture coordinates from −0.5 to 1.5 on both quads.
  auto spread = [](std::vector<TLVertex> quad) {
    for (TLVertex& v : quad) {
      // Maps 0 to −0.5 and 1 to 1.5, so the 32 pixels span two texture widths at 2 pixels a texel.
      // Clamped, the outer 8 pixels on each side repeat the edge texel; wrapped, they show the
      // opposite half.
      v.tu = v.tu * 2 - 0.5f;
      v.tv = v.tv * 2 - 0.5f;
    }
    return quad;
  };
  Addressing(D3DTADDRESS_CLAMP);
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, spread(Quad(-0.5f, -0.5f, 31.5f, 31.5f))), D3D_OK);
  Addressing(D3DTADDRESS_WRAP);
  // Starts at the 31.5 where the first quad ends, so the two meet without a gap or an overlap.
  ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, spread(Quad(31.5f, -0.5f, 63.5f, 31.5f))), D3D_OK);
  EXPECT_EQ(Golden("clamp_wrap"), "");
}

TEST_F(Direct3DRaster, DrawModesOverABackgroundGolden) {
  ASSERT_TRUE(MakeDevice(48, 24));
  IDirect3DTexture8* texture = Texture(8, 8, RampTexels());
  TwoDimensionalState();
  // A background of vertical bands, dark to light.
  for (int band = 0; band < 6; ++band) {
    const D3DRECT rect{band * 8, 0, band * 8 + 8, 24};
    // The largest factor is 6, and 0x2A × 6 is 0xFC, so no channel carries into the next and each
    // band stays grey.
    device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF000000u | 0x2A2A2Au * static_cast<std::uint32_t>(band + 1), 1.0f, 0);
  }
  device->SetTexture(0, texture);
  Filter(D3DTEXF_POINT);
  const std::uint32_t modes[3][2] = {
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLEND_SRCALPHA, D3DBLEND_ONE}, {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
  for (int i = 0; i < 3; ++i) {
    // Only the blend factors differ between the passes; the texture and point filter set above
    // stay in force.
    TwoDimensionalState(modes[i][0], modes[i][1]);
    // The quads cover columns 2 to 15, 18 to 31 and 34 to 47, so each lies over two bands and
    // shows its mode on two greys. In the multiply mode the vertex alpha 0xC0 does not enter the
    // colour and matters only to the alpha test.
    const float left = 1.5f + 16.0f * static_cast<float>(i);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, Quad(left, 3.5f, left + 14, 21.5f, 0xC0FFFFFF)), D3D_OK);
  }
  EXPECT_EQ(Golden("draw_modes"), "");
}

}  // namespace
