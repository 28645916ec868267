// What the player sees and hears of the shark besides the shark itself: its
// fin cutting the water before it comes, the life rings that count the
// player's hits (a shadow behind the shark, the ring in front), the splash
// of a hit, the fright it throws at a customer, and the four cues of a hit,
// a ring won, a fright and a dive.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int sound_rate = 22050;
const std::string shark_folder = "data/Gui/Shark/";
const std::string sounds_folder = "data/Sounds/Game/";
const Rgba fin_grey = palette::navy_light.mix(palette::grey, 0.45);

using FrameDrawing = void (*)(Canvas&, double phase);

void write_strip(const ContentFolder& folder, const std::string& path, int frames, int width, int height,
                 FrameDrawing draw) {
  std::vector<std::unique_ptr<Canvas>> canvases;
  std::vector<Canvas*> strip;
  for (int i = 0; i < frames; ++i) {
    canvases.push_back(std::make_unique<Canvas>(width, height));
    draw(*canvases.back(), static_cast<double>(i) / frames);
    strip.push_back(canvases.back().get());
  }
  write_frame_strip(folder, path, strip);
}

// The fin heading right, bobbing, with the foam it pushes and the V of its
// wake behind it; its base on the water line in the middle of the frame.
void tail_frame(Canvas& c, double phase) {
  cairo_t* cr = c.cr();
  const double bob = 1.5 * std::sin(2 * pi * phase);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  c.set(palette::foam.with_alpha(0.85));
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 40, 20);
    cairo_line_to(cr, 6, 20 + side * (6 + 1.5 * std::sin(2 * pi * phase + side)));
  }
  cairo_stroke(cr);
  cairo_move_to(cr, 30, 22 + bob);
  cairo_curve_to(cr, 36, 12 + bob, 38, 6 + bob, 36, 1 + bob);
  cairo_curve_to(cr, 44, 8 + bob, 48, 15 + bob, 52, 22 + bob);
  cairo_close_path(cr);
  c.set(fin_grey);
  cairo_fill_preserve(cr);
  c.set(palette::navy.with_alpha(0.8));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.5);
  c.set(palette::foam);
  cairo_move_to(cr, 27, 23);
  cairo_curve_to(cr, 38, 20 + bob, 46, 20 + bob, 56, 23);
  cairo_stroke(cr);
}

// A burst of foam and sun points opening from the middle, fading out.
void hit_frame(Canvas& c, double phase) {
  cairo_t* cr = c.cr();
  const double t = phase + 1.0 / 6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 6 * (1 - t) + 1.5);
  c.set(palette::foam.with_alpha(1 - 0.8 * t));
  cairo_arc(cr, 32, 32, 6 + 22 * t, 0, 2 * pi);
  cairo_stroke(cr);
  constexpr int points = 8;
  c.set(palette::sun.with_alpha(1 - 0.6 * t));
  cairo_set_line_width(cr, 4 * (1 - t) + 1);
  for (int i = 0; i < points; ++i) {
    const double a = 2 * pi * i / points + pi / points;
    cairo_move_to(cr, 32 + std::cos(a) * (8 + 14 * t), 32 + std::sin(a) * (8 + 14 * t));
    cairo_line_to(cr, 32 + std::cos(a) * (14 + 16 * t), 32 + std::sin(a) * (14 + 16 * t));
  }
  cairo_stroke(cr);
  c.fill_circle(32, 32, 7 * (1 - t), palette::white.with_alpha(1 - t));
}

