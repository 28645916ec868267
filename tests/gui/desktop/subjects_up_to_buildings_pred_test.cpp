// The scene's depth order over the obstacle grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/desktop/SubjectsUpToBuildingsPred.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Subject.hpp"

namespace {

using corva::tidewell::gui::BasicRenderer;
using corva::tidewell::gui::ObstaclesMap;
using corva::tidewell::gui::SubjectRenderer;
using corva::tidewell::gui::SubjectsUpToBuildingsPred;

// A scenery renderer (a building, a decor) standing at a point.
class Standing : public BasicRenderer {
 public:
  explicit Standing(int y) : BasicRenderer(scene_layer), y_(y) {}
  bool is_finished() const override { return false; }
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float) override {}
  bool visible_when_paused() const override { return true; }
  corva::math::Point2<int> sort_point() const override { return {5, y_}; }

 private:
  int y_;
};

class Character : public SubjectRenderer {
 public:
  Character(corva::kite::Control& parent, int y)
      : SubjectRenderer(parent, std::make_shared<corva::tidewell::logic::Subject>(), {}), y_(y) {}
  corva::math::Point2<int> sort_point() const override { return {5, y_}; }

 private:
  int y_;
};

// Buildings and decors of one row are equivalent, characters of that row
// come after both, earlier rows first, and a renderer without a base point
// last: every triple obeys a strict weak order, so a sort never misbehaves.
TEST(SubjectsUpToBuildingsPredTest, OrdersByGridRowThenCharactersLastAsAStrictWeakOrder) {
  // Cells of 10 x 10 from a free picture of the screen's size: rows start at y = 0.
  ObstaclesMap map(100, 100);
  auto picture = std::make_shared<Kite::MemoryImage>();
  picture->Create(100, 100);
  std::fill_n(picture->GetBits(), 100 * 100, 0xFF000000u);
  map.create(picture, 10, 10);
  corva::kite::Control parent;
  std::vector<std::unique_ptr<BasicRenderer>> all;
  for (int y : {-1000, 3, 9, 10, 19, 55, INT_MAX, INT_MIN}) {
    all.push_back(std::make_unique<Standing>(y));
    all.push_back(std::make_unique<Standing>(y));
    all.push_back(std::make_unique<Character>(parent, y));
  }
  const SubjectsUpToBuildingsPred before(map);
  for (const auto& a : all) {
    EXPECT_FALSE(before(*a, *a));
    for (const auto& b : all) {
      if (before(*a, *b)) {
        EXPECT_FALSE(before(*b, *a));
      }
      const bool a_b_equivalent = !before(*a, *b) && !before(*b, *a);
      for (const auto& c : all) {
        if (before(*a, *b) && before(*b, *c)) {
          EXPECT_TRUE(before(*a, *c));
        }
        const bool b_c_equivalent = !before(*b, *c) && !before(*c, *b);
        if (a_b_equivalent && b_c_equivalent) {
          EXPECT_TRUE(!before(*a, *c) && !before(*c, *a));
        }
      }
    }
  }
  // One row: a building below the character standing on it, two buildings equal.
  EXPECT_TRUE(before(*all[3], *all[5]));
  EXPECT_FALSE(before(*all[5], *all[3]));
  EXPECT_FALSE(before(*all[3], *all[4]));
  EXPECT_FALSE(before(*all[4], *all[3]));
  // The background far above the grid comes first; no base point comes last.
  EXPECT_TRUE(before(*all[0], *all[3]));
  EXPECT_TRUE(before(*all[17], *all[18]));
}

}  // namespace
