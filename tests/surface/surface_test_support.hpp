#pragma once

// Fixtures of the surface image tests: a DirectDraw display on the in-memory
// stand-in in 5-6-5, 5-5-5 or X8R8G8B8, surface images made on it, and their
// pixels and surface words read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/MemoryImage.hpp"

namespace surface_test {

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

struct Format {
  const char* name;
  int bits;
  bool is555;
};
inline constexpr Format k565{"565", 16, false};
inline constexpr Format k555{"555", 16, true};
inline constexpr Format k8888{"8888", 32, false};
std::ostream& operator<<(std::ostream& out, const Format& format);

// A display in the format with a DirectDraw object and no window: images made
// on it get surfaces in the display's format.
class SurfaceDisplay {
 public:
  explicit SurfaceDisplay(const Format& format);
  ~SurfaceDisplay();

  // An image of the display holding the pixels (alpha flags scanned).
  std::unique_ptr<Kite::DDImage> Image(int width, int height, const std::vector<std::uint32_t>& pixels);
  std::unique_ptr<Kite::DDImage> Image(int width, int height, std::uint32_t fill);
  // The same, with its pixels moved onto its surface (only the surface holds them).
  std::unique_ptr<Kite::DDImage> SurfaceImage(int width, int height, std::uint32_t fill);

  std::unique_ptr<Kite::DDInterface> display;
  Format format;

 private:
  platform::DisplayDriverSettings saved_;
};

// The surface word at (x, y), read through a lock of its own.
std::uint32_t SurfaceWord(Kite::DDImage& image, int x, int y);
// Every byte of each row past the image's last pixel (the pitch's padding) is zero.
bool PaddingUntouched(Kite::DDImage& image);
std::vector<std::uint32_t> Pixels(Kite::MemoryImage& image);
// An 0xAARRGGBB word as the format keeps it: each channel cut to its top bits.
std::uint32_t Quantised(std::uint32_t argb, const Format& format);

// Compares the image with tests/surface/golden/<name>.png, or writes it when
// updating; "" when they agree.
std::string CompareWithGolden(const std::string& name, Kite::MemoryImage& image);

class SurfaceTest : public ::testing::TestWithParam<Format> {
 protected:
  SurfaceTest() : screen(GetParam()) {}
  SurfaceDisplay screen;
};

}  // namespace surface_test
