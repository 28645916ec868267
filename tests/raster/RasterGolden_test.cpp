// Every slot of the table draws a small scene (a textured quad and two triangles
// with vertex colours, over a checkered destination) that must match the golden
// picture of its routine, tests/raster/golden/<routine>.png.
//
// After an intended change of a routine, regenerate the pictures, look at them
// and review the diff:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R RasterGolden
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/rasteriser/RasterPixelOps.hpp"
#include "engine/rasteriser/RasterSetup.hpp"
#include "raster_png.hpp"
#include "raster_routine_names.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Canvas;
using raster_test::RgbaPicture;

constexpr int kSize = 32;
constexpr int kTextureSize = 8;

// Colour ramps across, alpha by quadrant: opaque, 180, 100, and clear but for
// its diagonal.
std::vector<std::uint32_t> SceneTexture() {
  std::vector<std::uint32_t> texels;
  for (std::uint32_t y = 0; y < kTextureSize; ++y) {
    for (std::uint32_t x = 0; x < kTextureSize; ++x) {
      const std::uint32_t alpha = y < 4 ? (x < 4 ? 255 : 180) : (x < 4 ? 100 : (x == y ? 255 : 0));
      texels.push_back(raster_test::Argb(alpha, 36 * x, 36 * y, 255 - 18 * (x + y)));
    }
  }
  return texels;
}

// The scene's triangles, three vertices each.
std::vector<RasterVertex> SceneTriangles() {
  const RasterVertex quad[4] = {{2.5f, 2.5f, 0, 0, 0xFFFFFFFF},
                                {21.5f, 2.5f, 1, 0, 0xE6FF5050},
                                {2.5f, 21.5f, 0, 1, 0xC850FF50},
                                {21.5f, 21.5f, 1, 1, 0x8C5050FF}};
  return {quad[0],
          quad[1],
          quad[2],
          quad[1],
          quad[3],
          quad[2],
          {24, 1, 0, 0, 0xFFFFC800},
          {31, 9, 1, 0.5f, 0xFF00C8FF},
          {17, 14, 0.25f, 1, 0x3CFF00FF},
          {14, 30.5f, 0.5f, 0.5f, 0xFAFFFFFF},
          {31, 18, 1, 0, 0xFA000000},
          {30, 31, 1, 1, 0xFAFF0000}};
}

// A checker of 4 × 4 cells. 32-bit: its lowest rows have destination alpha 0
// and 128. 16-bit: one of the two values has bit 15 set.
std::uint32_t Background32(int x, int y) {
  const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
  const std::uint32_t alpha = y < 24 ? 255 : (dark ? 0 : 128);
  return alpha << 24 | (dark ? 0x1E283C : 0xDCD2BE);
}
std::uint16_t Background16(int x, int y) { return ((x / 4) + (y / 4)) % 2 == 0 ? 0x9CE7 : 0x2108; }

template <class Pixel>
Canvas<Pixel> DrawScene(int slot) {
  Canvas<Pixel> canvas(kSize, kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      canvas.At(x, y) = sizeof(Pixel) == 4 ? static_cast<Pixel>(Background32(x, y)) : Background16(x, y);
  const std::vector<std::uint32_t> texels = SceneTexture();
  const RasterTexture texture = MakeRasterTexture(texels.data(), kTextureSize, kTextureSize);
  const RasterColor global{200, 255, 200, 120};
  const std::vector<RasterVertex> triangles = SceneTriangles();
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    FixedVertex fixed[3];
    for (int k = 0; k < 3; ++k) fixed[k] = RasterFixVertex(triangles[i + k], true, kTextureSize, kTextureSize, true);
    RasterTriangle(slot & 16, slot & 8, slot & 4, slot & 2, fixed, canvas.Bits(), canvas.Pitch(), texture, global,
                   raster_test::FormatOfSlot(slot), slot & 1, canvas.Clip());
  }
  return canvas;
}

// 32-bit pixels as they are; 16-bit ones widened by repeating their top bits, a
// 5-5-5 pixel with bit 15 set shown half transparent. Either way no two pixels
// give the same picture.
RgbaPicture PictureOf(int slot) {
  RgbaPicture picture{kSize, kSize, {}};
  auto put = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)});
  };
  auto widen5 = [](std::uint32_t v) { return v << 3 | v >> 2; };
  if (slot < 64) {
    Canvas<std::uint32_t> canvas = DrawScene<std::uint32_t>(slot);
    for (std::uint32_t p : canvas.pixels) put(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, p >> 24);
  } else if (raster_test::RoutineNameOfSlot(slot).find("555") != std::string::npos) {
    Canvas<std::uint16_t> canvas = DrawScene<std::uint16_t>(slot);
    for (std::uint32_t p : canvas.pixels)
      put(widen5(p >> 10 & 31), widen5(p >> 5 & 31), widen5(p & 31), p & 0x8000 ? 128 : 255);
  } else {
    Canvas<std::uint16_t> canvas = DrawScene<std::uint16_t>(slot);
    for (std::uint32_t p : canvas.pixels)
      put(widen5(p >> 11), (p >> 5 & 63) << 2 | (p >> 5 & 63) >> 4, widen5(p & 31), 255);
  }
  return picture;
}

std::string GoldenPath(const std::string& routine) {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/raster/golden" / (routine + ".png")).string();
}

std::string FirstDifference(const RgbaPicture& drawn, const RgbaPicture& golden) {
  if (drawn.width != golden.width || drawn.height != golden.height) return "the sizes differ";
  for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
    if (drawn.rgba[i] != golden.rgba[i])
      return "pixel (" + std::to_string(i / 4 % kSize) + ", " + std::to_string(i / 4 / kSize) + ") differs";
  return "";
}

class RasterGolden : public raster_test::RasterTest {};

TEST_F(RasterGolden, EverySlotDrawsItsRoutinesPicture) {
  const char* update = std::getenv("CORAL_UPDATE_GOLDEN");
  const bool updating = update != nullptr && std::string(update) == "1";
  std::set<std::string> written;
  for (int slot = 0; slot < kRasterTableSize; ++slot) {
    const std::string routine = raster_test::RoutineNameOfSlot(slot);
    const RgbaPicture drawn = PictureOf(slot);
    if (updating && written.insert(routine).second) {
      ASSERT_TRUE(raster_test::WritePng(GoldenPath(routine), drawn)) << GoldenPath(routine);
      continue;
    }
    const std::optional<RgbaPicture> golden = raster_test::ReadPng(GoldenPath(routine));
    ASSERT_TRUE(golden.has_value()) << "no golden picture " << GoldenPath(routine)
                                    << "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
    EXPECT_TRUE(drawn == *golden) << "slot " << slot << ", " << routine << ": " << FirstDifference(drawn, *golden)
                                  << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
  }
  if (updating) GTEST_SKIP() << "golden pictures rewritten: " << written.size();
}

}  // namespace
