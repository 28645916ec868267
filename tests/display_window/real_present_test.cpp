#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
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
#include "screens_window/x_input.hpp"
#include "support/TempFolder.hpp"
#include "support/ThinColumns.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The virtual X server's desktop (xvfb-run's -screen argument), whose one mode is its own size.
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;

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

// The X server that xvfb-run started, whatever driver the environment names,
// and settings in a folder of the test's own.
struct RealServer {
  RealServer() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
  }
  test_support::TempFolder folder;
};

// An application of the frame's size there.
struct RealServerApp : RealServer {
  RealServerApp() {
    app.logicalWidth = kWidth;
    app.logicalHeight = kHeight;
  }
  Kite::KiteAppBase app;
};

// Draws four quarters and a line of single pixels, each of its own colour, so
// that a shifted, scaled or mixed picture cannot pass; answers the frame.
std::vector<std::uint32_t> DrawKnownFrame(Kite::DDInterface& display) {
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
  return FramePixels(display.mDrawSurface);
}

// A framed window of that size at (40, 30), shown; null when none could be made.
platform::WindowHandle ShownFramedWindow(const char* window_class, const wchar_t* title, int width, int height) {
  platform::register_window_class(window_class, 0, platform::default_window_procedure);
  platform::WindowHandle window = platform::create_window(0, window_class, title,
                                                          platform::WS_POPUP | platform::WS_CAPTION, 40, 30, width,
                                                          height);
  if (window != nullptr) platform::show_window(window, platform::SW_SHOW);
  return window;
}

// The window is mapped and exposed once the server has answered: presents
// until what `read` reads (rows `width` pixels long) is `expected`, at most
// for a few seconds.
void PresentUntilShown(Kite::DDInterface& display, const std::vector<std::uint32_t>& expected, int width,
                       const std::function<std::vector<std::uint32_t>()>& read) {
  std::vector<std::uint32_t> shown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (shown != expected && std::chrono::steady_clock::now() < deadline) {
    platform::Message message;
    while (platform::peek_message(message, true)) platform::dispatch_message(message);
    ASSERT_TRUE(display.Redraw(nullptr));
    SDL_Delay(20);
    shown = read();
  }
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(shown[i], expected[i]) << "first difference at " << i % width << "," << i / width;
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
  RealServerApp server;
  platform::WindowHandle window = ShownFramedWindow("RealPresent", L"Present", kWidth, kHeight);
  ASSERT_NE(window, nullptr);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  {
    Kite::DDInterface display(&server.app);
    ASSERT_EQ(display.Init(window, true), Kite::DDInterface::RESULT_OK);
    const std::vector<std::uint32_t> frame = DrawKnownFrame(display);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
    ASSERT_NO_FATAL_FAILURE(PresentUntilShown(display, frame, kWidth, [&] {
      return WindowPixels(platform::sdl_window(window), kWidth, kHeight);
    }));
    EXPECT_EQ(platform::present_choice().path, ExpectedPath()) << platform::present_choice().reason;
  }
  platform::destroy_window(window);
}

// A framed window of half the frame's size, as a game fitted into a smaller desktop has: the X server shows
// the whole frame shrunk over it, each quarter's colour in its own corner of the window, where a frame cut to
// the window would show its first quarter alone.
TEST_P(DisplayRealWindow, AFrameLargerThanItsWindowShowsWholeShrunk) {
  constexpr int kShownWidth = kWidth / 2;
  constexpr int kShownHeight = kHeight / 2;
  RealServerApp server;
  platform::WindowHandle window = ShownFramedWindow("RealPresent", L"Present", kShownWidth, kShownHeight);
  ASSERT_NE(window, nullptr);
  {
    Kite::DDInterface display(&server.app);
    ASSERT_EQ(display.Init(window, true), Kite::DDInterface::RESULT_OK);
    const std::vector<std::uint32_t> frame = DrawKnownFrame(display);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
    const std::vector<std::uint32_t> frameCorners{frame[0], frame[kWidth - 1], frame[(kHeight - 1) * kWidth],
                                                  frame.back()};
    const auto shownCorners = [&] {
      const std::vector<std::uint32_t> shown = WindowPixels(platform::sdl_window(window), kShownWidth, kShownHeight);
      if (shown.size() != static_cast<std::size_t>(kShownWidth * kShownHeight)) return std::vector<std::uint32_t>{};
      return std::vector<std::uint32_t>{shown[0], shown[kShownWidth - 1], shown[(kShownHeight - 1) * kShownWidth],
                                        shown.back()};
    };
    // The window is mapped and exposed once the server has answered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shownCorners() != frameCorners && std::chrono::steady_clock::now() < deadline) {
      platform::Message message;
      while (platform::peek_message(message, true)) platform::dispatch_message(message);
      ASSERT_TRUE(display.Redraw(nullptr));
      SDL_Delay(20);
    }
    EXPECT_EQ(shownCorners(), frameCorners);
  }
  platform::destroy_window(window);
}

