#pragma once

#include <memory>
#include <string>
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
  // path: under the data folder, without extension ("buildings/bar").
  SceneryAnimation(std::string path, int width, int height);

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
  std::vector<std::unique_ptr<Canvas>> pictures_;
  std::vector<std::unique_ptr<Quad>> parts_;
};

}  // namespace contentgen
