// Textured triangle lists from texture grids: straight to the device when one
// piece holds the image, cut along the piece borders in texture space when it
// spans several.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/RTImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "engine/RenderChunk3D.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

TriVertex Corner(float x, float y, float u, float v) {
  TriVertex corner;
  corner.x = x;
  corner.y = y;
  corner.rhw = 1;
  corner.u = u;
  corner.v = v;
  return corner;
}

class TexturedTriangles : public D3DPathTest {
 protected:
  void SetUp() override { ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK); }

  std::vector<D3DDrawRecord> DrawsOf(std::uint32_t fvf) {
    std::vector<D3DDrawRecord> found;
    for (const D3DDrawRecord& draw : Draws())
      if (draw.fvf == fvf) found.push_back(draw);
    return found;
  }
};

TEST_F(TexturedTriangles, OnePieceListsGoToTheDeviceInRunsOfAHundred) {
  auto image = MakeImage(32, 32, 0xFFFFFFFFu);
  std::vector<TriVertex> corners;
  for (int i = 0; i < 250; ++i) {
    corners.push_back(Corner(0, 0, 0, 0));
    corners.push_back(Corner(8, 0, 1, 0));
    corners.push_back(Corner(0, 8, 0, 1));
  }
  Graphics g(Screen());
  ClearJournal();
  app->drawCounters = DrawCounters{};
  D3D().DrawTrianglesTex3D(corners, 250, Color::White, 0, image.get(), &g, 0, 0, false, TextureFactors{});
  std::vector<std::uint32_t> counts;
  for (const D3DDrawRecord& draw : DrawsOf(0x2C2)) counts.push_back(draw.primitive_count);
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{100, 100, 50}));
  EXPECT_EQ(app->drawCounters.triangles, 250);
  EXPECT_EQ(app->drawCounters.drawCalls, 3);
  EXPECT_EQ(LastStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE) << "set back after the draw";
  EXPECT_EQ(LastStageState(0, D3DTSS_ADDRESSU), D3DTADDRESS_WRAP) << "the context's wrap flags";
}

TEST_F(TexturedTriangles, PreTransformedListsGoThroughTheBatch) {
  auto image = MakeImage(32, 32, 0xFFFFFFFFu);
  std::vector<std::array<TriVertex, 3>> triangles(120, {Corner(1, 1, 0, 0), Corner(9, 1, 1, 0), Corner(1, 9, 0, 1)});
  triangles[5][1].color = 0x80FFFFFFu;
  Graphics g(Screen());
  ClearJournal();
  app->drawCounters = DrawCounters{};
  D3D().DrawTrianglesTex(reinterpret_cast<const TriVertex(*)[3]>(triangles.data()), 120, Color(0, 0, 255), 0,
                         image.get(), &g, 10, 20, false, TextureFactors{0, 0, 1, 1, 0.5f, 0, 0.5f, 1});
  const std::vector<D3DDrawRecord> draws = DrawsOf(0x2C4);
  ASSERT_EQ(draws.size(), 2u) << "a batch holds 100 triangles";
  EXPECT_EQ(Calls(D3DCall::DrawPrimitive).size(), 2u);
  EXPECT_EQ(draws[0].primitive_count, 100u);
  EXPECT_EQ(draws[1].primitive_count, 20u);
  EXPECT_EQ(app->drawCounters.triangles, 120);
  const D3DJournalVertex& v = draws[0].vertices[16];
  EXPECT_EQ(v.x, 19.0f) << "moved by the offset";
  EXPECT_EQ(v.y, 21.0f);
  EXPECT_EQ(v.diffuse, 0x800000FFu) << "a corner's own colour tinted by the call's";
  EXPECT_EQ(draws[0].vertices[0].diffuse, 0xFF0000FFu) << "colour 0 is the call's";
  EXPECT_FLOAT_EQ(v.tu, 1.0f) << "the image fills its one piece";
  EXPECT_FLOAT_EQ(v.tu2, 0.5f) << "the second pair through its factors";
  EXPECT_EQ(Calls(D3DCall::SetStreamSource).back().buffer, nullptr) << "stream 0 as it was";
}

