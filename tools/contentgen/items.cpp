// The pictures of items: what each building offers (drinks, food, rides,
// parasols...), shown in balloons and picked by their opaque shape, and the
// things hidden on the night beach of the search level.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ItemPictures.hpp"
#include "Motifs.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// The drawings below use literal coordinates in a 64 by 64 square with its centre at (32, 32).
// This constant only sizes the canvases and scales nothing, so changing it alone would crop the
// drawings or leave a margin around them.
constexpr int item_size = 64;
const Rgba outline = palette::navy;

// The current path filled, then outlined in the items' navy edge.
void fill_outlined(Canvas& canvas, const Rgba& colour, double width = 2.2) {
  fill_with_edge(canvas, colour, outline, width);
}

// The current path as a band of colour with a navy edge.
void band(Canvas& canvas, double width, const Rgba& colour) { stroke_with_edge(canvas, width, colour, outline, 1.1); }

// Lays the path without painting it; the caller follows with fill_outlined. Starting a new path
// drops leftover points, so cairo treats the first line_to as a move_to and needs no special case
// for the first corner.
void polygon(Canvas& canvas, std::initializer_list<std::pair<double, double>> points) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

void rounded(Canvas& canvas, double x, double y, double w, double h, double r, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  canvas.rounded_rect(x, y, w, h, r);
  fill_outlined(canvas, colour);
}

void ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  fill_outlined(canvas, colour);
}

// Lays a straight path and hands it to band, so even a thin line carries the navy edge on both
// sides. Details that should stay free of the edge are filled or stroked directly instead.
void line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  cairo_move_to(canvas.cr(), x0, y0);
  cairo_line_to(canvas.cr(), x1, y1);
  band(canvas, width, colour);
}

// Eight wedges of 45 degrees, coral on even and white on odd numbers, between the radius and half
// of it; nothing is painted inside, so the hole stays transparent. For r = 26 the hole's radius is
// 13. The two navy circles come last so that they cover the wedges' outer and inner ends.
void striped_ring(Canvas& canvas, double cx, double cy, double r) {
  cairo_t* cr = canvas.cr();
  for (int i = 0; i < 8; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, i * M_PI / 4, (i + 1) * M_PI / 4);
    // The inner arc runs backwards, from the wedge's end angle to its start, so the outline closes
    // as one ring segment. A plain cairo_arc would add a full turn to reach the smaller angle and
    // sweep 315 degrees the other way.
    cairo_arc_negative(cr, cx, cy, r * 0.5, (i + 1) * M_PI / 4, i * M_PI / 4);
    cairo_close_path(cr);
    canvas.set(i % 2 == 0 ? palette::coral : palette::white);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // Without a new subpath, cairo would join the end of the outer circle to the start of the inner
  // one with a visible line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
  canvas.set(outline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
}

// A trapezium centred on x = 32, filled to the brim with the drink's colour, with an upright
// highlight 3 units in from the top left corner. For the juice (18, 58, 30, 22) the rim spans x 17
// to 47 and the base 21 to 43, and the highlight runs from y 21 down to 53.
void glass(Canvas& canvas, double top, double bottom, double top_width, double bottom_width, const Rgba& drink) {
  polygon(canvas, {{32 - top_width / 2, top}, {32 + top_width / 2, top}, {32 + bottom_width / 2, bottom},
                   {32 - bottom_width / 2, bottom}});
  fill_outlined(canvas, drink);
  canvas.fill_rounded(32 - top_width / 2 + 3, top + 3, 3, bottom - top - 8, 1.5, palette::white.with_alpha(0.6));
}

void parasol(Canvas& canvas, bool open) {
  if (open) {
    // The pole goes first so that the canopy hides its upper end.
    line(canvas, 32, 18, 32, 58, 3, palette::wood);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < 4; ++i) {
      cairo_new_path(cr);
      // Four panels, each 14 wide, fan out from the tip at (32, 8): their left corners are at 4,
      // 18, 32 and 46, and the last ends at 60. Neighbours share a corner, so a different count
      // needs a different width to keep the canopy centred.
      const double x0 = 4 + i * 14;
      cairo_move_to(cr, 32, 8);
      cairo_line_to(cr, x0, 26);
      cairo_curve_to(cr, x0 + 4, 22, x0 + 10, 22, x0 + 14, 26);
      cairo_close_path(cr);
      fill_outlined(canvas, i % 2 == 0 ? palette::coral : palette::white);
    }
  } else {
    line(canvas, 32, 6, 32, 58, 3, palette::wood);
    polygon(canvas, {{32, 6}, {38, 16}, {36, 42}, {28, 42}, {26, 16}});
    fill_outlined(canvas, palette::coral);
    line(canvas, 27, 30, 37, 30, 1.5, palette::white);
  }
}

