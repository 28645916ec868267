#include <gtest/gtest.h>

#include "engine/Graphics.hpp"
#include "platform/direct_draw.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

std::uint32_t Red(const Format& f) { return f.bits == 32 ? 0xFF0000 : f.is555 ? 0x7C00 : 0xF800; }

TEST_P(SurfaceTest, OpaqueSpritesLandAsTheInMemoryBlitPutsThemInTheFormatsPrecision) {
  const std::uint32_t o = Argb(255, 0x91, 0x5A, 0x27), p = Argb(255, 0x10, 0xE0, 0x70), t = Argb(0, 9, 9, 9);
  const std::vector<std::uint32_t> sprite = {o, t, p, o, t, o, o, p, p, p, t, t};
  auto onSurface = screen.Image(6, 5, Argb(255, 0x30, 0x30, 0x30));
  Kite::MemoryImage inMemory;
  inMemory.SetBits(Pixels(*onSurface).data(), 6, 5, true);
  for (Kite::MemoryImage* dest : {static_cast<Kite::MemoryImage*>(onSurface.get()), &inMemory}) {
    auto source = screen.Image(4, 3, sprite);
    dest->Blt(source.get(), 3, -1, Rect(0, 0, 4, 3), Color::White, 0);  // cut at the right and the top
    dest->BltMirror(source.get(), 0, 2, Rect(0, 0, 4, 3), Color::White, 0);
  }
  ASSERT_NE(onSurface->mSurface, nullptr);
  std::vector<std::uint32_t> expected = Pixels(inMemory);
  for (std::uint32_t& pixel : expected) pixel = Quantised(pixel, GetParam());
  EXPECT_EQ(Pixels(*onSurface), expected);
}

TEST_P(SurfaceTest, PartialAlphaAndTintsBlendThroughTheRunTables) {
  auto dest = screen.SurfaceImage(3, 1, Argb(255, 0, 0, 0));
  auto half = screen.Image(1, 1, Argb(128, 200, 100, 50));
  dest->Blt(half.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
  // Premultiplied by 129/256 over black; a 32-bit surface keeps the source alpha on top.
  EXPECT_EQ(Pixels(*dest)[0] & 0xFFFFFF, Quantised(Argb(0, 100, 50, 25), GetParam()) & 0xFFFFFF);
  if (GetParam().bits == 32) {
    EXPECT_EQ(SurfaceWord(*dest, 0, 0) >> 24, 128u);
  }
  // A half-transparent white tint on an opaque source: half of each.
  auto white = screen.SurfaceImage(1, 1, Argb(255, 255, 255, 255));
  auto grey = screen.Image(1, 1, Argb(255, 0, 0, 0));
  white->Blt(grey.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 128), 0);
  EXPECT_EQ(Pixels(*white)[0], Quantised(Argb(255, 0x7F, 0x7F, 0x7F), GetParam()));
}

TEST_P(SurfaceTest, AdditiveAndMultiplyWorkPerChannelAndSkipBlackRuns) {
  const Format& f = GetParam();
  auto dest = screen.SurfaceImage(4, 1, Argb(255, 160, 0, 0));
  auto source = screen.Image(4, 1, {Argb(255, 128, 0, 0), Argb(0, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 128, 0, 0)});
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 1);
  EXPECT_EQ(SurfaceWord(*dest, 0, 0), Red(f));  // saturated
  EXPECT_EQ(SurfaceWord(*dest, 1, 0), SurfaceWord(*dest, 3, 0));  // transparent: untouched
  // Multiply: two full channels give one step less than full; a black source pixel is skipped.
  auto white = screen.SurfaceImage(2, 1, 0xFFFFFFFF);
  auto factors = screen.Image(2, 1, {0xFFFFFFFF, Argb(255, 0, 0, 0)});
  white->Blt(factors.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, 2);
  EXPECT_EQ(SurfaceWord(*white, 0, 0), f.bits == 32 ? 0xFEFEFEu : f.is555 ? 0x7BDEu : 0xF7DEu);
  EXPECT_EQ(Pixels(*white)[1], Quantised(0xFFFFFFFF, f));
  // Mirrored, the first source column lands on the last destination column.
  auto row = screen.SurfaceImage(2, 1, Argb(255, 0, 0, 0));
  row->BltMirror(source.get(), 0, 0, Rect(2, 0, 2, 1), Color::White, 1);
  EXPECT_NE(SurfaceWord(*row, 0, 0), 0u);  // source column 1, red
  EXPECT_EQ(SurfaceWord(*row, 1, 0), 0u);  // source column 0, black and skipped
}

