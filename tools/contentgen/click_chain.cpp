// The click chain's gauge on the level's panel: a bar that fills as the
// chain grows, with a star on each stage's mark that lights up when the
// chain reaches it, and the chime of a stage reached.
#include <cairo.h>

#include <cmath>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string base = "data/Gui/ClickChain/";

constexpr int frame_width = 110, frame_height = 22, inner_left = 4, inner_width = 102, inner_height = 14;
constexpr int star_size = 28;
// Where the stages begin along the bar: the levels of the controller's
// stages 1 to 3 ("root/game/click-chain-animation-controller").
constexpr float stage_levels[] = {0.34f, 0.67f, 1.0f};
const Rgba stage_colours[] = {palette::sun, palette::coral_light, palette::coral};

// A five-pointed star filling the canvas, with a navy rim.
void draw_star(Canvas& canvas, const Rgba& fill) {
  cairo_t* cr = canvas.cr();
  const double c = canvas.width() / 2.0, outer = c - 2, inner = outer * 0.45;
  cairo_new_path(cr);
  for (int point = 0; point < 10; ++point) {
    const double radius = point % 2 ? inner : outer;
    const double angle = -M_PI / 2 + point * M_PI / 5;
    cairo_line_to(cr, c + radius * std::cos(angle), c + radius * std::sin(angle));
  }
  cairo_close_path(cr);
  canvas.set(fill);
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2.5);
  canvas.set(palette::navy);
  cairo_stroke(cr);
}

// The bar fills to the right over one second, the time the view scales to
// the chain's level; "CurrentPosition" rides the fill's tip and "Node_<n>"
// marks stage n.
void write_progress(const ContentFolder& folder) {
  Canvas frame(frame_width, frame_height);
  frame.fill_rounded(0, 0, frame_width, frame_height, 11, palette::navy);
  frame.fill_rounded(3, 3, frame_width - 6, frame_height - 6, 8, palette::navy_light);
  write_picture(folder, base + "progress-frame.png", frame);
  // Full on the left half, empty on the right: half the texture shows, and
  // sliding it back across fills the bar from the left.
  Canvas fill(2 * inner_width, inner_height);
  fill.fill_rounded(0, 0, inner_width, inner_height, 7, palette::sea_light);
  fill.fill_rounded(6, 3, inner_width - 12, 3, 1.5, palette::white.with_alpha(0.5));
  write_picture(folder, base + "progress-fill.png", fill);

  Quad back{.name = "frame", .texture = "progress-frame.png", .width = frame_width, .height = frame_height,
            .pivot_x = 0, .pivot_y = frame_height / 2.0f};
  Quad level{.name = "fill", .texture = "progress-fill.png", .width = inner_width, .height = inner_height,
             .pivot_x = 0, .pivot_y = inner_height / 2.0f};
  level.x = inner_left;
  level.repeat_u = 0.5f;
  level.scroll_u = {{0, -0.5f}, {1, 0}};
  level.hold_end = true;
  const float left = inner_left, right = inner_left + inner_width;
  std::vector<NamedPoint> points{{"CurrentPosition", {{0, left, 0}, {1, right, 0}}, true}};
  for (int stage = 0; stage < 3; ++stage) {
    const float x = left + inner_width * stage_levels[stage];
    points.push_back({"Node_" + std::to_string(stage + 1), {{0, x, 0}}});
  }
  write_animation(folder, base + "progress.a3d", {back, level}, points);
}

// A dim star on the stage's mark; once the stage is reached its bright star
// pops up over it and stays, with a slow shine.
void write_stage(const ContentFolder& folder, int stage) {
  const std::string name = "stage-" + std::to_string(stage);
  Canvas lit(star_size, star_size);
  draw_star(lit, stage_colours[stage - 1]);
  write_picture(folder, base + name + ".png", lit);
  Quad off{.name = "off", .texture = "star-off.png", .width = star_size, .height = star_size,
           .pivot_x = star_size / 2.0f, .pivot_y = star_size / 2.0f};
  Quad on{.name = "on", .texture = name + ".png", .width = star_size, .height = star_size,
          .pivot_x = star_size / 2.0f, .pivot_y = star_size / 2.0f};
  on.visibility = {{0, 0}, {0.05f, 1}, {600, 1}};
  on.scale = {{0, 0.4f}, {0.18f, 1.5f}, {0.35f, 1.0f}, {1.2f, 1.12f}, {2.0f, 1.0f}, {600, 1.0f}};
  write_animation(folder, base + name + ".a3d", {off, on});
}

// Three quick rising notes and a bright top.
void write_chime(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.7);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) synth.pluck(0.07 * i, note_frequency(notes[i]), 0.45, i == 3 ? 0.45 : 0.3);
  synth.glide(0.21, note_frequency(84), note_frequency(91), 0.25, 0.12);
  write_sound(folder, "data/Sounds/Game/click-chain.wav", synth, 0.55);
}

}  // namespace

void generate_click_chain(const ContentFolder& folder) {
  write_progress(folder);
  Canvas off(star_size, star_size);
  draw_star(off, palette::navy_light.mix(palette::grey, 0.5));
  write_picture(folder, base + "star-off.png", off);
  for (int stage = 1; stage <= 3; ++stage) write_stage(folder, stage);
  write_chime(folder);
}

}  // namespace contentgen