// A closed chest, its domed lid on its box: one find, taken whole.
void chest(Canvas& canvas) {
  cairo_new_path(canvas.cr());
  // With y growing downwards, the angles from pi to 2 pi trace the upper half of the circle, here
  // a dome from y 32 up to y 8. The other half-circles in these drawings, such as the bucket's
  // handle and the parachute, rely on the same rule.
  cairo_arc(canvas.cr(), 32, 32, 24, M_PI, 2 * M_PI);
  cairo_close_path(canvas.cr());
  fill_outlined(canvas, palette::wood);
  line(canvas, 14, 20, 50, 20, 2, palette::wood_dark);
  // The box starts at y 30, above the dome's flat base at 32, and so covers that edge. The clasp
  // comes last because it lies across the seam between lid and box.
  rounded(canvas, 8, 30, 48, 26, 3, palette::wood);
  line(canvas, 10, 43, 54, 43, 2, palette::wood_dark);
  rounded(canvas, 28, 27, 8, 11, 2, palette::sun);
}

// A conch, tilted: a stepped, pointed spire over a knobbed shoulder and a
// wide body whorl, its pink mouth open along the front.
void conch(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  // Moving the centre to the origin, turning and moving back tilts the shell about (32, 32), by
  // 0.55 radians or about 32 degrees clockwise. The turn is not undone here: draw_item's save and
  // restore keep it from reaching whatever is drawn next.
  cairo_translate(cr, 32, 32);
  cairo_rotate(cr, 0.55);
  cairo_translate(cr, -32, -32);
  polygon(canvas, {{32, 2},  {36, 9},  {40, 10}, {43, 16}, {47, 17}, {50, 21}, {54, 22}, {53, 28},
                   {50, 40}, {42, 54}, {35, 63}, {30, 63}, {22, 54}, {14, 44}, {11, 31}, {12, 23},
                   {15, 21}, {18, 17}, {22, 16}, {25, 10}, {28, 9}});
  fill_outlined(canvas, palette::sand_light);
  for (const double y : {9.5, 16.5, 22.5}) {
    // The ridges widen down the spire: the half width is 3 at y 9.5, 11.4 at 16.5 and 18.6 at
    // 22.5. They have to stay within the polygon above, so a change to its outline may need a new
    // slope here.
    const double half = 3 + (y - 9.5) * 1.2;
    line(canvas, 32 - half, y, 32 + half, y + 1.5, 1.6, palette::sand_dark);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 31, 27);
  cairo_curve_to(cr, 40, 32, 40, 50, 33, 59);
  cairo_curve_to(cr, 24, 52, 18, 40, 22, 30);
  cairo_close_path(cr);
  fill_outlined(canvas, palette::pink);
  // The inside of the mouth is filled without a navy edge and lies within the pink shape, so it
  // has to be painted after it.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 32);
  cairo_curve_to(cr, 35, 38, 35, 48, 32, 53);
  cairo_curve_to(cr, 27, 47, 25, 38, 26, 33);
  cairo_close_path(cr);
  canvas.set(palette::coral_light);
  cairo_fill(cr);
}

using Drawing = std::function<void(Canvas&)>;

// A bucket with a spade: the toy shop's goods, in a colour of their own.
void toy_bucket(Canvas& c, const Rgba& colour) {
  // Only the bucket takes the given colour; the spade is the same for each good. The handle's
  // ends, at x 14 and 42, sit just inside the rim, which spans 12 to 44.
  polygon(c, {{12, 24}, {44, 24}, {40, 58}, {16, 58}});
  fill_outlined(c, colour);
  cairo_new_path(c.cr());
  cairo_arc(c.cr(), 28, 24, 14, M_PI, 2 * M_PI);
  c.set(outline);
  cairo_set_line_width(c.cr(), 2.5);
  cairo_stroke(c.cr());
  line(c, 48, 8, 52, 40, 3, palette::wood);
  ellipse(c, 52, 46, 7, 10, palette::coral);
}

