#pragma once

#include <memory>
#include <vector>

#include "corva/math/Vector2.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::gui {

class AnimationSpotRenderer;

// The distance between stars along outlines of that total length:
// total / "game/@item_disappearing_stars_max", at least
// "game/@item_disappearing_stars_interval", and never under one pixel (a
// spacing of 0 or less, or no number, would place stars without end).
float contour_star_spacing(float total_length);

// Stars running round the outline of the picture's opaque pixels (alpha 100
// or more), placed at `offset` plus the outline's points: the star strip of
// "root/game-searching/disappearing-contour-effect" (its "n_rows" frames),
// each playing once for "game/@item_disappearing_star_play_time" seconds,
// drawn on both displays, started. A picture without opaque pixels has none.
std::vector<std::shared_ptr<AnimationSpotRenderer>> contour_stars(Kite::MemoryImage& picture,
                                                                  const math::Vector2<float>& offset);

}  // namespace corva::tidewell::gui
