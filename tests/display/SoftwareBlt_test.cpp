// Software blits at integer positions: clipping and mirroring, the run-length
// and per-pixel paths, tints, and additive blits.
#include <gtest/gtest.h>

#include "display_test_support.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;
using display_test::MakeOpaqueCanvas;
using display_test::PixelAt;
using display_test::Pixels;

// Red is 10 × column + 5, so column 3 holds 35: texels differ from one another and from a black
// canvas, and a drawn pixel tells which source column it came from.
std::unique_ptr<MemoryImage> Ramp(int width) {
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < width; ++i) pixels.push_back(Argb(255, 10 * i + 5, 0, 0));
  return MakeImage(width, 1, pixels);
}

TEST(SoftwareBlt, ColumnsOffTheLeftComeOffTheSourcesLeftOrMirroredItsRight) {
  auto source = Ramp(10);
  auto plain = MakeOpaqueCanvas(10, 1, 0xFF000000u);
  plain->Blt(source.get(), -3, 0, Rect(0, 0, 10, 1), Color::White, 0);
  auto mirrored = MakeOpaqueCanvas(10, 1, 0xFF000000u);
  mirrored->BltMirror(source.get(), -3, 0, Rect(0, 0, 10, 1), Color::White, 0);
  // Three of the ten columns fall off the left. Plain, canvas column 0 reads source column 3.
  // Mirrored, source column 9 would land on -3, so column 0 reads 6 and column 6 reads 0.
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(PixelAt(*plain, x, 0), PixelAt(*source, x + 3, 0)) << x;
    EXPECT_EQ(PixelAt(*mirrored, x, 0), PixelAt(*source, 6 - x, 0)) << x;
  }
  EXPECT_EQ(PixelAt(*plain, 7, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(*mirrored, 7, 0), 0xFF000000u);
}

TEST(SoftwareBlt, ASourceRectanglePastItsImageDrawsOnlyTheImage) {
  auto source = Ramp(4);
  auto canvas = MakeOpaqueCanvas(8, 3, 0xFF000000u);
  // The rectangle starts two columns and one row before the image, and that offset is kept when it
  // is cut: source texel (0, 0) lands on canvas pixel (2, 1), not on (0, 0).
  canvas->Blt(source.get(), 0, 0, Rect(-2, -1, 100, 100), Color::White, 0);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(*canvas, x, 1), x >= 2 && x < 6 ? PixelAt(*source, x - 2, 0) : 0xFF000000u);
  EXPECT_EQ(PixelAt(*canvas, 2, 0), 0xFF000000u);
  // The canvas has 8 × 3 = 24 pixels, so index 24 is the guard word just past them; a row written
  // too far would change it.
  EXPECT_EQ(canvas->GetBits()[24], MemoryImage::BitsGuard);
}

// A sprite: opaque, with a transparent hole and one translucent pixel.
std::unique_ptr<MemoryImage> Sprite() {
  // The hole keeps a bright colour under its zero alpha, so a blit that copied it by mistake would
  // show in the result.
  return MakeImage(4, 1, std::vector<std::uint32_t>{0xFFFFFFFF, 0x00FF00FF, Argb(128, 255, 0, 0), 0xFF123456});
}

TEST(SoftwareBlt, OpaqueCanvasesCopyRunsExactly) {
  auto canvas = MakeOpaqueCanvas(4, 1, 0xFF0000FFu);
  canvas->Blt(Sprite().get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  // Only the translucent texel is calculated: its red is 255 × 128 >> 8 = 127, and the blue
  // beneath keeps 255 × 128 >> 8 = 127. The opaque texels arrive unchanged, without the lost step
  // of a blend.
  EXPECT_EQ(Pixels(*canvas), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF0000FF, 0xFF7F007F, 0xFF123456}));
}

