// Direct3D images: their drawing slots clip or pass on what they are given
// and hand it to the device, with linked sub-images resolved to their parent.
#include <gtest/gtest.h>

#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/D3DImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/Transform.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Draws from a 64 by 64 source into a 100 by 100 Direct3D image by calling the image's own slots,
// and reads the outcome from the device's journal. The display comes first in SetUp, because the
// target is made over its device interface.
class D3DImageSlots : public D3DPathTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    target = std::make_unique<D3DImage>(app.get(), &D3D());
    target->Create(100, 100);
    source = MakeImage(64, 64, 0xFFFFFFFFu);
  }

  std::unique_ptr<D3DImage> target;
  std::unique_ptr<MemoryImage> source;
};

TEST_F(D3DImageSlots, BltIsClippedToTheImage) {
  ClearJournal();
  // Ten columns and five rows fall outside the image, so the source starts at (10, 5) and 50 - 10
  // = 40 by 40 - 5 = 35 pixels remain. The usual half-pixel shift then puts the corner at -0.5.
  target->Blt(source.get(), -10, -5, Rect(0, 0, 50, 40), Color::White, 0);
  std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].vertices[0].x, -0.5f) << "drawn at (0, 0)";
  EXPECT_EQ(draws[0].vertices[0].y, -0.5f);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].tu, 10.0f / 64) << "from source (10, 5)";
  EXPECT_FLOAT_EQ(draws[0].vertices[0].tv, 5.0f / 64);
  EXPECT_EQ(draws[0].vertices[3].x, 39.5f) << "40 wide";
  EXPECT_EQ(draws[0].vertices[3].y, 34.5f) << "35 high";

  ClearJournal();
  target->Blt(source.get(), 200, 0, Rect(0, 0, 50, 40), Color::White, 0);
  EXPECT_TRUE(Journal().empty()) << "wholly outside: the device is not even prepared";
}

TEST_F(D3DImageSlots, BltFTakesThePlainBlitWhenTheClipLeavesItWhole) {
  ClearJournal();
  // The picture spans 10.5 to 30.5, well inside the clip, so it goes out as a plain strip starting
  // at 10.5 - 0.5 = 10. The fractional position calls for the linear filter.
  target->BltF(source.get(), 10.5f, 10.5f, Rect(0, 0, 20, 20), Rect(0, 0, 100, 100), Color::White, 0);
  std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(draws[0].vertices[0].x, 10.0f);
  EXPECT_EQ(draws[0].stage_states[0][D3DTSS_MAGFILTER], D3DTEXF_LINEAR);

  ClearJournal();
  // From 90 to 110 the picture crosses the clip's right edge at 100, so it is cut as a polygon and
  // sent as a fan.
  target->BltF(source.get(), 90, 10, Rect(0, 0, 20, 20), Rect(0, 0, 100, 100), Color::White, 0);
  draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLEFAN) << "partly inside: the clipping blit";
  for (const D3DJournalVertex& v : draws[0].vertices) EXPECT_LE(v.x, 100.0f);

  ClearJournal();
  // Only the absence of draws is checked here, not an empty journal as for Blt.
  target->BltF(source.get(), 150, 10, Rect(0, 0, 20, 20), Rect(0, 0, 100, 100), Color::White, 0);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(D3DImageSlots, BltMirrorIsNotClippedToTheImage) {
  ClearJournal();
  // The mirrored picture runs from 90 to 90 + 30 = 120, beyond the width of 100. It is sent whole,
  // with its source's left edge at 120 - 0.5 = 119.5.
  target->BltMirror(source.get(), 90, 0, Rect(0, 0, 30, 10), Color::White, 0);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].vertices[0].x, 119.5f) << "source x 0 lands at the right, past the image";
}

TEST_F(D3DImageSlots, LinkedSubImagesDrawFromTheirParentWithTheirFactors) {
  std::vector<std::uint32_t> pixels(256 * 128, 0xFFFFFFFFu);
  pixels.back() = 0xFF000000u;  // two colours: a picture of one draws untextured
  auto parent = MakeImage(256, 128, pixels);
  Image sub;
  // The link covers a quarter of the parent's width and half its height. A vertex's u becomes 64 /
  // 256 + u * 64 / 256, so 0 gives 0.25 and 1 gives 0.5; v becomes v * 64 / 128.
  sub.SetLink(parent.get(), Rect(64, 0, 64, 64));
  TriVertex triangle[1][3] = {};
  triangle[0][1].x = 10;
  triangle[0][1].u = 1;
  triangle[0][2].y = 10;
  triangle[0][2].v = 1;
  Graphics g(target.get());
  ClearJournal();
  g.DrawTrianglesTex(&sub, triangle, 1);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // The texture must be the parent's, as the sub-image draws from the parent's pixels.
  EXPECT_EQ(draws[0].textures[0], parent->mTextureData->mPieces[0].texture);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].tu, 0.25f) << "u offset 64 / 256";
  EXPECT_FLOAT_EQ(draws[0].vertices[1].tu, 0.5f) << "u scale 64 / 256";
  EXPECT_FLOAT_EQ(draws[0].vertices[2].tv, 0.5f) << "v scale 64 / 128";

  ClearJournal();
  target->Blt(&sub, 0, 0, Rect(0, 0, 64, 64), Color::White, 0);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FLOAT_EQ(Draws()[0].vertices[0].tu, 0.25f) << "a blit from the parent at the link's offset";
}

