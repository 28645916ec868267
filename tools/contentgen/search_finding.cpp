// What finding items on a search level looks and sounds like: the open hand
// over the scene, the grabbing hand over an item within the seller's light,
// the held item as the cursor once taken (each cursor's origin is its hot
// spot), the sparkle of the stars that ring a hinted item (a column of
// frames whose row count the skin gives), and the cues of a find, of a hint
// and of the hint ready again.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ItemPictures.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int hand_size = 40;
constexpr int item_cursor_size = 60;
constexpr double item_disc_radius = 23;
constexpr double arrow_tip = 2;
constexpr int star_frames = 8;
constexpr int star_size = 20;
const std::string cursor_folder = "data/Gui/Cursors/Searching/";

void outline_and_fill(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  canvas.set(palette::white);
  cairo_fill(cr);
}

// A small arrow pointing up and left, its tip at (arrow_tip, arrow_tip).
void draw_arrow_tip(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, arrow_tip, arrow_tip);
  cairo_line_to(cr, arrow_tip + 15, arrow_tip + 6);
  cairo_line_to(cr, arrow_tip + 9, arrow_tip + 9);
  cairo_line_to(cr, arrow_tip + 6, arrow_tip + 15);
  cairo_close_path(cr);
  outline_and_fill(canvas);
}

// An open glove, fingers spread, the index finger's tip at the top left.
void draw_open_hand(Canvas& canvas) {
  cairo_new_path(canvas.cr());
  canvas.rounded_rect(11, 2, 6, 20, 3);
  canvas.rounded_rect(17, 4, 6, 18, 3);
  canvas.rounded_rect(23, 6, 6, 16, 3);
  canvas.rounded_rect(29, 10, 6, 13, 3);
  canvas.rounded_rect(3, 17, 12, 7, 3.5);  // thumb
  canvas.rounded_rect(10, 15, 25, 19, 7);  // palm
  outline_and_fill(canvas);
  canvas.fill_rounded(12, 30, 21, 4, 2, palette::coral);
}

// A closed glove that grips, in a warm glow: something can be taken here.
void draw_grabbing_hand(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  canvas.fill_circle(21, 20, 18, palette::sun.with_alpha(0.35));
  cairo_new_path(cr);
  cairo_arc(cr, 21, 20, 18, 0, 2 * pi);
  canvas.set(palette::sun);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) canvas.rounded_rect(10 + i * 6, 7, 7, 10, 3.5);
  canvas.rounded_rect(9, 12, 25, 20, 8);  // palm
  canvas.rounded_rect(5, 19, 15, 7, 3.5);  // thumb across the grip
  outline_and_fill(canvas);
  canvas.fill_rounded(12, 28, 19, 4, 2, palette::coral);
}

void write_cursor(const ContentFolder& folder, const std::string& name, const Canvas& canvas, float hot_x,
                  float hot_y) {
  const std::string texture = name + ".png";
  write_picture(folder, cursor_folder + texture, canvas);
  const Quad quad{.name = name, .texture = texture, .width = static_cast<float>(canvas.width()),
                  .height = static_cast<float>(canvas.height()), .pivot_x = hot_x, .pivot_y = hot_y};
  write_animation(folder, cursor_folder + name + ".a3d", {quad});
}

void write_hand(const ContentFolder& folder, const std::string& name, void (*draw)(Canvas&), float hot_x,
                float hot_y) {
  Canvas canvas(hand_size, hand_size);
  draw(canvas);
  write_cursor(folder, name, canvas, hot_x, hot_y);
}

// The held item itself, a little smaller than in the scene, on a pale disc
// so that it stands out from the dark sand, hanging below and right of a
// small arrow whose tip is the hot spot: the point clicked stays in sight,
// not under the item.
void write_item_cursor(const ContentFolder& folder, const std::string& name) {
  Canvas canvas(item_cursor_size, item_cursor_size);
  const double centre = item_cursor_size - item_disc_radius - 1;
  canvas.fill_circle(centre, centre, item_disc_radius, palette::foam.with_alpha(0.55));
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_translate(cr, centre - 18, centre - 18);
  cairo_scale(cr, 36.0 / 64.0, 36.0 / 64.0);
  draw_item(canvas, name);
  cairo_restore(cr);
  draw_arrow_tip(canvas);
  write_cursor(folder, name, canvas, static_cast<float>(arrow_tip), static_cast<float>(arrow_tip));
}

