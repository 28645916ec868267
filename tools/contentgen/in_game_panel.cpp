// The panel over a level: the money plate with its coin, the bonus slot
// with one icon per customer bonus, the gold-time bar that empties over the
// level's time limit (gold while the gold time lasts, coral for the rest),
// and the round menu button in its four states.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <numbers>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string base = "data/Gui/Interface/";
constexpr int icon_size = 36;

// A gold coin with a navy rim and a shell pressed into it.
void draw_coin(Canvas& canvas, double cx, double cy, double radius) {
  canvas.fill_circle(cx, cy, radius, palette::navy);
  canvas.fill_circle(cx, cy, radius - 2.5, palette::sun);
  canvas.fill_circle(cx, cy, radius - 7, palette::sun.mix(palette::wood, 0.25));
  cairo_t* cr = canvas.cr();
  canvas.set(palette::sun);
  cairo_set_line_width(cr, 2);
  for (int ray = -2; ray <= 2; ++ray) {
    const double angle = -pi / 2 + ray * 0.45;
    cairo_move_to(cr, cx, cy + radius * 0.45);
    cairo_line_to(cr, cx + std::cos(angle) * radius * 0.5, cy + std::sin(angle) * radius * 0.5 + 2);
  }
  cairo_stroke(cr);
}

// Wide enough for five figures right of the coin.
void write_money_background(const ContentFolder& folder) {
  Canvas plate(184, 48);
  plate.card(2, 2, 180, 42, 18, palette::sand_light, palette::navy, 3);
  draw_coin(plate, 24, 23, 15);
  write_picture(folder, base + "money-background.png", plate);
}

void write_bonus_slot(const ContentFolder& folder) {
  Canvas slot(52, 52);
  slot.card(2, 2, 48, 46, 12, palette::foam, palette::sun.mix(palette::wood, 0.3), 3);
  write_picture(folder, base + "bonus-slot.png", slot);
}

// A closed path through the points.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  cairo_new_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