// Over a canvas whose alpha flags are set, every texel is blended, split
// rounding: an opaque 255 over 0 stores 254, and every channel loses a step.
TEST(SoftwareBlt, CanvasesWithAlphaBlendEveryTexel) {
  auto canvas = std::make_unique<MemoryImage>(nullptr);
  canvas->Create(4, 1);
  canvas->FillRect(Rect(0, 0, 4, 1), Color(0, 0, 255), 0);
  // The pixels are still opaque here; the flags alone move the blit from copying runs to blending.
  canvas->mHasTrans = canvas->mHasAlpha = true;
  canvas->Blt(Sprite().get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  // Each product is rounded down by itself. White's blue gives (255 × 255 >> 8) + (255 × 1 >> 8) =
  // 254 + 0, where one shared rounding would give 255; 0x56 likewise becomes 86 × 255 >> 8 = 85,
  // or 0x55.
  EXPECT_EQ(Pixels(*canvas), (std::vector<std::uint32_t>{0xFFFEFEFE, 0xFF0000FF, 0xFF7F007F, 0xFF113355}));
}

TEST(SoftwareBlt, TintedTexels) {
  auto source = MakeImage(1, 1, 0xFFC86432u);
  auto grey = MakeOpaqueCanvas(1, 1, 0xFF000000u);
  grey->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color(128, 128, 128), 0);
  // Red is 200 × 128 × 255 >> 16 = 99, or 0x63: the tint halves it and the blend at alpha 255
  // takes the last step.
  EXPECT_EQ(Pixels(*grey), std::vector<std::uint32_t>{0xFF633118});
  auto coloured = MakeOpaqueCanvas(1, 1, 0xFF000000u);
  coloured->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 128, 64), 0);
  // Blue pins the rounding: 50 × 64 × 255 >> 16 = 12, or 0x0C, whereas rounding the tinted value
  // to 12 first and then blending would leave 11.
  EXPECT_EQ(Pixels(*coloured), std::vector<std::uint32_t>{0xFFC6310C});

  const int changes = coloured->mChangeCount;
  coloured->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 0), 0);
  EXPECT_EQ(Pixels(*coloured), std::vector<std::uint32_t>{0xFFC6310C});
  EXPECT_EQ(coloured->mChangeCount, changes + 1) << "nothing drawn, a change counted";
}

TEST(SoftwareBlt, UnknownModesAndNonMemorySourcesDrawNothing) {
  auto source = Sprite();
  auto canvas = MakeOpaqueCanvas(4, 1, 0xFF000000u);
  // Unlike the zero-alpha tint above, which counts a change without drawing, these refused calls
  // must leave the count alone.
  const int changes = canvas->mChangeCount;
  canvas->Blt(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 2);
  canvas->BltMirror(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 3);
  Image plain;
  // With a size of 4 × 4 the source rectangle lies inside this image, so it is the image's type
  // and not an empty area that stops the blit.
  plain.mWidth = plain.mHeight = 4;
  canvas->Blt(&plain, 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  EXPECT_EQ(canvas->mChangeCount, changes);
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>(4, 0xFF000000u));
}

TEST(SoftwareBlt, PalettisedAndLinkedSourcesDrawAsTheirPixels) {
  auto atlas = MakeImage(4, 2, std::vector<std::uint32_t>{1, 2, 3, 4, 0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFF0000DD});
  // An assertion that stops the test, since without a palette the rest would only repeat the plain
  // case.
  ASSERT_TRUE(atlas->MakePalettised());
  MemoryImage piece(nullptr);
  // The link starts at column 1 of the second row, so its two texels are 0xFF0000BB and
  // 0xFF0000CC. The first row has zero alpha, so reading the wrong row would leave the canvas
  // black.
  piece.SetLink(atlas.get(), Rect(1, 1, 2, 1));
  auto canvas = MakeOpaqueCanvas(3, 1, 0xFF000000u);
  canvas->Blt(&piece, 1, 0, Rect(0, 0, 2, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*canvas), (std::vector<std::uint32_t>{0xFF000000, 0xFF0000BB, 0xFF0000CC}));
  EXPECT_NE(atlas->mPalette, nullptr) << "read through its palette, which stays";
}

