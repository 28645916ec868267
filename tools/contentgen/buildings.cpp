// The buildings of the beaches, each in its animation box (as large as its
// obstacle picture, standing on the middle of the bottom edge), with the
// umbrellas that the lounges open and close and the recycle bin of each
// beach. Every kind carries a sign of what it offers, so that a player tells
// a bar from a juice cart at a glance.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildingLooks.hpp"
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "SceneryAnimation.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

using palette::navy;

// A small round sign on a board, with a picture of what the building offers.
enum class Sign { hanger, ring, mask, board, shell, star, bucket, bottle, sandwich, cocktail, slide, ball, cross,
                  snowflake, fruit, bolt };

// Sizes scale with r about the centre (cx, cy), while line widths stay fixed in pixels, so small
// signs look bolder. No backing is drawn here: sign() puts a white disc under the picture first,
// while stand(), water_cart(), sand_pit() and toy_barrow() call this directly to show the same
// picture as loose goods. The switch has no default, so a new Sign value without a case would draw
// nothing.
void draw_sign_picture(Canvas& c, Sign sign, double cx, double cy, double r) {
  cairo_t* cr = c.cr();
  switch (sign) {
    case Sign::hanger:
      edged_line(c, cx - r * 0.6, cy + r * 0.3, cx + r * 0.6, cy + r * 0.3, 2, palette::wood_dark);
      edged_line(c, cx, cy - r * 0.3, cx - r * 0.6, cy + r * 0.3, 2, palette::wood_dark);
      edged_line(c, cx, cy - r * 0.3, cx + r * 0.6, cy + r * 0.3, 2, palette::wood_dark);
      break;
    case Sign::ring:
      // The path must be emptied first, because cairo joins an arc to a leftover current point
      // with a straight line.
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
      stroke_with_edge(c, r * 0.35, palette::coral, navy, 1);
      break;
    case Sign::mask:
      edged_rect(c, cx - r * 0.6, cy - r * 0.3, r * 1.2, r * 0.6, r * 0.25, palette::sea_light);
      break;
    case Sign::board:
      edged_polygon(c, {{cx, cy - r * 0.8}, {cx + r * 0.3, cy}, {cx, cy + r * 0.8}, {cx - r * 0.3, cy}}, palette::sun);
      break;
    case Sign::shell:
      edged_polygon(c, {{cx - r * 0.6, cy + r * 0.1}, {cx, cy - r * 0.6}, {cx + r * 0.6, cy + r * 0.1},
                        {cx + r * 0.2, cy + r * 0.5}, {cx - r * 0.2, cy + r * 0.5}},
                    palette::pink);
      break;
    case Sign::star:
      draw_starfish(c, cx, cy, r * 0.7, 0, palette::sun);
      break;
    case Sign::bucket:
      edged_polygon(c, {{cx - r * 0.5, cy - r * 0.4}, {cx + r * 0.5, cy - r * 0.4}, {cx + r * 0.35, cy + r * 0.5},
                        {cx - r * 0.35, cy + r * 0.5}},
                    palette::sun);
      break;
    case Sign::bottle:
      edged_rect(c, cx - r * 0.25, cy - r * 0.2, r * 0.5, r * 0.8, 3, palette::sea_light);
      edged_rect(c, cx - r * 0.1, cy - r * 0.7, r * 0.2, r * 0.5, 1, palette::sea_light);
      break;
    case Sign::sandwich:
      edged_polygon(c, {{cx - r * 0.7, cy + r * 0.4}, {cx + r * 0.7, cy + r * 0.4}, {cx, cy - r * 0.5}},
                    palette::sand_light);
      // The filling stops just inside the bread. With r = 10 the triangle is 4.67 pixels wide on
      // either side of the middle at this height, and the line reaches 4.5.
      edged_line(c, cx - r * 0.45, cy + r * 0.1, cx + r * 0.45, cy + r * 0.1, 2, palette::palm);
      break;
    case Sign::cocktail:
      edged_polygon(c, {{cx - r * 0.6, cy - r * 0.5}, {cx + r * 0.6, cy - r * 0.5}, {cx, cy + r * 0.1}},
                    palette::coral_light);
      edged_line(c, cx, cy + r * 0.1, cx, cy + r * 0.6, 1.5, palette::white);
      edged_circle(c, cx + r * 0.45, cy - r * 0.55, r * 0.18, palette::sun);
      break;
    case Sign::slide:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
      // Each control point shares its y with the nearer end, so the chute leaves level at the top
      // and runs out level at the bottom, with the drop in between.
      cairo_curve_to(cr, cx, cy - r * 0.6, cx - r * 0.2, cy + r * 0.6, cx + r * 0.6, cy + r * 0.6);
      stroke_with_edge(c, r * 0.25, palette::sea_light, navy, 1);
      break;
    case Sign::ball:
      edged_circle(c, cx, cy, r * 0.6, palette::white);
      cairo_new_path(cr);
      // Starting at the centre makes the arc a wedge: cairo joins the centre to the arc's start,
      // and closing the path brings it back. From -90 to 30 degrees, clockwise as y points down,
      // it colours a third of the ball.
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, r * 0.6, -M_PI / 2, M_PI / 6);
      cairo_close_path(cr);
      fill_with_edge(c, palette::coral, navy, 1);
      break;
    case Sign::cross:
      edged_rect(c, cx - r * 0.2, cy - r * 0.6, r * 0.4, r * 1.2, 1, palette::coral);
      edged_rect(c, cx - r * 0.6, cy - r * 0.2, r * 1.2, r * 0.4, 1, palette::coral);
      break;
    case Sign::snowflake:
      for (int i = 0; i < 3; ++i) {
        const double a = i * M_PI / 3;
        edged_line(c, cx - std::cos(a) * r * 0.6, cy - std::sin(a) * r * 0.6, cx + std::cos(a) * r * 0.6,
                   cy + std::sin(a) * r * 0.6, 2, palette::sea_light);
      }
      break;
    case Sign::fruit:
      edged_circle(c, cx, cy + r * 0.1, r * 0.5, palette::sun);
      edged_polygon(c, {{cx, cy - r * 0.4}, {cx + r * 0.5, cy - r * 0.7}, {cx + r * 0.2, cy - r * 0.3}},
                    palette::palm);
      break;
    case Sign::bolt:
      // The six points mirror each other through the centre, such as (0.1, -0.7) and (-0.1, 0.7),
      // so a changed point needs its opposite changed too to keep the bolt balanced.
      edged_polygon(c, {{cx + r * 0.1, cy - r * 0.7}, {cx - r * 0.4, cy + r * 0.1}, {cx, cy + r * 0.1},
                        {cx - r * 0.1, cy + r * 0.7}, {cx + r * 0.4, cy - r * 0.1}, {cx, cy - r * 0.1}},
                    palette::sun);
      break;
  }
}

