// The walking paths authored as pictures: the customers' walkway of each
// beach along the bottom of the sand and the shark's and its fin's lanes out
// in the water, one pixel per position, coloured in a ramp along x so that
// the game orders them from left to right. Each picture ships with its
// ".pmap" file, so that no level start has to scan it.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "engine/MemoryImage.hpp"
#include "generators.hpp"
#include "gui/characters/positions_cache_file.hpp"

namespace contentgen {

namespace {

constexpr int level_width = 1024;
constexpr int level_height = 768;
// The obstacle grid holds whole cells of 10 pixels: 102 columns reach x 1019.
// A walkway point beyond it would be a start no walk can leave.
constexpr int last_grid_x = 1019;

// A path across the level: one y for every x from first to last.
struct Lane {
  std::string path;  // under the data folder, without extension
  int first_x;
  int last_x;
  std::function<int(int)> y_of;
};

std::uint32_t argb(const Rgba& colour) {
  const auto channel = [](double value) { return static_cast<std::uint32_t>(std::lround(value * 255.0)); };
  return 0xFF000000u | channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

// From coral at the left end to deep sea at the right: no two neighbours
// need differ, only the picture must hold more than one colour.
std::uint32_t ramp_colour(int x) {
  return argb(palette::coral.mix(palette::sea_deep, static_cast<double>(x) / (level_width - 1)));
}

// A gentle wave about a base line: never steeper than one pixel per column.
std::function<int(int)> wave(double base, double amplitude, double wavelength) {
  return [=](int x) {
    return static_cast<int>(std::lround(base + amplitude * std::sin(2.0 * std::numbers::pi * x / wavelength)));
  };
}

std::vector<std::uint32_t> lane_pixels(const Lane& lane) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(level_width) * level_height, 0);
  for (int x = lane.first_x; x <= lane.last_x; ++x)
    pixels[static_cast<std::size_t>(lane.y_of(x)) * level_width + x] = ramp_colour(x);
  return pixels;
}

// Opaque pixels and clear zeros come back from the PNG exactly as written.
// The file's bytes, which the game knows the picture by.
std::string write_lane_picture(const ContentFolder& folder, const Lane& lane,
                               const std::vector<std::uint32_t>& pixels) {
  Canvas canvas(level_width, level_height);
  cairo_surface_t* surface = cairo_get_target(canvas.cr());
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < level_height; ++y)
    std::memcpy(data + static_cast<std::size_t>(y) * stride, pixels.data() + static_cast<std::size_t>(y) * level_width,
                level_width * sizeof(std::uint32_t));
  cairo_surface_mark_dirty(surface);
  std::string png = canvas.png();
  folder.write("data/" + lane.path + ".png", png);
  return png;
}

void write_lane(const ContentFolder& folder, const Lane& lane) {
  const std::vector<std::uint32_t> pixels = lane_pixels(lane);
  const std::string png = write_lane_picture(folder, lane, pixels);
  Kite::MemoryImage image;
  image.SetBits(pixels.data(), level_width, level_height, false);
  folder.write("data/" + lane.path + ".pmap",
               corva::tidewell::gui::positions_cache_bytes(corva::tidewell::gui::positions_path_of_picture(image),
                                                           corva::tidewell::gui::picture_files_fingerprint({png})));
}

}  // namespace

void generate_positions_maps(const ContentFolder& folder) {
  // The walkways run below the beaches' lowest buildings, from one exit
  // side to the other. The shark's lanes keep to the water of both beaches
  // (lantern-bay's ends at y 125) as far below the panel as they can: the
  // shark's fin rises 24 pixels over its waterline and its body reaches 21
  // below it, so that under the panel's task slots (down to y 92) and the
  // item buttons of the huts by the water most of it shows.
  const Lane lanes[] = {
      {"Gui/Positions/driftwood-cove-customers", 0, last_grid_x, wave(694.0, 6.0, 512.0)},
      {"Gui/Positions/lantern-bay-customers", 0, last_grid_x, wave(712.0, 5.0, 384.0)},
      {"Gui/Positions/shark", 40, 984, wave(100.0, 2.0, 470.0)},
      {"Gui/Positions/shark-tail", 120, 904, wave(100.0, 2.0, 392.0)},
  };
  for (const Lane& lane : lanes) write_lane(folder, lane);
}

}  // namespace contentgen
