// The perks card: its frame (the ok and play buttons bring their pills),
// the experience plate, and the perk views: a level bar, plus and buy
// buttons, and one picture per perk kind (an icon for the perks bought in
// steps, a switch with its icon for the perks that are on or off).
#include <cairo.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "QuadAnimation.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string base = "data/Gui/Perks/";
constexpr int icon_size = 48;
constexpr int button_size = 36;
constexpr int bar_width = 176;
constexpr int bar_height = 16;
constexpr int switch_width = 150;

// One picture as a still animation whose box is the picture.
void write_still(const ContentFolder& folder, const std::string& stem, const Canvas& picture) {
  write_still_animation(folder, base + stem + ".a3d", picture, 0, 0);
}

void stroke(Canvas& canvas, const Rgba& colour, double width) {
  canvas.set(colour);
  cairo_set_line_width(canvas.cr(), width);
  cairo_set_line_cap(canvas.cr(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(canvas.cr(), CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(canvas.cr());
}

// A round-ended line through the points.
void polyline(Canvas& canvas, std::initializer_list<std::pair<double, double>> points, const Rgba& colour,
              double width) {
  cairo_new_path(canvas.cr());
  for (const auto& [x, y] : points) cairo_line_to(canvas.cr(), x, y);
  stroke(canvas, colour, width);
}

// ---- the twelve perk pictograms, drawn in one colour about (24, 24) ----

void draw_speed(Canvas& c, const Rgba& ink) {  // a running arrow with speed lines
  polyline(c, {{20, 14}, {36, 24}, {20, 34}}, ink, 5);
  for (int line = 0; line < 3; ++line) polyline(c, {{8, 16 + line * 8.0}, {16 - line * 2.0, 16 + line * 8.0}}, ink, 3);
}

void draw_price(Canvas& c, const Rgba& ink) {  // a coin with a rising arrow
  c.fill_circle(21, 26, 13, ink);
  c.fill_circle(21, 26, 8, palette::white);
  polyline(c, {{30, 16}, {40, 8}}, ink, 4);
  polyline(c, {{33, 8}, {40, 8}, {40, 15}}, ink, 4);
}

void draw_hourglass(Canvas& c, const Rgba& ink) {
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 14, 9);
  cairo_line_to(cr, 34, 9);
  cairo_line_to(cr, 24, 24);
  cairo_line_to(cr, 34, 39);
  cairo_line_to(cr, 14, 39);
  cairo_line_to(cr, 24, 24);
  cairo_close_path(cr);
  stroke(c, ink, 4);
  cairo_move_to(cr, 18, 37);
  cairo_line_to(cr, 24, 29);
  cairo_line_to(cr, 30, 37);
  cairo_close_path(cr);
  c.set(ink);
  cairo_fill(cr);
}

void draw_bonus(Canvas& c, const Rgba& ink) {  // a gift box with a bow
  c.fill_rounded(11, 20, 26, 19, 3, ink);
  c.fill_rounded(9, 15, 30, 7, 2, ink);
  c.fill_rounded(22, 15, 4, 24, 1, palette::white);
  c.fill_circle(19, 12, 4, ink);
  c.fill_circle(29, 12, 4, ink);
}

void draw_chain(Canvas& c, const Rgba& ink) {  // two links
  c.rounded_rect(7, 17, 20, 12, 6);
  stroke(c, ink, 4);
  c.rounded_rect(21, 19, 20, 12, 6);
  stroke(c, ink, 4);
}

void draw_fin(Canvas& c, const Rgba& ink) {  // a shark's fin over a wave, turned away
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 12, 32);
  cairo_curve_to(cr, 18, 22, 24, 12, 34, 8);
  cairo_curve_to(cr, 30, 18, 31, 26, 34, 32);
  cairo_close_path(cr);
  c.set(ink);
  cairo_fill(cr);
  cairo_move_to(cr, 6, 38);
  cairo_curve_to(cr, 14, 33, 20, 43, 28, 38);
  cairo_curve_to(cr, 34, 34, 38, 42, 42, 38);
  stroke(c, ink, 3);
}

void draw_broom(Canvas& c, const Rgba& ink) {
  polyline(c, {{34, 8}, {22, 28}}, ink, 4);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 16, 25);
  cairo_line_to(cr, 28, 32);
  cairo_line_to(cr, 20, 42);
  cairo_line_to(cr, 8, 36);
  cairo_close_path(cr);
  c.set(ink);
  cairo_fill(cr);
}

