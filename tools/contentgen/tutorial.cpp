// The tutorial's look: the balloon's frame (cut into nine pieces by the
// game, its tail in the bottom-right corner), the arrows bobbing on the
// subject of a resting balloon, the trail round a place to click and the
// chime of a new hint.
#include <cairo.h>

#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "ParticleSettingsRecord.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string base = "data/Gui/Tutorial/";
constexpr double two_pi = 6.283185307179586;

// 128 pixels square: the body's rim 4 pixels in, the tail's tip on the
// bottom edge 24 pixels from the right (the skin's borders are 24, 24, 48
// and 40, its tail offset 24).
void write_balloon(const ContentFolder& folder) {
  constexpr int size = 128;
  Canvas balloon(size, size);
  cairo_t* cr = balloon.cr();
  const auto outline = [&] {
    cairo_new_path(cr);
    balloon.rounded_rect(4, 4, 120, 86, 18);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 82, 86);
    cairo_line_to(cr, 104, 125);
    cairo_line_to(cr, 100, 86);
    cairo_close_path(cr);
  };
  // A soft shadow under the body, then the coral rim, then the sand face.
  balloon.fill_rounded(7, 9, 120, 86, 18, palette::shadow);
  outline();
  balloon.set(palette::coral);
  cairo_fill(cr);
  cairo_new_path(cr);
  balloon.rounded_rect(8, 8, 112, 78, 14);
  cairo_move_to(cr, 86, 84);
  cairo_line_to(cr, 101, 112);
  cairo_line_to(cr, 97, 84);
  cairo_close_path(cr);
  balloon.set(palette::sand_light);
  cairo_fill(cr);
  write_picture(folder, base + "balloon.png", balloon);
}

// A coral arrow bobbing on the subject of a hint: pointing down, its tip at
// the bottom middle of its picture, where the animation places it; the
// arrow pointing up is the same turned about its tip. Each bobs away from
// the subject and back.
void write_arrow(const ContentFolder& folder) {
  constexpr int width = 28;
  constexpr int height = 32;
  constexpr float bob = 6.0f;
  constexpr float bob_seconds = 0.8f;
  Canvas arrow(width, height);
  cairo_t* cr = arrow.cr();
  cairo_move_to(cr, 9, 2);
  cairo_line_to(cr, 19, 2);
  cairo_line_to(cr, 19, 16);
  cairo_line_to(cr, 26, 16);
  cairo_line_to(cr, 14, 30);
  cairo_line_to(cr, 2, 16);
  cairo_line_to(cr, 9, 16);
  cairo_close_path(cr);
  arrow.set(palette::coral);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  arrow.set(palette::white);
  cairo_stroke(cr);
  write_picture(folder, base + "arrow.png", arrow);
  Quad down{.name = "arrow", .texture = "arrow.png", .width = width, .height = height, .pivot_x = width / 2.0f,
            .pivot_y = static_cast<float>(height)};
  down.position = cycle_points(bob_seconds, {{0, 0}, {0, -bob}});
  write_animation(folder, base + "arrow.a3d", {down});
  Quad up = down;
  up.angle = {{0.0f, static_cast<float>(two_pi / 2)}};
  up.position = cycle_points(bob_seconds, {{0, 0}, {0, bob}});
  write_animation(folder, base + "arrow-up.a3d", {up});
}

// Small sun-yellow dots running round the place to click, fading to coral.
void write_trail(const ContentFolder& folder) {
  const ParticleBurst trail{40,   -1.0f, 0.35f, 0.6f,  static_cast<float>(two_pi), 8, 24, 0, 0, 0.7f, 0.2f, 0.0f,
                            palette::sun, palette::coral.with_alpha(0)};
  folder.write("data/Gui/Particles/tutorial-input-area.psi", particle_settings_record(trail));
}

// Two soft rising bell notes.
void write_chime(const ContentFolder& folder) {
  Synth synth(22050, 0.6);
  synth.pluck(0.0, note_frequency(76), 0.35, 0.4);
  synth.pluck(0.12, note_frequency(83), 0.45, 0.4);
  write_sound(folder, "data/Sounds/Game/tutorial-activated.wav", synth, 0.45);
}

}  // namespace

void generate_tutorial(const ContentFolder& folder) {
  write_balloon(folder);
  write_arrow(folder);
  write_trail(folder);
  write_chime(folder);
}

}  // namespace contentgen
