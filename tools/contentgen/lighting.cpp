// The night search level's lighting: the torch's light, a warm round glow
// added onto the darkness around the seller, and the cove's darkness, a cool
// dim multiplier with the campfire and the moon's path left brighter.
#include <cairo.h>

#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string lighting_folder = "data/Gui/Lighting/";
constexpr int light_size = 256;
constexpr int screen_width = 1024;
constexpr int screen_height = 768;

// Where the night background has its campfire and the moon's path.
constexpr double campfire_x = 710, campfire_y = 628;
constexpr double moon_path_x = 300, moon_path_y = 80;

void stop(cairo_pattern_t* pattern, double offset, const Rgba& colour) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r, colour.g, colour.b, colour.a);
}

// A round glow from the centre colour out to the edge colour at the radius.
void glow(Canvas& c, double cx, double cy, double radius, const Rgba& centre, const Rgba& edge) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  stop(pattern, 0, centre);
  stop(pattern, 0.45, centre.mix(edge, 0.35));
  stop(pattern, 1, edge);
  cairo_set_source(c.cr(), pattern);
  cairo_arc(c.cr(), cx, cy, radius, 0, 6.2832);
  cairo_fill(c.cr());
  cairo_pattern_destroy(pattern);
}

// Opaque black outside the light, so that adding it changes nothing there;
// bright enough for the software display's hole out to 114 pixels, the half
// of the seller's light rectangle in the common skin.
void write_light_source(const ContentFolder& folder) {
  Canvas light(light_size, light_size);
  light.fill_all(rgb(0, 0, 0));
  glow(light, light_size / 2.0, light_size / 2.0, light_size / 2.0, rgb(255, 236, 190), rgb(0, 0, 0));
  write_picture(folder, lighting_folder + "lightsource.png", light);
}

void write_cove_darkness(const ContentFolder& folder) {
  const Rgba night = rgb(72, 82, 112);
  Canvas darkness(screen_width, screen_height);
  darkness.fill_all(night);
  glow(darkness, moon_path_x, moon_path_y, 170, rgb(150, 160, 190), night);
  glow(darkness, campfire_x, campfire_y, 190, rgb(245, 215, 165), night);
  write_picture(folder, lighting_folder + "darkness-driftwood-cove.png", darkness);
}

}  // namespace

void generate_lighting(const ContentFolder& folder) {
  write_light_source(folder);
  write_cove_darkness(folder);
}

}  // namespace contentgen
