// Matrix blits and textured triangles drawn through the triangle rasteriser.
#include <gtest/gtest.h>

#include "display_test_support.hpp"
#include "engine/Transform.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;
using display_test::MakeOpaqueCanvas;
using display_test::PixelAt;
using display_test::Pixels;

class SoftwareMatrix : public display_test::DisplayTest {};

// The pixels that differ from the background, as a rectangle.
Rect DrawnArea(MemoryImage& image, std::uint32_t background) {
  // The bounds start inside out, so the first differing pixel sets all four of them.
  int left = image.mWidth, top = image.mHeight, right = -1, bottom = -1, count = 0;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      if (PixelAt(image, x, y) != background) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
      }
  // With nothing drawn the bounds are still inside out and must not be turned into a size.
  if (count == 0) return Rect();
  // Bounds alone would hide holes or ragged edges; a count equal to the area shows that every
  // pixel within them was drawn. This is an expectation because a fatal assertion cannot be used
  // in a function that returns a value.
  EXPECT_EQ(count, (right - left + 1) * (bottom - top + 1)) << "not a filled rectangle";
  return Rect(left, top, right - left + 1, bottom - top + 1);
}

TEST_F(SoftwareMatrix, TheMatrixPlacesTheSourcesCentre) {
  auto source = MakeImage(16, 16, 0xFFFF0000u);
  auto canvas = MakeOpaqueCanvas(128, 80, 0xFF000000u);
  // The source rectangle starts at (3, 3) to show that its own middle is placed, not the image's.
  // The left edge is 100.5 - 0.5 - 10 / 2 = 95.
  canvas->BltMatrix(source.get(), 100.5f, 50.5f, Matrix3(), Rect(0, 0, 128, 80), Color::White, 0, Rect(3, 3, 10, 10),
                    false);
  EXPECT_EQ(DrawnArea(*canvas, 0xFF000000u), Rect(95, 45, 10, 10)) << "corners (95, 45) to (105, 55), centres on whole numbers";

  Matrix3 doubled;
  doubled.Scale(2, 2);
  // Translating after scaling leaves the shift unscaled: the centre lands on (10, 20), and the
  // doubled 16 × 16 square starts at (10 - 8, 20 - 8) = (2, 12).
  doubled.Translate(10, 20);
  auto scaled = MakeOpaqueCanvas(64, 64, 0xFF000000u);
  scaled->BltMatrix(source.get(), 0.5f, 0.5f, doubled, Rect(0, 0, 64, 64), Color::White, 0, Rect(0, 0, 8, 8), false);
  EXPECT_EQ(DrawnArea(*scaled, 0xFF000000u), Rect(2, 12, 16, 16));
}

// Additive drawing adds the texture; the multiplying mode draws nothing.
TEST_F(SoftwareMatrix, NormalAndAdditiveModesDrawButEveryCallCountsAChange) {
  auto source = MakeImage(4, 4, 0xFFFF0000u);
  auto canvas = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  const int changes = canvas->mChangeCount;
  canvas->BltMatrix(source.get(), 8, 8, Matrix3(), Rect(0, 0, 16, 16), Color::White, 2, Rect(0, 0, 4, 4), true);
  // Position comes first in each vertex and the texture coordinates last. The legs are 8 pixels
  // long, so pixel (2, 2) lies inside and (12, 12) well outside.
  const TriVertex triangle[1][3] = {{{0, 0, 0, 0, 0, 0}, {8, 0, 0, 0, 1, 0}, {0, 8, 0, 0, 0, 1}}};
  canvas->BltTrianglesTex(source.get(), triangle, 1, Rect(0, 0, 16, 16), Color::White, 2, 0, 0, true);
  Image plain;
  canvas->BltMatrix(&plain, 8, 8, Matrix3(), Rect(0, 0, 16, 16), Color::White, 0, Rect(0, 0, 4, 4), true);
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>(256, 0xFF000000u));
  // Two calls in mode 2 and one with a source that is not in memory each count a change, whereas
  // the integer blits refuse such calls without counting.
  EXPECT_EQ(canvas->mChangeCount, changes + 3);

  auto lit = MakeOpaqueCanvas(16, 16, 0xFF000080u);
  lit->BltTrianglesTex(source.get(), triangle, 1, Rect(0, 0, 16, 16), Color::White, 1, 0, 0, false);
  EXPECT_EQ(Pixels(*lit)[2 * 16 + 2], 0xFFFF0080u);  // the red added to the blue
  EXPECT_EQ(Pixels(*lit)[12 * 16 + 12], 0xFF000080u);
}

