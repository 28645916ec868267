// The decors that a beach buys (palms, flowers, sand sculptures, lanterns,
// boardwalks, fountains) and the beaches' own sprites (gulls, boats, the
// lighthouse), each in its animation box, standing on the middle of the
// box's bottom edge, with a little idle motion where it reads well.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "SceneryAnimation.hpp"
#include "Shapes.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

using palette::navy;

// A palm in a part of its own, swaying a little about its foot at (x, y) of
// the box; its crown stays inside the box.
void swaying_palm(SceneryAnimation& a, const std::string& name, float x, float y, int width, int height,
                  float lean, float period) {
  // The last four numbers pair a point in the part, its bottom middle 2 px above the edge, with
  // the spot (x, y) in the box where it lands. The sway turns about that point, so the foot stays
  // put while the crown moves.
  const SceneryAnimation::Part palm =
      a.add_part(name, width, height, static_cast<float>(width) / 2, static_cast<float>(height) - 2, x, y);
  ground_shadow(palm.picture, width / 2.0, height - 4, 16, 4);
  // The crown is squeezed across to fit the part: its fronds reach about
  // 0.53 of the palm's height to each side of the leaning top.
  const double palm_height = height * 0.62;
  // Half the part's width less a 3 px margin, divided by the crown's reach. The sapling's part is
  // 56 by 94, so the palm is 58.3 high and reaches 30.9 + 6 = 36.9, and the squeeze is 25 / 36.9,
  // about 0.68. The cap of 1 keeps a narrow palm from being stretched.
  const double squeeze = std::min(1.0, (width / 2.0 - 3) / (0.53 * palm_height + std::abs(lean)));
  cairo_t* cr = palm.picture.cr();
  cairo_save(cr);
  // The origin moves to the middle before the scaling, so the squeeze works about the trunk's
  // foot, drawn at x = 0. Scaling first would pull the foot off the turning point. The shadow is
  // drawn before all this and keeps its full width.
  cairo_translate(cr, width / 2.0, 0);
  cairo_scale(cr, squeeze, 1);
  draw_palm(palm.picture, 0, height - 3, palm_height, lean);
  cairo_restore(cr);
  palm.quad.angle = cycle(period, {-0.015f, 0.015f});
}

void palms(SceneryAnimation& a, int count) {
  const int w = a.body().width(), h = a.body().height();
  // A single palm takes the box's width less 4 px; several get parts of 64 px, which may overlap.
  // Changing the 6 px taken off the height moves the parts' tops, since their feet are set from
  // the box's bottom.
  const int part_w = count == 1 ? w - 4 : 64, part_h = h - 6;
  // The first and last parts end 2 px inside the box. For three palms in 140 px the spacing is
  // (140 - 64 - 4) / 2 = 36, with feet at 34, 70 and 106. A single palm is handled apart because
  // count - 1 would divide by zero.
  const float spacing = count == 1 ? 0.0f : static_cast<float>(w - part_w - 4) / static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(part_w) / 2 + 2 + spacing * static_cast<float>(i);
    const float lean = (i % 2 == 0 ? 1.0f : -1.0f) * 6.0f;
    // The second palm's part is 12 px shorter, which makes a smaller palm on the same ground line.
    // Each period is 0.4 s longer than the last, so the palms don't sway in step.
    swaying_palm(a, "palm-" + std::to_string(i), x, static_cast<float>(h) - 4, part_w, part_h - (i == 1 ? 12 : 0),
                 lean, 3.0f + 0.4f * static_cast<float>(i));
  }
}

// (x, y) is the middle of the blossom, not the foot: the stem runs 10 px down from it and the
// petals reach 6.5 px out. The stem comes first so that the petals cover its top, and the centre
// last so that it covers where they meet.
void flower(Canvas& c, double x, double y, const Rgba& colour) {
  edged_line(c, x, y + 10, x, y, 1.5, palette::palm_dark);
  for (int p = 0; p < 5; ++p) {
    const double angle = p * 2 * M_PI / 5;
    c.fill_circle(x + std::cos(angle) * 3.5, y + std::sin(angle) * 3.5, 3, colour);
  }
  c.fill_circle(x, y, 2, palette::sun);
}

