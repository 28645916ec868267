// The rides' extra pictures, drawn over a customer while it rides (ripples
// round a rubber ring, a diver's bubbles and flag, the spray of a board, a
// water-ski wake, the parachute's tow boat and line), and the sound each
// ride starts with. Each picture is a short looping strip; pictures of one
// side are mirrored for the other.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int frame_count = 4;
constexpr double pi = 3.14159265358979323846;
constexpr int sound_rate = 22050;
const std::string picture_folder = "data/gui/special-actions/";

// Draws frame `phase` (0 to 1, over one loop) facing right.
using FrameDrawing = std::function<void(Canvas&, double phase)>;

void stroke(Canvas& c, const Rgba& colour, double width) {
  c.set(colour);
  cairo_set_line_width(c.cr(), width);
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  cairo_stroke(c.cr());
}

void ellipse_path(Canvas& c, double cx, double cy, double rx, double ry) {
  cairo_save(c.cr());
  cairo_translate(c.cr(), cx, cy);
  cairo_scale(c.cr(), rx, ry);
  cairo_new_sub_path(c.cr());
  cairo_arc(c.cr(), 0, 0, 1, 0, 2 * pi);
  cairo_restore(c.cr());
}

// A strip of frames; when mirrored, every frame is drawn flipped.
void write_strip(const ContentFolder& folder, const std::string& name, int width, int height,
                 const FrameDrawing& draw, bool mirrored = false) {
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<Canvas*> pointers;
  for (int i = 0; i < frame_count; ++i) {
    auto frame = std::make_unique<Canvas>(width, height);
    if (mirrored) {
      cairo_translate(frame->cr(), width, 0);
      cairo_scale(frame->cr(), -1, 1);
    }
    draw(*frame, static_cast<double>(i) / frame_count);
    pointers.push_back(frame.get());
    frames.push_back(std::move(frame));
  }
  write_frame_strip(folder, picture_folder + name + ".png", pointers);
}

void write_sides(const ContentFolder& folder, const std::string& name, int width, int height,
                 const FrameDrawing& draw_right) {
  write_strip(folder, name + "-right", width, height, draw_right);
  write_strip(folder, name + "-left", width, height, draw_right, true);
}

// Rings of foam spreading from the middle.
void ring_ripples(Canvas& c, double phase) {
  for (int ring = 0; ring < 2; ++ring) {
    const double t = std::fmod(phase + ring * 0.5, 1.0);
    ellipse_path(c, 32, 12, 14 + 16 * t, 5 + 5 * t);
    stroke(c, palette::foam.with_alpha(0.9 * (1 - t)), 2);
  }
}

// Bubbles rising and swaying.
void dive_bubbles(Canvas& c, double phase) {
  const double sizes[] = {4, 3, 2.5};
  for (int i = 0; i < 3; ++i) {
    const double t = std::fmod(phase + i / 3.0, 1.0);
    const double x = 16 + 5 * std::sin(2 * pi * (t + i * 0.3));
    c.fill_circle(x, 36 - 30 * t, sizes[i], palette::foam.with_alpha(0.85));
    ellipse_path(c, x, 36 - 30 * t, sizes[i], sizes[i]);
    stroke(c, palette::sea_light, 1);
  }
}

// The diver's flag on its float, waving.
void dive_flag(Canvas& c, double phase) {
  const double wave = 2 * std::sin(2 * pi * phase);
  c.fill_circle(12, 38, 7, palette::coral_light);
  c.fill_rounded(11, 6, 2.5, 32, 1, palette::wood_dark);
  cairo_move_to(c.cr(), 13, 6);
  cairo_curve_to(c.cr(), 20, 6 + wave, 26, 6 - wave, 32, 7 + wave);
  cairo_line_to(c.cr(), 32, 21 + wave);
  cairo_curve_to(c.cr(), 26, 20 - wave, 20, 20 + wave, 13, 20);
  cairo_close_path(c.cr());
  c.set(palette::coral_dark);
  cairo_fill(c.cr());
  cairo_move_to(c.cr(), 14, 7);
  cairo_line_to(c.cr(), 31, 20 + wave);
  stroke(c, palette::white, 3);
}

