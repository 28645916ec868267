// The tutorial's highlight over a building's item button: a coral ring
// with a sun-yellow glow that swells and fades around the 40-pixel button.
#include <cairo.h>

#include <string>
#include <tuple>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string base = "data/Gui/Game/";
constexpr int size = 64;

void write_ring(const ContentFolder& folder) {
  Canvas ring(size, size);
  cairo_t* cr = ring.cr();
  const double centre = size / 2.0;
  // The glow: wide faint rings under the bright one.
  for (const auto& [radius, width, alpha] : {std::tuple{26.0, 10.0, 0.3}, {25.0, 6.0, 0.5}}) {
    cairo_new_path(cr);
    cairo_arc(cr, centre, centre, radius, 0, 6.283185307179586);
    cairo_set_line_width(cr, width);
    ring.set(palette::sun.with_alpha(alpha));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, centre, centre, 25, 0, 6.283185307179586);
  cairo_set_line_width(cr, 4.5);
  ring.set(palette::coral);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  ring.set(palette::sun);
  cairo_stroke(cr);
  write_picture(folder, base + "highlight-ring.png", ring);
}

}  // namespace

void generate_building_items_highlight(const ContentFolder& folder) {
  write_ring(folder);
  Quad quad{.name = "ring", .texture = "highlight-ring.png", .width = size, .height = size,
            .pivot_x = size / 2.0f, .pivot_y = size / 2.0f};
  quad.scale = cycle(1.0f, {0.9f, 1.12f});
  quad.visibility = cycle(1.0f, {1.0f, 0.55f});
  write_animation(folder, base + "highlight-buildings-items.a3d", {quad});
}

}  // namespace contentgen