// Vertex colours tinted by the draw colour: the software path and the 3-D
// path (into a render target) give the same pixels, up to their roundings, and
// a translucent tint shows the ground through.
TEST_F(TexturedTriangles, TheDrawColourTintsVertexColoursAsInSoftware) {
  struct Case {
    const char* name;
    std::uint32_t corners;
    Color tint;
  };
  const Case cases[] = {{"white corners, translucent navy", 0xFFFFFFFFu, Color(0, 0, 128, 128)},
                        {"coloured corners, translucent tint", 0xC080FF40u, Color(255, 128, 64, 200)},
                        {"coloured corners, opaque tint", 0xFF40C0FFu, Color(128, 255, 255)},
                        {"no corner colour", 0u, Color(0, 0, 128, 128)}};
  InitRasterTable();  // as the application's start does, for the software path
  auto texture = MakeImage(8, 8, 0xFFE0E0E0u);
  const Color ground(200, 180, 40);
  auto draw = [&](Image* target, const Case& c) {
    TriVertex quad[2][3] = {};
    quad[0][0] = {0, 0, 0, 1, 0, 0};
    quad[0][1] = {16, 0, 0, 1, 1, 0};
    quad[0][2] = {0, 16, 0, 1, 0, 1};
    quad[1][0] = {16, 0, 0, 1, 1, 0};
    quad[1][1] = {16, 16, 0, 1, 1, 1};
    quad[1][2] = {0, 16, 0, 1, 0, 1};
    for (auto& triangle : quad)
      for (TriVertex& corner : triangle) corner.color = c.corners;
    Graphics g(target);
    g.BeginDraw();
    g.SetColor(ground);
    g.FillRect(0, 0, 16, 16);
    g.SetColor(c.tint);
    g.SetColorizeImages(true);
    g.DrawTrianglesTex(texture.get(), quad, 2);
    g.EndDraw();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto software = MakeImage(16, 16, 0u);
    draw(software.get(), c);
    RTImage direct3d;
    direct3d.Create(16, 16);
    draw(&direct3d, c);
    const std::uint32_t* expected = software->GetBits();
    const std::uint32_t* actual = direct3d.GetBits();
    // The two rasterisers light the quad's outer pixels by their own rules:
    // the inner ones are compared. The software path truncates each of its
    // products (tint by corner, by texel, by weight) where the device rounds,
    // which makes full channels up to 8 steps darker; corner colours left
    // untinted are 30 to 150 steps off.
    int largest = 0;
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x)
        for (int shift = 0; shift < 24; shift += 8)
          largest = std::max(largest, std::abs(static_cast<int>((expected[y * 16 + x] >> shift) & 0xFF) -
                                               static_cast<int>((actual[y * 16 + x] >> shift) & 0xFF)));
    EXPECT_LE(largest, 8) << "largest channel difference";
  }
}

