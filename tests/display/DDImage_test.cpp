/*
 * Checks how an image over a DirectDraw surface keeps its 32-bit pixels and the surface's own
 * format in step. Tests draw through Graphics or write to the surface directly, then compare the
 * image's GetBits with the words read from the surface. The image keeps the pixels it has read, so
 * a direct write shows only after NoteSurfaceWritten. Surfaces belong to the fixture, and a direct
 * lock works only while the image holds none.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "display/display_test_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "platform/direct_draw.hpp"

namespace display_test {
namespace {

using namespace platform;

// Surface images over 4 × 3 surfaces of the given layouts, outside any display.
class DDImageTest : public DisplayTest {
 protected:
  DDImageTest() { EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK); }
  ~DDImageTest() override {
    // The surfaces are released before the DirectDraw object that made them. Images are locals of
    // the test bodies and are gone by now.
    for (IDirectDrawSurface* surface : surfaces) surface->Release();
    dd->Release();
  }

  IDirectDrawSurface* Surface(std::uint32_t bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                              std::uint32_t alpha = 0) {
    DDSURFACEDESC desc;
    // DirectDraw tells the version of a structure by its dwSize, so it is set before each call
    // that takes one.
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 4;
    desc.dwHeight = 3;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = DDPIXELFORMAT{DDPIXELFORMAT_SIZE, DDPF_RGB, 0, bits, red, green, blue, alpha};
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    surfaces.push_back(surface);
    return surface;
  }

  // The surface image an opaque screen-like image over the surface.
  static std::unique_ptr<Kite::DDImage> Over(IDirectDrawSurface* surface) {
    auto image = std::make_unique<Kite::DDImage>(nullptr);
    image->AttachSurface(surface);
    image->SetAlphaFlags(false, false);
    return image;
  }

  static std::uint32_t SurfaceWord(IDirectDrawSurface* surface, int x, int y) {
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    // A failed lock gives a word that no expectation here uses, so the comparison fails instead of
    // passing on a zero.
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return 0xDEADBEEF;
    std::uint32_t word = 0;
    const std::uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    // Rows are lPitch bytes apart, which may be more than 4 pixels take. Only the pixel's own
    // bytes are copied, so the upper half stays zero for 16-bit surfaces.
    std::memcpy(&word, static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
    surface->Unlock(nullptr);
    return word;
  }

  IDirectDraw* dd = nullptr;
  std::vector<IDirectDrawSurface*> surfaces;
};

TEST_F(DDImageTest, DrawingReachesTheSurfaceInItsOwnFormatOnlyWhereItDraws) {
  IDirectDrawSurface* surface = Surface(16, 0xF800, 0x07E0, 0x001F);
  const auto image = Over(surface);
  EXPECT_EQ(image->GetWidth(), 4);
  EXPECT_EQ(image->GetHeight(), 3);
  Kite::Graphics g(image.get());
  g.SetColor(Kite::Color(0xFF, 0x80, 0x00));
  // The fill covers x = 1 and 2 in row 1, so x = 3 below is the first pixel past it and must keep
  // its zero.
  g.FillRect(1, 1, 2, 1);
  // Red 0xFF and green 0x80 in 5-6-5, each scaled by its mask and rounded up a step.
  EXPECT_EQ(SurfaceWord(surface, 1, 1), 0xFBE0u);
  EXPECT_EQ(SurfaceWord(surface, 3, 1), 0u);
  // What the image reads back is what the surface holds: alpha 255, the low bits zero.
  EXPECT_EQ(image->GetBits()[1 * 4 + 1], Argb(255, 0xF8, 0x7C, 0x00));
  EXPECT_EQ(image->GetBits()[0], Argb(255, 0, 0, 0));
}

TEST_F(DDImageTest, TheSurfaceIsReadAgainWhereItChangedUnderTheImage) {
  IDirectDrawSurface* surface = Surface(32, 0xFF0000, 0xFF00, 0xFF);
  IDirectDrawSurface* paint = Surface(32, 0xFF0000, 0xFF00, 0xFF);
  const auto image = Over(surface);
  const auto source = Over(paint);
  Kite::Graphics g(source.get());
  g.SetColor(Kite::Color(10, 20, 30));
  g.FillRect(0, 0, 4, 3);
  // This first read makes the image keep the black pixels; without it the blit would already be
  // visible in the next GetBits.
  image->GetBits();
  const RECT to{2, 0, 4, 2};
  const RECT from{0, 0, 2, 2};
  DDBLTFX fx;
  fx.dwSize = DDBLTFX_SIZE;
  ASSERT_EQ(surface->Blt(&to, paint, &from, DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(image->GetBits()[2], 0xFF000000u);  // the kept pixels do not know yet
  // The same area as the RECT above, here as position and size: left 2, top 0, 2 wide, 2 high.
  // Pixel 1 lies outside it and stays black.
  image->NoteSurfaceWritten(Kite::Rect(2, 0, 2, 2));
  // A 32-bit fill scales each channel by 255/256.
  EXPECT_EQ(image->GetBits()[2], Argb(255, 9, 19, 29));
  EXPECT_EQ(image->GetBits()[1], 0xFF000000u);
}

TEST_F(DDImageTest, NestedLocksLockTheSurfaceOnce) {
  IDirectDrawSurface* surface = Surface(32, 0xFF0000, 0xFF00, 0xFF);
  const auto image = Over(surface);
  ASSERT_TRUE(image->LockSurface());
  ASSERT_TRUE(image->LockSurface());
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  // The direct lock serves as a probe: busy means that the image still holds the surface. One
  // unlock after two locks leaves it held, the second frees it, and a third has nothing to undo
  // and returns false.
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_FALSE(image->UnlockSurface());
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  surface->Unlock(nullptr);
}

TEST_F(DDImageTest, AnAlphaSurfaceKeepsItsAlphaAndALostOneReadsAsZeros) {
  IDirectDrawSurface* surface = Surface(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  const std::uint32_t word = 0x80102030;
  std::memcpy(desc.lpSurface, &word, 4);
  // Unlocked before the image is made, as the image needs its own lock to read the pixels.
  surface->Unlock(nullptr);
  EXPECT_EQ(Over(surface)->GetBits()[0], 0x80102030u);
  // The loss comes before the new image's first read, so there are no earlier pixels it could
  // return.
  lose_surface(surface);
  const auto lost = Over(surface);
  EXPECT_EQ(lost->GetBits()[0], 0u);
  Kite::Graphics(lost.get()).FillRect(0, 0, 4, 3);  // draws nothing, and does not fail
}

TEST_F(DDImageTest, WithoutASurfaceItIsAnInMemoryImage) {
  Kite::DDImage image(nullptr);
  image.Create(2, 2);
  Kite::Graphics g(&image);
  // With no surface format in between, the colour comes back exactly; a 32-bit surface fill
  // scaling by 255/256 would turn 1, 2, 3 into 0, 1, 2.
  g.SetColor(Kite::Color(1, 2, 3));
  g.FillRect(0, 0, 2, 2);
  EXPECT_EQ(image.GetBits()[3], Argb(255, 1, 2, 3));
  EXPECT_EQ(image.mSurface, nullptr);
}

}  // namespace
}  // namespace display_test