// A fan shell: the souvenir shop's goods, in a colour of their own.
void shell_souvenir(Canvas& c, const Rgba& colour) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 32, 58);
  for (int i = 0; i <= 6; ++i) {
    // Seven rim points from 198 to 342 degrees, 24 degrees apart, joined by straight lines to the
    // hinge at (32, 58). The middle one, i = 3, points straight up at 270 degrees and lands on
    // (32, 10).
    const double a = M_PI * (1.1 + i * 0.8 / 6);
    cairo_line_to(cr, 32 + std::cos(a) * 28, 50 + std::sin(a) * 40);
  }
  cairo_close_path(cr);
  fill_outlined(c, colour);
  // Ribs follow the same angles but skip 0 and 6, which are the fan's own sides. Their smaller
  // radii stop them short of the rim: the middle rib ends at y 16, the rim point above it is at y
  // 10.
  for (int i = 1; i < 6; ++i) {
    const double a = M_PI * (1.1 + i * 0.8 / 6);
    line(c, 32, 56, 32 + std::cos(a) * 24, 50 + std::sin(a) * 34, 1.2, palette::coral_dark);
  }
}

// The colours of the numbered souvenirs and toys a shop offers to choose from.
const Rgba shop_item_colours[] = {palette::coral_light, palette::sun,  palette::sea_light, palette::lilac,
                                  palette::pink,        palette::palm, palette::sand,      palette::foam};

