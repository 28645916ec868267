// Rotated, fractional and stretched software blits.
#include <gtest/gtest.h>

#include <numbers>

#include "display_test_support.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;
using display_test::MakeOpaqueCanvas;
using display_test::PixelAt;
using display_test::Pixels;

// Every texel (column x, row y) a different opaque colour.
std::unique_ptr<MemoryImage> Grid(int width, int height) {
  // Red follows the column and green the row, so a drawn pixel tells which texel it came from:
  // texel (2, 1) has red 100 and green 60. Both stay within a byte up to index 5, where they reach
  // 220.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(Argb(255, 40 * x + 20, 40 * y + 20, 100));
  // The pixels were pushed row by row, the order in which PixelAt indexes them.
  return MakeImage(width, height, pixels);
}

// A fully opaque texel at a whole position carries the weight 254 of 256.
std::uint32_t Weighted254(std::uint32_t texel) {
  // Each channel is scaled in place and rounded down, so 100 becomes 100 × 254 >> 8 = 99. The
  // alpha is left out of this and set to 255 below.
  auto channel = [texel](int shift) { return ((texel >> shift & 0xFF) * 254 >> 8) << shift; };
  return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

// At angle 0 and a whole position each pixel comes from the texel at its place,
// but the first and last source columns and the last row are not drawn.
TEST(SoftwareRotate, AngleZeroDropsTheEdgeColumnsAndTheLastRow) {
  auto source = Grid(4, 3);
  // With angle 0 the fractional entry and the rotating entry must give the same picture, so one
  // expectation serves both.
  for (bool fractionalEntry : {false, true}) {
    auto canvas = MakeOpaqueCanvas(8, 8, 0xFF000000u);
    if (fractionalEntry)
      canvas->BltF(source.get(), 2, 2, Rect(0, 0, 4, 3), Rect(0, 0, 8, 8), Color::White, 0);
    else
      canvas->BltRotated(source.get(), 2, 2, Rect(0, 0, 4, 3), Rect(0, 0, 8, 8), Color::White, 0, 0.0, 0, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The image is placed at (2, 2), so subtracting 2 turns a canvas pixel into its texel.
        // Canvas columns 3 and 4 and rows 2 and 3 are the drawn ones.
        const int u = x - 2, v = y - 2;
        const bool drawn = u >= 1 && u <= 2 && v >= 0 && v <= 1;
        // The conditional reads the source only where drawn holds, which keeps u and v inside the
        // 4 × 3 grid.
        EXPECT_EQ(PixelAt(*canvas, x, y), drawn ? Weighted254(PixelAt(*source, u, v)) : 0xFF000000u) << x << "," << y;
      }
  }
  // In an image one pixel wide the first and the last column are the same one, so dropping the
  // edges leaves nothing.
  auto thin = Grid(1, 5);
  auto canvas = MakeOpaqueCanvas(8, 8, 0xFF000000u);
  canvas->BltRotated(thin.get(), 2, 2, Rect(0, 0, 1, 5), Rect(0, 0, 8, 8), Color::White, 0, 0.0, 0, 0);
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>(64, 0xFF000000u)) << "one pixel wide: nothing";
  // Pins the helper itself: 255 × 254 >> 8 = 253, which is 0xFD.
  EXPECT_EQ(Weighted254(0xFFFFFFFF), 0xFFFDFDFDu);
}

// A positive angle turns counter-clockwise on screen: the top row goes to the
// left column, its left end at the bottom.
TEST(SoftwareRotate, QuarterTurnAboutTheCentre) {
  auto source = Grid(4, 4);
  auto canvas = MakeOpaqueCanvas(32, 32, 0xFF000000u);
  // The centre (2, 2) is relative to the image, so with the image at (10, 10) the turn is about
  // canvas point (12, 12). One step right on the canvas is then one step down in the source, and
  // one step down is one step left.
  canvas->BltRotated(source.get(), 10, 10, Rect(0, 0, 4, 4), Rect(0, 0, 32, 32), Color::White, 0,
                     std::numbers::pi / 2, 2, 2);
  EXPECT_EQ(PixelAt(*canvas, 11, 12), Weighted254(PixelAt(*source, 2, 1)));
  EXPECT_EQ(PixelAt(*canvas, 12, 12), Weighted254(PixelAt(*source, 2, 2)));
  EXPECT_EQ(PixelAt(*canvas, 11, 13), Weighted254(PixelAt(*source, 1, 1)));
  EXPECT_EQ(PixelAt(*canvas, 12, 13), Weighted254(PixelAt(*source, 1, 2)));
  // Only the inner 2 × 2 texels are drawn, so the four pixels checked above must be the only ones
  // that changed.
  int drawn = 0;
  for (std::uint32_t p : Pixels(*canvas)) drawn += p != 0xFF000000u;
  EXPECT_EQ(drawn, 4);
}

