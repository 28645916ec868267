// A balloon wanted over something the player clicks goes to the nearest
// clear place, beside it rather than over or under it; it leaves the people
// on the beach in view where a place near enough does, and keeps the side it
// was moved to while that stays clear.
#include "gui/common/clear_place.hpp"

#include <gtest/gtest.h>

namespace {

using corva::tidewell::gui::clear_place;
using corva::tidewell::gui::Keepouts;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;
using Vector = corva::math::Vector2<int>;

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

// A new place keeps 8 pixels off the people: their pictures change with
// their steps.
TEST(ClearPlace, PeopleStayInViewWhereAPlaceNearEnoughDoes) {
  const struct {
    const char* what;
    Keepouts keepouts;
    Point placed;
  } cases[] = {
      {"a guest under its left part: to the right", {{}, {}, {{390, 290, 430, 400}}}, {438, 300}},
      {"a guest and a balloon beyond it: over the balloon rather than over the guest",
       {{}, {{300, 300, 396, 396}}, {{470, 290, 510, 400}}}, {366, 300}},
      {"a guest beside a button: past the button, clear of both",
       {{{470, 290, 510, 330}}, {}, {{350, 290, 410, 400}}}, {510, 300}},
      {"people all about: over them rather than far off", {{}, {}, {{100, 100, 900, 700}}}, {400, 300}},
      {"people all about and a button: off the button, over the people",
       {{{470, 290, 510, 330}}, {}, {{100, 100, 900, 700}}}, {374, 300}},
      {"a guest reaching only a little into it: it stays", {{}, {}, {{360, 290, 406, 400}}}, {400, 300}},
  };
  for (const auto& c : cases) {
    const Point placed = clear_place(wanted, c.keepouts, screen);
    EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << ", " << placed.y;
  }
}

// A guest walking along under a balloon: the balloon does not swap sides
// between two places as near, nor is it pushed along ahead of the guest.
TEST(ClearPlace, ABalloonMovedOffItsPlaceKeepsItsSideWhileItStaysClear) {
  const Keepouts guest_in_the_middle{{}, {}, {{430, 290, 466, 400}}};
  const Keepouts guest_come_in{{}, {}, {{420, 290, 470, 400}}};
  const struct {
    const char* what;
    Keepouts keepouts;
    Vector kept;
    Box room;
    Point placed;
  } cases[] = {
      {"kept to the right", guest_in_the_middle, {74, 0}, screen, {474, 300}},
      {"kept to the left", guest_in_the_middle, {-74, 0}, screen, {326, 300}},
      {"the kept side blocked by a button: the other side",
       {{{500, 290, 540, 330}}, {}, {{430, 290, 466, 400}}}, {74, 0}, screen, {326, 300}},
      {"its place clear again: back there", {}, {74, 0}, screen, {400, 300}},
      // a guest walking right has come into the balloon it moved right of
      {"the kept side taken by the guest: past it to the other side rather than further along", guest_come_in,
       {20, 0}, screen, {316, 300}},
      {"the other side out of the room: further along", guest_come_in, {20, 0}, {390, 96, 1024, 768}, {478, 300}},
      {"the guest come on into it: past it, farther than a step along", {{}, {}, {{386, 290, 426, 400}}}, {10, 0},
       screen, {282, 300}},
  };
  for (const auto& c : cases) {
    const Point placed = clear_place(wanted, c.keepouts, c.room, c.kept);
    EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << ", " << placed.y;
  }
}

}  // namespace
