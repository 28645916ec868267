// The night of the search level, drawn over its darkness: the moon lying on
// the sea with its halo breathing, fireflies drifting and blinking over the
// sand; and the end of the search, a storm lantern raised high in a ring of
// rays, two and a half seconds long.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string base = "data/Gui/Searching/";

// A disc of light fading from the colour at its centre to nothing at its rim.
void soft_glow(Canvas& canvas, double cx, double cy, double radius, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(glow, 0.45, colour.r, colour.g, colour.b, colour.a * 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, cx, cy, radius, 0, 2 * pi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

// The full moon, pale with two grey seas, and its halo on a texture of its own.
void write_moon(const ContentFolder& folder) {
  Canvas moon(64, 64);
  moon.fill_circle(32, 32, 28, palette::foam);
  moon.fill_circle(24, 26, 7, palette::grey.with_alpha(0.45));
  moon.fill_circle(40, 38, 5, palette::grey.with_alpha(0.4));
  moon.fill_circle(36, 20, 3, palette::grey.with_alpha(0.35));
  write_picture(folder, base + "moon.png", moon);
  Canvas halo(160, 160);
  soft_glow(halo, 80, 80, 80, palette::foam.with_alpha(0.55));
  write_picture(folder, base + "moon-halo.png", halo);

  // On the sea at the head of its path of light, clear of the panel.
  constexpr float x = 300, y = 116;
  Quad glow{.name = "halo", .texture = "moon-halo.png", .width = 160, .height = 160, .pivot_x = 80, .pivot_y = 80,
            .x = x, .y = y};
  glow.scale = cycle(6.0f, {0.7f, 0.8f});
  glow.visibility = cycle(6.0f, {0.8f, 1.0f});
  Quad disc{.name = "moon", .texture = "moon.png", .width = 64, .height = 64, .pivot_x = 32, .pivot_y = 32,
            .x = x, .y = y};
  disc.scale = {{0, 0.75f}};
  write_animation(folder, base + "moon.a3d", {glow, disc});
}

// Fireflies: a warm green spark in its glow, each on a loop of its own over
// the sand and the campfire's side of the cove, blinking out of step.
void write_fireflies(const ContentFolder& folder) {
  Canvas spark(24, 24);
  soft_glow(spark, 12, 12, 12, rgb(0xE8, 0xFF, 0x7A).with_alpha(0.9));
  spark.fill_circle(12, 12, 2.5, rgb(0xF8, 0xFF, 0xC8));
  write_picture(folder, base + "firefly.png", spark);

  struct Flight {
    float seconds;
    std::vector<std::pair<float, float>> points;
    std::vector<float> blink;
  };
  const Flight flights[] = {
      {9.0f, {{160, 330}, {230, 290}, {290, 350}, {210, 390}}, {0.2f, 1.0f, 1.0f, 0.3f, 0.9f}},
      {11.0f, {{420, 260}, {520, 300}, {470, 360}, {390, 320}}, {1.0f, 0.2f, 0.8f, 1.0f}},
      {8.0f, {{640, 540}, {700, 500}, {770, 560}, {690, 590}}, {0.6f, 1.0f, 0.2f, 1.0f, 0.7f}},
      {10.0f, {{820, 330}, {900, 300}, {940, 380}, {860, 400}}, {1.0f, 0.9f, 0.2f, 1.0f}},
      {12.0f, {{560, 430}, {620, 400}, {600, 470}, {520, 480}}, {0.3f, 1.0f, 0.6f, 1.0f, 0.2f}},
      {7.0f, {{330, 520}, {380, 480}, {420, 540}, {360, 570}}, {1.0f, 0.4f, 1.0f}},
      {9.5f, {{100, 450}, {150, 420}, {190, 470}, {130, 500}}, {0.5f, 1.0f, 0.3f, 0.9f}},
  };
  std::vector<Quad> quads;
  for (const Flight& flight : flights) {
    Quad firefly{.name = "firefly-" + std::to_string(quads.size()), .texture = "firefly.png", .width = 24,
                 .height = 24, .pivot_x = 12, .pivot_y = 12};
    firefly.position = cycle_points(flight.seconds, flight.points);
    firefly.visibility = cycle(flight.seconds / 2, flight.blink);
    quads.push_back(std::move(firefly));
  }
  write_animation(folder, base + "fireflies.a3d", quads);
}

// The storm lantern of the search, its glass alight, and rays around it.
void write_lantern(const ContentFolder& folder) {
  Canvas lantern(120, 170);
  cairo_t* cr = lantern.cr();
  lantern.set(palette::navy);
  cairo_set_line_width(cr, 7);
  cairo_arc(cr, 60, 34, 22, pi, 2 * pi);
  cairo_stroke(cr);
  lantern.fill_rounded(22, 30, 76, 16, 6, palette::navy);
  lantern.fill_rounded(28, 44, 64, 92, 10, palette::navy);
  lantern.fill_rounded(34, 50, 52, 80, 8, palette::sun);
  soft_glow(lantern, 60, 92, 30, palette::white.with_alpha(0.9));
  lantern.fill_rounded(56, 62, 8, 50, 4, palette::coral);
  lantern.fill_rounded(18, 134, 84, 18, 6, palette::navy);
  lantern.fill_rounded(24, 138, 72, 8, 4, palette::coral_dark);
  write_picture(folder, base + "lantern.png", lantern);

  Canvas rays(360, 360);
  cr = rays.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    const double angle = i * pi / 6;
    rays.set(i % 2 == 0 ? palette::sun : palette::foam);
    cairo_set_line_width(cr, i % 2 == 0 ? 14 : 8);
    const double reach = i % 2 == 0 ? 172 : 140;
    cairo_move_to(cr, 180 + 90 * std::cos(angle), 180 + 90 * std::sin(angle));
    cairo_line_to(cr, 180 + reach * std::cos(angle), 180 + reach * std::sin(angle));
    cairo_stroke(cr);
  }
  write_picture(folder, base + "lantern-rays.png", rays);
}

}  // namespace

void generate_night_scene(const ContentFolder& folder) {
  write_moon(folder);
  write_fireflies(folder);
  write_lantern(folder);

  constexpr float x = 512, y = 330, length = 2.5f;
  Quad rays{.name = "rays", .texture = "lantern-rays.png", .width = 360, .height = 360, .pivot_x = 180,
            .pivot_y = 180, .x = x, .y = y};
  rays.scale = {{0, 0.3f}, {0.5f, 0.3f}, {1.0f, 1.1f}, {length, 1.25f}};
  rays.angle = {{0, 0}, {length, 0.8f}};
  rays.visibility = {{0, 0}, {0.45f, 0}, {0.6f, 1}, {1.9f, 1}, {length, 0}};
  Quad lantern{.name = "lantern", .texture = "lantern.png", .width = 120, .height = 170, .pivot_x = 60,
               .pivot_y = 92, .x = x, .y = y};
  // Rises from below the middle, swings once, and fades with the rays.
  lantern.position = {{0, x, y + 160}, {0.5f, x, y}, {length, x, y}};
  lantern.scale = {{0, 0.6f}, {0.5f, 1.3f}, {0.7f, 1.15f}, {length, 1.15f}};
  lantern.angle = {{0, 0}, {0.7f, 0.1f}, {1.0f, -0.08f}, {1.3f, 0}, {length, 0}};
  lantern.visibility = {{0, 0}, {0.2f, 1}, {2.0f, 1}, {length, 0}};
  write_animation(folder, base + "mission-over.a3d", {rays, lantern});
}

}  // namespace contentgen