// The clip the caller hands on is held inside the destination.
TEST_F(SoftwareMatrix, ClipsBeyondTheDestinationAreCut) {
  auto source = MakeImage(4, 4, 0xFFFF0000u);
  auto canvas = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  Matrix3 huge;
  huge.Scale(100, 100);
  // At 100 times its size the 4 × 4 source spans 400 pixels, more than the whole canvas, so only
  // the cut clip keeps the writes within its 256 pixels.
  canvas->BltMatrix(source.get(), 8, 8, huge, Rect(-1000, -1000, 5000, 5000), Color::White, 0, Rect(0, 0, 4, 4), true);
  EXPECT_EQ(DrawnArea(*canvas, 0xFF000000u), Rect(0, 0, 16, 16));
  EXPECT_EQ(canvas->GetBits()[256], MemoryImage::BitsGuard);
}

// A triangle covering the left half of a square, drawn point-sampled.
void DrawHalf(MemoryImage& canvas, Image* texture, float uLeft, float uRight) {
  // Across the 16 pixels u runs from uLeft to uRight, and downwards v runs from 0 to 1, so a
  // caller can lay a whole texture or only half of one over the same pixels.
  const TriVertex triangle[1][3] = {{{0, 0, 0, 0, uLeft, 0}, {16, 0, 0, 0, uRight, 0}, {0, 16, 0, 0, uLeft, 1}}};
  canvas.BltTrianglesTex(texture, triangle, 1, Rect(0, 0, 16, 16), Color::White, 0, 0.5f, 0.5f, false);
}

TEST_F(SoftwareMatrix, LinkedTexturesMapOntoTheirRectangleOfTheParent) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels.push_back(Argb(255, x * 4, y * 4, 0));
  auto parent = MakeImage(64, 64, pixels);
  MemoryImage rightHalf(nullptr);
  rightHalf.SetLink(parent.get(), Rect(32, 0, 32, 64));
  auto linked = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  DrawHalf(*linked, &rightHalf, 0, 1);
  auto direct = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  DrawHalf(*direct, parent.get(), 0.5f, 1);
  // A u of 0.25 in the link is its column 8, the parent's column 40, which the direct drawing
  // reaches as 0.5 + 0.25 / 2 = 0.625.
  EXPECT_EQ(Pixels(*linked), Pixels(*direct));
  // Two blank canvases would be equal as well, so one pixel must prove that something was drawn.
  EXPECT_NE(PixelAt(*linked, 1, 1), 0xFF000000u);
}

TEST_F(SoftwareMatrix, VertexColoursOnlyWhenOneIsSet) {
  auto white = MakeImage(4, 4, 0xFFFFFFFFu);
  auto plain = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  const TriVertex uncoloured[1][3] = {{{0, 0, 0, 0, 0, 0}, {16, 0, 0, 0, 1, 0}, {0, 16, 0, 0, 0, 1}}};
  plain->BltTrianglesTex(white.get(), uncoloured, 1, Rect(0, 0, 16, 16), Color::White, 0, 0, 0, false);
  EXPECT_EQ(PixelAt(*plain, 2, 2), 0xFFFFFFFFu) << "colours of 0 stand for the drawing colour";

  auto coloured = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  TriVertex red[1][3] = {{{0, 0, 0, 0, 0, 0}, {16, 0, 0, 0, 1, 0}, {0, 16, 0, 0, 0, 1}}};
  // One colour that is not 0 turns vertex colours on for the triangle. Red then fades from this
  // corner: its share is about 1 - 2 / 16 at (1, 1), near 223, and 1 - 13 / 16 at (12, 1), near
  // 48. The bounds of 150 and 80 leave room for where in a pixel the colour is taken.
  red[0][0].color = 0xFFFF0000;
  coloured->BltTrianglesTex(white.get(), red, 1, Rect(0, 0, 16, 16), Color::White, 0, 0, 0, false);
  const std::uint32_t nearRed = PixelAt(*coloured, 1, 1), nearBlack = PixelAt(*coloured, 12, 1);
  EXPECT_GT(nearRed >> 16 & 0xFF, 150u);
  EXPECT_EQ(nearRed & 0xFFFF, 0u);
  EXPECT_LT(nearBlack >> 16 & 0xFF, 80u) << "the other corners' colour 0 is black once vertex colours are on";

  auto untextured = MakeOpaqueCanvas(16, 16, 0xFF000000u);
  // Without a texture the vertex colours alone paint the triangle, so the same corner must come
  // out red.
  untextured->BltTrianglesTex(nullptr, red, 1, Rect(0, 0, 16, 16), Color::White, 0, 0, 0, false);
  EXPECT_GT(PixelAt(*untextured, 1, 1) >> 16 & 0xFF, 150u);
}

}  // namespace
