// Software fills and lines of in-memory images, with their exact arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "display_test_support.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;
using display_test::PixelAt;
using display_test::Pixels;

TEST(SoftwareFill, OpaqueFillsStoreTheColourOnlyInsideTheRectangle) {
  auto image = MakeImage(6, 5, 0x11223344u);
  image->FillRect(Rect(1, 1, 3, 2), Color(10, 20, 30), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(PixelAt(*image, x, y), x >= 1 && x < 4 && y >= 1 && y < 3 ? 0xFF0A141Eu : 0x11223344u) << x << "," << y;
}

TEST(SoftwareFill, TranslucentFillsBlendWithTheExactRounding) {
  auto image = MakeImage(3, 1, std::vector<std::uint32_t>{0xFF000000, 0x00000000, 0x80FFFFFF});
  const int changes = image->mChangeCount;
  image->FillRect(Rect(0, 0, 3, 1), Color(255, 0, 0, 128), 1);  // additive fills are drawn as normal ones
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFF7F0000, 0x80FE0000, 0xBFFF5555}));
  image->FillRect(Rect(0, 0, 3, 1), Color(0, 0, 255, 0), 0);  // alpha 0: as it was
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFF7F0000, 0x80FE0000, 0xBFFF5555}));
  auto clear = MakeImage(1, 1, 0x00FFFFFFu);
  clear->FillRect(Rect(0, 0, 1, 1), Color(0, 0, 255, 0), 0);
  EXPECT_EQ(Pixels(*clear), std::vector<std::uint32_t>{0}) << "transparent under a zero alpha becomes 0";
  EXPECT_EQ(image->mChangeCount, changes + 2);
}

TEST(SoftwareFill, EraseAndClear) {
  auto image = MakeImage(3, 2, 0xFFFFFFFFu);
  image->EraseRect(Rect(1, 0, 5, 1));
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFFFFFFFF, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
  image->ClearBits();
  EXPECT_EQ(Pixels(*image), std::vector<std::uint32_t>(6, 0u));
}

TEST(SoftwareFill, CoverageWeightsEachPixelOfTheSpan) {
  auto image = MakeImage(4, 2, 0xFF000000u);
  const std::uint8_t coverage[] = {0, 255, 128, 64, 9, 9, 9, 9};
  const Span span{0, 0, 3};
  image->FillSpansCoverage(&span, 1, Color(255, 255, 255), 1, coverage, 0, 0, 4, 2);
  // Coverage 0 gives alpha 0; 255 gives 255, which over black stores 254; 128 gives 128.
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFF000000, 0xFFFEFEFE, 0xFF7F7F7F, 0xFF000000, 0xFF000000,
                                                          0xFF000000, 0xFF000000, 0xFF000000}));
}

TEST(SoftwareFill, CoverageIsNeverReadOutsideItsMap) {
  auto image = MakeImage(8, 4, 0xFF000000u);
  const std::uint8_t coverage[4] = {255, 255, 255, 255};  // a 2 × 2 map at (3, 1)
  const Span spans[] = {{1, 0, 8}, {2, 4, 3}, {3, 3, 2}, {-1, 3, 2}};
  image->FillSpansCoverage(spans, 4, Color(255, 255, 255), 0, coverage, 3, 1, 2, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool painted = (y == 1 && (x == 3 || x == 4)) || (y == 2 && x == 4);
      EXPECT_EQ(PixelAt(*image, x, y), painted ? 0xFFFEFEFEu : 0xFF000000u) << x << "," << y;
    }
}

TEST(SoftwareLine, StraightLinesAreFills) {
  auto image = MakeImage(10, 10, 0xFF000000u);
  image->DrawLine(7, 5, 2, 5, Color(255, 0, 0, 255), 1);
  image->DrawLine(1, 8, 1, 6.5, Color(0, 255, 0, 255), 0);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(*image, x, 5), x >= 2 && x <= 7 ? 0xFFFF0000u : 0xFF000000u) << x;
  EXPECT_EQ(PixelAt(*image, 1, 6), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(*image, 1, 8), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(*image, 1, 9), 0xFF000000u);
}