// The callers wrap their index with a written-out 5, so a change in the number of colours must be
// made there too.
const Rgba flower_colours[] = {palette::coral, palette::pink, palette::lilac, palette::sun, palette::white};

void flower_pots(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 4, 4);
  for (int i = 0; i < 3; ++i) {
    // The pots stand at 16, 40 and 64, fixed distances that suit the 80 px box; a wider box would
    // leave them at the left.
    const double x = 16 + i * 24;
    edged_polygon(c, {{x - 9, h - 20}, {x + 9, h - 20}, {x + 6, h - 3}, {x - 6, h - 3}}, palette::coral_dark);
    // The outer stems end at the pot's rim, h - 20, and the middle one 4 px lower, in front of the
    // pot.
    for (int f = 0; f < 3; ++f) flower(c, x - 5 + f * 5, h - 30 + (f % 2) * 4, flower_colours[(i + f) % 5]);
  }
}

void flower_bed(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  cairo_new_path(c.cr());
  ellipse_path(c, w / 2, h - 12, w / 2 - 6, 10);
  fill_with_edge(c, palette::wood_dark, navy, 1.5);
  // Twelve flowers run from x = 14 to 107.5, and the row repeats every three at h - 22, h - 18 and
  // h - 14. Colours repeat every five, so height and colour don't fall into one pattern.
  for (int i = 0; i < 12; ++i) flower(c, 14 + i * 8.5, h - 22 + (i % 3) * 4, flower_colours[i % 5]);
}

void flower_arch(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  // cairo_arc draws a line from the current point if there is one, so the path is emptied first.
  cairo_new_path(c.cr());
  // Cairo's y runs downwards, so going from pi to 2 pi passes over the top. The arc ends at x = 10
  // and w - 10, at the height where the posts begin.
  cairo_arc(c.cr(), w / 2, h - 40, w / 2 - 10, M_PI, 2 * M_PI);
  stroke_with_edge(c, 5, palette::wood, navy, 1.5);
  for (const double x : {10.0, w - 10}) edged_line(c, x, h - 40, x, h - 4, 5, palette::wood);
  for (int i = 0; i <= 10; ++i) {
    // Eleven flowers, 18 degrees apart from one end of the arch to the other. Their centres follow
    // the same circle raised by 4 px, so the stems cross the wood.
    const double angle = M_PI + i * M_PI / 10;
    flower(c, w / 2 + std::cos(angle) * (w / 2 - 10), h - 44 + std::sin(angle) * (w / 2 - 10),
           flower_colours[i % 5]);
  }
}

void sandcastle(SceneryAnimation& a, bool mermaid) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 5, w / 2 - 3, 5);
  if (mermaid) {
    // A mermaid shaped in the sand, lying on her side, a tail fin to the right.
    cairo_new_path(c.cr());
    ellipse_path(c, w * 0.42, h - 14, w * 0.3, 10);
    fill_with_edge(c, palette::sand_dark, navy, 1.5);
    edged_polygon(c, {{w * 0.7, h - 16}, {w - 6, h - 28}, {w - 10, h - 14}, {w - 6, h - 4}}, palette::sand_dark);
    edged_circle(c, w * 0.14, h - 20, 9, palette::sand_dark);
    // Pebbles for her belt: a starfish would pass for a find of the night.
    for (const double x : {w * 0.36, w * 0.44}) edged_circle(c, x, h - 18, 2.5, palette::grey);
    return;
  }
  edged_rect(c, 8, h - 26, w - 16, 22, 2, palette::sand_dark);
  // The 8.0 has to be a double: a braced list in a range-for needs one type for all its values.
  for (const double x : {8.0, w - 20}) edged_rect(c, x, h - 40, 12, 36, 1, palette::sand_dark);
  edged_polygon(c, {{w / 2 - 4, h - 26}, {w / 2 + 4, h - 26}, {w / 2 + 4, h - 14}, {w / 2 - 4, h - 14}},
                palette::wood_dark);
  // The flag turns about the foot of its pole, (2, 23) in the part, which lands at (34, 34) in the
  // 60 px box.
  const SceneryAnimation::Part flag = a.add_part("flag", 18, 24, 2, 23, static_cast<float>(w / 2 + 4), 34);
  edged_line(flag.picture, 2, 23, 2, 2, 1.5, palette::wood_dark);
  edged_polygon(flag.picture, {{3, 2}, {14, 6}, {3, 10}}, palette::coral);
  flag.quad.angle = cycle(1.8f, {-0.08f, 0.08f});
}

