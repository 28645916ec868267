#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "QuadAnimation.hpp"

namespace contentgen {

class ContentFolder;

// An object standing on the beach, drawn into the box of its animation: the
// object's position is the middle of the box's bottom edge, and the box is
// exactly the body picture, so that the game's obstacle picture of the same
// size lies on it. Moving parts are further pictures that turn, slide or
// blink about their pivots and stay inside the box.
class SceneryAnimation {
 public:
  // path: under the data folder, without extension ("buildings/bar"); below:
  // how far the picture reaches under the position, 0 for an object that
  // stands on it.
  SceneryAnimation(std::string path, int width, int height, int below = 0);

  Canvas& body() { return *body_; }

  // A part of width x height whose pivot (within the part) sits at (x, y)
  // of the box; its tracks are set on the returned quad.
  struct Part {
    Canvas& picture;
    Quad& quad;
  };
  Part add_part(const std::string& name, int width, int height, float pivot_x, float pivot_y, float x, float y);

  void write(const ContentFolder& folder) const;

 private:
  std::string path_;
  std::unique_ptr<Canvas> body_;
  int below_;
  std::vector<std::unique_ptr<Canvas>> pictures_;
  std::vector<std::unique_ptr<Quad>> parts_;
};

// One object of the scenery: its animation's path (under the data folder,
// without extension), its box in pixels (that of its obstacle picture) and
// how it is drawn.
struct SceneryPiece {
  std::string path;
  int width;
  int height;
  std::function<void(SceneryAnimation&)> draw;
};
void write_scenery(const ContentFolder& folder, const std::vector<SceneryPiece>& pieces);

// The strokes the scenery shares: flat fills with a thin navy edge, a soft
// shadow on the sand, striped cloth.
void ground_shadow(Canvas& canvas, double cx, double cy, double rx, double ry);
void edged_rect(Canvas& canvas, double x, double y, double w, double h, double radius, const Rgba& fill);
void edged_circle(Canvas& canvas, double cx, double cy, double r, const Rgba& fill);
void edged_polygon(Canvas& canvas, const std::vector<std::pair<double, double>>& points, const Rgba& fill);
// An awning from (x, y), w wide, h deep, in stripes alternating a and b,
// with a scalloped hem.
void striped_awning(Canvas& canvas, double x, double y, double w, double h, int stripes, const Rgba& a,
                    const Rgba& b);
// A thick line with an edge, as posts, rails and poles are drawn.
void edged_line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour);
// A pennant flag whose pole foot is at (x, y) of the box, waving about it;
// it needs 4 pixels of the box left of x, 18 right of it and 25 above y.
void add_pennant(SceneryAnimation& animation, const std::string& name, float x, float y, const Rgba& colour,
                 float period);

}  // namespace contentgen
