/*
 * Paints the shared scenery, the title and the button glyphs straight onto a Canvas, partly
 * through its helpers and partly as cairo paths. Larger pictures are put together from smaller
 * ones: a beach scene lays the beach first and its landmarks over it, and the star icon is a
 * starfish. Shapes are painted from back to front, so the order of the calls decides what covers
 * what. Functions that start with cairo_move_to or cairo_arc, without cairo_new_path, need an
 * empty path on entry. Colours and line settings made on the cairo context are not restored here.
 */
#include "Motifs.hpp"

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "Canvas.hpp"

namespace contentgen {

// The sun's place follows the canvas width and the horizon, but its radii are fixed in pixels, so
// it looks larger on a small canvas.
void draw_beach(Canvas& canvas, double horizon, double shore) {
  canvas.vertical_gradient(0, horizon, palette::sky_top, palette::sky_bottom);
  canvas.fill_circle(canvas.width() * 0.78, horizon * 0.35, 70, palette::sun.with_alpha(0.35));
  canvas.fill_circle(canvas.width() * 0.78, horizon * 0.35, 52, palette::sun);
  canvas.vertical_gradient(horizon, shore, palette::sea_deep, palette::sea_light);
  // Bands of lighter water towards the shore.
  for (int i = 0; i < 4; ++i) {
    // The fractions 0.3, 0.47, 0.64 and 0.81 keep the bands inside the water: a horizon of 100 and
    // a shore of 300 put them at 160, 194, 228 and 262.
    const double y = horizon + (shore - horizon) * (0.3 + 0.17 * i);
    canvas.wave_band(y, 3 + i, 180 + 40 * i, 0.13 * i, palette::sea_light.with_alpha(0.18));
  }
  canvas.wave_band(shore, 10, 260, 0.2, palette::foam);
  canvas.wave_band(shore + 10, 9, 260, 0.25, palette::sand_light);
  canvas.wave_band(shore + 40, 6, 400, 0.6, palette::sand);
  // Placed from the bottom edge, not from the shore, so it stays put when the shore moves.
  canvas.wave_band(canvas.height() - 90, 5, 520, 0.1, palette::sand_dark.with_alpha(0.35));
}

// A positive lean moves the crown to the right. The fronds grow with the height, while the trunk's
// thickness stays the same.
void draw_palm(Canvas& canvas, double x, double y, double height, double lean) {
  cairo_t* cr = canvas.cr();
  const double top_x = x + lean, top_y = y - height;
  // The trunk: a tapering curve.
  cairo_move_to(cr, x - 14, y);
  // Up the left edge, then across the crown and down the right one. The trunk is 28 pixels wide at
  // the foot and 10 at the crown, and the control points sit nearly above the foot and below the
  // crown, so that it bends in between.
  cairo_curve_to(cr, x - 10, y - height * 0.5, top_x - 8, top_y + height * 0.3, top_x - 5, top_y);
  cairo_line_to(cr, top_x + 5, top_y);
  cairo_curve_to(cr, top_x + 6, top_y + height * 0.3, x + 10, y - height * 0.5, x + 14, y);
  cairo_close_path(cr);
  canvas.set(palette::wood);
  cairo_fill(cr);
  // Rings on the trunk, along the middle of its curve.
  for (int i = 1; i < 8; ++i) {
    const double t = i / 8.0, u = 1 - t;
    // The cubic Bezier formula with x, x, top_x and top_x as its points, which runs between the
    // two edges. Halfway, at t = 0.5, a palm at x = 36 leaning by 30 has its ring at 51.
    const double ring_x = u * u * u * x + 3 * u * u * t * x + 3 * u * t * t * top_x + t * t * t * top_x;
    const double ring_y = u * u * u * y + 3 * u * u * t * (y - height * 0.5) + 3 * u * t * t * (top_y + height * 0.3) +
                          t * t * t * top_y;
    // Shrinks from 10.25 at the lowest ring to 5.75 at the highest, so the rings stay within the
    // tapering trunk.
    const double half = 11 - 6 * t;
    canvas.fill_rounded(ring_x - half, ring_y - 2, 2 * half, 4, 2, palette::wood_dark.with_alpha(0.5));
  }
  // Fronds: curved leaves around the crown.
  const double angles[] = {-2.8, -2.2, -1.5, -0.9, -0.3, 0.3};
  for (std::size_t i = 0; i < 6; ++i) {
    const double a = angles[i];
    const double length = height * 0.55;
    // With y pointing down, negative angles rise. The rise is flattened to 0.6 and the tip then
    // dropped by 0.35 of the length, which makes the fronds droop: at a height of 150 the one at
    // -1.5 ends about 20 pixels above the crown, the one at 0.3 about 43 below it.
    const double end_x = top_x + std::cos(a) * length, end_y = top_y + std::sin(a) * length * 0.6 + length * 0.35;
    const double mid_x = top_x + std::cos(a) * length * 0.5, mid_y = top_y + std::sin(a) * length * 0.55 - 20;
    cairo_move_to(cr, top_x, top_y);
    cairo_curve_to(cr, mid_x, mid_y - 16, end_x, end_y - 10, end_x, end_y);
    // Back along the underside, ending 6 pixels below the start so that the leaf has some
    // thickness at the crown.
    cairo_curve_to(cr, end_x - std::cos(a) * 20, end_y + 6, mid_x, mid_y + 14, top_x, top_y + 6);
    cairo_close_path(cr);
    canvas.set(i % 2 == 0 ? palette::palm : palette::palm_dark);
    cairo_fill(cr);
  }
  canvas.fill_circle(top_x - 6, top_y + 8, 7, palette::wood_dark);
  canvas.fill_circle(top_x + 7, top_y + 10, 7, palette::wood_dark);
}

void draw_starfish(Canvas& canvas, double cx, double cy, double radius, double angle, const Rgba& colour) {
  canvas.note_motif("starfish");
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // An angle of 0 points the first arm up, and larger angles turn the star clockwise on screen.
    // Even steps are tips, odd steps the notches between them.
    const double a = angle - M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? radius : radius * 0.45;
    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, radius * 0.22);
  // The path is kept for the stroke, whose round joins soften the tips. Half of its width lies
  // outside, so the star reaches about 1.11 times the radius.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // The same directions as the five tips, so the dots lie along the arms, at 0.3 and 0.6 of the
    // radius.
    const double a = angle - M_PI / 2 + i * 2 * M_PI / 5;
    for (int dot = 1; dot <= 2; ++dot)
      canvas.fill_circle(cx + std::cos(a) * radius * 0.3 * dot, cy + std::sin(a) * radius * 0.3 * dot,
                         radius * 0.06, palette::white.with_alpha(0.7));
  }
}

