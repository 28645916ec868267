#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/Graphics.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

// Every channel at its maximum in the format.
std::uint32_t AllOnes(const Format& format) { return format.bits == 32 ? 0xFFFFFF : format.is555 ? 0x7FFF : 0xFFFF; }

TEST_P(SurfaceTest, FillsWriteTheFormatsOwnRounding) {
  auto image = screen.SurfaceImage(4, 2, Argb(255, 0, 0, 0));
  image->FillRect(Rect(0, 0, 2, 1), Color(255, 255, 255), 0);
  // 16 bits round up to all ones; 32 bits scale by 255/256.
  EXPECT_EQ(SurfaceWord(*image, 1, 0), GetParam().bits == 32 ? 0xFEFEFEu : AllOnes(GetParam()));
  EXPECT_EQ(SurfaceWord(*image, 2, 0), 0u);
  image->FillRect(Rect(0, 0, 4, 2), Color(0, 0, 0, 0), 0);  // alpha 0 changes nothing
  EXPECT_EQ(SurfaceWord(*image, 1, 0), GetParam().bits == 32 ? 0xFEFEFEu : AllOnes(GetParam()));
  // An additive fill saturates each channel at its maximum.
  image->FillRect(Rect(0, 1, 4, 1), Color(200, 200, 200), 1);
  image->FillRect(Rect(0, 1, 4, 1), Color(100, 100, 100), 1);
  EXPECT_EQ(SurfaceWord(*image, 3, 1), AllOnes(GetParam()));
}

// A translucent fill of 8-8-8 pixels, checked pixel by pixel against the
// channel arithmetic: the colour's share plus the kept part, top byte 0.
// Rectangles of every width up to nine, from an odd column, cover whole
// groups of pixels and the pixels left over at a row's end.
TEST(SurfaceFill, TranslucentFillsOfEightBitChannelsKeepTheirArithmetic) {
  SurfaceDisplay screen(k8888);
  constexpr int kWidth = 11;
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < kWidth * 2; ++i) pixels.push_back(i % 3 == 0 ? 0xFFFFFFFFu : i % 3 == 1 ? 0xFF000000u : 0xFF123456u + i);
  auto expected = [](std::uint32_t pixel, const Color& color) {
    const auto a = static_cast<std::uint32_t>(color.alpha);
    auto channel = [&](int value, int shift) {
      const std::uint32_t kept = pixel >> shift & 0xFF;
      return (((static_cast<std::uint32_t>(value) * a + 127) >> 8) + ((kept * (256 - a)) >> 8)) << shift;
    };
    return channel(color.red, 16) | channel(color.green, 8) | channel(color.blue, 0);
  };
  for (const int alpha : {0, 1, 128, 254})
    for (int width = 1; width <= 9; ++width) {
      auto image = screen.Image(kWidth, 2, pixels);
      image->mWantSurface = true;
      image->DropBits();
      const Color color(255, 0, 77, alpha);
      image->FillRect(Rect(1, 0, width, 2), color, 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const std::uint32_t before = pixels[y * kWidth + x] & 0xFFFFFF;
          const bool inside = x >= 1 && x <= width;
          ASSERT_EQ(SurfaceWord(*image, x, y) & (inside ? 0xFFFFFFFFu : 0xFFFFFFu),
                    inside ? expected(before, color) : before)
              << "alpha " << alpha << ", width " << width << ", pixel " << x << ", " << y;
        }
    }
}

TEST_P(SurfaceTest, AnUnknownDrawModeDrawsNothingButDropsTheCopies) {
  auto image = screen.Image(2, 2, Argb(255, 0, 0, 0));
  ASSERT_TRUE(image->CreateSurfaceFromBits());
  ASSERT_NE(image->mBits, nullptr);
  image->FillRect(Rect(0, 0, 2, 2), Color(255, 255, 255), 2);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(SurfaceWord(*image, 0, 0), 0u);
  image->GetBits();
  image->DrawLineSmooth(0.5, 0.5, 1.5, 1.2, Color(255, 255, 255), 1);  // no additive smooth lines
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(SurfaceWord(*image, 0, 0), 0u);
}

