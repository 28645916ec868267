#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::core {
class AnimationRender;
}

namespace corva::tidewell::gui {

// While the developer's layout editor is on screen: a green cross through the
// sort point spanning the bounds, so that the base of a building, decor or
// sprite can be placed. The drawing state is left as it was.
void draw_anchor_cross(Kite::Graphics& g, const math::Point2<int>& sort_point, const math::Rectangle2<int>& bounds);

// The playing instance behind a render of the game data; null when there is
// none to draw.
kite::a3d::AnimationRender* playing_instance(const std::shared_ptr<core::AnimationRender>& render);

// The box the render's animation covers now, around its own origin (where
// the object's position goes), whatever place it was last drawn at; empty
// when there is nothing to draw. Obstacle pictures are laid on this box.
math::Rectangle2<int> local_box(const std::shared_ptr<core::AnimationRender>& render);

// One of the numbered files of a skin node, chosen at random: the node's
// count attribute says how many there are, and its "path" attribute names
// them with the parameter standing for the number from 0. None when the skin
// is missing or the count is below 1 (the parameter would become -1).
struct NumberedPath {
  std::string path;  // the data folder joined
  int number;
};
std::optional<NumberedPath> random_numbered_path(const std::string& node, const std::string& count_name,
                                                 const std::string& parameter);

}  // namespace corva::tidewell::gui
