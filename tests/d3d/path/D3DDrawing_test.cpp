// What the drawing members send to the device: vertices of fills, lines and
// polygons, quads of blits from the texture pieces, the blend factors of each
// draw mode and the texture filter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/Transform.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Draws on a ready 3-D display and reads the result from the journal. Most tests call the device
// interface directly, which lets them pass a null context and exact arguments; the last one goes
// through Graphics to show that the screen image leads to the same place.
class D3DDrawing : public D3DPathTest {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests can count on having a
  // device.
  void SetUp() override { ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK); }

  // Keeps the vertices in the order sent, so a comparison checks the strip or fan order as well as
  // the places.
  static std::vector<std::pair<float, float>> Corners(const D3DDrawRecord& draw) {
    std::vector<std::pair<float, float>> corners;
    for (const D3DJournalVertex& v : draw.vertices) corners.emplace_back(v.x, v.y);
    return corners;
  }
};

TEST_F(D3DDrawing, UntexturedPrimitivesSendTheirVerticesAsTheyAre) {
  ClearJournal();
  // Fills are moved by half a pixel, since Direct3D 8 puts pixel centres on whole coordinates:
  // edges at 9.5 and 14.5 cover exactly columns 10 to 14.
  D3D().FillRect(Rect(10, 20, 5, 5), Color(255, 0, 0, 128), 0, nullptr);
  D3D().DrawLine(0, 0, 10, 0, Color(0, 255, 0), 0, nullptr);
  const Point points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The arguments 3, 4 are an offset added to each point, so (10, 10) arrives as (13, 14). Lines
  // and polygons get no half-pixel shift.
  D3D().FillPoly(points, 4, nullptr, Color(0, 0, 255), 0, 3, 4, nullptr);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 3u);

  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(draws[0].primitive_count, 2u);
  EXPECT_EQ(Corners(draws[0]),
            (std::vector<std::pair<float, float>>{{9.5f, 19.5f}, {14.5f, 19.5f}, {9.5f, 24.5f}, {14.5f, 24.5f}}));
  // Alpha 128 is the 0x80 on top, above full red.
  EXPECT_EQ(draws[0].vertices[0].diffuse, 0x80FF0000u);
  EXPECT_EQ(draws[0].vertices[0].rhw, 1.0f);
  EXPECT_EQ(draws[0].textures[0], nullptr);
  EXPECT_EQ(draws[0].fvf, 0x2C4u);
  EXPECT_EQ(draws[0].stride, 40u);

  EXPECT_EQ(draws[1].type, D3DPT_LINESTRIP);
  EXPECT_EQ(draws[1].primitive_count, 1u);
  EXPECT_EQ(Corners(draws[1]), (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}}));

  EXPECT_EQ(draws[2].type, D3DPT_TRIANGLEFAN);
  EXPECT_EQ(draws[2].primitive_count, 2u);
  EXPECT_EQ(Corners(draws[2]), (std::vector<std::pair<float, float>>{{3, 4}, {13, 4}, {13, 14}, {3, 14}}));
}

TEST_F(D3DDrawing, PolygonsOfFewerThanThreePointsDoNothingAtAll) {
  const Point points[] = {{0, 0}, {10, 0}};
  ClearJournal();
  // Counts 0, 1 and 2 must return before the device is prepared; a check made later would already
  // have opened a scene or set states.
  for (int count = 0; count < 3; ++count) D3D().FillPoly(points, count, nullptr, Color(1, 2, 3), 0, 0, 0, nullptr);
  EXPECT_TRUE(Journal().empty()) << "not even the device state";
}

TEST_F(D3DDrawing, ClippedPolygonsKeepTheHalfOpenRectangle) {
  // The square covers the whole clip, so what remains is the clip itself: x from 2 to 2 + 10 = 12,
  // y from 3 to 3 + 5 = 8. Every vertex must then lie on one of those edges in both directions.
  const Point points[] = {{-10, -10}, {30, -10}, {30, 30}, {-10, 30}};
  const Rect clip(2, 3, 10, 5);
  ClearJournal();
  D3D().FillPoly(points, 4, &clip, Color(1, 2, 3), 0, 0, 0, nullptr);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLEFAN);
  for (const D3DJournalVertex& v : draws[0].vertices) {
    EXPECT_TRUE(v.x == 2.0f || v.x == 12.0f) << v.x;
    EXPECT_TRUE(v.y == 3.0f || v.y == 8.0f) << v.y;
  }
}