// An opaque line keeps the channels' rounding of c × 255 / 256: white is stored as 0xFFFEFEFE.
TEST(SoftwareLine, OpaqueWhiteIsStoredOneStepBelowWhite) {
  auto image = MakeImage(4, 2, 0u);
  image->DrawLine(0, 0, 3, 1, Color::White, 0);
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFFFEFEFE, 0xFFFEFEFE, 0, 0, 0, 0, 0xFFFEFEFE, 0xFFFEFEFE}));
}

TEST(SoftwareLine, TranslucentAndAdditiveLines) {
  auto image = MakeImage(3, 3, 0x80F00000u);
  image->DrawLine(0, 0, 2, 1, Color(255, 0, 0, 255), 1);
  EXPECT_EQ(PixelAt(*image, 0, 0), 0xFFFF0000u) << "saturated red, alpha 255";
  auto dark = MakeImage(3, 3, 0x00204060u);
  dark->DrawLine(0, 0, 2, 1, Color(255, 255, 255, 128), 0);
  // (d × 128 + 0x7F…) >> 8 plus the line colour ((255 × 128 + 128) >> 8 = 128, then × 255 / 256 = 127).
  EXPECT_EQ(PixelAt(*dark, 0, 0), 0xFF8F9FAFu);
  const int changes = dark->mChangeCount;
  dark->DrawLine(0, 0, 2, 1, Color::White, 2);
  EXPECT_EQ(dark->mChangeCount, changes + 1) << "another mode draws nothing but counts a change";
}

TEST(SoftwareLine, SteepLinesStepColumns) {
  auto image = MakeImage(2, 4, 0u);
  image->DrawLine(0, 0, 1, 3, Color(0, 0, 255), 0);
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFF0000FE, 0, 0xFF0000FE, 0, 0, 0xFF0000FE, 0, 0xFF0000FE}));
}

TEST(SoftwareLine, SmoothLinesWeightTwoPixelsPerStep) {
  auto image = MakeImage(4, 3, 0xFF000000u);
  image->DrawLineSmooth(0, 0, 3, 1, Color::White, 0);
  // Step 0x5555: the second pixel under the main one takes the rest of the weight;
  // at the end the error is 0xFFFF, so the last main pixel has weight 0.
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0xFFFEFEFE, 0xFFA9A9A9, 0xFF545454, 0xFF000000,
                                                          0xFF000000, 0xFF545454, 0xFFA9A9A9, 0xFFFEFEFE,
                                                          0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
  const std::vector<std::uint32_t> before = Pixels(*image);
  const int changes = image->mChangeCount;
  image->DrawLineSmooth(0, 0, 3, 2, Color::White, 1);
  EXPECT_EQ(Pixels(*image), before);
  EXPECT_EQ(image->mChangeCount, changes + 1);
}

// The smooth walk moves a row per step when the slope passes 1; ending on the
// image's last row it would paint a row below the image (the sanitizer
// preset catches the write), so every pixel is tested against the image.
TEST(SoftwareLine, SmoothLinesDriftingPastTheirEndStayInside) {
  auto image = MakeImage(3, 2, 0xFF000000u);
  image->DrawLineSmooth(0.99, 0, 2.0, 1.99, Color::White, 0);
  EXPECT_EQ(image->GetBits()[6], MemoryImage::BitsGuard);
  EXPECT_NE(PixelAt(*image, 1, 1), 0xFF000000u);
}

TEST(SoftwareLine, LinesReachingOutsideTheImageAreCut) {
  auto image = MakeImage(5, 5, 0u);
  image->DrawLine(-100, -100, 1e9, 1e9, Color::White, 0);
  image->DrawLineSmooth(-3, 7, 9, -2, Color::White, 0);
  image->DrawLine(2, 1e300, 2, -1e300, Color::White, 0);
  image->DrawLine(std::nan(""), 0, 3, 3, Color::White, 0);
  EXPECT_EQ(image->GetBits()[25], MemoryImage::BitsGuard);
  EXPECT_EQ(PixelAt(*image, 4, 4), 0xFFFEFEFEu);
  EXPECT_EQ(PixelAt(*image, 2, 0), 0xFFFFFFFFu) << "the vertical one, cut to the image";
}

}  // namespace