// The disc goes down before the picture, which it would otherwise cover. Buildings call this after
// the parts the sign overlaps, for the same reason.
void sign(Canvas& c, Sign picture, double cx, double cy, double r) {
  edged_circle(c, cx, cy, r, palette::white);
  draw_sign_picture(c, picture, cx, cy, r);
}

// A wooden hut: walls, a counter window, a striped awning and a roof.
struct Hut {
  // The drawing reaches beyond these walls: the roof sticks out 6 pixels on either side and peaks
  // 16 above the top, so the caller must leave that margin in the canvas.
  double left, top, width, height;  // the walls
  Rgba roof_a, roof_b;
  Sign picture;
};

// Painted from back to front: shadow, walls and planks, then the window over the planks, the roof,
// the awning over the roof's lower edge, and the sign on top. Changing the order hides parts that
// should be in front.
void draw_hut(Canvas& c, const Hut& hut) {
  const double bottom = hut.top + hut.height;
  ground_shadow(c, hut.left + hut.width / 2, bottom - 2, hut.width / 2 + 4, 6);
  edged_rect(c, hut.left, hut.top, hut.width, hut.height, 3, palette::wood);
  for (double y = hut.top + 8; y < bottom - 4; y += 9)
    edged_line(c, hut.left + 3, y, hut.left + hut.width - 3, y, 0.5, palette::wood_dark);
  // The counter window and its board.
  const double window_top = hut.top + hut.height * 0.28;
  // The window's place and height are shares of the wall, so they follow the hut's size. For walls
  // 84 high starting at y = 30 it begins at about 53.5 and is about 27 high, and the counter board
  // starts where it ends.
  edged_rect(c, hut.left + 10, window_top, hut.width - 20, hut.height * 0.32, 2, navy.mix(palette::sea_deep, 0.5));
  edged_rect(c, hut.left + 4, window_top + hut.height * 0.32, hut.width - 8, 7, 2, palette::sand_light);
  // The roof overhangs the walls; the awning hangs over the window.
  edged_polygon(c, {{hut.left - 6, hut.top + 4}, {hut.left + hut.width / 2, hut.top - 16},
                    {hut.left + hut.width + 6, hut.top + 4}},
                hut.roof_a);
  striped_awning(c, hut.left - 4, hut.top + 2, hut.width + 8, 16, 8, hut.roof_a, hut.roof_b);
  sign(c, hut.picture, hut.left + hut.width / 2, hut.top - 2, 10);
}

// A hut filling a box of w x h with room above for its roof.
void hut_building(SceneryAnimation& a, Rgba roof_a, Rgba roof_b, Sign picture) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  // The margins are fixed and the walls take what is left. A 100 x 120 box gives walls 80 x 84
  // with their foot at y = 114, a roof from x = 4 to 96 and its peak at y = 14.
  draw_hut(c, {10, 30, w - 20, h - 36, roof_a, roof_b, picture});
}

