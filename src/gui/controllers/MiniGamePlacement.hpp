#pragma once

#include <vector>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::gui {

// Where a mini-game's panel goes: at its preferred place when the panel lies
// there wholly on the screen and clear of what the player must still see and
// click (the building, the seller, the order balloons), else at the clear
// place nearest to it, else at the place on the screen that covers least of
// them. A margin keeps the panel off the screen's edges and off what it
// avoids.
class MiniGamePlacement {
 public:
  static constexpr int margin = 4;

  explicit MiniGamePlacement(const math::Rectangle2<int>& screen);

  void keep_clear(const math::Rectangle2<int>& area);

  // A place for the panel and how good it is: the area of what it covers,
  // then the square of its distance from the preferred place; less is better.
  struct Place {
    math::Point2<int> position;
    long long covered = 0;
    long long distance = 0;

    bool operator<(const Place& other) const {
      return covered != other.covered ? covered < other.covered : distance < other.distance;
    }
  };

  // The position of a panel whose drawing covers `extent`, given relative to
  // its position (a line over the panel makes the extent reach above 0).
  Place place(const math::Rectangle2<int>& extent, const math::Point2<int>& preferred) const;

  // The area of the rectangle that the kept-clear areas cover, each counted
  // with its margin; 0 when the rectangle is clear.
  long long covered_area(const math::Rectangle2<int>& rect) const;
  // Whether the rectangle lies wholly on the screen, inside its margin.
  bool on_screen(const math::Rectangle2<int>& rect) const;

 private:
  math::Rectangle2<int> screen_;
  std::vector<math::Rectangle2<int>> clear_;
};

}  // namespace corva::tidewell::gui