TEST_P(SurfaceTest, CoverageWeightsEachPixelOfASpan) {
  auto image = screen.SurfaceImage(3, 1, Argb(255, 255, 255, 255));
  const Kite::Span spans[] = {{0, 0, 2}};
  const std::uint8_t coverage[] = {255, 0, 255};
  image->FillSpansCoverage(spans, 1, Color(0, 0, 0), 0, coverage, 0, 0, 3, 1);
  // Full coverage keeps 1/256 of the old pixel, which rounds away; none keeps it.
  EXPECT_EQ(SurfaceWord(*image, 0, 0), 0u);
  EXPECT_EQ(SurfaceWord(*image, 1, 0), SurfaceWord(*image, 2, 0));
}

TEST(SurfaceSpans, TheThreeDScreenLeavesTheCallersSpansWhereTheyWere) {
  Kite::DDInterface display(nullptr);
  display.mIs3D = true;
  display.SetVideoOnlyDraw(false);
  Kite::Span spans[] = {{5, 7, 3}, {6, 4, 2}};
  const std::uint8_t coverage[64] = {};
  display.GetScreenImage()->FillSpansCoverage(spans, 2, Color(255, 0, 0), 0, coverage, 0, 0, 8, 8);
  EXPECT_EQ(spans[0].x, 7);
  EXPECT_EQ(spans[0].y, 5);
  EXPECT_EQ(spans[1].x, 4);
  EXPECT_EQ(spans[1].y, 6);
}

std::set<std::pair<int, int>> Lit(Kite::DDImage& image) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      if (SurfaceWord(image, x, y) != 0) lit.emplace(x, y);
  return lit;
}

TEST_P(SurfaceTest, APlainLineWalksFromItsSubPixelStart) {
  auto image = screen.SurfaceImage(12, 5, Argb(255, 0, 0, 0));
  image->DrawLine(0.5, 0.5, 10.5, 3.5, Color(255, 0, 0), 0);
  const std::set<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                                  {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}};
  EXPECT_EQ(Lit(*image), expected);
  // Opaque red rounds by half the mask: 0xF000 on 5-6-5.
  if (GetParam().bits == 16 && !GetParam().is555) {
    EXPECT_EQ(SurfaceWord(*image, 0, 0), 0xF000u);
  }
  // Additive lines add through the saturation tables.
  image->DrawLine(0.5, 0.5, 10.5, 3.5, Color(255, 0, 0), 1);
  EXPECT_EQ(SurfaceWord(*image, 5, 2), SurfaceWord(*image, 0, 4) | (GetParam().bits == 32 ? 0xFF0000u
                                                                    : GetParam().is555 ? 0x7C00u : 0xF800u));
}

TEST_P(SurfaceTest, SmoothLinesStayInsideTheImageAtBothEdges) {
  auto image = screen.SurfaceImage(6, 9, Argb(255, 0, 0, 0));
  image->DrawLineSmooth(4.5, 0.3, 5.5, 7.7, Color(255, 255, 255), 0);  // steps right onto the last column
  image->DrawLineSmooth(1.5, 0.3, 0.5, 7.7, Color(255, 255, 255), 0);  // steps left onto the first column
  EXPECT_TRUE(PaddingUntouched(*image));
  EXPECT_NE(SurfaceWord(*image, 5, 6), 0u);
  EXPECT_NE(SurfaceWord(*image, 0, 6), 0u);
  // Integer end points start with the full weight: no pixel of the line is brighter.
  auto full = screen.SurfaceImage(6, 6, Argb(255, 0, 0, 0));
  full->DrawLineSmooth(1, 1, 4, 3, Color(255, 255, 255), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_LE(Pixels(*full)[y * 6 + x] & 0xFF, Pixels(*full)[1 * 6 + 1] & 0xFF);
  EXPECT_NE(SurfaceWord(*full, 1, 1), 0u);
}

}  // namespace
}  // namespace surface_test
