/*
 * Checks how an image's two stores, the pixels in memory and the display surface, hand over to
 * each other, in three pixel formats. A test takes an image from the fixture's screen, draws on it
 * or calls a surface operation, then looks at which store is left and at the pixels read back.
 * Expected colours pass through Quantised where a surface has held them, since a 16-bit format
 * drops their low bits.
 */
#include <gtest/gtest.h>

#include "engine/Graphics.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

TEST_P(SurfaceTest, PixelsMoveToTheSurfaceAndBackInItsPrecision) {
  const std::uint32_t colour = Argb(255, 0x87, 0x43, 0x21);
  auto image = screen.SurfaceImage(3, 2, colour);
  EXPECT_EQ(Pixels(*image), std::vector<std::uint32_t>(6, Quantised(colour, GetParam())));
  EXPECT_NE(image->mSurface, nullptr);  // both stores now
  image->Create(5, 4);
  EXPECT_EQ(image->mSurface, nullptr);
  EXPECT_EQ(image->mBits, nullptr);
}

TEST_P(SurfaceTest, TransparentPixelsTakeAKeyThatNoVisiblePixelUses) {
  // The first transparent pixel's value equals the opaque black: the key moves on.
  const std::uint32_t red = Argb(255, 0xFF, 0, 0);
  auto image = screen.Image(3, 1, {Argb(0, 0, 0, 0), Argb(255, 0, 0, 0), red});
  ASSERT_TRUE(image->CreateSurfaceFromBits());
  EXPECT_EQ(SurfaceWord(*image, 0, 0), 1u);  // the smallest value no visible pixel takes
  EXPECT_EQ(SurfaceWord(*image, 1, 0), 0u);
  // Read back, the key is transparent again and the opaque pixels keep their colours.
  image->mBits.reset();
  // With mBits gone the surface alone can supply these pixels, so the key has to be turned back
  // into alpha 0.
  EXPECT_EQ(Pixels(*image),
            (std::vector<std::uint32_t>{0, Argb(255, 0, 0, 0), Quantised(red, GetParam())}));
}

TEST_P(SurfaceTest, ImagesWithPartialAlphaStayInMemoryAndDrawThere) {
  auto image = screen.Image(2, 1, {Argb(128, 10, 20, 30), Argb(255, 0, 0, 0)});
  // A colour key can mark a pixel as clear or solid, nothing between, so alpha 128 makes the call
  // refuse.
  EXPECT_FALSE(image->CreateSurfaceFromBits());
  Kite::Graphics g(image.get());
  g.SetColor(Color(255, 255, 255));
  g.FillRect(1, 0, 1, 1);
  EXPECT_EQ(image->mSurface, nullptr);
  EXPECT_EQ(Pixels(*image)[0], Argb(128, 10, 20, 30));
  EXPECT_EQ(Pixels(*image)[1] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_P(SurfaceTest, NestedLocksLockTheSurfaceOnce) {
  auto image = screen.SurfaceImage(2, 2, Argb(255, 1, 2, 3));
  ASSERT_TRUE(image->LockSurface());
  ASSERT_TRUE(image->LockSurface());
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_EQ(SurfaceWord(*image, 0, 0), 0xDEADBEEFu);  // still locked: nobody else may lock it
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_NE(SurfaceWord(*image, 0, 0), 0xDEADBEEFu);
  EXPECT_FALSE(image->UnlockSurface());  // no lock left to undo
}

TEST_P(SurfaceTest, ALostSurfaceDrawsNothingAndReadsBlack) {
  auto image = screen.SurfaceImage(2, 2, Argb(255, 0x80, 0x80, 0x80));
  platform::lose_surface(image->mSurface);
  Kite::Graphics g(image.get());
  g.SetColor(Color(255, 0, 0));
  g.FillRect(0, 0, 2, 2);
  g.DrawLine(0, 0, 1, 1);
  g.DrawImage(image.get(), 0, 0);
  EXPECT_NE(image->mSurface, nullptr);  // kept; only drawing fails
  EXPECT_FALSE(image->LockSurface());
  EXPECT_EQ(Pixels(*image), std::vector<std::uint32_t>(4, 0u));
}

TEST_P(SurfaceTest, AnImageThatCannotGetASurfaceKeepsItsPixels) {
  platform::display_driver().fail_surface_creation = 1;
  auto image = screen.Image(2, 1, Argb(255, 0x40, 0x40, 0x40));
  Kite::Graphics g(image.get());
  g.SetColor(Color(255, 0, 0));
  g.FillRect(0, 0, 1, 1);
  EXPECT_EQ(image->mSurface, nullptr);
  // Pixel 0 stays grey too: with no surface to be had the fill is dropped, not done in memory as
  // for partial alpha.
  EXPECT_EQ(Pixels(*image), std::vector<std::uint32_t>(2, Argb(255, 0x40, 0x40, 0x40)));
}

TEST_P(SurfaceTest, DrawingLeavesTheSurfaceTheOnlyStore) {
  auto image = screen.Image(2, 1, Argb(255, 0, 0, 0));
  image->GetNativeAlpha(&*screen.display);
  Kite::Graphics g(image.get());
  g.SetColor(Color(255, 255, 255));
  g.FillRect(0, 0, 1, 1);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(image->mNativeAlpha, nullptr);
  // The 32-bit surface shows that the fill stores 0xFE per channel. In five bits 0xFE and 0xFF
  // both become 31, so the 16-bit formats give the ordinary quantised white.
  const std::uint32_t white = GetParam().bits == 32 ? Argb(255, 0xFE, 0xFE, 0xFE) : Quantised(0xFFFFFFFF, GetParam());
  EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{white, Argb(255, 0, 0, 0)}));
}

TEST_P(SurfaceTest, VideoMemoryChangesRemakeTheSurfaceFromTheSecuredPixels) {
  auto image = screen.SurfaceImage(2, 1, Argb(255, 0x80, 0x40, 0x20));
  image->SetUseVideoMemory(true);
  EXPECT_EQ(image->mSurface, nullptr);
  // The colour went through the surface once, so the secured copy has the format's precision, not
  // the original one.
  EXPECT_EQ(Pixels(*image), std::vector<std::uint32_t>(2, Quantised(Argb(255, 0x80, 0x40, 0x20), GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceTest, ::testing::Values(k565, k555, k8888),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace surface_test