// Both variants share this layout: the cabana hangs two curtains instead of one and swaps the
// colours. The size is read from the canvas, so the wider cabana box needs no other change.
void changing_booth(SceneryAnimation& a, bool cabana) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 3, w / 2 - 4, 5);
  const double left = 8, top = 34, width = w - 16, height = h - 38;
  edged_rect(c, left, top, width, height, 2, palette::wood);
  const int curtains = cabana ? 2 : 1;
  // The curtains share the wall less 6 pixels on each side. A booth 80 wide has 52 pixels for one
  // curtain, in stripes of 13; a cabana 100 wide has 72 for two, in stripes of 9. Four stripes per
  // curtain end on white, so the next curtain's first colour carries the alternation on.
  const double curtain_w = (width - 12) / curtains;
  for (int i = 0; i < curtains; ++i) {
    const double x = left + 6 + curtain_w * i;
    for (int s = 0; s < 4; ++s)
      edged_rect(c, x + curtain_w / 4 * s, top + 10, curtain_w / 4, height - 14, 1,
                 s % 2 == 0 ? (cabana ? palette::sea_light : palette::coral) : palette::white);
  }
  edged_polygon(c, {{left - 4, top + 2}, {w / 2, 24}, {left + width + 4, top + 2}},
                cabana ? palette::sea : palette::coral_dark);
  sign(c, Sign::hanger, w / 2, top + 16, 8);
  // Placed 2 pixels below the roof's peak at y = 24, so that the flag's foot meets the roof and
  // does not float over it.
  add_pennant(a, "flag", static_cast<float>(w / 2), 26, cabana ? palette::sun : palette::sea_light, 2.2f);
}

// One row for each towel look: the cloth, then its stripes. Another look needs a row here, a
// higher bound in the loop of building_looks(), and its own entry in write_umbrellas(), which
// keeps a separate colour list.
const Rgba towel_colours[3][2] = {{palette::coral, palette::white},
                                  {palette::sea_light, palette::sand_light},
                                  {palette::lilac, palette::sun}};

// The look indexes towel_colours without a check, so it must be 0, 1 or 2.
void towel_mat(SceneryAnimation& a, int look) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  const Rgba& first = towel_colours[look][0];
  const Rgba& second = towel_colours[look][1];
  ground_shadow(c, w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 4);
  edged_polygon(c, {{8, h - 5}, {w - 4, h - 5}, {w - 8, 5}, {4, 5}}, first);
  // The odd eighths of the cloth are painted over the first colour, giving four stripes. With w =
  // 80 an eighth is 8.5 pixels, and the last stripe runs from 63.5 to 72 along the top, exactly
  // the cloth's right corner. The bottom corners are shifted by the same 4 pixels as the cloth's,
  // so the stripes lean with it.
  for (int s = 1; s < 8; s += 2) {
    const double x0 = 4 + (w - 12) / 8.0 * s;
    edged_polygon(c, {{x0 + 4, h - 5}, {x0 + 4 + (w - 12) / 8.0, h - 5}, {x0 + (w - 12) / 8.0, 5}, {x0, 5}}, second);
  }
}

void deck_chair(SceneryAnimation& a, int look) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  // Look 0 is coral and other values give the light sea colour. The umbrella that goes with each
  // look is coloured separately in write_umbrellas().
  const Rgba cloth = look == 0 ? palette::coral : palette::sea_light;
  ground_shadow(c, w / 2, h - 6, w / 2 - 4, 6);
  edged_line(c, 10, h - 4, 26, h - 22, 3, palette::wood);
  edged_line(c, w - 10, h - 4, w - 22, h - 22, 3, palette::wood);
  // The cloth is one outline with the backrest rising at the left and a seat 10 pixels thick to
  // the right. The legs are already drawn, so their upper ends disappear behind it.
  edged_polygon(c, {{8, 14}, {24, 6}, {32, h - 24}, {w - 8, h - 24}, {w - 6, h - 14}, {26, h - 14}}, cloth);
  // The stripes stay one pixel inside the seat's upper and lower edges. With w = 80 they fall at x
  // = 36, 48 and 60.
  for (double x = 36; x < w - 10; x += 12) edged_line(c, x, h - 23, x, h - 15, 2, palette::white);
  edged_line(c, 6, h - 14, w - 4, h - 14, 3, palette::wood_dark);
}

// The canopy bed's cloth is its umbrella (drawn open or rolled up by the
// umbrella pictures); the bed shows only the frame it hangs on.
void sun_bed_canopy(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 8, w / 2 - 4, 8);
  for (const double x : {10.0, w - 10}) edged_line(c, x, h - 6, x, 30, 3, palette::wood);
  // The rail at y = 30 is what the cloth of draw_canopy() belongs on, so moving it here means that
  // the cloth picture has to be placed anew.
  edged_line(c, 8, 30, w - 8, 30, 3, palette::wood_dark);
  edged_rect(c, 16, h - 26, w - 32, 12, 4, palette::white);
  edged_rect(c, 16, h - 34, 24, 10, 4, palette::sea_light);
  edged_line(c, 20, h - 14, 20, h - 4, 3, palette::wood_dark);
  edged_line(c, w - 20, h - 14, w - 20, h - 4, 3, palette::wood_dark);
}