// Each icon on a round badge of its own colour, the sign in white.
Canvas& badge(Canvas& icon, const Rgba& colour) {
  icon.fill_circle(icon_size / 2.0, icon_size / 2.0, icon_size / 2.0 - 1, palette::navy);
  icon.fill_circle(icon_size / 2.0, icon_size / 2.0, icon_size / 2.0 - 3, colour);
  icon.set(palette::white);
  cairo_set_line_width(icon.cr(), 3);
  cairo_set_line_cap(icon.cr(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(icon.cr(), CAIRO_LINE_JOIN_ROUND);
  return icon;
}

struct BonusIcon {
  const char* kind;
  Rgba colour;
  std::function<void(Canvas&, cairo_t*)> sign;
};

void write_bonus_icons(const ContentFolder& folder) {
  const BonusIcon icons[] = {
      {"inc-money", palette::sun.mix(palette::wood, 0.2), [](Canvas& icon, cairo_t*) { draw_coin(icon, 18, 18, 11); }},
      // A lightning bolt: the seller runs faster.
      {"seller-speed", palette::coral,
       [](Canvas&, cairo_t* cr) {
         polygon(cr, {{21, 6}, {11, 20}, {18, 20}, {15, 30}, {25, 15}, {18, 15}});
         cairo_fill(cr);
       }},
      // A shark's fin crossed out.
      {"shark-dont-scare", palette::sea,
       [](Canvas& icon, cairo_t* cr) {
         cairo_move_to(cr, 8, 26);
         cairo_curve_to(cr, 14, 20, 16, 12, 15, 7);
         cairo_curve_to(cr, 22, 12, 26, 20, 28, 26);
         cairo_close_path(cr);
         cairo_fill(cr);
         icon.set(palette::coral);
         cairo_move_to(cr, 8, 8);
         cairo_line_to(cr, 28, 28);
         cairo_stroke(cr);
       }},
      // A smile under an arrow going up.
      {"rise-mood", palette::palm,
       [](Canvas&, cairo_t* cr) {
         cairo_arc(cr, 18, 18, 9, 0.2 * pi, 0.8 * pi);
         cairo_stroke(cr);
         cairo_move_to(cr, 12, 12);
         cairo_line_to(cr, 18, 6);
         cairo_line_to(cr, 24, 12);
         cairo_stroke(cr);
       }},
      // A snowflake: moods stay as they are.
      {"freeze-mood", palette::sea_light,
       [](Canvas&, cairo_t* cr) {
         for (int arm = 0; arm < 3; ++arm) {
           const double angle = arm * pi / 3;
           cairo_move_to(cr, 18 - std::cos(angle) * 11, 18 - std::sin(angle) * 11);
           cairo_line_to(cr, 18 + std::cos(angle) * 11, 18 + std::sin(angle) * 11);
         }
         cairo_stroke(cr);
       }},
      // A litter bin: nobody leaves trash.
      {"disable-trash", palette::lilac,
       [](Canvas&, cairo_t* cr) {
         polygon(cr, {{11, 11}, {13, 28}, {23, 28}, {25, 11}});
         cairo_stroke(cr);
         cairo_move_to(cr, 9, 9);
         cairo_line_to(cr, 27, 9);
         cairo_stroke(cr);
       }},
  };
  for (const BonusIcon& icon : icons) {
    Canvas picture(icon_size, icon_size);
    icon.sign(picture, badge(picture, icon.colour).cr());
    write_picture(folder, base + "bonus-" + icon.kind + ".png", picture);
  }
}

// The bar's fill empties to the left over the animation (10 s, the time it
// is scaled to), scrolling towards the sun at its left end: what is left
// always ends in the fill's right end, so the fill's last fifth, coral, is
// the time after the gold time, a tip that the gold part runs down into and
// that alone is left once the gold time is over. The sun ends where the
// fill begins, so the fill's last pixel shows until the time is up.
void write_gold_time(const ContentFolder& folder) {
  constexpr int width = 142, height = 22, inner_width = 134, inner_height = 14;
  constexpr float length = 10;
  Canvas frame(width, height);
  frame.fill_rounded(0, 0, width, height, 11, palette::navy);
  frame.fill_rounded(3, 3, width - 6, height - 6, 8, palette::navy_light);
  write_picture(folder, base + "gold-time-frame.png", frame);
  Canvas fill(2 * inner_width, inner_height);
  fill.fill_rounded(0, 0, inner_width, inner_height, 7, palette::sun);
  const double gold_width = inner_width * 4 / 5.0;
  fill.fill_rounded(gold_width - 7, 0, inner_width - gold_width + 7, inner_height, 7, palette::coral);
  fill.fill_rounded(gold_width - 7, 0, 7, inner_height, 0, palette::sun);
  fill.fill_rounded(6, 3, inner_width - 12, 3, 1.5, palette::white.with_alpha(0.45));
  write_picture(folder, base + "gold-time-fill.png", fill);
  Canvas sun(34, 34);
  sun.fill_circle(17, 17, 16, palette::navy);
  sun.fill_circle(17, 17, 13, palette::sun);
  sun.fill_circle(17, 17, 8, palette::sun.mix(palette::white, 0.5));
  write_picture(folder, base + "gold-time-sun.png", sun);

  Quad back{.name = "frame", .texture = "gold-time-frame.png", .width = width, .height = height,
            .pivot_x = 0, .pivot_y = height / 2.0f};
  back.x = 12;
  Quad level{.name = "fill", .texture = "gold-time-fill.png", .width = inner_width, .height = inner_height,
             .pivot_x = 0, .pivot_y = inner_height / 2.0f};
  level.x = 16;
  level.repeat_u = 0.5f;
  level.scroll_u = {{0, 0}, {length, -0.5f}};
  level.hold_end = true;
  Quad badge_sun{.name = "sun", .texture = "gold-time-sun.png", .width = 34, .height = 34, .pivot_x = 17,
                 .pivot_y = 17};
  // Its right edge ends where the fill begins: the fill's last pixels stay in sight.
  badge_sun.x = level.x - 17;
  write_animation(folder, base + "gold-time.a3d", {back, level, badge_sun});
}

struct MenuLook {
  const char* state;
  Rgba fill;
  Rgba rim;
  double sink;
};

// A round coral button with the three lines of a menu.
void write_menu_button(const ContentFolder& folder) {
  constexpr int size = 52;
  const MenuLook looks[] = {
      {"normal", palette::coral, palette::navy, 0},
      {"active", palette::coral_light, palette::navy, 0},
      {"selected", palette::coral_dark, palette::navy, 2},
      {"disabled", palette::grey, palette::navy_light, 0},
  };
  for (const MenuLook& look : looks) {
    Canvas button(size, size);
    button.fill_circle(size / 2.0, size / 2.0 + 2, size / 2.0 - 2, palette::shadow);
    button.fill_circle(size / 2.0, size / 2.0 + look.sink, size / 2.0 - 3, look.rim);
    button.fill_circle(size / 2.0, size / 2.0 + look.sink, size / 2.0 - 6, look.fill);
    for (int line = -1; line <= 1; ++line)
      button.fill_rounded(15, size / 2.0 + look.sink + line * 8 - 2, size - 30, 4, 2, palette::white);
    const std::string stem = std::string("menu-") + look.state;
    write_picture(folder, base + stem + ".png", button);
    write_animation(folder, base + stem + ".a3d", {Quad{.name = stem, .texture = stem + ".png", .width = size,
                                                        .height = size}});
  }
}

}  // namespace

void generate_in_game_panel(const ContentFolder& folder) {
  write_money_background(folder);
  write_bonus_slot(folder);
  write_bonus_icons(folder);
  write_gold_time(folder);
  write_menu_button(folder);
}

}  // namespace contentgen
