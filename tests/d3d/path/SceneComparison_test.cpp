// One scene drawn through the software display and through the 3-D path, and
// the two frames compared: exactly where both draw the same pixels the same
// way, within a per-channel tolerance where they blend or filter with their
// own rounding.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "support/GoldenPicture.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

struct Region {
  const char* name;
  Rect rect;
  int tolerance;         // per channel
  double allowedOutside;  // share of the region's pixels past the tolerance
};

// Exact: 1:1 opaque blits copy the same words. Fills: the software display
// scales each channel by the surface mask (30 becomes 29), the device keeps it.
// Blending: the device rounds its blend its own way, up to two steps. Filtering
// and lines: the device samples rotated and stretched images bilinearly at its
// own texel centres and rasterises lines by its own rule, so edge pixels of
// those may fall a pixel apart.
const Region kRegions[] = {
    {"opaque blits", Rect(30, 6, 12, 10), 0, 0.0},
    {"opaque blit of a part", Rect(46, 18, 8, 6), 0, 0.0},
    {"opaque fills", Rect(0, 0, 64, 32), 1, 0.0},
    {"alpha and additive", Rect(64, 0, 64, 32), 2, 0.0},
    {"rotated, stretched and lines", Rect(0, 32, 128, 64), 64, 0.02},
};

class SceneComparison : public D3DPathTest {
 protected:
  void SetUp() override {
    opaque = MakeImage(12, 10, Checker(12, 10, 0xFF2060A0u, 0xFFE0C040u));
    translucent = MakeImage(16, 16, Checker(16, 16, 0x80FF0000u, 0x4000FF00u));
    glow = MakeImage(12, 12, 0xFF404040u);
  }

  static std::vector<std::uint32_t> Checker(int width, int height, std::uint32_t a, std::uint32_t b) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(((x / 3 + y / 3) % 2) != 0 ? a : b);
    return pixels;
  }

  void DrawScene(Image* screen) {
    Graphics g(screen);
    g.SetColor(Color(30, 30, 30));
    g.FillRect(0, 0, kWidth, kHeight);
    // Exact region.
    g.SetColor(Color(200, 40, 90));
    g.FillRect(4, 4, 20, 10);
    g.DrawImage(opaque.get(), 30, 6);
    g.DrawImage(opaque.get(), 46, 18, Rect(2, 2, 8, 6));
    // Blending region.
    g.SetColor(Color(0, 0, 255, 128));
    g.FillRect(68, 4, 20, 20);
    g.DrawImage(translucent.get(), 92, 4);
    g.SetDrawMode(1);
    g.DrawImage(glow.get(), 110, 14);
    g.SetDrawMode(0);
    // Filtering and lines region.
    g.DrawImageRotated(opaque.get(), 16, 48, 0.6, 6, 5, nullptr);
    g.DrawImage(opaque.get(), Rect(50, 40, 36, 30), Rect(0, 0, 12, 10));
    g.SetColor(Color(250, 250, 250));
    g.DrawLine(90, 40, 120, 40);
    g.DrawLine(95, 50, 95, 90);
    g.DrawLine(100, 50, 125, 85);
  }

  std::vector<std::uint32_t> SoftwareFrame() {
    EXPECT_EQ(InitDisplay(false, kWidth, kHeight), DDInterface::RESULT_OK);
    DrawScene(Screen());
    std::vector<std::uint32_t> frame;
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    IDirectDrawSurface* surface = display->mDrawSurface;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return frame;
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(desc.lpSurface) +
                                                               static_cast<std::ptrdiff_t>(y) * desc.lPitch);
      for (int x = 0; x < kWidth; ++x) frame.push_back(0xFF000000u | (row[x] & 0xFFFFFFu));
    }
    surface->Unlock(nullptr);
    return frame;
  }

  std::vector<std::uint32_t> Direct3DFrame() {
    EXPECT_EQ(InitDisplay(true, kWidth, kHeight), DDInterface::RESULT_OK);
    direct3d_driver().keep_presented_pictures = true;
    DrawScene(Screen());
    EXPECT_TRUE(display->Redraw(nullptr));
    EXPECT_TRUE(gD3DErrorText.empty()) << gD3DErrorText;
    const D3DPicture picture = presented_picture(Device());
    std::vector<std::uint32_t> frame;
    for (std::uint32_t pixel : picture.argb) frame.push_back(0xFF000000u | (pixel & 0xFFFFFFu));
    return frame;
  }

  std::unique_ptr<MemoryImage> opaque;
  std::unique_ptr<MemoryImage> translucent;
  std::unique_ptr<MemoryImage> glow;
};

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 24; shift += 8)
    largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return largest;
}

TEST_F(SceneComparison, BothPathsDrawTheSameFrame) {
  const std::vector<std::uint32_t> software = SoftwareFrame();
  const std::vector<std::uint32_t> hardware = Direct3DFrame();
  ASSERT_EQ(software.size(), static_cast<std::size_t>(kWidth * kHeight));
  ASSERT_EQ(hardware.size(), software.size());
  if (const char* folder = std::getenv("CORAL_SCENE_PICTURES")) {
    test_support::WritePng(std::string(folder) + "/scene_software.png",
                           test_support::PictureFromArgb(software.data(), kWidth, kHeight));
    test_support::WritePng(std::string(folder) + "/scene_direct3d.png",
                           test_support::PictureFromArgb(hardware.data(), kWidth, kHeight));
  }
  for (const Region& region : kRegions) {
    int differing = 0;
    int outside = 0;
    for (int y = region.rect.y; y < region.rect.y + region.rect.height; ++y) {
      for (int x = region.rect.x; x < region.rect.x + region.rect.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        const int distance = ChannelDistance(software[i], hardware[i]);
        if (distance != 0) ++differing;
        if (distance > region.tolerance) ++outside;
      }
    }
    const int pixels = region.rect.width * region.rect.height;
    std::printf("%s: %d of %d pixels differ, %d by more than %d per channel\n", region.name, differing, pixels,
                outside, region.tolerance);
    EXPECT_LE(outside, static_cast<int>(region.allowedOutside * pixels)) << region.name;
  }
}

}  // namespace
}  // namespace d3d_test