void draw_cloud(Canvas& canvas, double cx, double cy, double width) {
  // Sizes are in sixths of the width, which the puffs never exceed. A width of 120 gives a unit of
  // 20, and a cloud from 36 pixels above cy to 28 below it.
  const double unit = width / 6;
  canvas.fill_rounded(cx - width / 2, cy, width, unit * 1.4, unit * 0.7, palette::white.with_alpha(0.95));
  canvas.fill_circle(cx - unit * 1.3, cy + unit * 0.2, unit * 1.1, palette::white.with_alpha(0.95));
  canvas.fill_circle(cx + unit * 0.2, cy - unit * 0.3, unit * 1.5, palette::white.with_alpha(0.95));
  canvas.fill_circle(cx + unit * 1.6, cy + unit * 0.3, unit * 0.9, palette::white.with_alpha(0.95));
}

// The shadow comes first, shifted and with a slightly wider outline, so that it shows around the
// letters. At size 100 it lies 4 pixels right and 6 down, outlined by 16 instead of 14.
void draw_title(Canvas& canvas, double x, double y, double size) {
  canvas.outlined_text("Coralvane", size, true, x + size * 0.04, y + size * 0.06, Align::centre, palette::shadow,
                       palette::shadow, size * 0.16);
  canvas.outlined_text("Coralvane", size, true, x, y, Align::centre, palette::coral, palette::navy, size * 0.14);
}

void fill_polygon(Canvas& canvas, const std::vector<std::pair<double, double>>& corners, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  // Drops any path left over, which would otherwise be filled too. The first cairo_line_to then
  // acts as a move, and an empty list draws nothing.
  cairo_new_path(cr);
  for (const auto& [x, y] : corners) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
}

void draw_beach_hut(Canvas& canvas, double x, double y, const Rgba& roof) {
  canvas.fill_rounded(x, y - 40, 64, 40, 4, palette::wood);
  canvas.fill_rounded(x + 24, y - 26, 16, 26, 3, palette::wood_dark);
  // The roof overhangs the walls by 12 pixels on either side and covers their top 4 pixels.
  fill_polygon(canvas, {{x - 12, y - 36}, {x + 32, y - 70}, {x + 76, y - 36}}, roof);
}

void draw_lighthouse(Canvas& canvas, double x, double y) {
  fill_polygon(canvas, {{x - 18, y}, {x - 11, y - 110}, {x + 11, y - 110}, {x + 18, y}}, palette::white);
  // The stripes start 30, 62 and 94 pixels above the foot and narrow from 34 to 30 to 26 with the
  // tower.
  for (int band = 0; band < 3; ++band)
    canvas.fill_rounded(x - 17 + band * 2, y - 30 - band * 32, 34 - band * 4, 12, 2, palette::coral);
  canvas.fill_rounded(x - 14, y - 132, 28, 22, 4, palette::navy);
  canvas.fill_circle(x, y - 121, 7, palette::sun);
  canvas.fill_circle(x, y - 121, 20, palette::sun.with_alpha(0.3));
}

void draw_driftwood(Canvas& canvas, double x, double y) {
  canvas.fill_rounded(x, y, 92, 14, 7, palette::wood);
  // The branch reaches 8 pixels past the log's right end and 10 above y, so (x, y) is the corner
  // of the log alone.
  canvas.fill_rounded(x + 60, y - 10, 40, 10, 5, palette::wood_dark);
}