TEST_F(TexturedTriangles, TrianglesAreCutAlongPieceBorders) {
  auto image = MakeImage(300, 20, 0xFFFFFFFFu);  // pieces 256 and 64 texels wide
  ASSERT_TRUE(D3D().EnsureImageTextures(image.get()));
  const float crossU = 270.0f / 300.0f;
  std::vector<TriVertex> corners{Corner(0, 0, 200.0f / 300, 0), Corner(70, 0, crossU, 0),
                                 Corner(0, 20, 200.0f / 300, 1),  // crosses the border at 256
                                 Corner(0, 0, 10.0f / 300, 0), Corner(10, 0, 20.0f / 300, 0),
                                 Corner(0, 10, 10.0f / 300, 0.5f),  // inside the first piece
                                 Corner(0, 0, 1, 0), Corner(1, 0, 1, 0), Corner(0, 1, 1, 1),  // on the right edge
                                 Corner(0, 0, -0.5f, 0), Corner(1, 0, -0.4f, 0), Corner(0, 1, -0.5f, 1)};  // outside
  Graphics g(Screen());
  ClearJournal();
  D3D().DrawTrianglesTex3D(corners, 4, Color::White, 0, image.get(), &g, 0, 0, false, TextureFactors{});
  const std::vector<D3DDrawRecord> draws = DrawsOf(0x2C2);
  ASSERT_EQ(draws.size(), 2u) << "one draw per piece touched";
  EXPECT_EQ(draws[0].textures[0], image->mTextureData->mPieces[0].texture);
  EXPECT_EQ(draws[1].textures[0], image->mTextureData->mPieces[1].texture);
  // The first piece holds the inside triangle unclipped, its tu counted in pieces.
  bool foundInside = false;
  for (const D3DJournalVertex& v : draws[0].vertices)
    if (v.x == 10.0f && v.y == 0.0f) foundInside = std::abs(v.tu - 20.0f / 256) < 1e-6f;
  EXPECT_TRUE(foundInside);
  // The cut edge lies at u = 256 in both pieces: the same screen x on both sides.
  const float cutX = (256.0f - 200.0f) / (270.0f - 200.0f) * 70.0f;
  auto hasCut = [&](const D3DDrawRecord& draw, float tu) {
    for (const D3DJournalVertex& v : draw.vertices)
      if (std::abs(v.x - cutX) < 1e-3f && std::abs(v.tu - tu) < 1e-5f) return true;
    return false;
  };
  EXPECT_TRUE(hasCut(draws[0], 1.0f));
  EXPECT_TRUE(hasCut(draws[1], 0.0f));
  // u = 1 of the image in the last, 64-texel piece: texel 44, scaled by 4 after the shift.
  bool foundEdge = false;
  for (const D3DJournalVertex& v : draws[1].vertices)
    if (v.x == 1.0f && v.y == 0.0f) foundEdge = std::abs(v.tu * 64 - 44.0f) < 1e-3f;
  EXPECT_TRUE(foundEdge);
}

TEST_F(TexturedTriangles, TheScreenCutsTrianglesToTheClipRectangle) {
  auto image = MakeImage(16, 16, 0xFFFFFFFFu);
  const TriVertex triangle[1][3] = {{Corner(0, 0, 0, 0), Corner(60, 0, 1, 0), Corner(0, 45, 0, 1)}};
  Graphics g(Screen());
  g.ClipRect(10, 8, 20, 16);
  ClearJournal();
  g.DrawTrianglesTex(image.get(), triangle, 1);
  const std::vector<D3DDrawRecord> draws = DrawsOf(0x2C4);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_FALSE(draws[0].vertices.empty());
  for (const D3DJournalVertex& v : draws[0].vertices) {
    EXPECT_TRUE(v.x >= 10 && v.x <= 30 && v.y >= 8 && v.y <= 24) << v.x << ", " << v.y;
  }
}

TEST_F(TexturedTriangles, TheScreenDrawsTriangleListsThroughTheContextsMatrices) {
  auto image = MakeImage(16, 16, 0xFFFFFFFFu);
  RenderChunk3D chunk;
  chunk.vertices = {Corner(0, 0, 0, 0), Corner(0.5f, 0, 1, 0), Corner(0, 0.5f, 0, 1)};
  Graphics g(Screen());
  float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  g.SetWorldMatrix(world);
  ClearJournal();
  g.DrawTrianglesTex3D(image.get(), &chunk, 1);
  std::vector<D3DJournalEntry> transforms = Calls(D3DCall::SetTransform);
  ASSERT_EQ(transforms.size(), 5u);
  EXPECT_EQ(transforms[0].state, D3DTS_WORLD);
  EXPECT_EQ(transforms[0].matrix.m[0][0], 2.0f);
  EXPECT_EQ(transforms[1].state, D3DTS_PROJECTION);
  EXPECT_EQ(transforms[2].state, D3DTS_VIEW);
  EXPECT_EQ(DrawsOf(0x2C2).size(), 1u);
  EXPECT_EQ(DrawsOf(0x2C2)[0].stage_states[0][D3DTSS_TEXTURETRANSFORMFLAGS], D3DTTFF_COUNT4);
}

