// The panel of the night search level, a strip along the top over the sky:
// a tray of wells for the item counters, the hint button with its ring that
// fills while the hint recharges, the plate of the gold-time bar, the skip
// button's pill and the place of the menu button; the sparkle at a taken
// item; and the task's icon on the level cards.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string base = "data/Gui/Searching/Interface/";
constexpr int strip_width = 1024, strip_height = 88;
// The counters' wells: one for each kind of find of the night, 70 pixels
// apart from x = 16, as the skin lays the counters out.
constexpr int first_well = 16, well_step = 70, well_width = 66, well_height = 76, wells = 7;
constexpr int hint_size = 84;
constexpr int hint_button = 48;

// A magnifying glass over the centre, its handle to the lower right.
void draw_magnifier(Canvas& canvas, double cx, double cy, double radius, const Rgba& rim, const Rgba& glass) {
  cairo_t* cr = canvas.cr();
  canvas.set(rim);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, radius * 0.45);
  cairo_move_to(cr, cx + radius * 0.7, cy + radius * 0.7);
  cairo_line_to(cr, cx + radius * 1.45, cy + radius * 1.45);
  cairo_stroke(cr);
  canvas.fill_circle(cx, cy, radius, rim);
  canvas.fill_circle(cx, cy, radius * 0.72, glass);
  canvas.fill_circle(cx - radius * 0.25, cy - radius * 0.25, radius * 0.2, palette::white.with_alpha(0.8));
}

void write_background(const ContentFolder& folder) {
  Canvas strip(strip_width, strip_height);
  strip.fill_rounded(0, -20, strip_width, strip_height + 18, 18, palette::navy);
  strip.fill_rounded(16, strip_height - 6, strip_width - 32, 4, 2, palette::sun.mix(palette::wood, 0.4));
  // The counters' tray and wells.
  strip.fill_rounded(first_well - 8, 2, wells * well_step + 8, well_height + 4, 14, palette::navy_light);
  for (int i = 0; i < wells; ++i)
    strip.fill_rounded(first_well + i * well_step, 4, well_width, well_height, 12,
                       palette::sand_light.mix(palette::navy_light, 0.15));
  // The gold-time bar's plate.
  strip.fill_rounded(628, 14, 212, 36, 18, palette::navy_light);
  write_picture(folder, base + "background.png", strip);
}

// The skip button's pill, the button's own picture: it takes the pointer
// over the whole pill.
void write_skip_pill(const ContentFolder& folder) {
  Canvas pill(92, 40);
  pill.card(0, 0, 92, 40, 20, palette::coral, palette::sun.mix(palette::wood, 0.3), 2.5);
  write_picture(folder, base + "skip.png", pill);
}

// The button sits in a ring: the ring fills gold from the bottom while the
// hint recharges, and glows once it is ready.
void write_hint_rings(const ContentFolder& folder) {
  const double centre = hint_size / 2.0;
  Canvas back(hint_size, hint_size);
  back.fill_circle(centre, centre, centre - 4, palette::navy);
  back.fill_circle(centre, centre, centre - 8, palette::navy_light.mix(palette::navy, 0.4));
  write_picture(folder, base + "hint-background.png", back);
  Canvas progress(hint_size - 12, hint_size - 12);
  const double inner = (hint_size - 12) / 2.0;
  progress.fill_circle(inner, inner, inner, palette::sun);
  progress.fill_circle(inner, inner, inner - 8, palette::sun.mix(palette::wood, 0.35));
  write_picture(folder, base + "hint-progress.png", progress);
  Canvas light(hint_size, hint_size);
  cairo_t* cr = light.cr();
  light.set(palette::white.with_alpha(0.85));
  cairo_set_line_width(cr, 3);
  cairo_arc(cr, centre, centre, centre - 3, 0, 2 * pi);
  cairo_stroke(cr);
  light.set(palette::sun.with_alpha(0.5));
  cairo_set_line_width(cr, 4);
  cairo_arc(cr, centre, centre, centre - 7, 0, 2 * pi);
  cairo_stroke(cr);
  write_picture(folder, base + "hint-light.png", light);
}

void write_hint_button(const ContentFolder& folder, const std::string& state, const Rgba& disc, const Rgba& rim) {
  const double centre = hint_button / 2.0;
  Canvas button(hint_button, hint_button);
  button.fill_circle(centre, centre, centre - 1, palette::navy);
  button.fill_circle(centre, centre, centre - 3, disc);
  draw_magnifier(button, centre - 4, centre - 4, 10, rim, palette::sea_light.mix(palette::white, 0.4));
  const std::string stem = "hint-" + state;
  write_picture(folder, base + stem + ".png", button);
  write_animation(folder, base + stem + ".a3d",
                  {Quad{.name = stem, .texture = stem + ".png", .width = hint_button, .height = hint_button}});
}

// A star that bursts out of the taken item's corner and fades.
void write_item_taken(const ContentFolder& folder) {
  constexpr int size = 64;
  Canvas star(size, size);
  for (int ray = 0; ray < 8; ++ray) {
    const double angle = ray * pi / 4;
    const double length = ray % 2 == 0 ? 30 : 18;
    cairo_t* cr = star.cr();
    star.set(palette::sun.mix(palette::white, 0.3));
    cairo_set_line_width(cr, ray % 2 == 0 ? 4 : 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, size / 2.0 + std::cos(angle) * 8, size / 2.0 + std::sin(angle) * 8);
    cairo_line_to(cr, size / 2.0 + std::cos(angle) * length, size / 2.0 + std::sin(angle) * length);
    cairo_stroke(cr);
  }
  star.fill_circle(size / 2.0, size / 2.0, 7, palette::white);
  write_picture(folder, base + "item-taken.png", star);
  Quad burst{.name = "burst", .texture = "item-taken.png", .width = size, .height = size, .pivot_x = size / 2.0f,
             .pivot_y = size / 2.0f};
  burst.scale = {{0, 0.3f}, {0.25f, 1.1f}, {0.5f, 1.3f}};
  burst.visibility = {{0, 1}, {0.25f, 1}, {0.5f, 0}};
  burst.angle = {{0, 0}, {0.5f, 0.6f}};
  write_animation(folder, base + "item-taken.a3d", {burst});
}

// The task of a search level on the cards: a magnifier over a starfish.
void write_card_icon(const ContentFolder& folder) {
  constexpr int size = 44;
  Canvas icon(size, size);
  icon.fill_circle(size / 2.0, size / 2.0, size / 2.0 - 1, palette::navy);
  icon.fill_circle(size / 2.0, size / 2.0, size / 2.0 - 3.5, palette::sea_light);
  draw_starfish(icon, 27, 27, 11, 0.3, palette::coral);
  draw_magnifier(icon, 18, 18, 8.5, palette::navy, palette::foam.with_alpha(0.6));
  write_picture(folder, "data/Gui/Mission/search-items.png", icon);
}

}  // namespace

void generate_search_panel(const ContentFolder& folder) {
  write_background(folder);
  write_skip_pill(folder);
  write_hint_rings(folder);
  write_hint_button(folder, "normal", palette::sun, palette::navy);
  write_hint_button(folder, "disabled", palette::grey, palette::navy_light);
  write_item_taken(folder);
  write_card_icon(folder);
}

}  // namespace contentgen
