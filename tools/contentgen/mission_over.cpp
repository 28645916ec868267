// The end of a level's day: the lifeguard's whistle pops up over the beach
// and blows twice, rings of sound bursting from it, then everything fades.
// The level ends when the animation has played, two seconds after the
// mission is over.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
constexpr float length = 2.0f;
const std::string base = "data/Gui/Game/";

// A coral whistle lying on its side, mouthpiece to the left, with a navy
// outline and the ring of its lanyard on top.
void write_whistle(const ContentFolder& folder) {
  Canvas whistle(180, 130);
  cairo_t* cr = whistle.cr();
  whistle.set(palette::navy);
  cairo_set_line_width(cr, 5);
  cairo_arc(cr, 118, 30, 14, 0, 2 * pi);
  cairo_stroke(cr);
  whistle.fill_rounded(8, 44, 110, 40, 12, palette::navy);
  whistle.fill_circle(118, 80, 44, palette::navy);
  whistle.fill_rounded(13, 49, 104, 30, 9, palette::coral);
  whistle.fill_circle(118, 80, 39, palette::coral);
  whistle.fill_circle(118, 80, 24, palette::coral_dark);
  whistle.fill_circle(118, 80, 15, palette::sun);
  whistle.fill_rounded(20, 55, 60, 8, 4, palette::coral_light);
  write_picture(folder, base + "whistle.png", whistle);
}

// Three arcs of sound on each side, thick and bright.
void write_burst(const ContentFolder& folder) {
  Canvas burst(320, 200);
  cairo_t* cr = burst.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const Rgba colours[] = {palette::white, palette::sun, palette::sea_light};
  for (int ring = 0; ring < 3; ++ring) {
    const double radius = 50.0 + 34.0 * ring;
    burst.set(colours[ring]);
    cairo_set_line_width(cr, 10 - 2 * ring);
    for (const double middle : {0.0, pi}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 160, 100, radius, middle - 0.5, middle + 0.5);
      cairo_stroke(cr);
    }
  }
  write_picture(folder, base + "whistle-burst.png", burst);
}

}  // namespace

void generate_mission_over(const ContentFolder& folder) {
  write_whistle(folder);
  write_burst(folder);

  constexpr float x = 512, y = 300;
  Quad burst{.name = "burst", .texture = "whistle-burst.png", .width = 320, .height = 200, .pivot_x = 160,
             .pivot_y = 100};
  burst.x = x;
  burst.y = y;
  // Two blasts, each a ring of sound growing out and fading.
  burst.scale = {{0, 0.6f}, {0.45f, 0.6f}, {0.95f, 2.2f}, {1.0f, 0.6f}, {1.5f, 2.2f}, {length, 2.2f}};
  burst.visibility = {{0, 0}, {0.45f, 0}, {0.5f, 1}, {0.95f, 0}, {1.0f, 1}, {1.5f, 0}, {length, 0}};

  Quad whistle{.name = "whistle", .texture = "whistle.png", .width = 180, .height = 130, .pivot_x = 90,
               .pivot_y = 75};
  whistle.x = x;
  whistle.y = y;
  // Pops up, shakes with each blast, then fades away.
  whistle.scale = {{0, 0.3f}, {0.3f, 1.85f}, {0.45f, 1.6f}, {length, 1.6f}};
  whistle.angle = {{0, 0}, {0.5f, 0.12f}, {0.7f, -0.12f}, {0.95f, 0}, {1.2f, 0.12f}, {1.4f, -0.12f},
                   {1.5f, 0}, {length, 0}};
  whistle.visibility = {{0, 0}, {0.15f, 1}, {1.6f, 1}, {length, 0}};

  write_animation(folder, base + "mission-over.a3d", {burst, whistle});
}

}  // namespace contentgen