// Spray thrown up behind a board going right.
void surf_spray(Canvas& c, double phase) {
  for (int i = 0; i < 4; ++i) {
    const double t = std::fmod(phase + i * 0.25, 1.0);
    c.fill_circle(30 - 24 * t, 20 - 12 * std::sin(pi * t), 3.5 * (1 - 0.6 * t), palette::foam.with_alpha(1 - t));
  }
  cairo_move_to(c.cr(), 34, 26);
  cairo_curve_to(c.cr(), 24, 22, 12, 24, 2, 28);
  stroke(c, palette::foam, 3);
}

// The V of a wake opening behind a skier going right.
void ski_wake(Canvas& c, double phase) {
  const double swell = 1.5 * std::sin(2 * pi * phase);
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(c.cr(), 46, 16);
    cairo_curve_to(c.cr(), 32, 16 + side * (4 + swell), 16, 16 + side * (8 - swell), 2, 16 + side * 12);
    stroke(c, palette::foam.with_alpha(0.9), 2.5);
  }
}

// The boat that tows the parachute, bobbing.
void tow_boat(Canvas& c, double phase) {
  const double bob = 1.5 * std::sin(2 * pi * phase);
  cairo_move_to(c.cr(), 4, 22 + bob);
  cairo_line_to(c.cr(), 56, 22 + bob);
  cairo_line_to(c.cr(), 48, 34 + bob);
  cairo_line_to(c.cr(), 10, 34 + bob);
  cairo_close_path(c.cr());
  c.set(palette::coral);
  cairo_fill(c.cr());
  c.fill_rounded(20, 12 + bob, 18, 11, 3, palette::white);
  c.fill_rounded(24, 15 + bob, 10, 5, 2, palette::sea_deep);
  cairo_move_to(c.cr(), 2, 36);
  cairo_line_to(c.cr(), 20, 36);
  stroke(c, palette::foam.with_alpha(0.8 - 0.3 * std::fabs(std::sin(2 * pi * phase))), 2.5);
}

// The line from the boat up to the parachute, sagging a little.
void tow_line(Canvas& c, double phase) {
  const double sag = 3 + std::sin(2 * pi * phase);
  cairo_move_to(c.cr(), 2, 38);
  cairo_curve_to(c.cr(), 20, 30 + sag, 40, 12 + sag, 62, 2);
  stroke(c, palette::navy_light, 1.5);
}

void write_pictures(const ContentFolder& folder) {
  write_strip(folder, "ring-ripples", 64, 24, ring_ripples);
  write_strip(folder, "dive-bubbles", 32, 40, dive_bubbles);
  write_sides(folder, "dive-flag", 36, 46, dive_flag);
  write_sides(folder, "surf-spray", 40, 32, surf_spray);
  write_sides(folder, "ski-wake", 48, 32, ski_wake);
  write_sides(folder, "tow-boat", 60, 40, tow_boat);
  write_sides(folder, "tow-line", 64, 40, tow_line);
}

// Each ride starts with its own short cue.
void write_sounds(const ContentFolder& folder) {
  const std::string base = "data/Sounds/SpecialActions/";
  const auto splash = [&](const std::string& name, double from, double to, double length, std::uint32_t seed) {
    Synth synth(sound_rate, length + 0.3);
    synth.glide(0, from, to, length, 0.5);
    synth.surf(length * 0.6, 0.3, 0.6, seed);
    write_sound(folder, base + name + ".wav", synth, 0.7);
  };
  splash("rubber-ring", 520, 440, 0.25, 11);
  splash("matrass", 400, 360, 0.3, 12);
  splash("diving", 880, 330, 0.35, 13);
  splash("deep-diving", 660, 180, 0.45, 14);
  splash("surfing", 300, 520, 0.4, 15);
  splash("ski", 340, 620, 0.35, 16);
  splash("wind-surfing", 280, 460, 0.45, 17);
  splash("parachute", 240, 700, 0.6, 18);
  splash("aquapark", 1200, 260, 0.7, 19);
  // The playground: a bright two-note chime, no water.
  Synth chime(sound_rate, 0.6);
  chime.pluck(0, note_frequency(76), 0.4, 0.6);
  chime.pluck(0.15, note_frequency(81), 0.45, 0.6);
  write_sound(folder, base + "playground.wav", chime, 0.7);
}

}  // namespace

void generate_special_actions(const ContentFolder& folder) {
  write_pictures(folder);
  write_sounds(folder);
}

}  // namespace contentgen
