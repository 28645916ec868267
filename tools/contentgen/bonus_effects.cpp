// What the scene shows of a customer bonus: the star that bursts from the
// money plate at each payment and over the beach when trash stops, the speed
// lines under the running seller (five directions drawn, the right-hand ones
// are their mirror images), and the mark each waiting customer's balloon
// wears while patience is frozen, moods rise or the shark is harmless.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string effects_folder = "data/Gui/BonusesEffects/";
constexpr int trail_size = 128;
// The balloon's circle, as its order balloon draws it (96 pixels square).
constexpr double balloon_radius = 41;
constexpr int ring_size = 100;
constexpr int badge_size = 30;

// A square picture turning and growing about its middle.
Quad centred_quad(const std::string& name, const std::string& texture, int size) {
  const float side = static_cast<float>(size);
  return {.name = name, .texture = texture, .width = side, .height = side, .pivot_x = side / 2, .pivot_y = side / 2};
}

// White, so that each particle takes the colour its settings give it.
void write_star(const ContentFolder& folder) {
  Canvas star(16, 16);
  cairo_t* cr = star.cr();
  for (int i = 0; i < 10; ++i) {
    const double a = -pi / 2 + i * pi / 5;
    const double r = i % 2 == 0 ? 7.5 : 3.2;
    cairo_line_to(cr, 8 + r * std::cos(a), 8 + r * std::sin(a));
  }
  cairo_close_path(cr);
  star.set(palette::white);
  cairo_fill(cr);
  write_picture(folder, effects_folder + "star.png", star);
}

// Speed lines and dust puffs trailing behind a seller moving along (dx, dy),
// from just behind his feet in the middle of the picture.
void draw_trail(Canvas& c, double dx, double dy) {
  cairo_t* cr = c.cr();
  const double length = std::hypot(dx, dy);
  const double bx = -dx / length, by = -dy / length;  // backwards
  const double sx = -by, sy = bx;                      // sideways
  const double middle = trail_size / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int line = -1; line <= 1; ++line) {
    const double start = 14 + 6 * std::abs(line), end = 62 - 10 * std::abs(line);
    const double x0 = middle + bx * start + sx * 9 * line, y0 = middle + by * start + sy * 5 * line - 8;
    const double x1 = middle + bx * end + sx * 9 * line, y1 = middle + by * end + sy * 5 * line - 8;
    cairo_pattern_t* fade = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(fade, 0, palette::coral_dark.r, palette::coral_dark.g, palette::coral_dark.b, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, palette::coral.r, palette::coral.g, palette::coral.b, 0.1);
    cairo_set_source(cr, fade);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_pattern_destroy(fade);
  }
  for (int puff = 0; puff < 3; ++puff) {
    const double along = 10 + 12 * puff;
    c.fill_circle(middle + bx * along + sx * (puff - 1) * 4, middle + by * along * 0.6 + 2, 7 - puff * 1.5,
                  palette::foam.with_alpha(0.95 - 0.25 * puff));
  }
}

void write_trail(const ContentFolder& folder, const std::string& direction, double dx, double dy) {
  Canvas trail(trail_size, trail_size);
  draw_trail(trail, dx, dy);
  const std::string picture = "seller-speed-" + direction + ".png";
  write_picture(folder, effects_folder + picture, trail);
  Quad quad = centred_quad("trail", picture, trail_size);
  quad.visibility = cycle(0.3f, {1.0f, 0.65f});
  quad.scale = cycle(0.3f, {1.0f, 1.08f});
  write_animation(folder, effects_folder + "seller-speed-" + direction + ".a3d", {quad});
}