void float_shack(SceneryAnimation& a, bool diving) {
  // The hut has to come first: the ring and the float below lie partly over its walls.
  hut_building(a, diving ? palette::navy_light : palette::sea, palette::white, diving ? Sign::mask : Sign::ring);
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  edged_circle(c, 12, h - 14, 9, palette::coral);
  // The ring's hole is a sand-coloured disc painted on top, not a real opening, so the hut's wall
  // does not show through it.
  edged_circle(c, 12, h - 14, 4, palette::sand);
  if (diving) {
    // The divers' flag: red with a white diagonal.
    const SceneryAnimation::Part flag = a.add_part("dive-flag", 22, 30, 2, 29, static_cast<float>(w - 26), 34);
    // These coordinates are within the flag's own 22 x 30 picture. The pole's foot at (2, 29) is
    // also the pivot given above, so the swinging angle tilts the flag while its foot stays in
    // place.
    edged_line(flag.picture, 2, 29, 2, 2, 2, palette::wood_dark);
    edged_rect(flag.picture, 3, 2, 17, 12, 0, palette::coral_dark);
    edged_line(flag.picture, 4, 3, 19, 13, 2, palette::white);
    flag.quad.angle = cycle(2.0f, {-0.05f, 0.05f});
  } else {
    edged_rect(c, w - 26, h - 22, 20, 12, 5, palette::sun);
  }
}

void board_rack(SceneryAnimation& a, bool dock) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 2, 6);
  if (dock) {
    edged_rect(c, 4, h - 22, w - 8, 16, 2, palette::wood);
    for (double x = 12; x < w - 8; x += 18) edged_line(c, x, h - 6, x, h - 2, 3, palette::wood_dark);
  }
  // The line on which the posts and boards stand: the top of the deck on a dock, or the ground for
  // a plain rack. The boards' length follows from it.
  const double base = dock ? h - 22 : h - 6;
  edged_line(c, 14, base, 14, 26, 3, palette::wood_dark);
  edged_line(c, w - 14, base, w - 14, 26, 3, palette::wood_dark);
  edged_line(c, 10, 40, w - 10, 40, 3, palette::wood);
  const Rgba boards[] = {palette::sun, palette::coral, palette::sea_light, palette::lilac};
  const int count = dock ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    // The boards spread evenly from 24 pixels inside the left edge to 24 inside the right: at x =
    // 24, 50 and 76 on a rack 100 wide, and at 24, 48, 72 and 96 on a dock 120 wide. The division
    // needs at least two boards, and the colour array allows no more than four.
    const double x = 24 + (w - 48) / (count - 1) * i;
    cairo_new_path(c.cr());
    // Centre and radius are chosen so that each board reaches from y = 20 down to the base line. A
    // rack 90 high has its base at 84, so the centre is 52 and the radius 32.
    ellipse_path(c, x, (base + 20) / 2, 8, (base - 20) / 2);
    fill_with_edge(c, boards[i], navy, 1.5);
    edged_line(c, x, 24, x, base - 4, 1, palette::white);
  }
  sign(c, Sign::board, w / 2, 14, 10);
  if (dock) add_pennant(a, "sail-flag", static_cast<float>(w - 24), 28, palette::sun, 1.6f);
}

// The one picture serves twice, small and bare as the goods on the counter and larger on the sign.
// A kiosk differs by its darker front and its pennant.
void stand(SceneryAnimation& a, Rgba awning, Sign picture, bool kiosk) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 4, 6);
  for (const double x : {12.0, w - 12}) edged_line(c, x, h - 4, x, 30, 3, palette::wood_dark);
  edged_rect(c, 6, h - 40, w - 12, 36, 2, kiosk ? palette::navy_light : palette::sand_light);
  edged_rect(c, 2, h - 44, w - 4, 8, 2, palette::wood);
  for (int i = 0; i < 4; ++i) {
    // Four goods are spread between 18 pixels from either side, so they follow the box's width.
    // With w = 100 they stand at about 18, 39, 61 and 82.
    const double x = 18 + (w - 36) / 3 * i;
    draw_sign_picture(c, picture, x, h - 50, 8);
  }
  striped_awning(c, 2, 22, w - 4, 20, 8, awning, palette::white);
  sign(c, picture, w / 2, 14, 11);
  if (kiosk) add_pennant(a, "flag", 8, 28, palette::sun, 2.6f);
}

void sand_pit(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 16, w / 2 - 2, 14);
  edged_polygon(c, {{10, h - 6}, {w - 10, h - 6}, {w - 20, 30}, {20, 30}}, palette::wood);
  // The sand is the frame's shape drawn smaller on top of it, which leaves a wooden border 6
  // pixels deep at the front and back.
  edged_polygon(c, {{18, h - 12}, {w - 18, h - 12}, {w - 26, 36}, {26, 36}}, palette::sand_light);
  draw_sign_picture(c, Sign::bucket, w * 0.35, h - 30, 10);
  draw_sign_picture(c, Sign::star, w * 0.65, h - 34, 10);
  sign(c, Sign::bucket, w / 2, 16, 12);
}

void climbing_frame(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 6, w / 2 - 2, 8);
  // The frame stands at fixed places between x = 16 and 56, whatever the box's width. A wider box
  // lengthens just the slide and the shadow.
  for (const double x : {16.0, 56.0}) edged_line(c, x, h - 4, x, 30, 4, palette::coral);
  for (double y = 40; y < h - 8; y += 14) edged_line(c, 16, y, 56, y, 3, palette::sun);
  edged_rect(c, 10, 26, 52, 8, 2, palette::wood);
  cairo_new_path(c.cr());
  // The slide starts under the right end of the platform, which spans x = 10 to 62, and comes down
  // 8 pixels short of the box's right and bottom edges.
  cairo_move_to(c.cr(), 60, 32);
  cairo_curve_to(c.cr(), w - 40, 40, w - 30, h - 20, w - 8, h - 8);
  stroke_with_edge(c, 10, palette::sea_light, navy, 1.5);
  add_pennant(a, "flag", 36, 28, palette::sea_light, 2.0f);
}

