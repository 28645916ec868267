#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "d3d/device/device_test_support.hpp"
#include "platform/window.hpp"
#include "support/WindowPixels.hpp"

namespace {

using namespace platform;
using test_support::WindowPixels;

// A framed window on SDL's dummy driver: the device takes its client area
// for the back buffer and each present reaches the window.
TEST(Direct3DPresent, TheBackBufferReachesTheWindowThroughTheSdlUpload) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  direct3d_driver() = Direct3DDriverSettings{};
  register_window_class("D3DPresentTest", 0, default_window_procedure);
  WindowHandle window = create_window(0, "D3DPresentTest", L"present", WS_POPUP | WS_CAPTION, 10, 10, 48, 20);
  ASSERT_NE(window, nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS parameters;
  parameters.Windowed = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3D_OK);
  EXPECT_EQ(parameters.BackBufferWidth, 48u);
  EXPECT_EQ(parameters.BackBufferHeight, 20u);
  EXPECT_EQ(parameters.hDeviceWindow, window);

  // Kept for a test to read, the presented picture is the window's.
  direct3d_driver().keep_presented_pictures = true;
  const D3DRECT rect{0, 0, 24, 20};
  device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(device_uploads(device), 1);
  const D3DPicture shown = presented_picture(device);
  ASSERT_EQ(shown.argb.size(), 48u * 20u);
  EXPECT_EQ(shown.argb[0], 0xFF00FF00u);
  EXPECT_EQ(shown.argb[47], 0xFF000000u);
  EXPECT_EQ(WindowPixels(window), shown.argb);

  // As a game presents: the window gets the frame and no copy is kept.
  direct3d_driver().keep_presented_pictures = false;
  device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(device_uploads(device), 2);
  EXPECT_TRUE(presented_picture(device).argb.empty());
  const std::vector<std::uint32_t> window_pixels = WindowPixels(window);
  ASSERT_EQ(window_pixels.size(), 48u * 20u);
  EXPECT_EQ(window_pixels[0], 0xFF0000FFu);
  EXPECT_EQ(window_pixels[47], 0xFF000000u);

  device->Release();
  d3d->Release();
  destroy_window(window);
}

}  // namespace