// Maps an item's name to its drawing, built once on the first call. Each name in item_kinds and
// search_items needs an entry here, or draw_item throws. Within a drawing the order of calls
// matters, as later shapes cover earlier ones.
const std::map<std::string, Drawing>& drawings() {
  static const std::map<std::string, Drawing> all = {
      {"rubber-ring", [](Canvas& c) { striped_ring(c, 32, 32, 26); }},
      {"diving",
       [](Canvas& c) {
         // The tube is drawn before the mask, which covers its lower end from y 26.
         line(c, 46, 8, 46, 40, 4, palette::sun);
         rounded(c, 8, 26, 40, 22, 9, palette::navy_light);
         rounded(c, 13, 30, 30, 14, 6, palette::sea_light);
       }},
      {"matrass",
       [](Canvas& c) {
         rounded(c, 4, 18, 56, 28, 10, palette::sun);
         // Four seams split the 56 units of width into five equal parts of 11.2, at x 15.2, 26.4,
         // 37.6 and 48.8.
         for (int i = 1; i < 5; ++i) line(c, 4 + i * 11.2, 22, 4 + i * 11.2, 42, 1.2, palette::white);
       }},
      {"deep-diving",
       [](Canvas& c) {
         rounded(c, 20, 6, 24, 52, 10, palette::sun);
         rounded(c, 26, 2, 12, 8, 2, palette::grey);
         line(c, 38, 12, 54, 30, 2, palette::navy_light);
         rounded(c, 4, 36, 30, 18, 7, palette::navy_light);
         rounded(c, 8, 39, 22, 12, 5, palette::sea_light);
       }},
      {"surfing",
       [](Canvas& c) {
         ellipse(c, 32, 32, 12, 29, palette::coral);
         line(c, 32, 8, 32, 56, 3, palette::white);
       }},
      {"ski",
       [](Canvas& c) {
         rounded(c, 14, 4, 10, 56, 5, palette::wood);
         rounded(c, 40, 4, 10, 56, 5, palette::wood);
         rounded(c, 14, 28, 10, 8, 2, palette::navy_light);
         rounded(c, 40, 28, 10, 8, 2, palette::navy_light);
       }},
      {"wind-surfing",
       [](Canvas& c) {
         ellipse(c, 32, 54, 28, 6, palette::white);
         polygon(c, {{28, 50}, {28, 4}, {56, 42}});
         fill_outlined(c, palette::coral);
         // The mast comes after the sail so that it lies over the sail's straight edge at x 28.
         line(c, 28, 50, 28, 4, 2.5, palette::wood_dark);
       }},
      {"parachute",
       [](Canvas& c) {
         cairo_new_path(c.cr());
         cairo_arc(c.cr(), 32, 30, 28, M_PI, 2 * M_PI);
         cairo_close_path(c.cr());
         fill_outlined(c, palette::sun);
         polygon(c, {{32, 2}, {20, 30}, {44, 30}});
         fill_outlined(c, palette::coral);
         // Three cords run from the canopy's hem to one point at (32, 56); the small ellipse drawn
         // next hides where they meet.
         for (const double x : {6.0, 32.0, 58.0}) line(c, x, 30, 32, 56, 1, palette::navy_light);
         ellipse(c, 32, 57, 4, 4, palette::coral_dark);
       }},
      {"mineral-water",
       [](Canvas& c) {
         polygon(c, {{26, 14}, {38, 14}, {44, 24}, {44, 58}, {20, 58}, {20, 24}});
         fill_outlined(c, palette::sky_top);
         rounded(c, 27, 6, 10, 8, 2, palette::sea_deep);
         rounded(c, 20, 32, 24, 12, 1, palette::white);
       }},
      {"sandwich",
       [](Canvas& c) {
         polygon(c, {{6, 46}, {58, 46}, {32, 14}});
         fill_outlined(c, palette::sand_light);
         line(c, 12, 42, 52, 42, 3, palette::palm);
         line(c, 16, 37, 48, 37, 3, palette::coral);
         line(c, 6, 50, 58, 50, 4, palette::sand_dark);
       }},
      {"ice-cream",
       [](Canvas& c) {
         polygon(c, {{20, 30}, {44, 30}, {32, 60}});
         fill_outlined(c, palette::sand_dark);
         ellipse(c, 26, 24, 10, 10, palette::pink);
         ellipse(c, 38, 24, 10, 10, palette::white);
         ellipse(c, 32, 14, 9, 9, palette::hair_brown);
       }},
      {"juice",
       [](Canvas& c) {
         // The straw is drawn first, so the glass hides the part of it below y 18.
         line(c, 36, 4, 30, 30, 2.5, palette::coral);
         glass(c, 18, 58, 30, 22, palette::sun);
         ellipse(c, 44, 18, 8, 8, palette::sun.mix(palette::coral, 0.3));
       }},
      {"cocktail",
       [](Canvas& c) {
         line(c, 32, 34, 32, 54, 2.5, palette::white);
         line(c, 20, 56, 44, 56, 3, palette::white);
         polygon(c, {{10, 16}, {54, 16}, {32, 36}});
         fill_outlined(c, palette::coral_light);
         polygon(c, {{36, 16}, {52, 4}, {58, 12}});
         fill_outlined(c, palette::sea_light, 1.5);
         ellipse(c, 16, 16, 6, 6, palette::palm);
       }},
      {"toy", [](Canvas& c) { toy_bucket(c, palette::sea_light); }},
      {"aquapark",
       [](Canvas& c) {
         cairo_t* cr = c.cr();
         cairo_new_path(cr);
         cairo_move_to(cr, 8, 8);
         cairo_curve_to(cr, 60, 10, 4, 40, 56, 56);
         // The curve is needed twice, for the wide slide and for the narrow water along its
         // middle, and stroking in cairo uses up the path. The copy is appended again for the
         // second stroke; it belongs to the caller and must be destroyed, which is fine once it
         // has been appended.
         cairo_path_t* slide = cairo_copy_path(cr);
         stroke_with_edge(c, 12, palette::sun, outline, 2);
         cairo_append_path(cr, slide);
         cairo_path_destroy(slide);
         c.set(palette::sea_light);
         cairo_set_line_width(cr, 5);
         cairo_stroke(cr);
       }},
      {"souvenir", [](Canvas& c) { shell_souvenir(c, palette::coral_light); }},
      {"playground",
       [](Canvas& c) {
         line(c, 8, 6, 56, 6, 4, palette::wood);
         line(c, 20, 6, 20, 46, 1.5, palette::wood_dark);
         line(c, 44, 6, 44, 46, 1.5, palette::wood_dark);
         rounded(c, 14, 44, 36, 8, 2, palette::coral);
         line(c, 8, 6, 8, 60, 4, palette::wood);
         line(c, 56, 6, 56, 60, 4, palette::wood);
       }},
      {"trash",
       [](Canvas& c) {
         rounded(c, 8, 22, 20, 34, 4, palette::grey);
         line(c, 12, 30, 24, 30, 2, palette::coral);
         polygon(c, {{30, 40}, {40, 30}, {56, 36}, {52, 54}, {34, 56}});
         fill_outlined(c, palette::white);
         line(c, 36, 44, 48, 40, 1.2, palette::grey);
       }},
      {"cream",
       [](Canvas& c) {
         rounded(c, 18, 16, 28, 44, 8, palette::white);
         rounded(c, 24, 6, 16, 12, 2, palette::coral);
         c.fill_circle(32, 38, 8, palette::sun);
       }},
      {"umbrella-open", [](Canvas& c) { parasol(c, true); }},
      {"umbrella-close", [](Canvas& c) { parasol(c, false); }},
      {"storm-lantern",
       [](Canvas& c) {
         rounded(c, 18, 16, 28, 36, 6, palette::sun.with_alpha(0.9));
         line(c, 18, 16, 46, 16, 4, palette::navy_light);
         line(c, 18, 52, 46, 52, 4, palette::navy_light);
         cairo_new_path(c.cr());
         cairo_arc(c.cr(), 32, 14, 10, M_PI, 2 * M_PI);
         c.set(outline);
         cairo_set_line_width(c.cr(), 2.5);
         cairo_stroke(c.cr());
         ellipse(c, 32, 34, 5, 8, palette::coral);
       }},
      {"starfish-red", [](Canvas& c) { draw_starfish(c, 32, 34, 26, 0.2, palette::coral_dark); }},
      {"starfish-blue", [](Canvas& c) { draw_starfish(c, 32, 34, 26, -0.3, palette::sea); }},
      {"starfish-orange", [](Canvas& c) { draw_starfish(c, 32, 34, 26, 0.6, palette::sun.mix(palette::coral, 0.4)); }},
      {"message-bottle",
       [](Canvas& c) {
         cairo_save(c.cr());
         cairo_translate(c.cr(), 32, 32);
         cairo_rotate(c.cr(), -0.6);
         cairo_translate(c.cr(), -32, -32);
         rounded(c, 22, 16, 20, 44, 8, palette::palm.with_alpha(0.7));
         rounded(c, 27, 4, 10, 14, 2, palette::palm.with_alpha(0.7));
         rounded(c, 28, 1, 8, 5, 1, palette::wood);
         // The letter is painted over the translucent bottle, not under it, so its colour is not
         // tinted by the glass.
         rounded(c, 26, 26, 12, 22, 2, palette::sand_light);
         cairo_restore(c.cr());
       }},
      {"seaweed-clump",
       [](Canvas& c) {
         for (int i = 0; i < 4; ++i) {
           cairo_t* cr = c.cr();
           // Four strands at x 14, 26, 38 and 50, with tips at y 6, 10, 14 and 18. The two control
           // points lie on opposite sides of the strand, which gives it its S-shaped sway.
           const double x = 14 + i * 12;
           cairo_new_path(cr);
           cairo_move_to(cr, x, 60);
           cairo_curve_to(cr, x - 10, 40, x + 10, 26, x - 2, 6 + i * 4);
           band(c, 5, i % 2 == 0 ? palette::palm : palette::palm_dark);
         }
       }},
      {"sand-dollar",
       [](Canvas& c) {
         ellipse(c, 32, 32, 26, 26, palette::sand_light);
         for (int i = 0; i < 5; ++i) {
           // Five marks 72 degrees apart on a circle of radius 11, starting straight above the
           // centre at (32, 21).
           const double a = -M_PI / 2 + i * 2 * M_PI / 5;
           ellipse(c, 32 + std::cos(a) * 11, 32 + std::sin(a) * 11, 3, 6, palette::sand_dark);
         }
       }},
      {"hermit-crab",
       [](Canvas& c) {
         line(c, 14, 50, 8, 58, 2.5, palette::coral_dark);
         line(c, 22, 52, 20, 60, 2.5, palette::coral_dark);
         ellipse(c, 38, 36, 20, 18, palette::sand);
         cairo_new_path(c.cr());
         // Three quarters of a circle, clockwise from the right through the bottom and left to the
         // top; the open quarter makes it read as the shell's coil.
         cairo_arc(c.cr(), 38, 36, 11, 0, 1.5 * M_PI);
         c.set(palette::sand_dark);
         cairo_set_line_width(c.cr(), 3);
         cairo_stroke(c.cr());
         ellipse(c, 16, 44, 9, 7, palette::coral);
         line(c, 12, 38, 10, 30, 1.5, palette::coral_dark);
         c.fill_circle(10, 29, 2.2, palette::navy);
       }},
      {"driftwood-chest", chest},
      {"conch-shell", conch},
      {"pearl-necklace",
       [](Canvas& c) {
         for (int i = 0; i < 16; ++i) {
           // Sixteen pearls from 0.05 pi to 0.95 pi; dividing by 15, the number of gaps, puts the
           // last exactly on the end angle. The sine is positive over this range, so the string
           // hangs down, to about y 54, where the larger pink pearl covers the lowest of it.
           const double a = M_PI * (0.05 + i * 0.9 / 15);
           ellipse(c, 32 + std::cos(a) * 24, 18 + std::sin(a) * 36, 4, 4, palette::foam);
         }
         ellipse(c, 32, 56, 6, 6, palette::pink);
       }},
  };
  return all;
}

