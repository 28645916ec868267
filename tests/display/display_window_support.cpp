/*
 * Sets up a test application, a window and a display interface over an emulated display driver,
 * and reads surfaces back as opaque ARGB pixels. The constructor prepares the environment and the
 * application, then Init makes the window and the display on first use. The driver settings and
 * the Direct3D error text are process-wide, so they are reset both before and after each test.
 */
#include "display/display_window_support.hpp"

#include <cstdlib>
#include <cstring>

#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "platform/window.hpp"

namespace display_test {

using namespace platform;

// The test chooses the outcome through initSucceeds. A failure also goes through the error check,
// so its text is recorded as a real failed call's would be.
bool FakeDirect3D::Init(Kite::DDInterface*) {
  device = initSucceeds;
  if (!device) Kite::CheckD3DError(DDERR_GENERIC, "CreateDevice");
  return device;
}

DisplayWindowTest::DisplayWindowTest() {
  // No display or sound device of the machine's, and the user's folders in a
  // temporary place; SDL reads its drivers when it starts, after this.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The last argument 1 replaces a value already present in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
  display_driver() = DisplayDriverSettings{};
  Kite::gD3DErrorText.clear();
  app = std::make_unique<Kite::KiteAppBase>();
  app->registryKey = "Corvalen\\DisplayTest";
  // The class must be registered under this name before MakeWindow can create a window of it.
  register_window_class("DisplayTest", 0, default_window_procedure);
}

DisplayWindowTest::~DisplayWindowTest() {
  // The display was built on the application and the window, so it goes first, and the application
  // goes last.
  display.reset();
  destroy_window(window);
  app.reset();
  display_driver() = DisplayDriverSettings{};
  Kite::gD3DErrorText.clear();
}

void DisplayWindowTest::MakeWindow(bool framed) {
  // A repeated call replaces the window, so a handle taken earlier is no longer valid. The fatal
  // assertion below compiles only because the method returns void.
  destroy_window(window);
  const std::uint32_t style = framed ? WS_POPUP | WS_CAPTION : WS_POPUP;
  window = create_window(0, "DisplayTest", L"Display", style, framed ? kWindowX : 0, framed ? kWindowY : 0,
                         app->logicalWidth, app->logicalHeight);
  ASSERT_NE(window, nullptr);
}

int DisplayWindowTest::Init(bool windowed) {
  // An existing window or display is kept, so a second Init with the other mode runs on the window
  // as first made.
  if (window == nullptr) MakeWindow(windowed);
  if (display == nullptr) display = std::make_unique<Kite::DDInterface>(app.get());
  return display->Init(window, windowed);
}

FakeDirect3D& DisplayWindowTest::Give3DPath() {
  auto path = std::make_unique<FakeDirect3D>();
  // The reference is taken before ownership moves to the application, and is valid only while the
  // application keeps this path.
  FakeDirect3D& made = *path;
  app->d3dInterface = std::move(path);
  return made;
}

std::vector<std::uint32_t> DisplayWindowTest::Pixels(IDirectDrawSurface* surface, const Kite::Rect& rect) {
  std::vector<std::uint32_t> pixels;
  DDSURFACEDESC desc;
  // DirectDraw requires the structure's size to be filled in before the call.
  desc.dwSize = DDSURFACEDESC_SIZE;
  // A missing surface or a failed lock gives an empty vector, which cannot equal any expected
  // picture that has pixels.
  if (surface == nullptr || surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
    return pixels;
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  const auto* bytes = static_cast<const std::uint8_t*>(desc.lpSurface);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      // Rows are lPitch bytes apart, which may be more than the width needs. The rectangle is not
      // clipped and must lie on the surface.
      const std::uint8_t* at = bytes + static_cast<std::ptrdiff_t>(y) * desc.lPitch + x * (format.dwRGBBitCount / 8);
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, at, format.dwRGBBitCount / 8);
      if (format.dwRGBBitCount == 32) {
        // The top byte of a 32-bit pixel carries no colour here, so it is replaced by full alpha.
        pixels.push_back(0xFF000000 | (pixel & 0xFFFFFF));
      } else if (format.dwRGBBitCount == 16 && format.dwGBitMask == 0x07E0) {
        // Five, six and five bits move to the top of their bytes and the low bits stay 0, so white
        // reads back as 0xFFF8FCF8.
        pixels.push_back(0xFF000000 | (pixel & 0xF800) << 8 | (pixel & 0x07E0) << 5 | (pixel & 0x1F) << 3);
      } else {
        // Here green has five bits as well, and white reads back as 0xFFF8F8F8.
        pixels.push_back(0xFF000000 | (pixel & 0x7C00) << 9 | (pixel & 0x03E0) << 6 | (pixel & 0x1F) << 3);
      }
    }
  }
  surface->Unlock(nullptr);
  return pixels;
}

Kite::Rect DisplayWindowTest::Whole(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  surface->GetSurfaceDesc(&desc);
  return Kite::Rect(0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
}

void DisplayWindowTest::FillFrame(std::uint32_t argb) {
  // Draws into the frame only; the screen shows it after the next Redraw.
  Kite::Graphics g(display->GetScreenImage());
  g.SetColor(Kite::Color(argb));
  g.FillRect(0, 0, display->mWidth, display->mHeight);
}

// width is the row length of the whole picture, not of the part. With width 4, the rectangle (2,
// 1, 2, 1) picks elements 6 and 7.
std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& picture, int width, const Kite::Rect& rect) {
  std::vector<std::uint32_t> part;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) part.push_back(picture[static_cast<std::size_t>(y) * width + x]);
  return part;
}

}  // namespace display_test
