// The player's guide on the beach (a small arrow bobbing over where the
// seller should go next, and a big one to insist) and the cues of a customer
// taking an item: the cream, and an umbrella opening or folding.
#include <cairo.h>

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

const std::string base = "data/Gui/Navigator/";

// A coral arrow with a navy rim pointing down; its tip is the marker's point.
void write_marker(const ContentFolder& folder, const std::string& name, int width, int height, float bob) {
  Canvas arrow(width, height);
  cairo_t* cr = arrow.cr();
  const double w = width, h = height, rim = w / 10;
  const auto shape = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.32, rim);
    cairo_line_to(cr, w * 0.68, rim);
    cairo_line_to(cr, w * 0.68, h * 0.45);
    cairo_line_to(cr, w - rim, h * 0.45);
    cairo_line_to(cr, w / 2, h - rim);
    cairo_line_to(cr, rim, h * 0.45);
    cairo_line_to(cr, w * 0.32, h * 0.45);
    cairo_close_path(cr);
  };
  shape();
  arrow.set(palette::coral);
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, rim);
  arrow.set(palette::navy);
  cairo_stroke(cr);
  // A light stripe down the shaft.
  arrow.fill_rounded(w * 0.43, rim * 2, w * 0.1, h * 0.35, w * 0.05, palette::coral_light);
  write_picture(folder, base + name + ".png", arrow);

  Quad quad{.name = name, .texture = name + ".png", .width = static_cast<float>(width),
            .height = static_cast<float>(height), .pivot_x = static_cast<float>(width) / 2,
            .pivot_y = static_cast<float>(height)};
  quad.position = cycle_points(0.8f, {{0.0f, 0.0f}, {0.0f, -bob}});
  write_animation(folder, base + name + ".a3d", {quad});
}

void write_cream_cue(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.4);
  synth.surf(0.0, 0.18, 0.5, 7);
  synth.glide(0.05, note_frequency(76), note_frequency(71), 0.25, 0.35);
  write_sound(folder, "data/Sounds/Game/customer-take-cream.wav", synth, 0.5);
}

// Cloth snapping open on a rising note, or folding on a falling one.
void write_umbrella_cue(const ContentFolder& folder, const std::string& name, int from_note, int to_note) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.45);
  synth.surf(0.0, 0.2, 0.45, 11);
  synth.glide(0.02, note_frequency(from_note), note_frequency(to_note), 0.22, 0.4);
  synth.pluck(0.22, note_frequency(to_note), 0.15, 0.35);
  write_sound(folder, "data/Sounds/Game/" + name + ".wav", synth, 0.55);
}

}  // namespace

void generate_navigator_markers(const ContentFolder& folder) {
  write_marker(folder, "marker", 30, 40, 8.0f);
  write_marker(folder, "marker-big", 48, 64, 12.0f);
  write_cream_cue(folder);
  write_umbrella_cue(folder, "umbrella-opened", 67, 79);
  write_umbrella_cue(folder, "umbrella-closed", 79, 67);
}

}  // namespace contentgen