TEST(SoftwareBlt, AdditiveBlitsSaturateAndKeepTheDestinationAlpha) {
  auto red = MakeImage(1, 1, 0xFFFF0000u);
  auto canvas = MakeImage(1, 1, 0xFFF00000u);
  canvas->Blt(red.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 1);
  // 240 + 255 = 495 is held at 255; unheld, the sum would carry out of red into the alpha.
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>{0xFFFF0000});

  auto glow = MakeImage(2, 1, std::vector<std::uint32_t>{Argb(128, 200, 100, 50), Argb(0, 255, 255, 255)});
  auto dim = MakeImage(2, 1, 0x80102030u);
  dim->Blt(glow.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, 1);
  // Red adds 200 × 128 >> 8 = 100 to 16, giving 116 or 0x74. The second texel is white but has
  // alpha 0, so it adds nothing, and the canvas keeps its own alpha of 0x80.
  EXPECT_EQ(Pixels(*dim), (std::vector<std::uint32_t>{0x80745249, 0x80102030})) << "weighted by the texel's alpha";

  auto tinted = MakeImage(1, 1, 0xFF000000u);
  tinted->Blt(glow.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 128), 1);
  // c' = 128: red and green 200 × 128 × 128 >> 16, blue ((50 × 128) >> 8) × 128 >> 8.
  EXPECT_EQ(Pixels(*tinted), std::vector<std::uint32_t>{0xFF32190C});
}

TEST(SoftwareBlt, AdditiveSourcesWithoutTranslucencyAddTheirWholeColour) {
  // Alphas of only 0 and 255 are not translucency, so the texels are added without weighting and
  // even the transparent one counts: tinted, its red is 16 × 255 >> 8 = 15 and its green 32 × 128
  // >> 8 = 16.
  auto keyed = MakeImage(2, 1, std::vector<std::uint32_t>{0xFF646464, 0x00102030});
  auto canvas = MakeImage(2, 1, 0xFF000000u);
  canvas->BltMirror(keyed.get(), 0, 0, Rect(0, 0, 2, 1), Color(255, 128, 0), 1);
  EXPECT_EQ(Pixels(*canvas), (std::vector<std::uint32_t>{0xFF0F1000, 0xFF633200})) << "mirrored, transparent included";
}

// The source's alpha flags are brought up to date before the additive blit
// chooses its addends: pixels set without a scan still weigh by their alpha.
TEST(SoftwareBlt, AdditiveBlitsReadCurrentAlphaFlags) {
  auto glow = std::make_unique<MemoryImage>(nullptr);
  const std::uint32_t texel = Argb(128, 200, 100, 50);
  glow->SetBits(&texel, 1, 1, false);
  auto canvas = MakeImage(1, 1, 0xFF000000u);
  canvas->Blt(glow.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 1);
  // Half of 200, 100 and 50. Stale flags would have added the whole colour and stored 0xFFC86432.
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>{0xFF643219});
}

// Colours are not clamped; the saturation must hold whatever the addend.
TEST(SoftwareBlt, AdditiveSumsBeyondTheTableAreHeld) {
  auto white = MakeImage(1, 1, 0xFFFFFFFFu);
  auto canvas = MakeImage(1, 1, 0xFF808080u);
  canvas->Blt(white.get(), 0, 0, Rect(0, 0, 1, 1), Color(1000, -50, 0, 255), 1);
  // Red adds 255 × 1000 >> 8 = 996 and is held at 255. Green adds 255 × -50 >> 8 = -50, as the
  // shift rounds down, so 128 becomes 78, or 0x4E. Blue adds nothing.
  EXPECT_EQ(Pixels(*canvas), std::vector<std::uint32_t>{0xFFFF4E80});
}

}  // namespace
