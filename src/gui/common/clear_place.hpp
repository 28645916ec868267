#pragma once

#include <vector>

#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::gui {

// Whether the box shares an area with any of the boxes.
bool overlaps_any(const math::Rectangle2<int>& box, const std::vector<math::Rectangle2<int>>& boxes);

// What a balloon over the beach keeps clear of: what it must never cover
// (what the player clicks beneath it), and what it rather leaves uncovered
// (other balloons) where a place within its own size of the wanted one does.
struct Keepouts {
  std::vector<math::Rectangle2<int>> must;
  std::vector<math::Rectangle2<int>> rather;
};

// The top-left corner for a box wanted at a place: the wanted place itself
// when it is clear; else the nearest clear place moved sideways or up or
// down, a move up or down counting twice its length (a balloon beside what it
// belongs to reads better than one over or far above it), lying in the room
// along the way it moved. Gives the wanted place when nothing is clear.
math::Point2<int> clear_place(const math::Rectangle2<int>& wanted, const Keepouts& keepouts,
                              const math::Rectangle2<int>& room);

}  // namespace corva::tidewell::gui
