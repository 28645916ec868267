// The litter customers leave on their lounges (a crushed can, a bottle on its
// side, a paper cup, a sweet wrapper: small flat pieces that read at a
// glance on the sand) and the clicks on litter and on the goods of a shop.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Shapes.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const Rgba edge = palette::navy;
constexpr double edge_width = 1.4;

struct Litter {
  int width;
  int height;
  std::function<void(Canvas&)> draw;
};

void outlined_rounded(Canvas& canvas, double x, double y, double w, double h, double r, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  canvas.rounded_rect(x, y, w, h, r);
  fill_with_edge(canvas, colour, edge, edge_width);
}

void outlined_ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  fill_with_edge(canvas, colour, edge, edge_width);
}

void outlined_polygon(Canvas& canvas, std::initializer_list<std::pair<double, double>> points, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  for (const auto& [x, y] : points) cairo_line_to(canvas.cr(), x, y);
  cairo_close_path(canvas.cr());
  fill_with_edge(canvas, colour, edge, edge_width);
}

// Its shadow on the sand, so that every piece lies rather than floats.
void shadow(Canvas& canvas, double cx, double cy, double rx, double ry) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  canvas.set(palette::shadow);
  cairo_fill(canvas.cr());
}

// A red drink can, dented in the middle, standing.
void can(Canvas& c) {
  shadow(c, 12, 26, 10, 3);
  outlined_polygon(c, {{5, 4}, {18, 4}, {17, 14}, {18, 25}, {5, 25}, {6, 14}}, palette::coral);
  outlined_ellipse(c, 11.5, 4, 6.5, 2.5, palette::grey);
  c.fill_rounded(7, 11, 9, 4, 1.5, palette::white);
}

// A green bottle lying on its side, neck to the right.
void bottle(Canvas& c) {
  shadow(c, 17, 12, 16, 3);
  outlined_rounded(c, 2, 3, 21, 10, 4, palette::palm.with_alpha(0.9));
  outlined_rounded(c, 21, 5.5, 9, 5, 1.5, palette::palm.with_alpha(0.9));
  outlined_rounded(c, 29, 5, 4, 6, 1, palette::sun);
  c.fill_rounded(5, 5, 12, 2.5, 1.2, palette::foam.with_alpha(0.8));
}

// A white paper cup with a blue band, fallen over, its lid beside it.
void paper_cup(Canvas& c) {
  shadow(c, 12, 24, 11, 3);
  outlined_polygon(c, {{3, 8}, {17, 4}, {21, 20}, {9, 23}}, palette::white);
  outlined_polygon(c, {{6, 13}, {18, 9.5}, {19.3, 14.5}, {7.3, 18}}, palette::sea);
  outlined_ellipse(c, 10, 6, 7.5, 2.5, palette::coral_light);
}

// A crumpled sweet wrapper, twisted at both ends.
void wrapper(Canvas& c) {
  shadow(c, 15, 16, 13, 3);
  outlined_polygon(c, {{2, 5}, {9, 8}, {9, 14}, {2, 17}}, palette::sun);
  outlined_polygon(c, {{29, 4}, {22, 8}, {22, 14}, {29, 16}}, palette::sun);
  outlined_rounded(c, 8, 6, 15, 10, 4, palette::lilac);
  c.fill_rounded(11, 9, 9, 2.5, 1.2, palette::pink);
}

// Sizes chosen apart (odd widths among them) so that each piece keeps its
// own outline when it is centred on a lounge.
const std::vector<Litter>& litter() {
  static const std::vector<Litter> pieces = {
      {23, 29, can}, {35, 17, bottle}, {25, 27, paper_cup}, {31, 19, wrapper}};
  return pieces;
}

// A light wooden tap: something on a shop's shelf was chosen.
void write_building_item_cue(const ContentFolder& folder) {
  Synth synth(22050, 0.3);
  synth.pluck(0.0, note_frequency(76), 0.12, 0.6);
  synth.pluck(0.07, note_frequency(83), 0.18, 0.5);
  write_sound(folder, "data/Sounds/Game/building-item-selected.wav", synth, 0.6);
}

// A low short sweep downwards: off to pick it up.
void write_trash_cue(const ContentFolder& folder) {
  Synth synth(22050, 0.3);
  synth.glide(0.0, note_frequency(67), note_frequency(55), 0.16, 0.6);
  synth.pluck(0.12, note_frequency(52), 0.14, 0.4);
  write_sound(folder, "data/Sounds/Game/trash-selected.wav", synth, 0.55);
}

}  // namespace

void generate_trash(const ContentFolder& folder) {
  int number = 0;
  for (const Litter& piece : litter()) {
    Canvas canvas(piece.width, piece.height);
    piece.draw(canvas);
    write_picture(folder, "data/Gui/Items/Trash/litter-" + std::to_string(number++) + ".png", canvas);
  }
  write_building_item_cue(folder);
  write_trash_cue(folder);
}

}  // namespace contentgen