// A paper lantern hanging from (x, y) of the box, glowing softly.
void lantern(SceneryAnimation& a, const std::string& name, float x, float y, const Rgba& colour, float period) {
  const SceneryAnimation::Part part = a.add_part(name, 18, 24, 9, 1, x, y);
  edged_line(part.picture, 9, 1, 9, 5, 1, navy);
  edged_rect(part.picture, 3, 5, 12, 16, 5, colour);
  part.picture.fill_circle(9, 13, 3, palette::sun);
  part.quad.angle = cycle(period, {-0.08f, 0.08f});
}

void lantern_posts(SceneryAnimation& a, int posts, bool garland) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  // There must be at least two posts, as the gap is divided by posts - 1. Three posts in 140 px
  // stand at 10, 70 and 130.
  const double step = (w - 20) / (posts - 1);
  for (int i = 0; i < posts; ++i) {
    const double x = 10 + step * i;
    ground_shadow(c, x, h - 4, 8, 3);
    edged_line(c, x, h - 4, x, 24, 4, palette::wood_dark);
  }
  const Rgba colours[] = {palette::coral, palette::sun, palette::coral_light, palette::pink};
  // Counts lanterns across all the gaps, so names stay distinct: three posts with a garland give
  // lantern-0 to lantern-5. It also picks the colour and the period.
  int n = 0;
  for (int i = 0; i + 1 < posts; ++i) {
    const double x0 = 10 + step * i, x1 = x0 + step;
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), x0, 26);
    // With the control points at thirds, x moves evenly along the curve, and the string sags from
    // 26 to 36.5 in the middle. It passes the quarter points at about 33.9, so the cords, which
    // span 34 to 38, meet it at one fixed height.
    cairo_curve_to(c.cr(), x0 + step / 3, 40, x1 - step / 3, 40, x1, 26);
    c.set(navy);
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
    const int hanging = garland ? 3 : 1;
    for (int k = 1; k <= hanging; ++k) {
      const float x = static_cast<float>(x0 + step * k / (hanging + 1));
      lantern(a, "lantern-" + std::to_string(n), x, 34, colours[n % 4], 2.0f + 0.3f * static_cast<float>(n % 3));
      ++n;
    }
  }
}

void plank_path(SceneryAnimation& a, bool rails) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  const double top = h - 32;
  // The bound keeps a 12 px plank at least 2 px inside the box. Steps of 14 from 4 make x % 28
  // alternate between 4 and 18, which alternates the two colours; a new step or start needs a new
  // test.
  for (double x = 4; x < w - 14; x += 14)
    edged_rect(c, x, top + 2, 12, 28, 1, static_cast<int>(x) % 28 == 4 ? palette::wood : palette::sand_dark);
  if (!rails) return;
  for (const double x : {10.0, w - 10}) edged_line(c, x, h - 4, x, 14, 4, palette::wood_dark);
  for (double x = 40; x < w - 20; x += 30) edged_line(c, x, top + 2, x, 18, 2, palette::wood_dark);
  // Drawn last so that the handrail lies over the tops of the posts and the thinner uprights.
  edged_line(c, 10, 16, w - 10, 16, 3, palette::wood);
}