TEST_F(D3DImageSlots, TrianglesAreCutToTheClipWithBothTexturePairs) {
  auto linked = MakeImage(64, 64, 0xFFFFFFFFu);
  TriVertex triangle[1][3] = {};
  // Both texture pairs run from 0 to 1 along the 90-pixel legs, so after any cut u must equal x /
  // 90 in either pair.
  triangle[0][0] = {0, 0, 0, 1, 0, 0, 0, 0};
  triangle[0][1] = {90, 0, 0, 1, 1, 0, 1, 0};
  triangle[0][2] = {0, 90, 0, 1, 0, 1, 0, 1};
  Graphics g(target.get());
  g.SetLinkedTexture(linked.get());
  // Leaves x from 10 to 40 and y from 20 to 60. The long side, where x + y = 90, cuts off the
  // corner (40, 60) but not (40, 20) or (10, 60), so the result has five corners: more than the
  // three sent in.
  g.ClipRect(10, 20, 30, 40);
  ClearJournal();
  g.DrawTrianglesTex(source.get(), triangle, 1);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_GT(draws[0].vertices.size(), 3u) << "the fan of the cut";
  for (const D3DJournalVertex& v : draws[0].vertices) {
    EXPECT_TRUE(v.x >= 10 && v.x <= 40 && v.y >= 20 && v.y <= 60) << v.x << ", " << v.y;
    EXPECT_FLOAT_EQ(v.tu, v.x / 90) << "the first pair interpolated";
    EXPECT_FLOAT_EQ(v.tu2, v.tu) << "and the second the same way";
    EXPECT_FLOAT_EQ(v.tv2, v.tv);
  }
}

TEST_F(D3DImageSlots, EverySlotReachesTheDeviceAndNothingWithoutOne) {
  const Point points[] = {{0, 0}, {10, 0}, {0, 10}};
  // Calls eight slots once each and returns the answer of the polygon fill. The order matters
  // below, where draws 1 and 2 are taken as the two line slots.
  auto drawAll = [&] {
    target->FillRect(Rect(0, 0, 5, 5), Color(1, 2, 3), 0);
    target->DrawLine(0, 0, 9, 9, Color(1, 2, 3), 0);
    target->DrawLineSmooth(0, 0, 9, 9, Color(1, 2, 3), 0);
    target->BltRotated(source.get(), 20, 20, Rect(0, 0, 8, 8), Rect(0, 0, 100, 100), Color::White, 0, 0.5, 4, 4);
    target->StretchBlt(source.get(), Rect(0, 0, 30, 30), Rect(0, 0, 8, 8), Rect(0, 0, 100, 100), Color::White, 0,
                       false);
    target->MirrorStretchBlt(source.get(), Rect(0, 0, 30, 30), Rect(0, 0, 8, 8), Rect(0, 0, 100, 100),
                             Color::White, 0, false);
    target->BltMatrix(source.get(), 50, 50, Matrix3(), Rect(0, 0, 100, 100), Color::White, 0, Rect(0, 0, 8, 8), true);
    return target->FillPolygon(points, 3, nullptr, Color(1, 2, 3), 0, 0, 0, false);
  };
  ClearJournal();
  EXPECT_TRUE(drawAll());
  const std::vector<D3DDrawRecord> draws = Draws();
  // Each slot gives exactly one draw, as the small source rectangles stay within a single piece.
  ASSERT_EQ(draws.size(), 8u);
  EXPECT_EQ(draws[1].vertices[1].x, draws[2].vertices[1].x) << "both line slots draw the same line";

  // An image without an interface must refuse the polygon and return false, not reach for a
  // device.
  D3DImage detached(app.get(), nullptr);
  detached.Create(10, 10);
  EXPECT_FALSE(detached.FillPolygon(points, 3, nullptr, Color(1, 2, 3), 0, 0, 0, false));
  // Attaches the image to the display's interface again, which the last check confirms.
  detached.ReapplyForms();
  EXPECT_EQ(detached.Interface(), &D3D()) << "the display's interface again";
}

}  // namespace
}  // namespace d3d_test