// An unknown name makes draw_item throw before the picture is written, so no empty file is left
// for it.
void write_item(const ContentFolder& folder, const std::string& path, const std::string& name) {
  Canvas canvas(item_size, item_size);
  draw_item(canvas, name);
  write_picture(folder, path, canvas);
}

}  // namespace

// Each name serves both as the key into drawings() and as the picture's file name, so renaming a
// kind means changing the map as well.
const std::vector<std::string>& item_kinds() {
  static const std::vector<std::string> kinds = {
      "rubber-ring", "diving", "matrass", "deep-diving", "surfing",  "ski",        "wind-surfing",
      "parachute",   "mineral-water", "sandwich", "ice-cream", "juice", "cocktail", "toy",
      "aquapark",    "souvenir", "playground", "trash", "cream", "umbrella-open", "umbrella-close"};
  return kinds;
}

// Paints onto the caller's canvas under its current transform, so a caller can move or scale the
// 64-unit square beforehand. Saving and restoring confines a drawing's turns, colours and line
// widths to it. Cairo does not save the path, though, so a drawing should start its own.
void draw_item(Canvas& canvas, const std::string& name) {
  const auto found = drawings().find(name);
  if (found == drawings().end()) throw std::logic_error("no picture of the item \"" + name + "\"");
  canvas.note_motif(name);
  cairo_save(canvas.cr());
  found->second(canvas);
  cairo_restore(canvas.cr());
}

