// The level's feedback effects: the particles of a taken item and of the
// click-chain stages (a picture each and their 128-byte settings records),
// and the cues of the floating messages.
#include <cairo.h>

#include <cmath>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "ParticleSettingsRecord.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string particles = "data/Gui/Particles/";
const std::string cues = "data/Sounds/Game/Messages/";
constexpr double two_pi = 6.283185307179586;

// White, so that each particle takes the colour its settings give it.
void write_sparkle(const ContentFolder& folder) {
  constexpr int size = 24;
  Canvas sparkle(size, size);
  cairo_t* cr = sparkle.cr();
  const double c = size / 2.0;
  cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // A four-pointed star with thin waists.
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * two_pi / 8 - two_pi / 4;
    const double radius = i % 2 == 0 ? c - 1 : c * 0.22;
    const double x = c + radius * std::cos(angle), y = c + radius * std::sin(angle);
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  sparkle.set(palette::white);
  cairo_fill(cr);
  write_picture(folder, particles + "sparkle.png", sparkle);
}

void write_dot(const ContentFolder& folder) {
  constexpr int size = 16;
  Canvas dot(size, size);
  cairo_t* cr = dot.cr();
  const double c = size / 2.0;
  cairo_pattern_t* soft = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(soft, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(soft, 0.55, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(soft, 1, 1, 1, 1, 0);
  cairo_set_source(cr, soft);
  cairo_paint(cr);
  cairo_pattern_destroy(soft);
  write_picture(folder, particles + "dot.png", dot);
}

void write_settings(const ContentFolder& folder, const std::string& name, const ParticleBurst& burst) {
  folder.write(particles + name + ".psi", particle_settings_record(burst));
}

// A short cue: a rising pair of notes, or a falling glide for a refusal.
void write_cue(const ContentFolder& folder, const std::string& name, int first_note, int second_note, bool glide) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.4);
  if (glide) {
    synth.glide(0.0, note_frequency(first_note), note_frequency(second_note), 0.3, 0.5);
  } else {
    synth.pluck(0.0, note_frequency(first_note), 0.18, 0.45);
    synth.pluck(0.09, note_frequency(second_note), 0.28, 0.45);
  }
  write_sound(folder, cues + name + ".wav", synth, 0.5);
}

}  // namespace

void generate_floating_effects(const ContentFolder& folder) {
  write_sparkle(folder);
  write_dot(folder);
  // Gold sparkles bursting over the balloon of a customer who took an item.
  write_settings(folder, "item-taken",
                 {300, 0.08f, 0.6f, 1.0f, static_cast<float>(two_pi), 70, 150, 120, 200, 1.3f, 0.5f, 4.0f,
                  palette::coral, palette::sun.with_alpha(0)});
  // The click-chain stages: each a bigger, livelier burst than the last.
  write_settings(folder, "click-chain1",
                 {250, 0.06f, 0.4f, 0.7f, static_cast<float>(two_pi), 60, 120, 60, 100, 0.9f, 0.3f, 2.0f,
                  palette::coral_light, palette::sun.with_alpha(0)});
  write_settings(folder, "click-chain2",
                 {350, 0.08f, 0.5f, 0.8f, static_cast<float>(two_pi), 80, 170, 60, 110, 1.0f, 0.3f, 3.0f,
                  palette::coral, palette::sun.with_alpha(0)});
  write_settings(folder, "click-chain3",
                 {450, 0.1f, 0.6f, 1.0f, static_cast<float>(two_pi), 100, 220, 70, 120, 1.1f, 0.3f, 4.0f,
                  palette::sun, palette::coral.with_alpha(0)});
  write_cue(folder, "inc-money", 79, 84, false);
  write_cue(folder, "no-open-cloakroom", 67, 60, true);
  write_cue(folder, "no-open-lounge", 67, 60, true);
  write_cue(folder, "open-lounge-reminder", 72, 76, false);
}

}  // namespace contentgen