// The 4 × 2 rectangle turns about its own top left corner at (10, 10). Its long side then points
// up, giving x 10 to 12 and y 6 to 10. The tolerance is needed because the cosine of a rounded pi
// / 2 is not exactly 0.
TEST(SoftwareRotate, BoundsAreTurnedPlacedAndClipped) {
  DRect bounds;
  ASSERT_TRUE(RotatedBounds(10, 10, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), std::numbers::pi / 2, 0, 0, bounds));
  EXPECT_NEAR(bounds.x, 10, 1e-5);
  EXPECT_NEAR(bounds.y, 6, 1e-5);
  EXPECT_NEAR(bounds.width, 2, 1e-5);
  EXPECT_NEAR(bounds.height, 4, 1e-5);
  // Unturned at x = 200 the rectangle lies wholly right of the clip, which ends at 100, and the
  // result says there is nothing to draw.
  EXPECT_FALSE(RotatedBounds(200, 10, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), 0, 0, 0, bounds));
}

TEST(SoftwareRotate, NothingOutsideTheClipOrFromOutsideTheSource) {
  auto source = Grid(16, 16);
  auto canvas = MakeOpaqueCanvas(20, 20, 0xFF000000u);
  // The source rectangle reaches past the 16 × 16 image on every side, while the clip allows only
  // columns and rows 5 to 10.
  canvas->BltRotated(source.get(), 0, 0, Rect(-8, -8, 40, 40), Rect(5, 5, 6, 6), Color(255, 0, 0, 99), 1, 0.7, 3, 9);
  // A position far beyond the range of an int must not wrap round onto the canvas.
  canvas->BltRotated(source.get(), 1e30f, 0, Rect(0, 0, 16, 16), Rect(0, 0, 20, 20), Color::White, 0, 0.1, 0, 0);
  // The sine and cosine of an infinite angle are not numbers, and the clip is larger than the
  // canvas. Neither may lead to a write outside the pixels.
  canvas->BltRotated(source.get(), 0, 0, Rect(0, 0, 16, 16), Rect(-50, -50, 500, 500), Color::White, 0,
                     std::numeric_limits<double>::infinity(), 0, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The last two calls have clips covering the whole canvas, so anything they drew outside the
      // first call's 6 × 6 clip would show here.
      if (x < 5 || x >= 11 || y < 5 || y >= 11) {
        EXPECT_EQ(PixelAt(*canvas, x, y), 0xFF000000u) << x << "," << y;
      }
    }
  }
  // Index 400 is 20 × 20, the word just past the last pixel. A write running over the end would
  // destroy the guard value there.
  EXPECT_EQ(canvas->GetBits()[400], MemoryImage::BitsGuard);
}

// The arguments are source, clip and destination, in that order. Half of the 20 wide destination
// is visible, so half of the 8 source columns remain: 0 to 3 normally, 4 to 7 when mirrored. A
// clip that misses the destination returns false.
TEST(SoftwareStretch, ClippingTakesTheSourceFromTheVisibleSide) {
  DRect src;
  Rect dest;
  ASSERT_TRUE(ClipStretch(Rect(0, 0, 8, 4), Rect(0, 0, 10, 10), Rect(0, 0, 20, 10), src, dest));
  EXPECT_EQ(dest, Rect(0, 0, 10, 10));
  EXPECT_EQ(src, DRect(0, 0, 4, 4));
  ASSERT_TRUE(ClipStretchMirror(Rect(0, 0, 8, 4), Rect(0, 0, 10, 10), Rect(0, 0, 20, 10), src, dest));
  EXPECT_EQ(src, DRect(4, 0, 4, 4));
  EXPECT_FALSE(ClipStretch(Rect(0, 0, 8, 4), Rect(30, 0, 10, 10), Rect(0, 0, 20, 10), src, dest));
}