TEST_F(TexturedTriangles, WireframeLastsForTheRestOfTheFrame) {
  auto image = MakeImage(16, 16, 0xFFFFFFFFu);
  std::vector<TriVertex> corners{Corner(0, 0, 0, 0), Corner(8, 0, 1, 0), Corner(0, 8, 0, 1)};
  Graphics g(Screen());
  app->wireframe = true;
  D3D().DrawTrianglesTex3D(corners, 1, Color::White, 0, image.get(), &g, 0, 0, false, TextureFactors{});
  app->wireframe = false;
  EXPECT_EQ(DrawsOf(0x2C2).back().render_states[D3DRS_FILLMODE], D3DFILL_WIREFRAME);
  g.FillRect(0, 0, 2, 2);
  EXPECT_EQ(Draws().back().render_states[D3DRS_FILLMODE], D3DFILL_WIREFRAME);
  display->Redraw(nullptr);
  g.FillRect(0, 0, 2, 2);
  EXPECT_EQ(Draws().back().render_states[D3DRS_FILLMODE], D3DFILL_SOLID) << "the next frame's fixed state";
}

// A picture of one colour (a veil over the screen) draws untextured in its
// colour modulated by the tint, pixel for pixel as the same colour textured:
// a 12-texel picture, whose piece is padded to 16, still draws textured.
TEST_F(TexturedTriangles, AOneColourPictureDrawsUntexturedWithTheTexturedPixels) {
  const std::uint32_t navy = 0xFF1B2A4Du;
  const Color tints[] = {Color(0, 0, 0, 128), Color(255, 255, 255, 255), Color(128, 64, 200, 100),
                         Color(255, 0, 128, 255)};
  auto flat = MakeImage(16, 16, navy);
  auto padded = MakeImage(12, 12, navy);
  TriVertex quad[2][3] = {{Corner(0, 0, 0, 0), Corner(16, 0, 1, 0), Corner(0, 16, 0, 1)},
                          {Corner(16, 0, 1, 0), Corner(16, 16, 1, 1), Corner(0, 16, 0, 1)}};
  auto draw = [&](Image* picture, const Color& tint, RTImage& target) {
    target.Create(16, 16);
    Graphics g(&target);
    g.BeginDraw();
    g.SetColor(Color(200, 180, 40));
    g.FillRect(0, 0, 16, 16);
    g.SetColor(tint);
    g.SetColorizeImages(true);
    g.SetWrapU0(false);  // clamped, the padded piece reads only the picture's texels
    g.SetWrapV0(false);
    ClearJournal();
    g.DrawTrianglesTex(picture, quad, 2);
    const IDirect3DTexture8* bound = DrawsOf(0x2C4).at(0).textures[0];
    g.EndDraw();
    return bound;
  };
  for (const Color& tint : tints) {
    SCOPED_TRACE(testing::Message() << std::hex << tint.ToARGB());
    RTImage untextured, textured;
    EXPECT_EQ(draw(flat.get(), tint, untextured), nullptr);
    EXPECT_NE(draw(padded.get(), tint, textured), nullptr);
    EXPECT_TRUE(std::equal(untextured.GetBits(), untextured.GetBits() + 16 * 16, textured.GetBits()));
  }
}

TEST_F(TexturedTriangles, APictureOfTwoColoursOrCornersOfTwoColoursDrawTextured) {
  std::vector<std::uint32_t> pixels(16 * 16, 0xFF1B2A4Du);
  pixels.back() = 0xFF1B2A4Eu;
  auto twoColours = MakeImage(16, 16, pixels);
  auto oneColour = MakeImage(16, 16, 0xFF1B2A4Du);
  TriVertex triangle[1][3] = {{Corner(0, 0, 0, 0), Corner(8, 0, 1, 0), Corner(0, 8, 0, 1)}};
  Graphics g(Screen());
  auto bound = [&](Image* picture) {
    ClearJournal();
    g.DrawTrianglesTex(picture, triangle, 1);
    return DrawsOf(0x2C4).at(0).textures[0];
  };
  EXPECT_NE(bound(twoColours.get()), nullptr);
  triangle[0][2].color = 0x80FFFFFFu;
  EXPECT_NE(bound(oneColour.get()), nullptr) << "the tint varies across the triangle";
}

}  // namespace
}  // namespace d3d_test