// A red and white life ring, as the rescuer throws them.
void write_hit_rings(const ContentFolder& folder) {
  Canvas ring(28, 28);
  cairo_t* cr = ring.cr();
  cairo_set_line_width(cr, 7);
  for (int quarter = 0; quarter < 4; ++quarter) {
    ring.set(quarter % 2 == 0 ? palette::coral_dark : palette::white);
    cairo_arc(cr, 14, 14, 9, quarter * pi / 2, (quarter + 1) * pi / 2);
    cairo_stroke(cr);
  }
  ring.set(palette::navy.with_alpha(0.7));
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, 14, 14, 12.5, 0, 2 * pi);
  cairo_stroke(cr);
  cairo_arc(cr, 14, 14, 5.5, 0, 2 * pi);
  cairo_stroke(cr);
  write_still_animation(folder, shark_folder + "hit-ring.a3d", ring, -14, -14);
  // Its shadow on the water, behind the shark.
  Canvas shadow(32, 16);
  cairo_save(shadow.cr());
  cairo_translate(shadow.cr(), 16, 8);
  cairo_scale(shadow.cr(), 15, 7);
  cairo_arc(shadow.cr(), 0, 0, 1, 0, 2 * pi);
  cairo_restore(shadow.cr());
  shadow.set(palette::sea_deep.with_alpha(0.55));
  cairo_fill(shadow.cr());
  write_still_animation(folder, shark_folder + "hit-ring-shadow.a3d", shadow, -16, 6);
}

// Three jagged marks of fright flung to the right, pulsing; mirrored for a
// customer on the left.
void write_fear_effect(const ContentFolder& folder) {
  Canvas marks(48, 48);
  cairo_t* cr = marks.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = -1; i <= 1; ++i) {
    const double a = i * 0.5;
    const double c = std::cos(a), s = std::sin(a);
    const auto at = [&](double along, double across) {
      return std::pair{4 + along * c - across * s, 24 + along * s + across * c};
    };
    const std::pair<double, double> zigzag[] = {at(4, 0), at(14, 4), at(22, -4), at(32, 4), at(40, 0)};
    cairo_move_to(cr, zigzag[0].first, zigzag[0].second);
    for (const auto& [x, y] : zigzag) cairo_line_to(cr, x, y);
    marks.set(palette::navy);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    marks.set(palette::coral);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  write_picture(folder, shark_folder + "fear.png", marks);
  Quad quad{.name = "fear", .texture = "fear.png", .width = 48, .height = 48, .pivot_x = 4, .pivot_y = 24};
  quad.scale = cycle(0.5f, {0.85f, 1.15f});
  quad.visibility = cycle(0.5f, {1.0f, 0.7f});
  write_animation(folder, shark_folder + "fear.a3d", {quad});
}

void write_cue(const ContentFolder& folder, const std::string& name, const Synth& synth, double peak) {
  write_sound(folder, sounds_folder + name + ".wav", synth, peak);
}

void write_cues(const ContentFolder& folder) {
  // A slap on the water.
  Synth hit(sound_rate, 0.3);
  hit.surf(0, 0.25, 0.6, 11);
  hit.glide(0, 320, 110, 0.12, 0.8);
  write_cue(folder, "shark-selected", hit, 0.7);
  // A ring won: three rising notes.
  Synth ring(sound_rate, 0.5);
  ring.pluck(0.0, note_frequency(72), 0.2, 0.6);
  ring.pluck(0.1, note_frequency(76), 0.2, 0.6);
  ring.pluck(0.2, note_frequency(79), 0.28, 0.7);
  write_cue(folder, "shark-inc-circle", ring, 0.65);
  // Beaten: a long splash falling away.
  Synth dive(sound_rate, 0.9);
  dive.surf(0, 0.8, 0.9, 23);
  dive.glide(0.05, 420, 90, 0.5, 0.5);
  write_cue(folder, "shark-dived", dive, 0.7);
  // A fright: two low notes, close and creeping.
  Synth fright(sound_rate, 0.9);
  for (int i = 0; i < 4; ++i) fright.pad(0.2 * i, note_frequency(i % 2 == 0 ? 40 : 41), 0.18, 0.8);
  write_cue(folder, "shark-scaring", fright, 0.7);
}

}  // namespace

void generate_shark_effects(const ContentFolder& folder) {
  write_strip(folder, shark_folder + "tail.png", 8, 64, 32, tail_frame);
  write_strip(folder, "data/Gui/Effects/shark-hit.png", 6, 64, 64, hit_frame);
  write_hit_rings(folder);
  write_fear_effect(folder);
  write_cues(folder);
}

}  // namespace contentgen