void water_cart(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 6, w / 2 - 4, 6);
  edged_rect(c, 10, h - 50, w - 20, 34, 4, palette::sea_light);
  // The step between bottles is fixed and suits a box 100 wide: they stand at 24, 41, 58 and 75,
  // leaving room for the awning's pole at 50 between the middle two. In another width the pole
  // could cross a bottle.
  for (int i = 0; i < 4; ++i) draw_sign_picture(c, Sign::bottle, 24 + i * 17, h - 58, 10);
  edged_circle(c, 24, h - 14, 10, palette::navy_light);
  edged_circle(c, w - 24, h - 14, 10, palette::navy_light);
  edged_line(c, w / 2, h - 50, w / 2, 26, 3, palette::wood_dark);
  striped_awning(c, 8, 14, w - 16, 18, 6, palette::sun, palette::white);
  sign(c, Sign::fruit, w / 2, h - 34, 9);
}

void lagoon_bar(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 2, 6);
  for (const double x : {14.0, w - 14}) edged_line(c, x, h - 30, x, 34, 4, palette::wood_dark);
  edged_rect(c, 6, h - 40, w - 12, 32, 3, palette::wood);
  for (double x = 12; x < w - 10; x += 8) edged_line(c, x, h - 36, x, h - 12, 1, palette::wood_dark);
  edged_rect(c, 2, h - 44, w - 4, 7, 2, palette::sand_light);
  for (const double x : {20.0, w / 2, w - 20}) {
    edged_line(c, x, h - 8, x, h - 2, 2, palette::wood_dark);
    edged_rect(c, x - 6, h - 10, 12, 4, 2, palette::coral);
  }
  // A thatched roof.
  edged_polygon(c, {{0, 44}, {w / 2, 26}, {w, 44}}, palette::sand_dark);
  for (double x = 6; x < w - 2; x += 8) edged_line(c, x, 40, x + 2, 46, 2, palette::sand_dark);
  // The sign hangs in the opening between the roof's lower edge at y = 44 and the counter, whose
  // top is at y = 76 in a box 120 high.
  sign(c, Sign::cocktail, w / 2, 58, 11);
  add_pennant(a, "flag", static_cast<float>(w / 2), 28, palette::coral, 2.4f);
}

void slide(SceneryAnimation& a, bool twin) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 12, w / 2 - 2, 12);
  // The splash pool, then the tower and the slides into it.
  cairo_new_path(c.cr());
  // The pool goes down before the tower and slides, so that these stand in the water. In a box 140
  // x 180 it covers y = 152 to 176, and the slides end at y = 158, inside it.
  ellipse_path(c, w / 2 + 10, h - 16, w / 2 - 14, 12);
  fill_with_edge(c, palette::sea_light, navy, 1.5);
  edged_rect(c, 10, 40, 34, h - 56, 2, palette::coral_light);
  for (double y = 52; y < h - 20; y += 14) edged_line(c, 14, y, 40, y, 2, palette::white);
  edged_rect(c, 6, 30, 42, 12, 2, palette::coral);
  const int slides = twin ? 2 : 1;
  for (int i = 0; i < slides; ++i) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 44, 38 + i * 8);
    // The first control point pulls far to the right and the second back to the left, which bends
    // the slide into an S. The second slide starts 8 pixels lower and has its own milder bend, so
    // it does not hide the first although it is drawn over it.
    cairo_curve_to(c.cr(), w - 10 - i * 30, 50 + i * 20, 30 + i * 20, h - 70, w - 30 - i * 20, h - 22);
    stroke_with_edge(c, 10, i == 0 ? palette::sun : palette::sea, navy, 1.5);
  }
  sign(c, Sign::slide, 27, 16, 12);
  add_pennant(a, "flag", 44, 30, palette::sea_light, 2.0f);
}

// The position is where the string is tied: its lower end at (8, 29) of the picture is the pivot,
// so the balloon sways about that point. The string is drawn first and its upper end is covered by
// the balloon.
void balloon(SceneryAnimation& a, const std::string& name, float x, float y, const Rgba& colour, float period) {
  const SceneryAnimation::Part part = a.add_part(name, 16, 30, 8, 29, x, y);
  edged_line(part.picture, 8, 29, 8, 14, 0.5, palette::navy_light);
  cairo_new_path(part.picture.cr());
  ellipse_path(part.picture, 8, 8, 6, 7);
  fill_with_edge(part.picture, colour, navy, 1.5);
  part.quad.angle = cycle(period, {-0.12f, 0.12f});
}

void toy_barrow(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 5, w / 2 - 4, 5);
  edged_line(c, 14, h - 26, 4, h - 16, 3, palette::wood_dark);
  edged_polygon(c, {{12, h - 38}, {w - 8, h - 38}, {w - 18, h - 16}, {18, h - 16}}, palette::coral);
  // With r = 10 the ball's radius is 6, so its centre 6 pixels above the tray's top edge at h - 38
  // makes it rest on that edge.
  draw_sign_picture(c, Sign::ball, 30, h - 44, 10);
  draw_sign_picture(c, Sign::star, 52, h - 44, 10);
  edged_circle(c, w - 22, h - 11, 8, palette::navy_light);
  balloon(a, "balloon", static_cast<float>(w - 14), static_cast<float>(h - 38), palette::sun, 2.2f);
}