void stone_basin(SceneryAnimation& a, bool dolphin) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 6, w / 2 - 2, 6);
  cairo_new_path(c.cr());
  ellipse_path(c, w / 2, h - 16, w / 2 - 6, 12);
  fill_with_edge(c, palette::grey, navy, 1.5);
  cairo_new_path(c.cr());
  // The water's centre is 2 px above the stone's, so the rim shows 3 px at the back and 7 px in
  // front, as if seen from above.
  ellipse_path(c, w / 2, h - 18, w / 2 - 14, 7);
  fill_with_edge(c, palette::sea_light, navy, 1);
  if (!dolphin) return;
  edged_polygon(c, {{w / 2 - 10, h - 18}, {w / 2 - 14, h - 46}, {w / 2, h - 60}, {w / 2 + 10, h - 54},
                    {w / 2 + 2, h - 44}, {w / 2 + 6, h - 18}},
                palette::sea);
  // The spray is pinned by its bottom middle, so the scaling draws it down towards the dolphin's
  // head instead of into its own centre.
  const SceneryAnimation::Part spray =
      a.add_part("spray", 30, 22, 15, 21, static_cast<float>(w / 2 + 4), static_cast<float>(h - 58));
  // The drops' heights are 6, 9, 12, 9 and 6, so the middle one is lowest and the outer ones fly
  // highest.
  for (int i = 0; i < 5; ++i) spray.picture.fill_circle(5 + i * 5, 12 - std::abs(2 - i) * 3, 3, palette::foam);
  spray.quad.scale = cycle(0.8f, {1.0f, 0.75f});
}

// The beaches' sprites.

void gull(SceneryAnimation& a) {
  // Wings up and wings down, shown in turn.
  for (const bool up : {true, false}) {
    // Both poses have the same size, pin and place, and their curves meet at (18, 11), so the body
    // stays still when one replaces the other.
    const SceneryAnimation::Part wing = a.add_part(up ? "wings-up" : "wings-down", 36, 20, 18, 10, 20, 14);
    cairo_new_path(wing.picture.cr());
    cairo_move_to(wing.picture.cr(), 2, up ? 4 : 14);
    cairo_curve_to(wing.picture.cr(), 10, up ? 2 : 16, 14, 8, 18, 11);
    cairo_curve_to(wing.picture.cr(), 22, 8, 26, up ? 2 : 16, 34, up ? 4 : 14);
    stroke_with_edge(wing.picture, 3, palette::white, navy, 1);
    // At each key one pose is at 1 and the other at 0, and the values at 0.6 repeat those at 0, so
    // the loop closes without a jump. Change the two lists together.
    wing.quad.visibility = up ? std::vector<ScalarKey>{{0, 1}, {0.3f, 0}, {0.6f, 1}}
                              : std::vector<ScalarKey>{{0, 0}, {0.3f, 1}, {0.6f, 0}};
  }
}

void sailboat(SceneryAnimation& a) {
  const SceneryAnimation::Part boat = a.add_part("boat", 52, 36, 26, 34, 30, 36);
  edged_polygon(boat.picture, {{4, 26}, {48, 26}, {40, 34}, {10, 34}}, palette::white);
  edged_line(boat.picture, 26, 26, 26, 3, 1.5, palette::wood_dark);
  // The sails start 1 px to each side of the mast at x = 26, which leaves it showing between them.
  edged_polygon(boat.picture, {{27, 3}, {44, 24}, {27, 24}}, palette::coral);
  edged_polygon(boat.picture, {{25, 7}, {12, 24}, {25, 24}}, palette::foam);
  boat.quad.angle = cycle(3.0f, {-0.05f, 0.05f});
}