TEST_P(SurfaceTest, BlitsRouteByModeAndByTheDestinationsTransparency) {
  auto source = screen.Image(2, 1, Argb(255, 255, 255, 255));
  auto dest = screen.Image(2, 1, Argb(255, 0, 0, 0));
  ASSERT_TRUE(dest->CreateSurfaceFromBits());
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, 3);
  EXPECT_EQ(dest->mBits, nullptr);  // nothing drawn, the copies dropped
  EXPECT_EQ(SurfaceWord(*dest, 0, 0), 0u);
  // A destination with transparent pixels is drawn in memory and keeps them.
  auto holes = screen.Image(2, 1, {Argb(0, 0, 0, 0), Argb(255, 0, 0, 0)});
  holes->Blt(source.get(), 1, 0, Rect(0, 0, 1, 1), Color::White, 0);
  EXPECT_EQ(holes->mSurface, nullptr);
  EXPECT_EQ(Pixels(*holes)[0], 0u);
  EXPECT_GE(Pixels(*holes)[1] & 0xFF, 0xFEu);
}

TEST_P(SurfaceTest, OpaqueSurfaceImagesCopyByDirectDrawUnlessOnlyTheSourceIsInVideoMemory) {
  auto source = screen.SurfaceImage(2, 2, Argb(255, 0x40, 0x80, 0xC0));
  auto dest = screen.SurfaceImage(2, 2, Argb(255, 0, 0, 0));
  source->SetUseVideoMemory(true);
  ASSERT_NE(source->EnsureSurface(), nullptr);
  const int before = platform::display_driver_counters().blts;
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
  EXPECT_EQ(platform::display_driver_counters().blts, before);  // the software copy
  dest->SetUseVideoMemory(true);
  ASSERT_TRUE(dest->LockSurface());  // the copy unlocks and locks again around DirectDraw
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
  EXPECT_EQ(platform::display_driver_counters().blts, before + 1);
  EXPECT_EQ(dest->mLockCount, 1);
  EXPECT_TRUE(dest->UnlockSurface());
  EXPECT_EQ(Pixels(*dest), std::vector<std::uint32_t>(4, Quantised(Argb(255, 0x40, 0x80, 0xC0), GetParam())));
}

TEST_P(SurfaceTest, VolatileSourcesBlendStraightFromTheirPixels) {
  auto dest = screen.SurfaceImage(1, 1, Argb(255, 0, 0, 0));
  auto source = screen.Image(1, 1, 0xFFFFFFFF);
  source->NoteVolatile(true);
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
  EXPECT_EQ(source->mNativeAlpha, nullptr);  // no tables built
  // The fast 16-bit stores move 31/32 of the way; the 32-bit one by 255/256.
  const Format& f = GetParam();
  EXPECT_EQ(SurfaceWord(*dest, 0, 0), f.bits == 32 ? 0xFEFEFEu : f.is555 ? 0x7BDEu : 0xF7BEu);
}

TEST_P(SurfaceTest, PalettisedSourcesWithTransparencyCopyOnlyTheirVisiblePixels) {
  auto dest = screen.SurfaceImage(3, 1, Argb(255, 0, 0, 0xFF));
  auto source = screen.Image(3, 1, {Argb(255, 255, 0, 0), Argb(0, 0, 0, 0), Argb(255, 0, 255, 0)});
  ASSERT_TRUE(source->MakePalettised());
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*dest), (std::vector<std::uint32_t>{Quantised(Argb(255, 255, 0, 0), GetParam()),
                                                       Quantised(Argb(255, 0, 0, 0xFF), GetParam()),
                                                       Quantised(Argb(255, 0, 255, 0), GetParam())}));
}

}  // namespace
}  // namespace surface_test