void toy_shop(SceneryAnimation& a) {
  hut_building(a, palette::lilac, palette::white, Sign::ball);
  const float w = static_cast<float>(a.body().width());
  // The two periods differ so that the balloons do not sway together: at 2.0 and 2.6 they come
  // back into step after 26, which is 13 swings of one and 10 of the other.
  balloon(a, "balloon-1", 13, 44, palette::coral, 2.0f);
  balloon(a, "balloon-2", w - 13, 44, palette::sun, 2.6f);
}

void lifeguard_chair(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 4, 4);
  edged_line(c, 10, h - 2, 20, 34, 3, palette::white);
  edged_line(c, w - 10, h - 2, w - 20, 34, 3, palette::white);
  for (double y = 46; y < h - 6; y += 10) edged_line(c, 14, y, w - 14, y, 2, palette::white);
  edged_rect(c, 14, 30, w - 28, 8, 2, palette::coral);
  // The backrest overlaps the seat by 2 pixels, so no gap shows between them.
  edged_rect(c, 16, 16, w - 32, 16, 2, palette::coral_dark);
  sign(c, Sign::cross, w / 2, h - 22, 8);
  add_pennant(a, "flag", static_cast<float>(w - 22), 28, palette::coral, 1.8f);
}

void lookout_tower(SceneryAnimation& a) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 2, 5);
  // Both legs lean inwards by 8 pixels, the left one to the right and the other to the left. In a
  // box 80 wide they run from 12 to 20 and from 68 to 60, and end at y = 60, where the cabin drawn
  // afterwards covers their tops.
  for (const double x : {12.0, w - 12}) edged_line(c, x, h - 2, x + (x < w / 2 ? 8 : -8), 60, 4, palette::wood);
  for (double y = 76; y < h - 8; y += 18) edged_line(c, 16, y, w - 16, y, 2, palette::wood_dark);
  edged_rect(c, 10, 40, w - 20, 24, 2, palette::white);
  edged_rect(c, 18, 44, w - 36, 12, 2, palette::sea_deep);
  edged_polygon(c, {{4, 42}, {w / 2, 22}, {w - 4, 42}}, palette::coral);
  sign(c, Sign::cross, w / 2, h - 30, 9);
  add_pennant(a, "flag", static_cast<float>(w / 2), 28, palette::coral, 1.8f);
}

void small_machine(SceneryAnimation& a, Sign picture) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 4, w / 2 - 4, 4);
  // The sign also chooses the machine's shape: a snowflake gives the plain white box, and any
  // other sign the wooden one with a jug on top.
  const bool ice = picture == Sign::snowflake;
  edged_rect(c, 8, 16, w - 16, h - 20, 4, ice ? palette::white : palette::wood);
  if (!ice) {
    edged_rect(c, w / 2 - 8, 4, 16, 16, 3, palette::sea_light.with_alpha(0.8));
    // The grey collar covers the seam where the jug overlaps the body.
    edged_rect(c, w / 2 - 10, 18, 20, 6, 2, palette::grey);
  }
  sign(c, picture, w / 2, h - 20, 10);
}

// A light that blinks on a robot's dock.
void blinking_light(SceneryAnimation& a, float x, float y) {
  // The light is a part of its own because the body is a still picture: blinking changes the
  // visibility of this one quad.
  const SceneryAnimation::Part light = a.add_part("light", 10, 10, 5, 5, x, y);
  edged_circle(light.picture, 5, 5, 3.5, palette::sun);
  light.quad.visibility = cycle(1.2f, {1.0f, 0.0f});
}

// The same sign and light mark both variants. The garage is a closed shed with slats across its
// door, while the dock is a plate on the ground with a post.
void robot_dock(SceneryAnimation& a, bool garage) {
  Canvas& c = a.body();
  const double w = c.width(), h = c.height();
  ground_shadow(c, w / 2, h - 6, w / 2 - 2, 6);
  if (garage) {
    edged_rect(c, 8, 30, w - 16, h - 34, 3, palette::grey);
    edged_rect(c, 20, 46, w - 40, h - 50, 2, palette::navy_light);
    for (double y = 54; y < h - 6; y += 8) edged_line(c, 22, y, w - 22, y, 0.5, palette::grey);
    edged_polygon(c, {{2, 32}, {w / 2, 16}, {w - 2, 32}}, palette::sea_deep);
    sign(c, Sign::bolt, w / 2, 30, 9);
    blinking_light(a, static_cast<float>(w - 16), 40);
  } else {
    cairo_new_path(c.cr());
    ellipse_path(c, w / 2, h - 12, w / 2 - 6, 9);
    fill_with_edge(c, palette::grey, navy, 1.5);
    edged_line(c, w / 2, h - 14, w / 2, 24, 3, palette::navy_light);
    sign(c, Sign::bolt, w / 2, 22, 10);
    // The light sits on top of the sign: its disc ends at y = 10.5 and the sign's begins at 12.
    blinking_light(a, static_cast<float>(w / 2), 7);
  }
}

}  // namespace