void rock_pool(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  // Each rock's centre is set from its radius, so all three rest 2 px above the box's bottom. The
  // water goes on afterwards and hides their inner sides; of the middle rock a strip below it
  // remains.
  for (const auto& [x, r] : std::vector<std::pair<double, double>>{{14, 10}, {w - 14, 12}, {w / 2, 8}})
    edged_circle(c, x, h - r - 2, r, palette::grey);
  cairo_new_path(c.cr());
  ellipse_path(c, w / 2, h - 14, w / 2 - 14, 8);
  fill_with_edge(c, palette::sea_light, navy, 1.5);
  draw_starfish(c, w / 2 + 8, h - 14, 5, 0.4, palette::coral);
  const SceneryAnimation::Part glint =
      a.add_part("glint", 8, 8, 4, 4, static_cast<float>(w / 2 - 10), static_cast<float>(h - 16));
  glint.picture.fill_circle(4, 4, 2.5, palette::white);
  // The two zeros in a row keep the glint hidden for a stretch, so it flashes instead of pulsing
  // evenly.
  glint.quad.visibility = cycle(2.4f, {1.0f, 0.0f, 0.0f});
}

void lighthouse(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  edged_polygon(c, {{2, h - 2}, {10, h - 14}, {w - 12, h - 16}, {w - 2, h - 2}}, palette::grey);
  edged_polygon(c, {{w / 2 - 9, h - 14}, {w / 2 - 6, 14}, {w / 2 + 6, 14}, {w / 2 + 9, h - 14}}, palette::white);
  for (const double y : {h - 28, h - 42}) edged_rect(c, w / 2 - 8, y, 16, 6, 0, palette::coral);
  // The lamp room overlaps the tower's top by 1 px and the roof overlaps the lamp room by 1 px, so
  // no gap shows between them.
  edged_rect(c, w / 2 - 6, 6, 12, 9, 1, palette::sun);
  edged_polygon(c, {{w / 2 - 8, 7}, {w / 2, 1}, {w / 2 + 8, 7}}, palette::coral_dark);
}

void lighthouse_beam(SceneryAnimation& a) {
  const SceneryAnimation::Part glow = a.add_part("glow", 36, 36, 18, 18, 20, 20);
  glow.picture.fill_circle(18, 18, 17, palette::sun.with_alpha(0.25));
  // Over the wide disc, the inner one brings the middle to 1 - 0.75 * 0.4 = 0.7 opacity, against
  // 0.25 at the rim.
  glow.picture.fill_circle(18, 18, 9, palette::sun.with_alpha(0.6));
  glow.quad.visibility = cycle(3.0f, {1.0f, 0.3f});
  // The same period as the visibility, so the glow shrinks as it dims; with different periods the
  // two would drift apart.
  glow.quad.scale = cycle(3.0f, {1.0f, 0.7f});
}

void bell_buoy(SceneryAnimation& a) {
  const SceneryAnimation::Part buoy = a.add_part("buoy", 14, 24, 7, 23, 10, 28);
  edged_polygon(buoy.picture, {{2, 23}, {12, 23}, {10, 14}, {4, 14}}, palette::coral);
  edged_line(buoy.picture, 7, 14, 7, 6, 1.5, palette::navy_light);
  edged_circle(buoy.picture, 7, 5, 3.5, palette::sun);
  buoy.quad.angle = cycle(2.2f, {-0.05f, 0.05f});
}

