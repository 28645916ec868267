/*
 * Builds a scenery object from one body picture and any number of part pictures, then writes them
 * as PNG files with an animation of quads that places them. For each piece, write_scenery makes
 * the animation, hands it to the piece's draw function to be painted and given parts, and writes
 * it last, so later drawing would not reach the files. Pictures and quads are kept in two lists
 * that grow together and are matched by index. The edged shapes share one navy edge width; the
 * ground shadow has no edge.
 */
#include "SceneryAnimation.hpp"

#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "ContentFolder.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"

namespace contentgen {

SceneryAnimation::SceneryAnimation(std::string path, int width, int height, int below)
    : path_(std::move(path)), body_(std::make_unique<Canvas>(width, height)), below_(below) {}

SceneryAnimation::Part SceneryAnimation::add_part(const std::string& name, int width, int height, float pivot_x,
                                                  float pivot_y, float x, float y) {
  pictures_.push_back(std::make_unique<Canvas>(width, height));
  auto quad = std::make_unique<Quad>();
  quad->name = name;
  // With the path "buildings/bar" a part "flag" gets the texture "bar-flag.png", so part names
  // must differ within one animation.
  quad->texture = std::filesystem::path(path_).stem().string() + "-" + name + ".png";
  quad->width = static_cast<float>(width);
  quad->height = static_cast<float>(height);
  quad->pivot_x = pivot_x;
  quad->pivot_y = pivot_y;
  // Box coordinates to the animation's: its origin is the position.
  quad->x = x - static_cast<float>(body_->width()) / 2;
  // In a box 100 wide and 80 high with nothing below, (50, 80) becomes (0, 0) and (50, 60) becomes
  // (0, -20).
  quad->y = y - static_cast<float>(body_->height() - below_);
  parts_.push_back(std::move(quad));
  // Both objects are held by pointer, so these references stay valid when a later part makes the
  // lists grow. They end with the animation.
  return {*pictures_.back(), *parts_.back()};
}

void SceneryAnimation::write(const ContentFolder& folder) const {
  const std::filesystem::path path(path_);
  const std::string folder_path = "data/" + path.parent_path().string() + "/";
  Quad body;
  body.name = "body";
  body.texture = path.stem().string() + ".png";
  body.width = static_cast<float>(body_->width());
  body.height = static_cast<float>(body_->height());
  body.pivot_x = body.width / 2;
  // The pivot falls on the object's position, the same origin that add_part measures the parts
  // from.
  body.pivot_y = body.height - static_cast<float>(below_);
  write_picture(folder, folder_path + body.texture, *body_);
  // The body is the first quad and the parts follow in the order they were added.
  std::vector<Quad> quads = {body};
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    write_picture(folder, folder_path + parts_[i]->texture, *pictures_[i]);
    quads.push_back(*parts_[i]);
  }
  write_animation(folder, "data/" + path_ + ".a3d", quads);
}

void write_scenery(const ContentFolder& folder, const std::vector<SceneryPiece>& pieces) {
  for (const SceneryPiece& piece : pieces) {
    SceneryAnimation animation(piece.path, piece.width, piece.height);
    piece.draw(animation);
    animation.write(folder);
  }
}

namespace {
constexpr double edge_width = 1.5;
}

void ground_shadow(Canvas& canvas, double cx, double cy, double rx, double ry) {
  ellipse_path(canvas, cx, cy, rx, ry);
  canvas.set(palette::shadow);
  cairo_fill(canvas.cr());
}

void edged_rect(Canvas& canvas, double x, double y, double w, double h, double radius, const Rgba& fill) {
  cairo_new_path(canvas.cr());
  canvas.rounded_rect(x, y, w, h, radius);
  fill_with_edge(canvas, fill, palette::navy, edge_width);
}

void edged_circle(Canvas& canvas, double cx, double cy, double r, const Rgba& fill) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, r, r);
  fill_with_edge(canvas, fill, palette::navy, edge_width);
}

void edged_polygon(Canvas& canvas, const std::vector<std::pair<double, double>>& points, const Rgba& fill) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  // Without a current point cairo treats the first line as a move, so the first corner needs no
  // step of its own.
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  fill_with_edge(canvas, fill, palette::navy, edge_width);
}

void striped_awning(Canvas& canvas, double x, double y, double w, double h, int stripes, const Rgba& a,
                    const Rgba& b) {
  cairo_t* cr = canvas.cr();
  const double step = w / stripes;
  for (int i = 0; i < stripes; ++i) {
    const double left = x + step * i;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, left + step, y);
    // The sides stop half a stripe short so that the scallop ends exactly at y + h. With w 60,
    // four stripes and h 20, a stripe is 15 wide, its sides 12.5 deep and its scallop 7.5.
    cairo_line_to(cr, left + step, y + h - step / 2);
    // With y pointing down, this arc runs from the right side through the bottom to the left, and
    // closing the path draws the left side.
    cairo_arc(cr, left + step / 2, y + h - step / 2, step / 2, 0, M_PI);
    cairo_close_path(cr);
    fill_with_edge(canvas, i % 2 == 0 ? a : b, palette::navy, edge_width);
  }
}

void edged_line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  stroke_with_edge(canvas, width, colour, palette::navy, edge_width);
}

void add_pennant(SceneryAnimation& animation, const std::string& name, float x, float y, const Rgba& colour,
                 float period) {
  // The pivot (2, 23) is also where the pole's line starts, so the foot stays put while the flag
  // turns.
  const SceneryAnimation::Part flag = animation.add_part(name, 18, 24, 2, 23, x, y);
  edged_line(flag.picture, 2, 23, 2, 2, 2, palette::wood_dark);
  edged_polygon(flag.picture, {{3, 2}, {16, 6}, {3, 11}}, colour);
  flag.quad.angle = cycle(period, {-0.06f, 0.06f});
}

}  // namespace contentgen