// The boxes are those of the obstacle pictures, in pixels.
std::vector<SceneryPiece> building_looks() {
  // Each entry gives a name, a box width and height, and the function that draws into that box.
  // Some drawing functions use fixed coordinates that suit just these sizes, so after changing a
  // box check its function too.
  std::vector<SceneryPiece> looks = {
      {"buildings/changing-booth", 80, 120, [](auto& a) { changing_booth(a, false); }},
      {"buildings/changing-cabana", 100, 130, [](auto& a) { changing_booth(a, true); }},
      {"buildings/sun-bed-canopy", 100, 120, sun_bed_canopy},
      {"buildings/float-shack", 100, 110, [](auto& a) { float_shack(a, false); }},
      {"buildings/dive-hut", 100, 120, [](auto& a) { float_shack(a, true); }},
      {"buildings/board-rack", 100, 90, [](auto& a) { board_rack(a, false); }},
      {"buildings/watersport-dock", 120, 100, [](auto& a) { board_rack(a, true); }},
      {"buildings/shell-stand", 100, 100, [](auto& a) { stand(a, palette::pink, Sign::shell, false); }},
      {"buildings/curio-kiosk", 100, 110, [](auto& a) { stand(a, palette::lilac, Sign::star, true); }},
      {"buildings/sand-pit", 120, 80, sand_pit},
      {"buildings/climbing-frame", 120, 120, climbing_frame},
      {"buildings/water-cart", 100, 100, water_cart},
      {"buildings/snack-hut", 100, 120, [](auto& a) { hut_building(a, palette::sun, palette::white, Sign::sandwich); }},
      {"buildings/lagoon-bar", 100, 120, lagoon_bar},
      {"buildings/slide-tower", 140, 180, [](auto& a) { slide(a, false); }},
      {"buildings/twin-slide", 140, 180, [](auto& a) { slide(a, true); }},
      {"buildings/toy-barrow", 80, 80, toy_barrow},
      {"buildings/toy-shop", 100, 100, toy_shop},
      {"buildings/lifeguard-chair", 60, 80, lifeguard_chair},
      {"buildings/lookout-tower", 80, 140, lookout_tower},
      {"buildings/ice-maker", 60, 60, [](auto& a) { small_machine(a, Sign::snowflake); }},
      {"buildings/blender-station", 60, 60, [](auto& a) { small_machine(a, Sign::fruit); }},
      {"buildings/robot-dock", 80, 80, [](auto& a) { robot_dock(a, false); }},
      {"buildings/robot-garage", 100, 100, [](auto& a) { robot_dock(a, true); }},
  };
  // The number is captured by value because the drawing runs later, when the loop's variable is
  // gone. It also ends the name, and write_umbrellas() uses the same endings in its file names.
  for (int look = 0; look < 3; ++look)
    looks.push_back({"buildings/towel-mat-" + std::to_string(look), 80, 30, [look](auto& a) { towel_mat(a, look); }});
  for (int look = 0; look < 2; ++look)
    looks.push_back({"buildings/deck-chair-" + std::to_string(look), 80, 60, [look](auto& a) { deck_chair(a, look); }});
  return looks;
}