void draw_beach_scene(Canvas& canvas, const std::string& beach, double shore) {
  // The shore is raised by 8 pixels so that the landmarks, whose feet are at shore or lower, stand
  // on the beach. Any name but "driftwood-cove" gets the lighthouse scene.
  draw_beach(canvas, 84, shore - 8);
  if (beach == "driftwood-cove") {
    draw_beach_hut(canvas, 300, shore + 6, palette::coral);
    draw_palm(canvas, 36, shore + 20, 150, 30);
    draw_driftwood(canvas, 180, shore + 12);
  } else {
    draw_lighthouse(canvas, 352, shore + 2);
    draw_palm(canvas, 40, shore + 22, 140, 26);
    draw_beach_hut(canvas, 190, shore + 4, palette::sea);
  }
}

void draw_foam_line(Canvas& canvas, double y, double wavelength, double thickness, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  // The thickness is both the height of the wave and the width of the line: 4 gives a band from y
  // - 6 to y + 6. The wavelength must not be 0.
  for (int x = 0; x <= canvas.width(); x += 2)
    cairo_line_to(cr, x, y + thickness * std::sin(2 * M_PI * x / wavelength));
  canvas.set(colour);
  cairo_set_line_width(cr, thickness);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

namespace {

using Polyline = std::initializer_list<std::pair<double, double>>;

// Round-capped strokes of an icon, one path so that crossings blend once.
void stroke_icon(cairo_t* cr, std::initializer_list<Polyline> lines) {
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Polyline& line : lines) {
    bool first = true;
    for (const auto& [x, y] : line) {
      // A move starts a separate stroke; a line here would tie the second bar of a cross to the
      // end of the first.
      if (first) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
      first = false;
    }
  }
  cairo_stroke(cr);
}

// A ring open at the top whose end points on, clockwise.
void draw_restart(cairo_t* cr, double cx, double cy) {
  constexpr double radius = 9, gap = 0.45;
  cairo_set_line_width(cr, 4);
  // Angles grow clockwise on screen, so the ring starts just right of the top and ends just left
  // of it, leaving 0.45 radians open on either side.
  cairo_arc(cr, cx, cy, radius, -M_PI / 2 + gap, 1.5 * M_PI - gap);
  cairo_stroke(cr);
  const double end = 1.5 * M_PI - gap;
  const double ex = cx + radius * std::cos(end), ey = cy + radius * std::sin(end);
  const double tx = -std::sin(end), ty = std::cos(end);  // the way the ring turns
  const double nx = std::cos(end), ny = std::sin(end);
  // The tip lies 8 pixels ahead along the tangent, and the base reaches 6 pixels to either side of
  // the ring's line along its radius.
  cairo_move_to(cr, ex + 8 * tx, ey + 8 * ty);
  cairo_line_to(cr, ex + 6 * nx, ey + 6 * ny);
  cairo_line_to(cr, ex - 6 * nx, ey - 6 * ny);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

void draw_icon(Canvas& canvas, Icon icon, double cx, double cy, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  // Set before the switch because stroke_icon and draw_restart paint with whatever colour the
  // context holds.
  canvas.set(colour);
  switch (icon) {
    case Icon::play:
      cairo_move_to(cr, cx - 9, cy - 13);
      cairo_line_to(cr, cx + 13, cy);
      cairo_line_to(cr, cx - 9, cy + 13);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::options:
      for (int i = 0; i < 8; ++i) {
        // The restore undoes the turn but keeps the path, so the eight teeth gather into one path
        // and are filled together after the loop.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 4);
        // A tooth runs from 7 to 17 pixels out; the disc of radius 12 hides its inner end.
        cairo_rectangle(cr, -4, -17, 8, 10);
        cairo_restore(cr);
      }
      cairo_fill(cr);
      canvas.fill_circle(cx, cy, 12, colour);
      // The hole is painted white, not cut out, so it stays white on any background.
      canvas.fill_circle(cx, cy, 5, palette::white);
      break;
    case Icon::exit:
      stroke_icon(cr, {{{cx - 10, cy - 10}, {cx + 10, cy + 10}}, {{cx + 10, cy - 10}, {cx - 10, cy + 10}}});
      break;
    case Icon::check:
      stroke_icon(cr, {{{cx - 11, cy + 1}, {cx - 3, cy + 9}, {cx + 12, cy - 9}}});
      break;
    case Icon::plus:
      stroke_icon(cr, {{{cx, cy - 11}, {cx, cy + 11}}, {{cx - 11, cy}, {cx + 11, cy}}});
      break;
    case Icon::minus:
      stroke_icon(cr, {{{cx - 11, cy}, {cx + 11, cy}}});
      break;
    case Icon::star:
      draw_starfish(canvas, cx, cy, 14, -M_PI / 2, colour);
      break;
    case Icon::restart:
      draw_restart(cr, cx, cy);
      break;
  }
}

}  // namespace contentgen