void write_trails(const ContentFolder& folder) {
  const std::pair<const char*, std::pair<double, double>> directions[] = {
      {"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"up-left", {-1, -0.6}}, {"down-left", {-1, 0.6}}};
  for (const auto& [name, vector] : directions) write_trail(folder, name, vector.first, vector.second);
}

using BadgeSign = void (*)(cairo_t*);

// A glowing ring round the balloon in the bonus's colour, and a round badge
// with the bonus's sign on the balloon's upper right, both pulsing. The
// animation's origin is the middle of the balloon's circle.
void write_balloon_mark(const ContentFolder& folder, const std::string& kind, const Rgba& colour, BadgeSign sign) {
  Canvas ring(ring_size, ring_size);
  cairo_t* cr = ring.cr();
  ring.set(colour.with_alpha(0.35));
  cairo_set_line_width(cr, 7);
  cairo_arc(cr, ring_size / 2.0, ring_size / 2.0, balloon_radius + 3, 0, 2 * pi);
  cairo_stroke(cr);
  ring.set(colour.with_alpha(0.9));
  cairo_set_line_width(cr, 2.5);
  cairo_arc(cr, ring_size / 2.0, ring_size / 2.0, balloon_radius + 3, 0, 2 * pi);
  cairo_stroke(cr);
  Canvas badge(badge_size, badge_size);
  badge.fill_circle(badge_size / 2.0, badge_size / 2.0, badge_size / 2.0 - 1, palette::navy);
  badge.fill_circle(badge_size / 2.0, badge_size / 2.0, badge_size / 2.0 - 2.5, colour);
  cairo_set_source_rgba(badge.cr(), 1, 1, 1, 1);
  cairo_set_line_width(badge.cr(), 2.5);
  cairo_set_line_cap(badge.cr(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(badge.cr(), CAIRO_LINE_JOIN_ROUND);
  sign(badge.cr());
  const std::string ring_picture = kind + "-ring.png", badge_picture = kind + "-badge.png";
  write_picture(folder, effects_folder + ring_picture, ring);
  write_picture(folder, effects_folder + badge_picture, badge);
  Quad glow = centred_quad("ring", ring_picture, ring_size);
  glow.visibility = cycle(1.2f, {1.0f, 0.45f});
  Quad mark = centred_quad("badge", badge_picture, badge_size);
  mark.x = 32;
  mark.y = -30;
  mark.scale = cycle(1.2f, {1.0f, 1.15f});
  write_animation(folder, effects_folder + kind + ".a3d", {glow, mark});
}

// Six spokes: patience frozen.
void snowflake(cairo_t* cr) {
  for (int arm = 0; arm < 3; ++arm) {
    const double a = arm * pi / 3 + pi / 2;
    cairo_move_to(cr, 15 - 8 * std::cos(a), 15 - 8 * std::sin(a));
    cairo_line_to(cr, 15 + 8 * std::cos(a), 15 + 8 * std::sin(a));
  }
  cairo_stroke(cr);
}

// An arrow going up: moods rise.
void rising_arrow(cairo_t* cr) {
  cairo_move_to(cr, 15, 23);
  cairo_line_to(cr, 15, 8);
  cairo_move_to(cr, 9, 13);
  cairo_line_to(cr, 15, 7);
  cairo_line_to(cr, 21, 13);
  cairo_stroke(cr);
}

// A shield: the shark frightens nobody.
void shield(cairo_t* cr) {
  cairo_move_to(cr, 15, 7);
  cairo_line_to(cr, 22, 10);
  cairo_curve_to(cr, 22, 17, 19, 21, 15, 24);
  cairo_curve_to(cr, 11, 21, 8, 17, 8, 10);
  cairo_close_path(cr);
  cairo_stroke(cr);
}

}  // namespace

void generate_bonus_effects(const ContentFolder& folder) {
  write_star(folder);
  write_trails(folder);
  write_balloon_mark(folder, "freeze-mood", palette::sea_light, snowflake);
  write_balloon_mark(folder, "rise-mood", palette::palm, rising_arrow);
  write_balloon_mark(folder, "shark-dont-scare", palette::sea, shield);
}

}  // namespace contentgen
