// The coins that fly from a payment to the panel's money plate: a gold coin
// spinning about its upright axis, as a strip of frames one above another
// (the skin gives the row count), and the star sparkles it sheds, a
// four-pointed glint that flares and fades, laid out the same way.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string effects_folder = "data/Gui/Effects/";
constexpr int coin_frames = 8;
constexpr int coin_size = 24;
constexpr int star_frames = 6;
constexpr int star_size = 16;

using FrameDrawing = void (*)(Canvas&, double phase);

// Frames one above another in a single column, frame 0 on top.
void write_column(const ContentFolder& folder, const std::string& path, int frames, int size, FrameDrawing draw) {
  Canvas column(size, size * frames);
  for (int i = 0; i < frames; ++i) {
    Canvas frame(size, size);
    draw(frame, static_cast<double>(i) / frames);
    column.paint(frame, 0, i * size);
  }
  write_picture(folder, path, column);
}

// The coin seen at an angle of its turn: an ellipse as wide as the cosine,
// its edge showing darker on the side turned away.
void coin_frame(Canvas& c, double phase) {
  cairo_t* cr = c.cr();
  const double centre = coin_size / 2.0;
  const double radius = coin_size / 2.0 - 1.5;
  const double width = std::max(0.3, std::abs(std::cos(2 * pi * phase)));
  const double edge = (1 - width) * 3.0;
  const Rgba gold = palette::sun;
  const Rgba rim = palette::sun.mix(palette::wood, 0.55);
  cairo_save(cr);
  cairo_translate(cr, centre + edge / 2, centre);
  cairo_scale(cr, radius * width, radius);
  cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
  cairo_restore(cr);
  c.set(rim);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, centre - edge / 2, centre);
  cairo_scale(cr, radius * width, radius);
  cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
  cairo_restore(cr);
  c.set(gold);
  cairo_fill_preserve(cr);
  c.set(palette::navy);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The face's inner ring and a glint, both turning with it.
  cairo_save(cr);
  cairo_translate(cr, centre - edge / 2, centre);
  cairo_scale(cr, (radius - 4) * width, radius - 4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
  cairo_restore(cr);
  c.set(rim);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  c.fill_circle(centre - edge / 2 - radius * width * 0.35, centre - radius * 0.4, 1.8 * width + 0.6,
                palette::white.with_alpha(0.9));
}

// A four-pointed glint with a soft halo, largest early on, then shrinking
// and fading out.
void star_frame(Canvas& c, double phase) {
  cairo_t* cr = c.cr();
  const double centre = star_size / 2.0;
  const double grow = phase < 0.2 ? 0.6 + 2 * phase : 1.0 - 0.8 * (phase - 0.2);
  const double alpha = 1.0 - 0.75 * phase;
  const double reach = (star_size / 2.0 - 0.5) * grow;
  const double waist = 1.6 * grow;
  c.fill_circle(centre, centre, reach * 0.55, palette::sun.with_alpha(0.35 * alpha));
  cairo_move_to(cr, centre, centre - reach);
  cairo_line_to(cr, centre + waist, centre - waist);
  cairo_line_to(cr, centre + reach, centre);
  cairo_line_to(cr, centre + waist, centre + waist);
  cairo_line_to(cr, centre, centre + reach);
  cairo_line_to(cr, centre - waist, centre + waist);
  cairo_line_to(cr, centre - reach, centre);
  cairo_line_to(cr, centre - waist, centre - waist);
  cairo_close_path(cr);
  c.set(palette::sun.mix(palette::white, 0.55).with_alpha(alpha));
  cairo_fill(cr);
  c.fill_circle(centre, centre, 1.4 * grow, palette::white.with_alpha(alpha));
}

}  // namespace

void generate_coin_flights(const ContentFolder& folder) {
  write_column(folder, effects_folder + "coin.png", coin_frames, coin_size, coin_frame);
  write_column(folder, effects_folder + "coin-star.png", star_frames, star_size, star_frame);
}

}  // namespace contentgen
