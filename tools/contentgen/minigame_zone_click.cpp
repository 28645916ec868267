// The zone-click mini-game of a drink: a panel with a coloured scale, the
// hidden masks that split each scale into bad (pure red), so-so (yellow) and
// good (green) zones, the arrow that sweeps across the scale and back, and
// the three small drawings over the scale that react to the zone: a cloud
// that clears into a sun, a sign per zone, and the drink itself.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string base = "data/Gui/MiniGames/ZoneClick/";

constexpr double pi = std::numbers::pi;
constexpr int panel_width = 224;
constexpr int panel_height = 96;
constexpr int scale_width = 192;
constexpr int scale_height = 26;
// One sweep across the scale, in animation seconds.
constexpr float sweep_time = 1.2f;

enum class Zone { bad, so_so, good };

// A scale variant: its zones from left to right, as fractions of the width.
using Zones = std::vector<std::pair<double, Zone>>;

const std::vector<Zones> variants = {
    {{0.25, Zone::bad}, {0.45, Zone::so_so}, {0.60, Zone::good}, {0.75, Zone::so_so}, {1.00, Zone::bad}},
    {{0.40, Zone::bad}, {0.60, Zone::so_so}, {0.75, Zone::good}, {0.88, Zone::so_so}, {1.00, Zone::bad}},
};

