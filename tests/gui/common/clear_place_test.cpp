// A balloon wanted over something the player clicks goes to the nearest
// clear place, beside it rather than over or under it.
#include "gui/common/clear_place.hpp"

#include <gtest/gtest.h>

namespace {

using corva::tidewell::gui::clear_place;
using corva::tidewell::gui::Keepouts;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

const Box screen{0, 96, 1024, 768};
// A balloon of 96 by 96 wanted with its corner at (400, 300).
const Box wanted{400, 300, 496, 396};

TEST(ClearPlace, TheNearestClearPlaceBesideElseAboveOrBelowElseWhereWanted) {
  const struct {
    const char* what;
    Keepouts keepouts;
    Box room;
    Point placed;
  } cases[] = {
      {"nothing in the way", {}, screen, {400, 300}},
      {"a button touching its edge only", {{{496, 300, 536, 340}}, {}}, screen, {400, 300}},
      {"a button over its right part: to the left", {{{470, 290, 510, 330}}, {}}, screen, {374, 300}},
      {"a button over its left part: to the right", {{{390, 290, 430, 330}}, {}}, screen, {430, 300}},
      // a move down costs twice its length: 10 down beats 26 sideways
      {"a thin strip along its top: a little lower", {{{380, 290, 520, 310}}, {}}, screen, {400, 310}},
      {"a row of buttons deep into it: past its nearer end",
       {{{380, 280, 420, 360}, {424, 280, 464, 360}, {468, 280, 508, 360}}, {}}, screen, {508, 300}},
      {"no room on the left: to the right", {{{470, 290, 510, 380}}, {}}, {390, 96, 1024, 768}, {510, 300}},
      {"walled in on every side: it stays", {{{300, 250, 600, 320}}, {}}, {300, 200, 600, 400}, {400, 300}},
      {"another balloon on the left: below the button rather than over the balloon",
       {{{470, 290, 510, 330}}, {{300, 300, 396, 396}}}, screen, {400, 330}},
      {"balloons on both sides: over one rather than over the button",
       {{{470, 290, 510, 380}}, {{150, 200, 400, 500}, {510, 200, 800, 500}}}, {0, 96, 900, 768}, {374, 300}},
  };
  for (const auto& c : cases) {
    const Point placed = clear_place(wanted, c.keepouts, c.room);
    EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << ", " << placed.y;
  }
}

}  // namespace