// One name per entry of shop_item_colours, the number padded to two digits: eight colours give
// "toy_00" to "toy_07". The numbers are positions in that array, so reordering it recolours
// existing goods, and adding a colour adds a picture to both shops.
std::vector<std::string> shop_goods(const std::string& kind) {
  std::vector<std::string> names;
  for (std::size_t number = 0; number < std::size(shop_item_colours); ++number)
    names.push_back(kind + (number < 10 ? "_0" : "_") + std::to_string(number));
  return names;
}

// The kind before the underscore chooses the good, the number its colour.
void draw_shop_good(Canvas& canvas, const std::string& name) {
  const std::size_t underscore = name.rfind('_');
  if (underscore == std::string::npos) throw std::logic_error("no shop good \"" + name + "\"");
  const std::string kind = name.substr(0, underscore);
  // Read as decimal despite the leading zero: "toy_03" gives 3, which is lilac. If no number
  // follows the underscore, stoul throws std::invalid_argument, itself a kind of logic_error like
  // the errors thrown here.
  const std::size_t number = std::stoul(name.substr(underscore + 1));
  // Both checks must precede the drawing: the number indexes the colour array directly, and the
  // choice of drawing treats any kind other than "toy" as a souvenir.
  if (number >= std::size(shop_item_colours) || (kind != "souvenir" && kind != "toy"))
    throw std::logic_error("no shop good \"" + name + "\"");
  cairo_save(canvas.cr());
  (kind == "toy" ? toy_bucket : shell_souvenir)(canvas, shop_item_colours[number]);
  cairo_restore(canvas.cr());
}

// The numbered goods of the souvenir and toy shops ("souvenir_00"...), as
// many as "n_images" of their buildings' skin element says.
void write_shop_items(const ContentFolder& folder, const std::string& kind) {
  for (const std::string& name : shop_goods(kind)) {
    Canvas canvas(item_size, item_size);
    draw_shop_good(canvas, name);
    write_picture(folder, "data/Gui/Items/" + name + ".png", canvas);
  }
}

// The finds of the search level, kept apart from item_kinds because their pictures go to a folder
// of their own.
const std::vector<std::string>& search_items() {
  static const std::vector<std::string> names = {"storm-lantern", "starfish-red",    "starfish-blue",
                                                 "starfish-orange", "message-bottle", "seaweed-clump",
                                                 "conch-shell",     "hermit-crab",    "driftwood-chest",
                                                 "pearl-necklace"};
  return names;
}

void generate_items(const ContentFolder& folder) {
  // Writes 47 pictures: 21 kinds, 10 finds and 8 goods for each of the two shops. The plain "toy"
  // and "souvenir" pictures do not clash with the numbered goods beside them, whose names carry a
  // suffix.
  for (const std::string& kind : item_kinds()) write_item(folder, "data/Gui/Items/" + kind + ".png", kind);
  for (const std::string& name : search_items()) write_item(folder, "data/Gui/Items/Searching/" + name + ".png", name);
  write_shop_items(folder, "souvenir");
  write_shop_items(folder, "toy");
}

}  // namespace contentgen