TEST_F(D3DDrawing, EachDrawModeSetsItsBlendFactors) {
  struct Case {
    int mode;
    std::int64_t source, destination;
  };
  // Mode 0 mixes by the source's alpha, mode 1 adds the source scaled by its alpha, and mode 2
  // multiplies what is there by the source colour.
  const Case cases[] = {{0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                        {1, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                        {2, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
                        {5, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}};  // unknown modes keep PrepareDraw's
  for (const Case& c : cases) {
    ClearJournal();
    D3D().FillRect(Rect(0, 0, 2, 2), Color(9, 9, 9), c.mode, nullptr);
    const std::vector<D3DDrawRecord> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].render_states[D3DRS_SRCBLEND], c.source) << c.mode;
    EXPECT_EQ(draws[0].render_states[D3DRS_DESTBLEND], c.destination) << c.mode;
    EXPECT_EQ(draws[0].render_states[D3DRS_ALPHABLENDENABLE], 1u);
  }
  Graphics g(Screen());
  // ONE and ZERO differ from the default pair of mode 0, so finding them in the draw proves that
  // they came from the context.
  g.mSrcBlend = D3DBLEND_ONE;
  g.mDestBlend = D3DBLEND_ZERO;
  ClearJournal();
  D3D().FillRect(Rect(0, 0, 2, 2), Color(9, 9, 9), 0, &g);
  EXPECT_EQ(Draws()[0].render_states[D3DRS_SRCBLEND], D3DBLEND_ONE) << "mode 0 takes the context's factors";
  EXPECT_EQ(Draws()[0].render_states[D3DRS_DESTBLEND], D3DBLEND_ZERO);
}

TEST_F(D3DDrawing, TheFilterIsWrittenOnlyWhenTheWishChanges) {
  auto image = MakeImage(8, 8, 0xFFFFFFFFu);
  // Counts writes of the magnifying filter on whatever stage, leaving out the minifying one, so
  // that one change of filter is not counted twice.
  auto filterWrites = [&] {
    int writes = 0;
    for (const D3DJournalEntry& e : Journal())
      if (e.call == D3DCall::SetTextureStageState && e.state == D3DTSS_MAGFILTER) ++writes;
    return writes;
  };
  // Ends the scene that may be open, so that the next blit starts a new one and with it the fixed
  // state, including the point filter.
  D3D().Flush();
  ClearJournal();
  D3D().Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, nullptr, false);
  EXPECT_EQ(filterWrites(), 1) << "only the scene's own start writes point";
  ClearJournal();
  // The first of the two blits switches from point to linear; the second finds linear already set
  // and must write nothing.
  D3D().Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, nullptr, true);
  D3D().Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, nullptr, true);
  EXPECT_EQ(filterWrites(), 1);
  EXPECT_EQ(LastStageState(0, D3DTSS_MINFILTER), D3DTEXF_LINEAR);
}

TEST_F(D3DDrawing, ABlitDrawsOneQuadPerPieceItTouches) {
  auto image = MakeImage(100, 100, 0xFFFFFFFFu);
  ClearJournal();
  // A plain blit has the same half-pixel shift as a fill: 7 - 0.5 = 6.5 on the left and 6.5 + 100
  // = 106.5 on the right.
  D3D().Blt(image.get(), 7, 9, Rect(0, 0, 100, 100), Color::White, 0, nullptr, false);
  std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(Corners(draws[0]),
            (std::vector<std::pair<float, float>>{{6.5f, 8.5f}, {106.5f, 8.5f}, {6.5f, 108.5f}, {106.5f, 108.5f}}));
  // The 100 pixels sit in a texture 128 wide and high, so the far corner is at 100 / 128 = 0.78125
  // and not at 1.
  EXPECT_EQ(draws[0].vertices[3].tu, 0.78125f);
  EXPECT_EQ(draws[0].vertices[3].tv, 0.78125f);
  EXPECT_EQ(draws[0].textures[0], image->mTextureData->mPieces[0].texture);

  auto wide = MakeImage(300, 20, 0xFFFFFFFFu);
  ClearJournal();
  // Pieces meet at source x 256. The columns 250 to 269 therefore split into 6 from the first
  // piece and 14 from the second, and the seam lands at 6 - 0.5 = 5.5. Both quads must use that
  // same x, or a gap or an overlap would show.
  D3D().Blt(wide.get(), 0, 0, Rect(250, 0, 20, 20), Color::White, 0, nullptr, false);
  draws = Draws();
  ASSERT_EQ(draws.size(), 2u) << "the rectangle crosses a piece border";
  EXPECT_EQ(draws[0].textures[0], wide->mTextureData->mPieces[0].texture);
  EXPECT_EQ(draws[1].textures[0], wide->mTextureData->mPieces[1].texture);
  EXPECT_EQ(draws[0].vertices[1].x, 5.5f);
  EXPECT_EQ(draws[1].vertices[0].x, 5.5f) << "the parts meet";
}