// A four-pointed sparkle that turns a little, flares and fades.
void star_frame(Canvas& c, double phase) {
  cairo_t* cr = c.cr();
  const double centre = star_size / 2.0;
  const double grow = phase < 0.3 ? 0.5 + phase * 5.0 / 3.0 : 1.0 - (phase - 0.3);
  const double alpha = phase < 0.5 ? 1.0 : 1.0 - (phase - 0.5) * 1.6;
  const double reach = (centre - 0.5) * grow;
  const double waist = 2.0 * grow;
  c.fill_circle(centre, centre, reach * 0.6, palette::sea_light.with_alpha(0.4 * alpha));
  cairo_save(cr);
  cairo_translate(cr, centre, centre);
  cairo_rotate(cr, phase * pi / 4);
  cairo_move_to(cr, 0, -reach);
  for (int i = 1; i < 8; ++i) {
    const double angle = i * pi / 4;
    const double r = i % 2 == 0 ? reach : waist;
    cairo_line_to(cr, r * std::sin(angle), -r * std::cos(angle));
  }
  cairo_close_path(cr);
  cairo_restore(cr);
  c.set(palette::foam.mix(palette::sun, 0.35).with_alpha(alpha));
  cairo_fill(cr);
  c.fill_circle(centre, centre, 1.6 * grow, palette::white.with_alpha(alpha));
}

void write_hint_star(const ContentFolder& folder) {
  Canvas column(star_size, star_size * star_frames);
  for (int i = 0; i < star_frames; ++i) {
    Canvas frame(star_size, star_size);
    star_frame(frame, static_cast<double>(i) / star_frames);
    column.paint(frame, 0, i * star_size);
  }
  write_picture(folder, "data/Gui/Effects/hint-star.png", column);
}

constexpr int sound_rate = 22050;

// A find: two quick rising plucks over a short rustle of sand.
void write_find_cue(const ContentFolder& folder) {
  Synth synth(sound_rate, 0.45);
  synth.surf(0.0, 0.12, 0.3, 23);
  synth.pluck(0.02, note_frequency(72), 0.2, 0.45);
  synth.pluck(0.1, note_frequency(79), 0.3, 0.5);
  write_sound(folder, "data/Sounds/Game/item-taken.wav", synth, 0.55);
}

// A hint: a shimmer gliding up and three high twinkles.
void write_hint_cue(const ContentFolder& folder) {
  Synth synth(sound_rate, 0.8);
  synth.glide(0.0, note_frequency(76), note_frequency(88), 0.45, 0.25);
  for (int i = 0; i < 3; ++i) synth.pluck(0.2 + i * 0.12, note_frequency(91 - i * 3), 0.3, 0.3);
  write_sound(folder, "data/Sounds/Game/on_hint.wav", synth, 0.5);
}

// The hint ready again: a soft chord and a bell on top.
void write_hint_charged_cue(const ContentFolder& folder) {
  Synth synth(sound_rate, 0.7);
  for (const int note : {67, 71, 74}) synth.pad(0.0, note_frequency(note), 0.5, 0.2);
  synth.pluck(0.15, note_frequency(86), 0.45, 0.35);
  write_sound(folder, "data/Sounds/Game/hint-charged.wav", synth, 0.5);
}

}  // namespace

void generate_search_finding(const ContentFolder& folder) {
  write_hand(folder, "hand-normal", draw_open_hand, 13, 3);
  write_hand(folder, "hand-take", draw_grabbing_hand, 21, 20);
  for (const std::string& name : search_items()) write_item_cursor(folder, name);
  write_hint_star(folder);
  write_find_cue(folder);
  write_hint_cue(folder);
  write_hint_charged_cue(folder);
}

}  // namespace contentgen
