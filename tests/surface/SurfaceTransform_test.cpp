/*
 * Checks stretched, mirrored, matrix and rotated blits onto surface images in the formats the
 * fixture supplies. Most tests draw a tiny source whose result can be worked out by hand, read the
 * destination back through Pixels or SurfaceWord, and compare it with colours rounded to the
 * format by Quantised. Where the route matters as well as the picture, they look at the driver's
 * blit counter, the lock count or the image's bits and surface. The last test draws many
 * overlapping operations on one canvas, so its order of calls is part of the expected picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Graphics.hpp"
#include "engine/Transform.hpp"
#include "platform/direct_draw.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

// Four different colours, so that a pixel taken from the wrong place shows. Read as 2 × 2 they are
// red and green over blue and yellow; read as a row they stand in that order.
const std::vector<std::uint32_t> kFour = {Argb(255, 250, 0, 0), Argb(255, 0, 250, 0), Argb(255, 0, 0, 250),
                                          Argb(255, 250, 250, 0)};

TEST_P(SurfaceTest, FastStretchesRepeatTheNearestPixel) {
  auto source = screen.Image(2, 2, kFour);
  source->SetAlphaFlags(false, true);  // not a surface blit: the software stretch
  auto dest = screen.SurfaceImage(4, 4, Argb(255, 0, 0, 0));
  dest->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
  const std::vector<std::uint32_t> drawn = Pixels(*dest);
  // Halving the coordinates finds the source pixel: x = 3, y = 1 gives (1 / 2) * 2 + 3 / 2 = 1,
  // the green one. The top byte is masked off on both sides, so only the colours are compared.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(drawn[y * 4 + x] & 0xFFFFFF, Quantised(kFour[(y / 2) * 2 + x / 2], GetParam()) & 0xFFFFFF)
          << x << "," << y;
  // Mirrored, a row comes out reversed.
  auto row = screen.Image(4, 1, kFour);
  auto mirrored = screen.SurfaceImage(4, 1, Argb(255, 0, 0, 0));
  // The row is drawn at its own size, so the order of the pixels is the one thing that can change.
  mirrored->MirrorStretchBlt(row.get(), Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), Color::White, 0, true);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixels(*mirrored)[x], Quantised(kFour[3 - x], GetParam()));
  // Reading the bits first makes sure there is a copy to drop; without it the null check below
  // could pass whatever the stretch did.
  mirrored->GetBits();
  mirrored->MirrorStretchBlt(row.get(), Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), Color::White, 2, true);
  EXPECT_EQ(mirrored->mBits, nullptr);  // mode 2 draws nothing but drops the copies
}

TEST_P(SurfaceTest, UntintedStretchesOfSurfaceImagesGoThroughDirectDrawWithTheirKey) {
  auto source = screen.Image(2, 1, {Argb(0, 0, 0, 0), Argb(255, 0, 255, 0)});
  // The source needs its surface before the stretch, since this test is about the route from
  // surface to surface.
  ASSERT_TRUE(source->CreateSurfaceFromBits());
  auto dest = screen.SurfaceImage(4, 2, Argb(255, 0, 0, 255));
  // The destination is locked on purpose. DirectDraw doesn't blit to a locked surface, so the
  // stretch has to let go of the lock for the driver's blit and take it again, which the count of
  // 1 afterwards confirms.
  ASSERT_TRUE(dest->LockSurface());
  // The counter is compared with its value just before the stretch, so blits made while setting up
  // don't matter.
  const int before = platform::display_driver_counters().blts;
  dest->StretchBlt(source.get(), Rect(0, 0, 4, 2), Rect(0, 0, 2, 1), Rect(0, 0, 4, 2), Color::White, 0, true);
  EXPECT_EQ(platform::display_driver_counters().blts, before + 1);
  EXPECT_EQ(dest->mLockCount, 1);
  EXPECT_TRUE(dest->UnlockSurface());
  const std::vector<std::uint32_t> drawn = Pixels(*dest);
  // Doubled in width, the transparent source pixel covers columns 0 and 1 and the green one
  // columns 2 and 3, so column 0 must still show the blue ground.
  EXPECT_EQ(drawn[0], Quantised(Argb(255, 0, 0, 255), GetParam()));  // under the key
  EXPECT_EQ(drawn[3], Quantised(Argb(255, 0, 255, 0), GetParam()));
}

TEST_P(SurfaceTest, AFilteredStretchAppliesItsTintOnce) {
  auto source = screen.Image(4, 4, 0xFFFFFFFF);
  auto dest = screen.SurfaceImage(8, 8, Argb(255, 0, 0, 0));
  dest->StretchBlt(source.get(), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color(255, 255, 255, 128),
                   0, false);
  // White at alpha 128 over black gives about 128, and a tint applied twice would give about 64.
  // The bounds of 110 and 140 tell the two apart and leave room for the coarser steps of the
  // 16-bit formats. The pixel is taken from the middle, away from the filter's edges.
  const std::uint32_t centre = Pixels(*dest)[4 * 8 + 4];
  EXPECT_GT(centre & 0xFF, 110u);  // about half white, not a quarter
  EXPECT_LT(centre & 0xFF, 140u);
}

TEST_P(SurfaceTest, MatrixBlitsOntoTransparentImagesDrawInMemory) {
  auto dest = screen.Image(4, 4, Argb(0, 0, 0, 0));
  auto source = screen.Image(4, 4, 0xFFFFFFFF);
  Kite::Matrix3 identity;
  // Centred a pixel off the middle, the source leaves the first column and row as they were.
  dest->BltMatrix(source.get(), 3, 3, identity, Rect(0, 0, 4, 4), Color::White, 0, Rect(0, 0, 4, 4), false);
  // The destination must still be without a surface after the blit, which shows that the drawing
  // was done on its bits.
  EXPECT_EQ(dest->mSurface, nullptr);
  const std::vector<std::uint32_t> drawn = Pixels(*dest);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0u) > 0, true);    // transparency kept
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0xFFFFFFFFu) > 0, true);
}

TEST_P(SurfaceTest, ThreeDTriangleListsOffTheThreeDScreenOnlyResolveTheLinkedTexture) {
  auto dest = screen.SurfaceImage(2, 2, Argb(255, 0, 0, 0));
  auto atlas = screen.Image(8, 8, 0xFFFFFFFF);
  // An image that is just a link to the right half of the atlas's top rows, so resolving it must
  // lead to a different image, the atlas itself.
  Kite::Image part;
  part.SetLink(atlas.get(), Rect(4, 0, 4, 4));
  Kite::Graphics g(dest.get());
  g.SetLinkedTexture(&part);
  dest->SetGraphics(&g);
  // With null pointers and zero counts there is nothing to draw. What is checked is the side
  // effect on the graphics' linked texture, and that the destination stays black.
  dest->BltTriangleList3D(nullptr, nullptr, 0, Rect(0, 0, 2, 2), Color::White, 0, 0, 0, false);
  EXPECT_EQ(g.GetLinkedTexture(), atlas.get());
  EXPECT_EQ(SurfaceWord(*dest, 0, 0), 0u);
}

TEST_P(SurfaceTest, RotatedBlitsAtAngleZeroDrawTheInnerSourcePixels) {
  const Format& f = GetParam();
  auto source = screen.Image(4, 3, 0xFFFFFFFF);
  auto dest = screen.SurfaceImage(6, 5, Argb(255, 0, 0, 0));
  dest->BltRotated(source.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0, 0.0, 0, 0);
  // Columns 1 to W - 2 and rows 0 to H - 2 of the source; opaque white at an
  // integer place has total weight 254.
  const std::uint32_t white = f.bits == 32 ? 0xFDFDFDu : f.is555 ? 0x7FFFu : 0xFFFFu;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // The source is 4 × 3 and placed at 1, 1, so its columns 1 and 2 land on x = 2 and 3 and its
      // rows 0 and 1 on y = 1 and 2. The weight turns 255 into 255 * 254 / 256 = 253, or 0xFD,
      // which is still the full 31 in a five-bit channel.
      const bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
      EXPECT_EQ(SurfaceWord(*dest, x, y), inside ? white : 0u) << x << "," << y;
    }
  // A palette source with the same colours draws the same.
  auto palettised = screen.Image(4, 3, 0xFFFFFFFF);
  ASSERT_TRUE(palettised->MakePalettised());
  auto again = screen.SurfaceImage(6, 5, Argb(255, 0, 0, 0));
  again->BltRotated(palettised.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0, 0.0, 0, 0);
  EXPECT_EQ(Pixels(*again), Pixels(*dest));
  // A source one pixel wide has no 2 × 2 sample to draw.
  auto thin = screen.SurfaceImage(6, 5, Argb(255, 0, 0, 0));
  // For a width of 1 the drawn columns would run from 1 to -1, an empty range, so all 30 pixels
  // keep their colour.
  thin->BltRotated(source.get(), 1, 1, Rect(0, 0, 1, 3), Rect(0, 0, 6, 5), Color::White, 0, 0.0, 0, 0);
  EXPECT_EQ(Pixels(*thin), std::vector<std::uint32_t>(30, Argb(255, 0, 0, 0)));
}

// The multiplying mode darkens by the source colour, turned or not: the
// rotated blit at angle 0 matches the plain blit within the bilinear
// sample's rounding (its weights add up to 254, not 256), and a transparent
// source leaves the destination as it was.
TEST_P(SurfaceTest, RotatedBlitsMultiplyAsTheUnrotatedBlitDoes) {
  const Format& f = GetParam();
  const std::uint32_t background = Argb(255, 200, 160, 240);
  auto source = screen.Image(4, 3, Argb(255, 128, 64, 255));
  auto turned = screen.SurfaceImage(6, 5, background);
  auto plain = screen.SurfaceImage(6, 5, background);
  // The rotated blit is given a grey and the plain one white, yet they have to agree: the colour
  // must have no effect in mode 2. Were it applied, the result would miss by far more than the
  // allowed step.
  turned->BltRotated(source.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color(90, 90, 90), 2, 0.0, 0, 0);
  plain->Blt(source.get(), 1, 1, Rect(0, 0, 4, 3), Color::White, 2);
  const std::vector<std::uint32_t> expected = Pixels(*plain), drawn = Pixels(*turned);
  const int step = f.bits == 32 ? 2 : 8;  // 255 × 254 / 256 is 253; one unit of a 5-bit channel
  // These are the four pixels that a 4 × 3 source at 1, 1 reaches at angle 0, as in the test
  // before.
  for (int y = 1; y <= 2; ++y)
    for (int x = 2; x <= 3; ++x)
      for (int shift : {16, 8, 0}) {
        const int want = static_cast<int>(expected[y * 6 + x] >> shift & 0xFF);
        EXPECT_NEAR(static_cast<int>(drawn[y * 6 + x] >> shift & 0xFF), want, step)
            << x << "," << y << " channel at " << shift;
        EXPECT_LT(want, static_cast<int>(background >> shift & 0xFF)) << "the plain blit darkened";
      }
  EXPECT_EQ(drawn[0], Quantised(background, f)) << "outside the drawn columns";
  auto clear = screen.Image(4, 3, Argb(0, 255, 255, 255));
  auto untouched = screen.SurfaceImage(6, 5, background);
  // Turned by 0.4, the samples fall between source pixels, and a source that is transparent
  // throughout must still leave the whole canvas alone.
  untouched->BltRotated(clear.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 2, 0.4, 2, 1);
  EXPECT_EQ(Pixels(*untouched), std::vector<std::uint32_t>(30, Quantised(background, f)));
}

// Every drawing operation on one picture, against its golden picture.
TEST_P(SurfaceTest, EveryOperationMatchesItsGoldenPicture) {
  auto canvas = screen.SurfaceImage(64, 48, Argb(255, 24, 40, 72));
  std::vector<std::uint32_t> spritePixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      // The squared distance from 8, 8 makes a disc with a half-transparent rim: on column 8, row
      // 2 has 36 and is opaque, row 1 has 49 and gets 128, and row 0 has 64 and is clear. One
      // sprite thus exercises all three kinds of pixel.
      const std::uint32_t alpha = d > 56 ? 0 : d > 36 ? 128 : 255;
      spritePixels[y * 16 + x] = Argb(alpha, static_cast<std::uint32_t>(x * 16), static_cast<std::uint32_t>(y * 16), 200);
    }
  auto sprite = screen.Image(16, 16, spritePixels);
  auto opaque = screen.Image(8, 8, std::vector<std::uint32_t>(spritePixels.begin() + 64, spritePixels.begin() + 128));
  // These bits replace the ones the image was created with, so the picture drawn below is a flat
  // orange square.
  opaque->SetBits(std::vector<std::uint32_t>(64, Argb(255, 230, 120, 30)).data(), 8, 8, true);

  // Colour, draw mode, colorizing and fast stretch stay set until changed, so a call moved or
  // added here alters what the later ones draw, and with it the golden picture.
  Kite::Graphics g(canvas.get());
  g.SetColor(Color(240, 200, 60));
  g.FillRect(2, 2, 10, 6);
  g.SetColor(Color(255, 255, 255, 100));
  g.FillRect(6, 4, 10, 8);
  g.SetDrawMode(1);
  g.SetColor(Color(80, 20, 20));
  g.FillRect(14, 2, 6, 10);
  g.DrawLine(0, 47, 30, 20);
  g.SetDrawMode(0);
  g.SetColor(Color(20, 250, 120));
  g.DrawLine(0, 14, 40, 24);
  canvas->DrawLineSmooth(2.5, 40.2, 28.7, 30.1, Color(255, 255, 255), 0);
  canvas->DrawLineSmooth(30.2, 2.5, 36.9, 40.4, Color(255, 120, 0, 160), 0);
  const Kite::Span spans[] = {{44, 40, 8}, {45, 40, 8}};
  std::uint8_t coverage[16];
  // The sixteen values rise from 0 to 15 * 17 = 255, eight for each of the two spans, so no,
  // partial and full coverage all occur.
  for (int i = 0; i < 16; ++i) coverage[i] = static_cast<std::uint8_t>(i * 17);
  canvas->FillSpansCoverage(spans, 2, Color(255, 0, 255), 0, coverage, 40, 44, 8, 2);

  g.DrawImage(sprite.get(), 22, 0);
  g.SetColorizeImages(true);
  g.SetColor(Color(128, 128, 128));
  g.DrawImage(sprite.get(), 40, 0);
  g.SetColor(Color(255, 80, 80, 200));
  g.DrawImage(sprite.get(), 40, 16);
  g.SetColorizeImages(false);
  g.SetDrawMode(1);
  g.DrawImage(sprite.get(), 26, 12);
  g.SetDrawMode(2);
  g.DrawImage(sprite.get(), 48, 30);
  g.SetDrawMode(0);
  g.DrawImageMirror(sprite.get(), 4, 24, true);
  g.SetFastStretch(true);
  g.DrawImage(opaque.get(), Rect(16, 30, 12, 6), Rect(0, 0, 8, 8));
  g.DrawImage(sprite.get(), Rect(52, 16, 12, 12), Rect(0, 0, 16, 16));
  g.SetFastStretch(false);
  g.DrawImage(sprite.get(), Rect(0, 30, 10, 10), Rect(0, 0, 16, 16));
  g.DrawImageRotatedF(sprite.get(), 30, 26, 0.6, 8, 8, nullptr);
  Kite::Matrix3 turn;
  // The scale differs between the axes, so swapping the turn and the scale would give another
  // shape.
  turn.RotateRad(-0.4f);
  turn.Scale(0.8f, 1.2f);
  g.DrawImageMatrix(sprite.get(), turn, Rect(0, 0, 16, 16), 12, 16);
  // An empty string means a match; otherwise the text is shown as the failure. The format's name
  // is part of the golden's name, so each format has its own picture.
  EXPECT_EQ(CompareWithGolden(std::string("surface_") + GetParam().name, *canvas), "");
}

}  // namespace
}  // namespace surface_test