TEST(SoftwareStretch, FastStretchRepeatsTexels) {
  auto source = Grid(2, 2);
  auto canvas = MakeOpaqueCanvas(4, 4, 0xFF000000u);
  canvas->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 7, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t texel = PixelAt(*source, x / 2, y / 2);
      // The stretch weighs a texel with 255 of 256, not the 254 of the rotated path, so 100
      // becomes 99 here too but 255 becomes 254.
      auto channel = [texel](int shift) { return ((texel >> shift & 0xFF) * 255 >> 8) << shift; };
      EXPECT_EQ(PixelAt(*canvas, x, y), 0xFF000000 | channel(16) | channel(8) | channel(0)) << x << "," << y;
    }
  const std::vector<std::uint32_t> before = Pixels(*canvas);
  const int changes = canvas->mChangeCount;
  // A colour other than white leaves the pixels alone, yet the call still counts as a change of
  // the image.
  canvas->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color(9, 9, 9), 0, true);
  EXPECT_EQ(Pixels(*canvas), before) << "only white draws";
  EXPECT_EQ(canvas->mChangeCount, changes + 1);
}

TEST(SoftwareStretch, FilteredShrinkAveragesBlocks) {
  std::vector<std::uint32_t> pixels(16);
  const std::uint32_t quadrants[4] = {0xFF204060, 0xFF80A0C0, 0xFF102030, 0xFFF0E0D0};
  // Each quadrant is a uniform 2 × 2 block, so its average is its own colour. Any weight taken
  // from a neighbouring block would show as a different value.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = quadrants[(y / 2) * 2 + x / 2];
  auto source = MakeImage(4, 4, pixels);
  auto canvas = MakeImage(2, 2, 0x00000000u);
  canvas->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White, 0, false);
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t q = quadrants[i];
    auto channel = [q](int shift) { return ((q >> shift & 0xFF) * 255 >> 8) << shift; };
    EXPECT_EQ(PixelAt(*canvas, i % 2, i / 2), 0xFF000000 | channel(16) | channel(8) | channel(0)) << i;
  }
  // Mode 3 stores the averaged colour without the 255 of 256 scaling, so the quadrant colours come
  // back exactly and nothing of the old fill remains.
  auto replaced = MakeImage(2, 2, 0x12345678u);
  replaced->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White, 3, false);
  EXPECT_EQ(Pixels(*replaced), (std::vector<std::uint32_t>(quadrants, quadrants + 4))) << "mode 3 replaces";
}

// Mode 3 keeps the blend scaling out of the result, so the columns show the filter weights alone.
// The outer columns fall exactly on the two source texels.
TEST(SoftwareStretch, FilteredEnlargeBlendsNeighbours) {
  auto source = MakeImage(2, 1, std::vector<std::uint32_t>{0xFF000000, 0xFFFFFFFF});
  auto canvas = MakeImage(4, 1, 0xFF000000u);
  canvas->StretchBlt(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 3, false);
  // Columns at 0, 1/3, 2/3 and 1 of the way: the right texel weighs 257 − trunc((1 − f) × 257),
  // 86 and 172, and 255 × 86 × 256 >> 16 = 85, 255 × 172 × 256 >> 16 = 171.
  EXPECT_EQ(Pixels(*canvas), (std::vector<std::uint32_t>{0xFF000000, 0xFF555555, 0xFFABABAB, 0xFFFFFFFF}));
}

TEST(SoftwareStretch, SourcesAndClipsBeyondTheImagesAreCut) {
  auto source = Grid(4, 4);
  for (bool fast : {false, true}) {
    auto canvas = MakeOpaqueCanvas(6, 6, 0xFF000000u);
    canvas->StretchBlt(source.get(), Rect(-3, -3, 40, 40), Rect(-5, -5, 30, 30), Rect(-100, -100, 1000, 1000),
                       Color::White, 0, fast);
    // A destination of width 0 has no columns to step through and must be handled without harm.
    canvas->StretchBlt(source.get(), Rect(2, 2, 0, 9), Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0, fast);
    // The source is the last texel of the grid, enlarged to 6 × 6, so a filter reaching for its
    // right or lower neighbour would leave the image.
    canvas->StretchBlt(source.get(), Rect(0, 0, 6, 6), Rect(3, 3, 1, 1), Rect(0, 0, 6, 6), Color::White, 0, fast);
    // Index 36 is 6 × 6, the guard word behind the last pixel.
    EXPECT_EQ(canvas->GetBits()[36], MemoryImage::BitsGuard);
  }
}

}  // namespace