TEST_F(D3DDrawing, TransformedBlitsPlaceAndClipTheirQuads) {
  auto image = MakeImage(10, 10, 0xFFFFFFFFu);
  const Rect clip(0, 0, 100, 100);
  ClearJournal();
  // The target spans x 20 to 40 and y 10 to 50, less half a pixel. Its vertices go down the left
  // side first, unlike the row order of a fill or a plain blit.
  D3D().StretchBlt(image.get(), Rect(20, 10, 20, 40), Rect(0, 0, 10, 10), clip, Color::White, 0, false, nullptr,
                   false);
  std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(Corners(draws[0]),
            (std::vector<std::pair<float, float>>{{19.5f, 9.5f}, {19.5f, 49.5f}, {39.5f, 9.5f}, {39.5f, 49.5f}}))
      << "TL, BL, TR, BR";
  EXPECT_EQ(draws[0].stage_states[0][D3DTSS_MAGFILTER], D3DTEXF_LINEAR);

  ClearJournal();
  // The first flag mirrors and the last asks for the fast stretch. Vertex 0 still belongs to the
  // source's top-left corner, which mirroring puts at 20 + 20 - 0.5 = 39.5.
  D3D().StretchBlt(image.get(), Rect(20, 10, 20, 20), Rect(0, 0, 10, 10), clip, Color::White, 0, true, nullptr,
                   true);
  draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].vertices[0].x, 39.5f) << "mirrored: source x 0 lands at the right";
  EXPECT_EQ(draws[0].stage_states[0][D3DTSS_MAGFILTER], D3DTEXF_POINT) << "fast stretch";

  ClearJournal();
  D3D().StretchBlt(image.get(), Rect(150, 150, 10, 10), Rect(0, 0, 10, 10), clip, Color::White, 0, false, nullptr,
                   false);
  EXPECT_TRUE(Draws().empty()) << "wholly outside the clip: clipped to nothing";

  ClearJournal();
  D3D().BltRotated(image.get(), 30, 20, clip, Color::White, 0, 0.5, 5, 5, Rect(0, 0, 10, 10), nullptr);
  draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // Vertices 0 and 3 are opposite corners, so their midpoint stays put whatever the angle: 30 + 5
  // - 0.5 = 34.5 and 20 + 5 - 0.5 = 24.5. The tolerance allows for rounding in the rotation.
  const float cx = (draws[0].vertices[0].x + draws[0].vertices[3].x) / 2;
  const float cy = (draws[0].vertices[0].y + draws[0].vertices[3].y) / 2;
  EXPECT_NEAR(cx, 34.5f, 1e-4) << "turned about its centre";
  EXPECT_NEAR(cy, 24.5f, 1e-4);
}

TEST_F(D3DDrawing, CentredMatrixBlitsHaveNoHalfPixelShift) {
  auto image = MakeImage(10, 6, 0xFFFFFFFFu);
  Matrix3 identity;
  ClearJournal();
  // With the last argument true, (20, 30) is the centre of the 10 by 6 picture, so its edges lie
  // at 20 - 5 = 15, 20 + 5 = 25, 30 - 3 = 27 and 30 + 3 = 33.
  D3D().BltTransformed(image.get(), nullptr, Color::White, 0, Rect(0, 0, 10, 6), identity, false, nullptr, 20, 30,
                       true);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(Corners(draws[0]), (std::vector<std::pair<float, float>>{{15, 27}, {15, 33}, {25, 27}, {25, 33}}));

  // The clip ends at x 25, just where the quad does. The right edge is exclusive, so a corner at
  // 25 counts as outside, although nothing visible is cut off.
  const Rect clip(0, 0, 25, 40);
  ClearJournal();
  D3D().BltTransformed(image.get(), &clip, Color::White, 0, Rect(0, 0, 10, 6), identity, false, nullptr, 20, 30,
                       true);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].type, D3DPT_TRIANGLEFAN) << "a corner on the clip's right edge goes through the clipper";
}

TEST_F(D3DDrawing, TheScreenImageHandsEveryDrawToTheDevice) {
  auto image = MakeImage(16, 16, 0xFFFFFFFFu);
  Graphics g(Screen());
  ClearJournal();
  g.SetColor(Color(1, 2, 3));
  g.FillRect(0, 0, 4, 4);
  g.DrawLine(0, 0, 5, 5);
  g.DrawImage(image.get(), 3, 4);
  g.DrawImageF(image.get(), 3.5f, 4.5f);
  g.DrawImageRotated(image.get(), 10, 10, 0.3, 8, 8, nullptr);
  g.DrawImage(image.get(), Rect(0, 0, 32, 8), Rect(0, 0, 16, 16));
  g.DrawImageMirror(image.get(), 5, 5, true);
  // One draw for each of the seven calls. This holds because the 16 by 16 image fits in a single
  // piece; a larger one could give several quads per blit.
  EXPECT_EQ(Draws().size(), 7u);
}

}  // namespace
}  // namespace d3d_test