void draw_robot(Canvas& c, const Rgba& ink) {  // a robot's head with speed lines
  c.fill_rounded(16, 14, 24, 20, 5, ink);
  c.fill_circle(23, 23, 3, palette::white);
  c.fill_circle(33, 23, 3, palette::white);
  c.fill_rounded(26, 8, 4, 7, 2, ink);
  for (int line = 0; line < 3; ++line) c.fill_rounded(4, 16 + line * 7, 9 - line * 2, 3, 1.5, ink);
  c.fill_rounded(18, 36, 20, 4, 2, ink);
}

void draw_slots(Canvas& c, const Rgba& ink) {  // a bin with a plus
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 10, 16);
  cairo_line_to(cr, 30, 16);
  cairo_line_to(cr, 27, 40);
  cairo_line_to(cr, 13, 40);
  cairo_close_path(cr);
  c.set(ink);
  cairo_fill(cr);
  c.fill_rounded(8, 11, 24, 4, 2, ink);
  c.fill_rounded(35, 17, 4, 14, 2, ink);
  c.fill_rounded(30, 22, 14, 4, 2, ink);
}

void draw_ring(Canvas& c, const Rgba& ink) {  // a life ring
  cairo_t* cr = c.cr();
  cairo_arc(cr, 24, 24, 13, 0, 2 * pi);
  stroke(c, ink, 8);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = pi / 4 + quarter * pi / 2;
    cairo_arc(cr, 24, 24, 13, angle - 0.25, angle + 0.25);
    stroke(c, palette::white, 8);
  }
}

void draw_entrance(Canvas& c, const Rgba& ink) {  // an open gate with an arrow in
  c.fill_rounded(30, 8, 6, 32, 2, ink);
  c.fill_rounded(8, 37, 32, 4, 2, ink);
  polyline(c, {{6, 24}, {24, 24}}, ink, 4);
  polyline(c, {{18, 17}, {25, 24}, {18, 31}}, ink, 4);
}

void draw_hint(Canvas& c, const Rgba& ink) {  // a magnifier with a spark
  cairo_arc(c.cr(), 21, 21, 10, 0, 2 * pi);
  stroke(c, ink, 4);
  polyline(c, {{28, 28}, {38, 38}}, ink, 6);
  draw_icon(c, Icon::star, 38, 11, ink);
}

using Pictogram = std::function<void(Canvas&, const Rgba&)>;

const std::map<std::string, Pictogram>& pictograms() {
  static const std::map<std::string, Pictogram> by_kind = {
      {"seller-speed", draw_speed},          {"item-price", draw_price},
      {"waiting-time", draw_hourglass},      {"bonus-lifetime", draw_bonus},
      {"click-chain-money", draw_chain},     {"shark-cycles", draw_fin},
      {"cleaner-woman-speed", draw_broom},   {"cleaner-robot-speed", draw_robot},
      {"cleaner-robot-slots", draw_slots},   {"shark-damage-hits", draw_ring},
      {"customer-entering-speed", draw_entrance}, {"hint-recharge-time", draw_hint}};
  return by_kind;
}

// The round tile the pictogram sits on.
void draw_tile(Canvas& canvas, double x, bool enabled) {
  const Rgba face = enabled ? palette::sea_light.mix(palette::white, 0.55) : palette::sand_light;
  const Rgba rim = enabled ? palette::sea_deep : palette::grey;
  canvas.card(x + 2, 2, icon_size - 5, icon_size - 6, 12, face, rim, 3);
}

void write_slider_icons(const ContentFolder& folder) {
  for (const char* kind : {"seller-speed", "item-price", "waiting-time", "bonus-lifetime", "click-chain-money",
                           "shark-cycles"}) {
    for (const bool enabled : {true, false}) {
      Canvas icon(icon_size, icon_size);
      draw_tile(icon, 0, enabled);
      pictograms().at(kind)(icon, enabled ? palette::navy : palette::grey);
      write_still(folder, std::string("Icons/") + kind + (enabled ? "" : "-disabled"), icon);
    }
  }
}

