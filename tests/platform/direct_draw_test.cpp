/*
 * Checks the DirectDraw objects through their interfaces: locking, blitting, pixel formats, lost
 * surfaces, full-screen flipping, reference counts, video memory and the scan line. The fixture
 * creates one display object for each test, and its helpers make surfaces and move 32-bit pixels
 * in and out through Lock. The settings behind display_driver() are shared by the process and are
 * read while the objects work, so tests change them after creation and the fixture resets them at
 * both ends. Each test releases the surfaces it made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/direct_draw.hpp"

namespace {

using namespace platform;

// A display object and helpers to make and read small 32-bit surfaces.
class DirectDrawTest : public ::testing::Test {
 protected:
  DirectDrawTest() {
    display_driver() = DisplayDriverSettings{};
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  }
  ~DirectDrawTest() override {
    dd->Release();
    display_driver() = DisplayDriverSettings{};
  }

  // The caller owns the reference and has to release it. The result is null if the creation
  // failed.
  IDirectDrawSurface* Make(int width, int height, std::uint32_t caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) {
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<std::uint32_t>(width);
    desc.dwHeight = static_cast<std::uint32_t>(height);
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
  }

  // Writes the words row by row over the whole surface.
  static void Write(IDirectDrawSurface* surface, const std::vector<std::uint32_t>& words, int width) {
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (std::size_t i = 0; i < words.size(); ++i)
      std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + (i / width) * desc.lPitch + (i % width) * 4, &words[i],
                  4);
    surface->Unlock(nullptr);
  }

  // Returns the pixels without the row padding, or nothing when the lock fails, so that comparing
  // with the expected picture fails too.
  static std::vector<std::uint32_t> Read(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    std::vector<std::uint32_t> words;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return words;
    for (std::uint32_t y = 0; y < desc.dwHeight; ++y)
      for (std::uint32_t x = 0; x < desc.dwWidth; ++x) {
        std::uint32_t word = 0;
        std::memcpy(&word, static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        words.push_back(word);
      }
    surface->Unlock(nullptr);
    return words;
  }

  // The rectangles are taken by value so that tests can write them in braces, although the
  // interface wants pointers.
  static HRESULT Blt(IDirectDrawSurface* dest, RECT to, IDirectDrawSurface* src, RECT from, std::uint32_t flags = 0) {
    DDBLTFX fx;
    fx.dwSize = DDBLTFX_SIZE;
    return dest->Blt(&to, src, &from, DDBLT_WAIT | flags, &fx);
  }

  IDirectDraw* dd = nullptr;
};

TEST_F(DirectDrawTest, LocksGiveTheRectangleAndArePaddedAndExact) {
  IDirectDrawSurface* surface = Make(5, 3);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  const RECT rect{2, 1, 4, 3};
  ASSERT_EQ(surface->Lock(&rect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // Five pixels need 20 bytes, so a larger pitch proves that rows are padded and must be stepped
  // by lPitch.
  EXPECT_GT(desc.lPitch, 5 * 4);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  // The first lock is still held, so even a blit within the surface is refused.
  EXPECT_EQ(Blt(surface, {0, 0, 1, 1}, surface, {1, 1, 2, 2}), DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  desc.dwSize = 124;
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  desc.dwSize = DDSURFACEDESC_SIZE;
  // The right edge is exclusive: 6 reaches one pixel past the width of 5.
  const RECT outside{3, 0, 6, 1};
  EXPECT_EQ(surface->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
  surface->Release();
}

TEST_F(DirectDrawTest, BlitsCopyStretchAndLeaveOutTheSourceKey) {
  IDirectDrawSurface* source = Make(2, 2);
  IDirectDrawSurface* dest = Make(4, 4);
  Write(source, {1, 2, 3, 7}, 2);
  ASSERT_EQ(Blt(dest, {0, 0, 4, 4}, source, {0, 0, 2, 2}), DD_OK);
  // Each source pixel covers a 2 by 2 block of the target.
  EXPECT_EQ(Read(dest), (std::vector<std::uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 7, 7, 3, 3, 7, 7}));
  ASSERT_EQ(Blt(dest, {1, 1, 2, 2}, source, {1, 0, 2, 1}), DD_OK);
  // Index 5 is row 1, column 1 of the 4 pixel wide target; source pixel (1, 0) holds 2.
  EXPECT_EQ(Read(dest)[5], 2u);

  const DDCOLORKEY key{7, 7};
  EXPECT_EQ(Blt(dest, {0, 0, 2, 2}, source, {0, 0, 2, 2}, DDBLT_KEYSRC), DDERR_NOCOLORKEY);
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  Write(dest, std::vector<std::uint32_t>(16, 9), 4);
  ASSERT_EQ(Blt(dest, {0, 0, 2, 2}, source, {0, 0, 2, 2}, DDBLT_KEYSRC), DD_OK);
  // The source's fourth pixel is 7, the key, so the 9 beneath it stays.
  EXPECT_EQ(Read(dest), (std::vector<std::uint32_t>{1, 2, 9, 9, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));

  // A surface blitted onto itself reads what it held before.
  ASSERT_EQ(Blt(dest, {1, 0, 4, 1}, dest, {0, 0, 3, 1}), DD_OK);
  EXPECT_EQ(Read(dest)[1], 1u);
  // The row was 1 2 9 9 and becomes 1 1 2 9. Copying left to right in place would read the 1 just
  // written and put it here as well.
  EXPECT_EQ(Read(dest)[2], 2u);

  EXPECT_EQ(Blt(dest, {2, 2, 5, 5}, source, {0, 0, 2, 2}), DDERR_INVALIDRECT);  // no clipper
  EXPECT_EQ(Blt(dest, {0, 0, 2, 2}, source, {1, 1, 3, 3}), DDERR_INVALIDRECT);
  // A rectangle without width is refused, not treated as nothing to do.
  EXPECT_EQ(Blt(dest, {0, 0, 0, 2}, source, {0, 0, 2, 2}), DDERR_INVALIDRECT);
  source->Release();
  dest->Release();
}

TEST_F(DirectDrawTest, SurfacesHaveTheDesktopFormatOrTheOneAskedFor) {
  // Set after the fixture made the display object, so the format has to be read when the surface
  // is created.
  display_driver().desktop_bits = 16;
  IDirectDrawSurface* plain = Make(2, 2);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  plain->GetSurfaceDesc(&desc);
  EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
  IDirectDrawSurface* other = nullptr;
  // GetSurfaceDesc has overwritten the description, so what the next creation depends on is set
  // again.
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc.dwWidth = desc.dwHeight = 2;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.ddpfPixelFormat = DDPIXELFORMAT{DDPIXELFORMAT_SIZE, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32,
                                       0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  ASSERT_EQ(dd->CreateSurface(&desc, &other, nullptr), DD_OK);
  // A blit does not convert between the 16-bit and the 32-bit format; it refuses.
  EXPECT_EQ(Blt(other, {0, 0, 2, 2}, plain, {0, 0, 2, 2}), DDERR_INVALIDPIXELFORMAT);
  desc.ddpfPixelFormat.dwRGBBitCount = 12;
  IDirectDrawSurface* bad = nullptr;
  EXPECT_EQ(dd->CreateSurface(&desc, &bad, nullptr), DDERR_INVALIDPIXELFORMAT);
  EXPECT_EQ(bad, nullptr);
  plain->Release();
  other->Release();
}

TEST_F(DirectDrawTest, ALostSurfaceRefusesWorkUntilRestoredWithoutItsPixels) {
  IDirectDrawSurface* surface = Make(2, 1);
  IDirectDrawSurface* other = Make(2, 1);
  Write(surface, {5, 6}, 2);
  lose_surface(surface);
  EXPECT_EQ(surface->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(Blt(other, {0, 0, 2, 1}, surface, {0, 0, 2, 1}), DDERR_SURFACELOST);
  // The description can still be read while the pixels are lost.
  EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(surface->Restore(), DD_OK);
  EXPECT_EQ(surface->IsLost(), DD_OK);
  EXPECT_EQ(Read(surface), (std::vector<std::uint32_t>{0, 0}));
  // Loses all surfaces at once, including the one that was not lost above.
  lose_direct_draw_surfaces();
  EXPECT_EQ(other->IsLost(), DDERR_SURFACELOST);
  surface->Release();
  other->Release();
}

TEST_F(DirectDrawTest, FullScreenHasAModeAFlippingChainAndGivesTheScreenBack) {
  IDirectDrawSurface* before = Make(2, 2);
  // Changing the mode requires the exclusive level, which is set only below.
  EXPECT_EQ(dd->SetDisplayMode(320, 200, 32), DDERR_NOEXCLUSIVEMODE);
  int window = 0;  // any window will do for the display itself
  auto* handle = reinterpret_cast<WindowHandle>(&window);
  ASSERT_EQ(dd->SetCooperativeLevel(handle, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  EXPECT_EQ(dd->SetDisplayMode(320, 200, 12), DDERR_INVALIDMODE);
  ASSERT_EQ(dd->SetDisplayMode(320, 200, 32), DD_OK);
  EXPECT_EQ(before->IsLost(), DDERR_SURFACELOST);  // made in the old mode

  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  // No width or height is given: the primary surface takes the size of the mode, checked below as
  // 320.
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  primary->GetSurfaceDesc(&desc);
  EXPECT_EQ(desc.dwWidth, 320u);

  std::vector<std::uint32_t> picture(320 * 200, 0x123456);
  Write(back, picture, 320);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(Read(primary), picture);
  // Flipping exchanges the two pictures, so the back buffer now holds the zeros the primary had.
  EXPECT_EQ(Read(back), std::vector<std::uint32_t>(320 * 200, 0));
  ASSERT_EQ(dd->FlipToGDISurface(), DD_OK);
  // Going back to the GDI surface undoes the one flip, so the picture is in the back buffer again.
  EXPECT_EQ(Read(back), picture);
  EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

  ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Restore(), DD_OK);  // the desktop is 32-bit as well
  back->Release();
  primary->Release();
  before->Release();
}

TEST_F(DirectDrawTest, ReferencesKeepSurfacesAndObjectsAlive) {
  // Compared as a difference, so surfaces alive before this test do not matter.
  const int surfaces = live_direct_draw_surfaces();
  void* made = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &made, IID_IDirectDraw7, nullptr), DD_OK);
  auto* dd7 = static_cast<IDirectDraw7*>(made);
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 4;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface7* surface7 = nullptr;
  ASSERT_EQ(dd7->CreateSurface(&desc, &surface7, nullptr), DD_OK);
  void* first = nullptr;
  EXPECT_EQ(surface7->QueryInterface(IID_IDirectDraw, &first), E_NOINTERFACE);
  ASSERT_EQ(surface7->QueryInterface(IID_IDirectDrawSurface, &first), DD_OK);
  // Each interface has a count of its own: this one reaches 0 while the older interface keeps the
  // surface alive, as the live count shows.
  EXPECT_EQ(surface7->Release(), 0u);
  auto* surface = static_cast<IDirectDrawSurface*>(first);
  EXPECT_EQ(live_direct_draw_surfaces(), surfaces + 1);
  EXPECT_EQ(surface->AddRef(), 2u);
  EXPECT_EQ(surface->Release(), 1u);
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(live_direct_draw_surfaces(), surfaces);
  void* older = nullptr;
  ASSERT_EQ(dd7->QueryInterface(IID_IDirectDraw, &older), DD_OK);
  dd7->Release();
  // The display object outlives the newer interface for as long as the older one is held.
  static_cast<IDirectDraw*>(older)->Release();
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &made, IID_IDirectDraw, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DirectDrawTest, VideoMemoryIsCountedAndRunsOut) {
  display_driver().video_memory = 1 << 20;
  DDSCAPS2 caps;
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  std::uint32_t total = 0;
  std::uint32_t free = 0;
  IDirectDrawSurface* video = Make(100, 100, DDSCAPS_VIDEOMEMORY);
  ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  EXPECT_EQ(total, 1u << 20);
  // The pixels alone take 40000 bytes. More than that must be missing, because the row padding is
  // counted too.
  EXPECT_LT(free, total - 100 * 100 * 4);
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 1000;
  desc.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
  IDirectDrawSurface* big = nullptr;
  // 1000 * 1000 * 4 is 4,000,000 bytes, well over the 1,048,576 there are.
  EXPECT_EQ(dd->CreateSurface(&desc, &big, nullptr), DDERR_OUTOFVIDEOMEMORY);
  video->Release();
  dd->GetAvailableVidMem(&caps, &total, &free);
  EXPECT_EQ(free, total);
}

TEST_F(DirectDrawTest, TheBeamCanBeScriptedOrUnreadable) {
  // Each reading takes the next entry. 100000 lies below any line of the screen and so reads as
  // the vertical blank.
  display_driver().scan_lines = {5, 100000, 7};
  std::uint32_t line = 0;
  EXPECT_EQ(dd->GetScanLine(&line), DD_OK);
  EXPECT_EQ(line, 5u);
  EXPECT_EQ(dd->GetScanLine(&line), DDERR_VERTICALBLANKINPROGRESS);
  EXPECT_EQ(dd->GetScanLine(&line), DD_OK);
  EXPECT_EQ(dd->GetScanLine(&line), DD_OK);
  EXPECT_EQ(line, 7u);  // the last reading stays
  display_driver().scan_line_fails = true;
  EXPECT_EQ(dd->GetScanLine(&line), DDERR_UNSUPPORTED);
  // A frequency of 0 stands for a monitor whose rate cannot be read.
  display_driver().monitor_hz = 0;
  EXPECT_EQ(dd->GetMonitorFrequency(&line), DDERR_UNSUPPORTED);
}

}  // namespace
