// Where a mini-game's panel goes: its preferred place while that lies on the
// screen and clear of what the player must see, else the nearest clear
// place, else the place that covers least.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controllers/MiniGamePlacement.hpp"

namespace {

using corva::tidewell::gui::MiniGamePlacement;
using Rect = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

constexpr int m = MiniGamePlacement::margin;
const Rect screen{0, 0, 1024, 768};
// A panel of 200 × 100 with nothing over it.
const Rect panel{0, 0, 200, 100};

struct Case {
  std::string name;
  std::vector<Rect> clear;
  Point preferred;
  Point expected;
};

TEST(MiniGamePlacementTest, ThePanelGoesWhereItPrefersOrToTheNearestClearPlaceOnTheScreen) {
  const std::vector<Case> cases = {
      {"preferred, clear", {{600, 600, 700, 700}}, {100, 100}, {100, 100}},
      {"off the right edge", {}, {900, 100}, {1024 - m - 200, 100}},
      {"off the top-left corner", {}, {-70, -150}, {m, m}},
      // A cart under the preferred place: the panel moves up above it, the
      // shortest way out.
      {"over a cart", {{150, 150, 250, 220}}, {100, 100}, {100, 150 - m - 100}},
      // The cart near the top: above it there is no room, so the panel
      // goes below it.
      {"over a cart at the top", {{150, 20, 250, 120}}, {100, 40}, {100, 120 + m}},
      // Seller and cart side by side under it, the screen's edge to the
      // left: the panel goes over both rather than to the far side.
      {"over the seller beside the cart",
       {{40, 500, 160, 600}, {160, 540, 220, 660}},
       {20, 480},
       {20, 500 - m - 100}},
  };
  for (const Case& c : cases) {
    MiniGamePlacement placement(screen);
    for (const Rect& area : c.clear) placement.keep_clear(area);
    const Point at = placement.place(panel, c.preferred).position;
    EXPECT_EQ(at.x, c.expected.x) << c.name;
    EXPECT_EQ(at.y, c.expected.y) << c.name;
    const Rect placed({at.x, at.y}, panel.dimensions());
    EXPECT_TRUE(placement.on_screen(placed)) << c.name;
    EXPECT_EQ(placement.covered_area(placed), 0) << c.name;
  }
}

// A line over the panel counts as part of it: it stays on the screen too.
TEST(MiniGamePlacementTest, AnExtentAboveThePanelStaysOnTheScreen) {
  MiniGamePlacement placement(screen);
  const Rect with_line{-50, -30, 250, 100};
  const Point at = placement.place(with_line, {100, 0}).position;
  EXPECT_EQ(at.y, m + 30);
  EXPECT_EQ(at.x, 100);
  EXPECT_TRUE(placement.on_screen({at.x - 50, at.y - 30, at.x + 250, at.y + 100}));
}

// No clear place at all: the one covering least, still on the screen.
TEST(MiniGamePlacementTest, WithoutAClearPlaceThePanelCoversTheLeast) {
  MiniGamePlacement placement(screen);
  placement.keep_clear({0, 0, 1024, 700});
  const Point at = placement.place(panel, {400, 300}).position;
  EXPECT_EQ(at.y, 768 - m - 100);
  EXPECT_EQ(at.x, 400);
  EXPECT_GT(placement.covered_area({at.x, at.y, at.x + 200, at.y + 100}), 0);
}

}  // namespace
