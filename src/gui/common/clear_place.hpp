#pragma once

#include <vector>

#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"

namespace corva::tidewell::gui {

// The boxes followed by more.
std::vector<math::Rectangle2<int>> joined(std::vector<math::Rectangle2<int>> boxes,
                                         const std::vector<math::Rectangle2<int>>& more);

// Whether the box shares an area with any of the boxes.
bool overlaps_any(const math::Rectangle2<int>& box, const std::vector<math::Rectangle2<int>>& boxes);

// What a balloon over the beach keeps clear of: what it must never cover
// (what the player clicks beneath it), the people on the beach, which it
// leaves in view wherever a place within twice its size does, and what it
// rather leaves uncovered (other balloons) where a place within its own size
// does. The people come after what it must not cover and before the other
// balloons.
struct Keepouts {
  std::vector<math::Rectangle2<int>> must;
  std::vector<math::Rectangle2<int>> rather;
  std::vector<math::Rectangle2<int>> figures = {};
};

// The top-left corner for a box wanted at a place: the wanted place itself
// when it is clear; else the nearest clear place moved sideways or up or
// down, a move up or down counting twice its length (a balloon beside what it
// belongs to reads better than one over or far above it), lying in the room
// along the way it moved. Gives the wanted place when nothing is clear.
// A box that lay moved off its wanted place by `kept` keeps that move while
// it leads to a place as clear as the nearest one: a balloon that follows a
// walking figure, or that a figure walks past, keeps its side instead of
// jumping between two places as near; the wanted place still comes first.
// Once its kept place is taken, it goes over to another side rather than on
// the way it went, so that a figure walking into it does not push it along.
// The figures' pictures change with their steps: a box stays while a figure
// reaches a few pixels into it, and a new place keeps as far off them.
math::Point2<int> clear_place(const math::Rectangle2<int>& wanted, const Keepouts& keepouts,
                              const math::Rectangle2<int>& room, const math::Vector2<int>& kept = {});

}  // namespace corva::tidewell::gui
