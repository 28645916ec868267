#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::gui {

class BasicRenderer;

// What the view creators hand out instead of keeping their views: each new
// renderer, and each obstacle picture (its full path, whether it is drawn
// mirrored, and where its top-left corner goes in scene pixels). Either may
// be empty; the views are then made and hang on their objects all the same.
using RendererCallback = std::function<void(const std::shared_ptr<BasicRenderer>& renderer)>;
using ObstacleCallback =
    std::function<void(const std::string& image_path, bool mirrored, const math::Point2<int>& position)>;

// Where an obstacle picture goes: the animation's box moved to the object's
// position.
inline math::Point2<int> obstacle_corner(const math::Rectangle2<int>& box, const math::Point2<int>& position) {
  return {box.left + position.x, box.top + position.y};
}

}  // namespace corva::tidewell::gui
