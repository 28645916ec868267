#pragma once

// Fixtures of the DirectDraw display's tests: an application object and a
// window of SDL's dummy video driver at (100, 50), the display stand-in
// without faults, and pixels read off its surfaces.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DDInterface.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/Rect.hpp"
#include "platform/direct_draw.hpp"
#include "support/TempFolder.hpp"

namespace display_test {

// A 3-D path that makes its device as told and counts its frames.
class FakeDirect3D : public Kite::Direct3DPath {
 public:
  bool Init(Kite::DDInterface*) override;
  bool HasDevice() override { return device; }
  bool Flush() override {
    ++flushes;
    return true;
  }
  void ReleaseDevice() override { device = false; }
  void ForgetImage(Kite::MemoryImage* image) override { forgotten.push_back(image); }
  bool ReadBackImageBits(Kite::MemoryImage*) override { return false; }

  bool initSucceeds = true;
  bool device = false;
  int flushes = 0;
  std::vector<Kite::MemoryImage*> forgotten;
};

class DisplayWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWindowX = 100;
  static constexpr int kWindowY = 50;

  DisplayWindowTest();
  ~DisplayWindowTest() override;

  // A framed window at (kWindowX, kWindowY), or a full-screen one.
  void MakeWindow(bool framed);
  // The display initialised on the window (made first when there is none).
  int Init(bool windowed);
  // The application gets a 3-D path, which a display made afterwards takes.
  FakeDirect3D& Give3DPath();

  // The surface's pixels in the rectangle, row by row, as 0xAARRGGBB words:
  // 32-bit pixels with alpha 255, 16-bit ones widened with their low bits zero.
  static std::vector<std::uint32_t> Pixels(platform::IDirectDrawSurface* surface, const Kite::Rect& rect);
  static Kite::Rect Whole(platform::IDirectDrawSurface* surface);
  // The frame fills the screen image: every pixel the colour.
  void FillFrame(std::uint32_t argb);

  test_support::TempFolder folder;
  std::unique_ptr<Kite::KiteAppBase> app;
  platform::WindowHandle window = nullptr;
  std::unique_ptr<Kite::DDInterface> display;
};

// The rectangle's pixels of a row-major picture of the given width.
std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& picture, int width, const Kite::Rect& rect);

}  // namespace display_test