void pelican(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  edged_rect(c, w / 2 - 6, h - 16, 12, 14, 2, palette::wood_dark);
  cairo_new_path(c.cr());
  ellipse_path(c, w / 2, h - 22, 10, 7);
  fill_with_edge(c, palette::white, navy, 1.5);
  // The neck's foot lands at (22, 22), inside the body's ellipse, so the joint stays on the white
  // body while the head tips.
  const SceneryAnimation::Part head =
      a.add_part("head", 20, 20, 6, 18, static_cast<float>(w / 2 + 2), static_cast<float>(h - 18));
  edged_line(head.picture, 6, 18, 6, 8, 3, palette::white);
  edged_circle(head.picture, 7, 7, 4, palette::white);
  edged_polygon(head.picture, {{10, 6}, {18, 9}, {10, 11}}, palette::sun);
  head.quad.angle = cycle(4.0f, {0.0f, 0.0f, -0.15f, 0.0f});
}

void harbour_lanterns(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, 10, 3);
  edged_line(c, w / 2, h - 4, w / 2, 14, 4, palette::navy_light);
  edged_line(c, w / 2 - 20, 16, w / 2 + 20, 16, 3, palette::navy_light);
  // The lanterns hang 2 px in from the arm's ends, with their cords starting within its 3 px
  // thickness. Periods of 2.4 and 2.8 s bring them back into step after 16.8 s.
  lantern(a, "lantern-left", static_cast<float>(w / 2 - 18), 17, palette::coral, 2.4f);
  lantern(a, "lantern-right", static_cast<float>(w / 2 + 18), 17, palette::sun, 2.8f);
}

// The boxes are those of the obstacle pictures, in pixels.
std::vector<SceneryPiece> pieces() {
  // Each row gives an output path, a box size and a drawing function; the lambdas fix the extra
  // argument where one function serves several pieces. Many drawings use fixed pixel offsets, so
  // check them when changing a size.
  return {
      {"decors/cove-palm-sapling", 60, 100, [](auto& a) { palms(a, 1); }},
      {"decors/cove-palm-pair", 100, 120, [](auto& a) { palms(a, 2); }},
      {"decors/cove-palm-grove", 140, 140, [](auto& a) { palms(a, 3); }},
      {"decors/cove-flower-pots", 80, 40, flower_pots},
      {"decors/cove-flower-bed", 120, 40, flower_bed},
      {"decors/cove-flower-arch", 120, 100, flower_arch},
      {"decors/cove-sandcastle", 60, 50, [](auto& a) { sandcastle(a, false); }},
      {"decors/cove-sand-mermaid", 100, 50, [](auto& a) { sandcastle(a, true); }},
      {"decors/bay-lantern-posts", 80, 100, [](auto& a) { lantern_posts(a, 2, false); }},
      {"decors/bay-paper-lanterns", 100, 120, [](auto& a) { lantern_posts(a, 2, true); }},
      {"decors/bay-lantern-garland", 140, 140, [](auto& a) { lantern_posts(a, 3, true); }},
      {"decors/bay-plank-path", 200, 40, [](auto& a) { plank_path(a, false); }},
      {"decors/bay-boardwalk-rails", 220, 60, [](auto& a) { plank_path(a, true); }},
      {"decors/bay-stone-basin", 80, 40, [](auto& a) { stone_basin(a, false); }},
      {"decors/bay-dolphin-fountain", 100, 80, [](auto& a) { stone_basin(a, true); }},
      {"sprites/driftwood-cove/gull-circling", 40, 30, gull},
      {"sprites/driftwood-cove/sailboat", 60, 40, sailboat},
      {"sprites/driftwood-cove/rock-pool", 80, 40, rock_pool},
      {"sprites/lantern-bay/lighthouse", 60, 60, lighthouse},
      {"sprites/lantern-bay/lighthouse-beam", 40, 40, lighthouse_beam},
      {"sprites/lantern-bay/bell-buoy", 20, 30, bell_buoy},
      {"sprites/lantern-bay/pelican", 40, 40, pelican},
      {"sprites/lantern-bay/harbour-lanterns", 60, 80, harbour_lanterns},
  };
}

}  // namespace

void generate_decors(const ContentFolder& folder) {
  write_scenery(folder, pieces());
}

}  // namespace contentgen
