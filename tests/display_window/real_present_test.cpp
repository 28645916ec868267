#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "platform/direct_draw.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "display_window/x_screenshot.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A channel of `bits` bits as a monitor shows it in 8: its high bits repeated below.
std::uint32_t Channel(std::uint32_t pixel, int shift, int bits) {
  const std::uint32_t value = pixel >> shift & ((1u << bits) - 1);
  return bits == 8 ? value : (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF;
}

// The frame as the draw surface holds it, widened to 0x00RRGGBB.
std::vector<std::uint32_t> FramePixels(platform::IDirectDrawSurface* surface) {
  platform::DDSURFACEDESC desc;
  desc.dwSize = platform::DDSURFACEDESC_SIZE;
  std::vector<std::uint32_t> pixels;
  if (surface->Lock(nullptr, &desc, platform::DDLOCK_WAIT | platform::DDLOCK_READONLY, nullptr) != platform::DD_OK)
    return pixels;
  const platform::DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  const bool is565 = format.dwGBitMask == 0x07E0;
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch;
    for (int x = 0; x < kWidth; ++x) {
      if (format.dwRGBBitCount == 32) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + x * 4, 4);
        pixels.push_back(pixel & 0xFFFFFF);
        continue;
      }
      std::uint16_t pixel = 0;
      std::memcpy(&pixel, row + x * 2, 2);
      pixels.push_back(is565 ? Channel(pixel, 11, 5) << 16 | Channel(pixel, 5, 6) << 8 | Channel(pixel, 0, 5)
                             : Channel(pixel, 10, 5) << 16 | Channel(pixel, 5, 5) << 8 | Channel(pixel, 0, 5));
    }
  }
  surface->Unlock(nullptr);
  return pixels;
}

// CORAL_PRESENT_PATH=renderer runs every test with the frames shown through
// SDL's renderer; by default the machine chooses, and a virtual X server,
// which renders nothing directly, has them written into the window's surface.
// The path is chosen once a process, so each is a run of its own.
platform::PresentPath WishedPath() {
  const char* wish = std::getenv("CORAL_PRESENT_PATH");
  return wish != nullptr && std::strcmp(wish, "renderer") == 0 ? platform::PresentPath::renderer
                                                               : platform::PresentPath::automatic;
}

platform::PresentPath ExpectedPath() {
  return WishedPath() == platform::PresentPath::renderer ? platform::PresentPath::renderer
                                                         : platform::PresentPath::window_surface;
}

struct DesktopFormat {
  const char* name;
  int bits;
  bool is555;
};

class DisplayRealWindow : public ::testing::TestWithParam<DesktopFormat> {
 protected:
  void SetUp() override {
    platform::set_present_path_wish(WishedPath());
    platform::display_driver().desktop_bits = GetParam().bits;
    platform::display_driver().sixteen_bit_555 = GetParam().is555;
  }
  void TearDown() override { platform::display_driver() = platform::DisplayDriverSettings{}; }
};

// Runs under a virtual X server (xvfb-run), with no window manager: the
// display presents a known frame in the application's real window, and the
// X server's copy of the window's pixels is that frame, 16-bit desktops'
// channels widened as a monitor shows them.
TEST_P(DisplayRealWindow, APresentedFrameIsWhatTheWindowShows) {
  // The X server that xvfb-run started, whatever driver the environment names.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test_support::TempFolder folder;
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
  Kite::KiteAppBase app;
  app.logicalWidth = kWidth;
  app.logicalHeight = kHeight;
  platform::register_window_class("RealPresent", 0, platform::default_window_procedure);
  platform::WindowHandle window = platform::create_window(0, "RealPresent", L"Present",
                                                          platform::WS_POPUP | platform::WS_CAPTION, 40, 30,
                                                          kWidth, kHeight);
  ASSERT_NE(window, nullptr);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  platform::show_window(window, platform::SW_SHOW);
  {
    Kite::DDInterface display(&app);
    ASSERT_EQ(display.Init(window, true), Kite::DDInterface::RESULT_OK);
    // Four quarters and a line of single pixels, each of its own colour, so
    // that a shifted, scaled or mixed picture cannot pass.
    Kite::Graphics g(display.GetScreenImage());
    const struct {
      int x, y, width, height;
      std::uint32_t argb;
    } parts[] = {{0, 0, 320, 240, 0xFFC02010}, {320, 0, 320, 240, 0xFF10C020},
                 {0, 240, 320, 240, 0xFF2010C0}, {320, 240, 320, 240, 0xFFF0F0F0}};
    for (const auto& part : parts) {
      g.SetColor(Kite::Color(part.argb));
      g.FillRect(part.x, part.y, part.width, part.height);
    }
    for (int x = 0; x < kWidth; ++x) {
      g.SetColor(Kite::Color(static_cast<std::uint32_t>(0xFF000000 | (x & 0xFF) << 16 | (x * 7 & 0xFF) << 8 | 0x55)));
      g.FillRect(x, 100, 1, 1);
    }
    const std::vector<std::uint32_t> frame = FramePixels(display.mDrawSurface);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));

    // The window is mapped and exposed once the server has answered: present
    // until its pixels are the frame, at most for a few seconds.
    std::vector<std::uint32_t> shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shown != frame && std::chrono::steady_clock::now() < deadline) {
      platform::Message message;
      while (platform::peek_message(message, true)) platform::dispatch_message(message);
      ASSERT_TRUE(display.Redraw(nullptr));
      SDL_Delay(20);
      shown = WindowPixels(platform::sdl_window(window), kWidth, kHeight);
    }
    ASSERT_EQ(shown.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
      ASSERT_EQ(shown[i], frame[i]) << "first difference at " << i % kWidth << "," << i / kWidth;
    EXPECT_EQ(platform::present_choice().path, ExpectedPath()) << platform::present_choice().reason;
  }
  platform::destroy_window(window);
}

// Frames come no faster than the display refreshes (60 a second on a virtual
// server, which does not say), however fast they are asked for: a renderer
// that waits for the display itself is held to nine tenths of a refresh.
TEST(DisplayRealWindowPacing, AFrameIsShownAtMostOnceARefresh) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  platform::set_present_path_wish(WishedPath());
  platform::register_window_class("PacedPresent", 0, platform::default_window_procedure);
  platform::WindowHandle window =
      platform::create_window(0, "PacedPresent", L"Paced", platform::WS_POPUP, 0, 0, 64, 64);
  ASSERT_NE(window, nullptr);
  platform::show_window(window, platform::SW_SHOW);
  const auto fill = [](std::uint32_t* argb, int pitch) {
    for (int y = 0; y < 64; ++y) std::fill_n(argb + y * (pitch / 4), 64, 0xFF336699u);
  };
  ASSERT_TRUE(platform::show_in_window(window, 64, 64, fill));
  constexpr int kFrames = 12;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(platform::show_in_window(window, 64, 64, fill));
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_GE(taken.count(), kFrames * 0.9 / 60.0);
  platform::destroy_window(window);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayRealWindow,
                         ::testing::Values(DesktopFormat{"X8R8G8B8", 32, false}, DesktopFormat{"R5G6B5", 16, false},
                                           DesktopFormat{"X1R5G5B5", 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