// A full screen of 640 × 480 on the desktop of 1280 × 1024, which has no such mode: the X server shows
// the whole frame in the middle of the desktop at its size, black around it, and a real click anywhere
// on the desktop reaches the window at the frame's point under it (outside the frame over the margins).
TEST(FullScreenRealWindow, AFrameSmallerThanTheDesktopShowsWholeInItsMiddleAndClicksLandOnIt) {
  RealServerApp server;
  platform::set_present_path_wish(WishedPath());
  platform::register_window_class("FullScreenPresent", 0, platform::default_window_procedure);
  platform::WindowHandle window =
      platform::create_window(platform::WS_EX_TOPMOST, "FullScreenPresent", L"Full screen",
                              platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, kWidth, kHeight);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(platform::full_screen_description(window),
            "the display has no mode of 640 x 480: the 1280 x 1024 desktop shows the picture at its size in its "
            "middle, black around it");
  constexpr int kLeft = (kDesktopWidth - kWidth) / 2;
  constexpr int kTop = (kDesktopHeight - kHeight) / 2;
  {
    Kite::DDInterface display(&server.app);
    ASSERT_EQ(display.Init(window, false), Kite::DDInterface::RESULT_OK);
    const std::vector<std::uint32_t> frame = DrawKnownFrame(display);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
    std::vector<std::uint32_t> desktop(static_cast<std::size_t>(kDesktopWidth) * kDesktopHeight, 0);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(frame.begin() + y * kWidth, kWidth, desktop.begin() + (kTop + y) * kDesktopWidth + kLeft);
    ASSERT_NO_FATAL_FAILURE(
        PresentUntilShown(display, desktop, kDesktopWidth, [] { return ScreenPixels(kDesktopWidth, kDesktopHeight); }));
  }

  XInput input;
  ASSERT_TRUE(input.can_fake_input());
  const struct {
    int x, y;  // on the frame
  } points[] = {{0, 0}, {kWidth - 1, kHeight - 1}, {200, 100}, {-kLeft + 10, -kTop + 10}};
  for (const auto& point : points) {
    input.click(input.root(), kLeft + point.x, kTop + point.y);
    platform::Message message;
    bool pressed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pressed && std::chrono::steady_clock::now() < deadline) {
      if (!platform::peek_message(message, true)) {
        SDL_Delay(5);
        continue;
      }
      pressed = message.message == platform::WM_LBUTTONDOWN;
    }
    ASSERT_TRUE(pressed) << point.x << "," << point.y;
    EXPECT_EQ(message.lparam, platform::make_lparam(point.x, point.y));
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

// A framed window smaller than its picture, as a game of 1024 × 768 fitted into a desktop of 800 × 600
// shows it, on the path this run presents by: the server shows the picture's columns a pixel wide as grey,
// each pixel mixing the columns it covers, so that thin letters keep their weight; copying the nearest
// pixel would drop some and double others.
TEST(ShrunkRealWindow, ThinColumnsComeOutGrey) {
  RealServer server;
  platform::set_present_path_wish(WishedPath());
  constexpr int kPictureWidth = 512;
  constexpr int kPictureHeight = 384;
  constexpr int kShownWidth = kPictureWidth * 800 / 1024;
  constexpr int kShownHeight = kPictureHeight * 600 / 768;
  platform::WindowHandle window = ShownFramedWindow("ShrunkPresent", L"Shrunk", kShownWidth, kShownHeight);
  ASSERT_NE(window, nullptr);
  const auto fill = [](std::uint32_t* argb, int pitch) {
    test_support::FillThinColumns(argb, pitch, kPictureWidth, kPictureHeight);
  };
  const auto middle_row = [&] {
    std::vector<std::uint32_t> row = WindowPixels(platform::sdl_window(window), kShownWidth, kShownHeight);
    if (row.size() != static_cast<std::size_t>(kShownWidth) * kShownHeight) return test_support::ShrunkColumns{};
    const auto start = row.begin() + static_cast<std::ptrdiff_t>(kShownHeight / 2) * kShownWidth;
    return test_support::ReadShrunkColumns(std::vector<std::uint32_t>(start, start + kShownWidth));
  };
  // The window is mapped and exposed once the server has answered.
  test_support::ShrunkColumns seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (seen.greys * 10 < kShownWidth * 6 && std::chrono::steady_clock::now() < deadline) {
    platform::Message message;
    while (platform::peek_message(message, true)) platform::dispatch_message(message);
    ASSERT_TRUE(platform::show_in_window(window, kPictureWidth, kPictureHeight, fill));
    SDL_Delay(20);
    seen = middle_row();
  }
  EXPECT_EQ(seen.pixels, kShownWidth);
  EXPECT_GE(seen.greys * 10, seen.pixels * 6) << seen.greys << " grey of " << seen.pixels;
  EXPECT_NEAR(seen.mean, 127.5, 32);
  EXPECT_EQ(platform::present_choice().path, ExpectedPath()) << platform::present_choice().reason;
  platform::destroy_window(window);
}

// The Direct3D device presenting into the real window frames of a level's
// kind: a background and a still sprite, and a sprite that moves a few pixels
// a frame, which the device redraws and presents only where it moved. The X
// server's copy of the window must be the whole back buffer after every present:
// in a framed window, and in the middle of a full screen smaller than the desktop.
class Direct3DRealWindow : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kSide = 160;

  bool FullScreen() const { return GetParam(); }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::set_present_path_wish(WishedPath());
    platform::direct3d_driver() = platform::Direct3DDriverSettings{};
    platform::register_window_class("D3DRealPresent", 0, platform::default_window_procedure);
    window = FullScreen() ? platform::create_window(platform::WS_EX_TOPMOST, "D3DRealPresent", L"D3D",
                                                    platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, kSide, kSide)
                          : platform::create_window(0, "D3DRealPresent", L"D3D",
                                                    platform::WS_POPUP | platform::WS_CAPTION, 20, 20, kSide, kSide);
    ASSERT_NE(window, nullptr);
    platform::show_window(window, platform::SW_SHOW);
    d3d = platform::Direct3DCreate8(platform::D3D_SDK_VERSION);
    platform::D3DPRESENT_PARAMETERS parameters;
    parameters.Windowed = FullScreen() ? 0 : 1;
    if (FullScreen()) {
      parameters.BackBufferWidth = parameters.BackBufferHeight = kSide;
      parameters.BackBufferFormat = platform::D3DFMT_X8R8G8B8;
    }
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

  std::vector<std::uint32_t> Shown() {
    return FullScreen() ? ScreenPixels(kSide, kSide, (kDesktopWidth - kSide) / 2, (kDesktopHeight - kSide) / 2)
                        : WindowPixels(platform::sdl_window(window), kSide, kSide);
  }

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

TEST_P(Direct3DRealWindow, EveryPresentLeavesTheWholeFrameInTheWindow) {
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
TEST_P(Direct3DRealWindow, AnExposedWindowOrAClearedBackBufferIsPresentedWhole) {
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

INSTANTIATE_TEST_SUITE_P(Windows, Direct3DRealWindow, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FullScreen" : "Framed"); });

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayRealWindow,
                         ::testing::Values(DesktopFormat{"X8R8G8B8", 32, false}, DesktopFormat{"R5G6B5", 16, false},
                                           DesktopFormat{"X1R5G5B5", 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