namespace {

// The umbrella of a lounge, open or folded, its pole's foot at the bottom
// middle of the picture (the "base" of its skin node).
constexpr int umbrella_width = 64;
constexpr int umbrella_height = 80;

// The measures come from the umbrella constants and not from the canvas, which must therefore have
// that size. The pole is drawn first, so the cloth hides its upper part, and the knob last, over
// the point where the panels meet.
void draw_umbrella(Canvas& c, const Rgba& a, const Rgba& b, bool open) {
  const double cx = umbrella_width / 2.0, foot = umbrella_height - 2;
  edged_line(c, cx, foot, cx, 12, 2.5, palette::wood_dark);
  if (open) {
    for (int i = 0; i < 6; ++i) {
      // Six panels of 10 pixels run from x = 2 to 62 and share one tip, which leaves a margin of 2
      // pixels on each side for their outlines.
      const double x0 = 2 + i * 10, x1 = x0 + 10;
      edged_polygon(c, {{cx, 8}, {x0, 34}, {x1, 34}}, i % 2 == 0 ? a : b);
    }
  } else {
    edged_polygon(c, {{cx, 8}, {cx - 7, 56}, {cx + 7, 56}}, a);
    edged_line(c, cx - 3, 20, cx + 3, 48, 1.5, b);
  }
  edged_circle(c, cx, 8, 3, palette::white);
}

// The canopy bed's cloth, spread over its frame or rolled up on the rail;
// the picture's "base" puts it on the frame.
constexpr int canopy_width = 100;
constexpr int canopy_height = 80;

void draw_canopy(Canvas& c, const Rgba& a, const Rgba& b, bool open) {
  const double w = canopy_width;
  if (open) {
    edged_polygon(c, {{4, 14}, {w / 2, 2}, {w - 4, 14}}, a);
    striped_awning(c, 4, 12, w - 8, 26, 6, a, b);
  } else {
    // The rolled cloth is six bundles in alternating colours between x = 6 and 94, each about 14.7
    // pixels wide. The width is a double, so the division loses nothing.
    for (int i = 0; i < 6; ++i) edged_rect(c, 6 + i * (w - 12) / 6, 22, (w - 12) / 6, 10, 4, i % 2 == 0 ? a : b);
  }
}

void write_umbrellas(const ContentFolder& folder) {
  struct Look {
    std::string name;
    Rgba a, b;
  };
  // The names must equal those that building_looks() builds for the towel mats and deck chairs,
  // without the "buildings/" prefix. Nothing checks this, so a look added or renamed there has to
  // be changed here as well.
  const Look looks[] = {{"towel-mat-0", palette::coral, palette::white},
                        {"towel-mat-1", palette::sea_light, palette::white},
                        {"towel-mat-2", palette::lilac, palette::sun},
                        {"deck-chair-0", palette::coral, palette::sun},
                        {"deck-chair-1", palette::sea, palette::white}};
  for (const Look& look : looks) {
    for (const bool open : {true, false}) {
      Canvas c(umbrella_width, umbrella_height);
      draw_umbrella(c, look.a, look.b, open);
      // The parentheses round the choice are needed, since + binds more tightly than ?: and would
      // otherwise take the joined string as the condition.
      write_picture(folder, "data/Gui/Umbrellas/umbrella-" + look.name + (open ? "-open.png" : "-close.png"), c);
    }
  }
  for (const bool open : {true, false}) {
    Canvas c(canopy_width, canopy_height);
    draw_canopy(c, palette::sea, palette::white, open);
    // The canopy bed has a single look, so its path is written out. The ending "--1" is part of
    // the file name, although the bed is plain "sun-bed-canopy" in building_looks().
    const std::string path = "data/Gui/Umbrellas/umbrella-sun-bed-canopy--1";
    write_picture(folder, path + (open ? "-open.png" : "-close.png"), c);
  }
}

// The recycle bin: a green-lidded bin, lit when hovered and pressed down when
// clicked, and a strip of its lid flapping as something lands in it.
constexpr int bin_width = 64;
constexpr int bin_height = 80;
constexpr int bin_frames = 8;

// The canvas is made on the heap and handed to the caller, so its address stays the same when the
// pointer is moved, which write_recycle_bin() relies on.
std::unique_ptr<Canvas> recycle_bin(double lid_angle, const Rgba& body) {
  auto picture = std::make_unique<Canvas>(bin_width, bin_height);
  Canvas& c = *picture;
  ground_shadow(c, 32, 74, 24, 5);
  edged_polygon(c, {{12, 30}, {52, 30}, {48, 76}, {16, 76}}, body);
  for (const double x : {24.0, 32.0, 40.0}) edged_line(c, x, 38, x, 68, 1.5, palette::palm_dark);
  // The recycling sign: three arrows about a circle.
  cairo_new_path(c.cr());
  cairo_arc(c.cr(), 32, 52, 7, 0.3, 2 * M_PI - 0.3);
  stroke_with_edge(c, 2.5, palette::white, palette::palm_dark, 0.5);
  cairo_save(c.cr());
  // The origin moves to the lid's left end, which acts as the hinge, and the lid is then drawn
  // from there. As y points down, the negated angle lifts the right end: an angle of 0.25 raises
  // the far end of the 44-pixel lid by about 11 pixels.
  cairo_translate(c.cr(), 10, 28);
  cairo_rotate(c.cr(), -lid_angle);
  edged_rect(c, 0, -6, 44, 8, 3, palette::palm_dark);
  cairo_restore(c.cr());
  return picture;
}

void write_recycle_bin(const ContentFolder& folder, const std::string& beach) {
  const std::string base = "data/Gui/RecycleBin/" + beach + "-";
  write_picture(folder, base + "normal.png", *recycle_bin(0, palette::palm));
  write_picture(folder, base + "active.png", *recycle_bin(0.25, palette::palm.mix(palette::white, 0.2)));
  write_picture(folder, base + "selected.png", *recycle_bin(0.1, palette::palm_dark));
  // The first vector owns the canvases and the second just points at them for the strip writer.
  // Growing the first moves its pointers but not the canvases, so the addresses in the second stay
  // valid.
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<Canvas*> strip;
  for (int i = 0; i < bin_frames; ++i) {
    // Half a sine wave opens and closes the lid: the eight angles are about 0, 0.39, 0.70, 0.88,
    // 0.88, 0.70, 0.39 and 0. The strip thus starts and ends closed, like the normal picture.
    // Dividing by one less than the frame count makes the last frame land on the end, and needs at
    // least two frames.
    frames.push_back(recycle_bin(0.9 * std::sin(M_PI * i / (bin_frames - 1)), palette::palm));
    strip.push_back(frames.back().get());
  }
  write_frame_strip(folder, base + "throw-in.png", strip);
}

}  // namespace

void generate_buildings(const ContentFolder& folder) {
  write_scenery(folder, building_looks());
  write_umbrellas(folder);
  // The same two beach names are listed in generate_beaches(), so a new beach has to be added in
  // both places.
  for (const std::string beach : {"driftwood-cove", "lantern-bay"}) write_recycle_bin(folder, beach);
}

}  // namespace contentgen
