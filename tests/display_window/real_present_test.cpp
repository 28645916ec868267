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
#include "d3d/device/device_test_support.hpp"
#include "platform/direct3d.hpp"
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

// The Direct3D device presenting into the real window frames of a level's
// kind: a background and a still sprite, and a sprite that moves a few pixels
// a frame, which the device redraws and presents only where it moved. The X
// server's copy of the window must be the whole back buffer after every present.
class Direct3DRealWindow : public ::testing::Test {
 protected:
  static constexpr int kSide = 160;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::set_present_path_wish(WishedPath());
    platform::direct3d_driver() = platform::Direct3DDriverSettings{};
    platform::register_window_class("D3DRealPresent", 0, platform::default_window_procedure);
    window = platform::create_window(0, "D3DRealPresent", L"D3D", platform::WS_POPUP | platform::WS_CAPTION, 20,
                                     20, kSide, kSide);
    ASSERT_NE(window, nullptr);
    platform::show_window(window, platform::SW_SHOW);
    d3d = platform::Direct3DCreate8(platform::D3D_SDK_VERSION);
    platform::D3DPRESENT_PARAMETERS parameters;
    parameters.Windowed = 1;
    parameters.SwapEffect = platform::D3DSWAPEFFECT_DISCARD;
    ASSERT_EQ(d3d->CreateDevice(0, platform::D3DDEVTYPE_HAL, window, platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &parameters, &device),
              platform::D3D_OK);
    device->SetTextureStageState(0, platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, platform::D3DTSS_COLORARG2, platform::D3DTA_DIFFUSE);
  }

  void TearDown() override {
    if (device != nullptr) device->Release();
    if (d3d != nullptr) d3d->Release();
    platform::destroy_window(window);
  }

  // A frame with the moving sprite `x` pixels from the left, presented once the window's events are handled.
  void Present(int x) {
    ASSERT_EQ(device->BeginScene(), platform::D3D_OK);
    device->SetVertexShader(d3d_test::kTLFormat);
    const float left = static_cast<float>(x);
    for (const auto& quad : {d3d_test::Quad(0, 0, kSide, kSide, 0xFF2060A0), d3d_test::Quad(10, 10, 40, 40, 0xFFE0C020),
                             d3d_test::Quad(left, 100, left + 20, 130, 0xFFC03010)})
      ASSERT_EQ(device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(d3d_test::TLVertex)),
                platform::D3D_OK);
    ASSERT_EQ(device->EndScene(), platform::D3D_OK);
    platform::Message message;
    while (platform::peek_message(message, true)) platform::dispatch_message(message);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), platform::D3D_OK);
  }

  // The back buffer as the window shows it, 0x00RRGGBB.
  std::vector<std::uint32_t> Frame() {
    std::vector<std::uint32_t> pixels = platform::back_buffer_picture(device).argb;
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

  std::vector<std::uint32_t> Shown() { return WindowPixels(platform::sdl_window(window), kSide, kSide); }

  // Moves the sprite on, frame by frame, until the window shows the whole frame or a second has passed
  // (the server's events take their time); false when it never did.
  bool PresentUntilWhole(int& x) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    do {
      Present(++x);
      if (Shown() == Frame()) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  platform::WindowHandle window = nullptr;
  platform::IDirect3D8* d3d = nullptr;
  platform::IDirect3DDevice8* device = nullptr;
};

TEST_F(Direct3DRealWindow, EveryPresentLeavesTheWholeFrameInTheWindow) {
  // The window is mapped and exposed once the server has answered.
  int x = 0;
  Present(x);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Shown() != Frame() && std::chrono::steady_clock::now() < deadline) Present(x);
  ASSERT_EQ(Shown(), Frame());
  const int drawn_in_part = platform::device_scenes_drawn_in_part(device);
  for (int frame = 0; frame < 12; ++frame) {
    Present(x += 3);
    ASSERT_EQ(Shown(), Frame()) << "frame " << frame;
  }
  EXPECT_GT(platform::device_scenes_drawn_in_part(device), drawn_in_part);
  EXPECT_EQ(platform::present_choice().path, ExpectedPath()) << platform::present_choice().reason;
}

// What the server lost of the window, or a back buffer written otherwise than
// by a scene drawn in part, is presented whole. Through the window's surface a
// present sends only what moved: pixels painted over behind the window's back
// stay until then. A renderer draws all of its picture every time.
TEST_F(Direct3DRealWindow, AnExposedWindowOrAClearedBackBufferIsPresentedWhole) {
  constexpr std::uint32_t kPaint = 0x00FF00FF;
  constexpr std::size_t kStill = 20 * kSide + 20;  // a pixel of the still sprite
  int x = 0;
  ASSERT_TRUE(PresentUntilWhole(x));
  for (int frame = 0; frame < 4; ++frame) Present(x += 3);
  ASSERT_TRUE(PaintOverWindow(platform::sdl_window(window), kPaint));
  Present(x += 3);
  const bool by_surface = platform::present_choice().path == platform::PresentPath::window_surface;
  EXPECT_EQ(Shown()[kStill], by_surface ? kPaint : Frame()[kStill]);

  ASSERT_TRUE(ExposeWindow(platform::sdl_window(window)));
  EXPECT_TRUE(PresentUntilWhole(x)) << "after the window was exposed";

  ASSERT_TRUE(PaintOverWindow(platform::sdl_window(window), kPaint));
  device->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Present(x += 3);
  EXPECT_EQ(Shown(), Frame()) << "after a clear";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayRealWindow,
                         ::testing::Values(DesktopFormat{"X8R8G8B8", 32, false}, DesktopFormat{"R5G6B5", 16, false},
                                           DesktopFormat{"X1R5G5B5", 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
