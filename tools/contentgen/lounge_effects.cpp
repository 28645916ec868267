// The marker that pops up over a lounge that is free again (a sea-green
// badge with a white tick inside a widening foam ring) and its chime, and
// the strips of litter vanishing from the sand: the piece shrinks and fades
// while sun-yellow sparkles spring from it.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string marker_folder = "data/Gui/Game/";
constexpr int ring_size = 72;
constexpr int badge_size = 36;
constexpr double full_turn = 6.283185307179586;

void write_ring(const ContentFolder& folder) {
  Canvas ring(ring_size, ring_size);
  cairo_t* cr = ring.cr();
  cairo_arc(cr, ring_size / 2.0, ring_size / 2.0, ring_size / 2.0 - 4, 0, full_turn);
  cairo_set_line_width(cr, 5);
  ring.set(palette::foam.with_alpha(0.9));
  cairo_stroke(cr);
  write_picture(folder, marker_folder + "open-lounge-ring.png", ring);
}

void write_badge(const ContentFolder& folder) {
  Canvas badge(badge_size, badge_size);
  cairo_t* cr = badge.cr();
  const double centre = badge_size / 2.0;
  badge.fill_circle(centre, centre + 1.5, centre - 2, palette::shadow);
  badge.fill_circle(centre, centre, centre - 2, palette::navy);
  badge.fill_circle(centre, centre, centre - 4, palette::sea_light);
  cairo_move_to(cr, 10, 18.5);
  cairo_line_to(cr, 15.5, 24);
  cairo_line_to(cr, 26, 12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 4);
  badge.set(palette::white);
  cairo_stroke(cr);
  write_picture(folder, marker_folder + "open-lounge-badge.png", badge);
}

// Plays once in 1.2 s: the badge pops up and rises a little, the ring
// widens and fades, then both go.
void write_marker(const ContentFolder& folder) {
  write_ring(folder);
  write_badge(folder);
  Quad ring{.name = "ring", .texture = "open-lounge-ring.png", .width = ring_size, .height = ring_size,
            .pivot_x = ring_size / 2.0f, .pivot_y = ring_size / 2.0f};
  ring.scale = {{0.0f, 0.4f}, {0.8f, 1.3f}, {1.2f, 1.3f}};
  ring.visibility = {{0.0f, 1.0f}, {0.8f, 0.0f}, {1.2f, 0.0f}};
  Quad badge{.name = "badge", .texture = "open-lounge-badge.png", .width = badge_size, .height = badge_size,
             .pivot_x = badge_size / 2.0f, .pivot_y = badge_size / 2.0f};
  badge.scale = {{0.0f, 0.3f}, {0.18f, 1.2f}, {0.3f, 1.0f}, {1.2f, 1.0f}};
  badge.position = {{0.0f, 0.0f, 0.0f}, {1.2f, 0.0f, -14.0f}};
  badge.visibility = {{0.0f, 1.0f}, {0.9f, 1.0f}, {1.2f, 0.0f}};
  write_animation(folder, marker_folder + "open-lounge.a3d", {ring, badge});
}

// Two bright plucks rising a fifth: a place is free.
void write_marker_cue(const ContentFolder& folder) {
  Synth synth(22050, 0.45);
  synth.pluck(0.0, note_frequency(79), 0.2, 0.5);
  synth.pluck(0.1, note_frequency(86), 0.3, 0.45);
  write_sound(folder, "data/Sounds/Game/open-lounge-appeared.wav", synth, 0.5);
}

constexpr int vanishing_frames = 8;
constexpr int litter_pieces = 4;

struct Surface {
  cairo_surface_t* surface;
  ~Surface() { cairo_surface_destroy(surface); }
};

// Frame f of n: the piece scaled down about its middle and faded, four
// sparkles flying out from it and shrinking. The frame keeps the piece's
// size, so that the strip lies where the piece lay.
void draw_vanishing(Canvas& frame, cairo_surface_t* piece, int f) {
  const double t = static_cast<double>(f) / (vanishing_frames - 1);
  const double w = frame.width(), h = frame.height();
  cairo_t* cr = frame.cr();
  cairo_save(cr);
  const double scale = 1.0 - 0.8 * t;
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, piece, -w / 2, -h / 2);
  cairo_paint_with_alpha(cr, 1.0 - t);
  cairo_restore(cr);
  const double reach = std::min(w, h) / 2 - 2.5;
  for (int s = 0; s < 4; ++s) {
    const double angle = full_turn * (s + 0.5) / 4;
    const double r = reach * (0.3 + 0.7 * t);
    frame.fill_circle(w / 2 + r * std::cos(angle), h / 2 + r * std::sin(angle), 2.5 * (1.0 - 0.7 * t),
                      palette::sun.with_alpha(1.0 - 0.6 * t));
  }
}

void write_vanishing_strip(const ContentFolder& folder, int number) {
  const std::string name = "litter-" + std::to_string(number) + ".png";
  const std::string file = folder.prepare("data/Gui/Items/Trash/" + name);
  const Surface piece{cairo_image_surface_create_from_png(file.c_str())};
  if (cairo_surface_status(piece.surface) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("Cannot read \"" + file + "\".");
  const int width = cairo_image_surface_get_width(piece.surface);
  const int height = cairo_image_surface_get_height(piece.surface);
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<Canvas*> strip;
  for (int f = 0; f < vanishing_frames; ++f) {
    frames.push_back(std::make_unique<Canvas>(width, height));
    draw_vanishing(*frames.back(), piece.surface, f);
    strip.push_back(frames.back().get());
  }
  write_frame_strip(folder, "data/Gui/Effects/ItemsDisappearing/" + name, strip);
}

}  // namespace

void generate_lounge_effects(const ContentFolder& folder) {
  write_marker(folder);
  write_marker_cue(folder);
  for (int number = 0; number < litter_pieces; ++number) write_vanishing_strip(folder, number);
}

}  // namespace contentgen