// The switch of an on/off perk: its icon, a track with the knob at the left
// (off) or the right (on, coral), in colour or greyed when disabled.
void write_switches(const ContentFolder& folder) {
  struct Look {
    const char* state;
    bool on;
    bool enabled;
  };
  const Look looks[] = {{"normal-normal", false, true},
                        {"normal-disabled", false, false},
                        {"checked-normal", true, true},
                        {"checked-disabled", true, false}};
  for (const char* kind : {"cleaner-woman-speed", "cleaner-robot-speed", "cleaner-robot-slots", "shark-damage-hits",
                           "customer-entering-speed", "hint-recharge-time"}) {
    for (const Look& look : looks) {
      Canvas toggle(switch_width, icon_size);
      draw_tile(toggle, 0, look.enabled);
      pictograms().at(kind)(toggle, look.enabled ? palette::navy : palette::grey);
      const Rgba track = !look.enabled ? palette::sand : look.on ? palette::coral : palette::sand_dark;
      toggle.card(56, 10, 88, 28, 14, track, look.enabled ? palette::navy_light : palette::grey, 2);
      const double knob_x = look.on ? 130 : 70;
      toggle.fill_circle(knob_x, 24, 11, palette::white);
      if (look.on) draw_icon(toggle, Icon::check, 86, 24, palette::white);
      write_still(folder, std::string("Check/") + kind + "-" + look.state, toggle);
    }
  }
}

// A round button: sun for buying, coral for another step; grey when off.
void write_round_button(const ContentFolder& folder, const std::string& stem, Icon icon, const Rgba& face) {
  for (const bool enabled : {true, false}) {
    Canvas button(button_size, button_size);
    button.fill_circle(18, 19.5, 16, palette::shadow);
    button.fill_circle(18, 18, 16, enabled ? palette::navy : palette::grey);
    button.fill_circle(18, 18, 13, enabled ? face : palette::sand_light);
    draw_icon(button, icon, 18, 18, enabled ? palette::white : palette::grey);
    write_still(folder, stem + (enabled ? "-normal" : "-disabled"), button);
  }
}

// The level bar: a track whose fill slides in from the left over one second
// (the game scrubs it to the perk's level). The texture holds the full bar
// on its left half and the empty one on its right; the quad shows half of it.
void write_progress(const ContentFolder& folder) {
  Canvas strip(2 * bar_width, bar_height);
  strip.fill_rounded(0, 0, 2 * bar_width, bar_height, 0, palette::sand_light);
  strip.fill_rounded(0, 2, bar_width, bar_height - 4, 0, palette::coral);
  strip.fill_rounded(0, 2, bar_width, 4, 0, palette::coral_light);
  write_picture(folder, base + "progress-fill.png", strip);
  Canvas frame(bar_width + 8, bar_height + 8);
  frame.card(0, 0, bar_width + 8, bar_height + 6, 8, palette::navy_light, palette::navy, 2);
  write_picture(folder, base + "progress-frame.png", frame);
  write_animation(folder, base + "progress.a3d",
                  {Quad{.name = "frame", .texture = "progress-frame.png", .width = bar_width + 8,
                        .height = bar_height + 8},
                   Quad{.name = "fill",
                        .texture = "progress-fill.png",
                        .width = bar_width,
                        .height = bar_height,
                        .x = 4,
                        .y = 3,
                        .scroll_u = {{0.0F, -0.5F}, {1.0F, 0.0F}},
                        .repeat_u = 0.5F,
                        .hold_end = true}});
}

void write_experience_plate(const ContentFolder& folder) {
  Canvas plate(220, 52);
  plate.card(2, 2, 216, 46, 20, palette::sand_light, palette::navy, 3);
  plate.fill_circle(28, 25, 17, palette::sun.mix(palette::wood, 0.2));
  draw_icon(plate, Icon::star, 28, 25, palette::white);
  write_picture(folder, base + "experience.png", plate);
}

}  // namespace

void generate_perks_screen(const ContentFolder& folder) {
  write_dialog_frame(folder, base + "panel.png", 800, 640);
  write_experience_plate(folder);
  write_progress(folder);
  write_round_button(folder, "plus", Icon::plus, palette::coral);
  write_round_button(folder, "buy", Icon::star, palette::sun.mix(palette::wood, 0.2));
  write_slider_icons(folder);
  write_switches(folder);
}

}  // namespace contentgen