// Draws every zone as a flat, unsmoothed band in the zone's colour.
void paint_zones(Canvas& c, const Zones& zones, Rgba (*colour)(Zone)) {
  cairo_t* cr = c.cr();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  int left = 0;
  for (const auto& [end, zone] : zones) {
    const int right = static_cast<int>(end * scale_width + 0.5);
    cairo_rectangle(cr, left, 0, right - left, scale_height);
    c.set(colour(zone));
    cairo_fill(cr);
    left = right;
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

Rgba mask_colour(Zone zone) {
  switch (zone) {
    case Zone::bad:
      return rgb(255, 0, 0);
    case Zone::so_so:
      return rgb(255, 255, 0);
    case Zone::good:
      break;
  }
  return rgb(0, 200, 0);
}

Rgba scale_colour(Zone zone) {
  switch (zone) {
    case Zone::bad:
      return palette::coral;
    case Zone::so_so:
      return palette::sun;
    case Zone::good:
      break;
  }
  return palette::palm;
}

void write_panel(const ContentFolder& folder) {
  Canvas panel(panel_width, panel_height);
  panel.card(2, 2, panel_width - 4, panel_height - 6, 12, palette::sand_light, palette::navy, 2.5);
  // The groove the scale sits in.
  panel.fill_rounded(12, 48, scale_width + 8, scale_height + 8, 6, palette::navy_light);
  write_picture(folder, base + "background.png", panel);
}

void write_scales(const ContentFolder& folder) {
  for (std::size_t n = 0; n < variants.size(); ++n) {
    Canvas scale(scale_width, scale_height);
    paint_zones(scale, variants[n], scale_colour);
    // A soft gloss over the top half, so that the bar reads as one piece.
    scale.fill_rounded(2, 2, scale_width - 4, scale_height / 2.0 - 2, 4, palette::white.with_alpha(0.25));
    write_picture(folder, base + "scale-" + std::to_string(n) + ".png", scale);
    Canvas mask(scale_width, scale_height);
    paint_zones(mask, variants[n], mask_colour);
    write_picture(folder, base + "mask-" + std::to_string(n) + ".png", mask);
  }
}

// A navy pointer over the scale with a needle down through it; its tip, the
// named point "Node_01", is the point of the mask that decides the zone.
void write_arrow(const ContentFolder& folder) {
  constexpr int width = 18, height = 48, head = 16;
  Canvas arrow(width, height);
  cairo_t* cr = arrow.cr();
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, width - 1, 1);
  cairo_line_to(cr, width / 2.0, head);
  cairo_close_path(cr);
  arrow.set(palette::navy);
  cairo_fill(cr);
  arrow.fill_rounded(width / 2.0 - 1.5, head - 2, 3, height - head + 1, 1.5, palette::navy);
  arrow.fill_rounded(width / 2.0 - 0.5, head, 1, height - head - 2, 0.5, palette::white);
  write_picture(folder, base + "arrow.png", arrow);

  const float middle = scale_height / 2.0f;
  const std::vector<PointKey> sweep = {{0, 0, 0}, {sweep_time, scale_width, 0}, {2 * sweep_time, 0, 0}};
  Quad pointer{.name = "arrow", .texture = "arrow.png", .width = width, .height = height,
               .pivot_x = width / 2.0f, .pivot_y = static_cast<float>(head + 2)};
  pointer.position = sweep;
  std::vector<PointKey> tip = sweep;
  for (PointKey& key : tip) key.y = middle;
  write_animation(folder, base + "arrow.a3d", {pointer}, {NamedPoint{"Node_01", tip}});
}

// A small picture centred on its point, breathing gently.
void write_icon(const ContentFolder& folder, const std::string& name, const Canvas& picture, float breath) {
  write_picture(folder, base + name + ".png", picture);
  Quad quad{.name = name, .texture = name + ".png", .width = static_cast<float>(picture.width()),
            .height = static_cast<float>(picture.height()), .pivot_x = picture.width() / 2.0f,
            .pivot_y = picture.height() / 2.0f};
  if (breath > 0) quad.scale = cycle(1.0f, {1.0f, 1.0f + breath});
  write_animation(folder, base + name + ".a3d", {quad});
}

void write_cloud(const ContentFolder& folder) {
  Canvas cloud(40, 30);
  for (const auto& [x, y, r] : {std::tuple{13.0, 17.0, 8.0}, {22.0, 12.0, 10.0}, {30.0, 18.0, 7.0}})
    cloud.fill_circle(x, y, r, palette::grey);
  cloud.fill_rounded(6, 17, 30, 9, 4, palette::grey);
  cairo_t* cr = cloud.cr();
  cairo_set_line_width(cr, 1.6);
  cloud.set(palette::navy);
  cairo_arc(cr, 20, 24, 4, 1.15 * pi, 1.85 * pi);  // a frown
  cairo_stroke(cr);
  write_icon(folder, "cloud", cloud, 0.05f);
}

void write_sun(const ContentFolder& folder) {
  Canvas sun(40, 30);
  cairo_t* cr = sun.cr();
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  sun.set(palette::sun);
  for (int ray = 0; ray < 8; ++ray) {
    const double a = ray * pi / 4;
    cairo_move_to(cr, 20 + 10 * std::cos(a), 15 + 10 * std::sin(a));
    cairo_line_to(cr, 20 + 14 * std::cos(a), 15 + 14 * std::sin(a));
  }
  cairo_stroke(cr);
  sun.fill_circle(20, 15, 8.5, palette::sun);
  cairo_set_line_width(cr, 1.6);
  sun.set(palette::wood_dark);
  cairo_arc(cr, 20, 15, 4.5, 0.2 * pi, 0.8 * pi);  // a smile
  cairo_stroke(cr);
  write_icon(folder, "sun", sun, 0.08f);
}

// The signs of the zones: a cross, a dot and a star in the scale's colours.
void write_signs(const ContentFolder& folder) {
  Canvas cross(28, 28);
  cross.fill_circle(14, 14, 12, palette::coral);
  cairo_t* cr = cross.cr();
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cross.set(palette::white);
  cairo_move_to(cr, 9, 9);
  cairo_line_to(cr, 19, 19);
  cairo_move_to(cr, 19, 9);
  cairo_line_to(cr, 9, 19);
  cairo_stroke(cr);
  write_icon(folder, "sign-bad", cross, 0.15f);

  Canvas dot(28, 28);
  dot.fill_circle(14, 14, 12, palette::sun);
  dot.fill_circle(14, 14, 4, palette::white);
  write_icon(folder, "sign-so-so", dot, 0.1f);

  Canvas star(28, 28);
  star.fill_circle(14, 14, 12, palette::palm);
  cr = star.cr();
  for (int point = 0; point < 10; ++point) {
    const double a = -pi / 2 + point * pi / 5;
    const double r = point % 2 == 0 ? 9 : 4;
    cairo_line_to(cr, 14 + r * std::cos(a), 14 + r * std::sin(a));
  }
  cairo_close_path(cr);
  star.set(palette::white);
  cairo_fill(cr);
  write_icon(folder, "sign-good", star, 0.2f);
}

// The drink the game is played for: a water bottle.
void write_bottle(const ContentFolder& folder) {
  Canvas bottle(20, 34);
  bottle.fill_rounded(7, 1, 6, 5, 1.5, palette::sea_deep);
  bottle.fill_rounded(6, 5, 8, 5, 2, palette::sea_light.with_alpha(0.9));
  bottle.fill_rounded(2, 9, 16, 24, 5, palette::sea_light.with_alpha(0.9));
  bottle.fill_rounded(2, 17, 16, 7, 1, palette::foam);
  bottle.fill_rounded(4, 11, 3, 16, 1.5, palette::white.with_alpha(0.6));
  write_icon(folder, "bottle", bottle, 0.06f);
}

}  // namespace

void generate_minigame_zone_click(const ContentFolder& folder) {
  write_panel(folder);
  write_scales(folder);
  write_arrow(folder);
  write_cloud(folder);
  write_sun(folder);
  write_signs(folder);
  write_bottle(folder);
}

}  // namespace contentgen
