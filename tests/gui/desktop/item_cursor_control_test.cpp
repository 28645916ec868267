// The search level's cursor: the animation chosen by name becomes the custom
// cursor's picture (loaded once per name, a name without an animation changes
// nothing), moves over the scene switch between the custom cursor and the
// pointer depending on whether another control took them, and the picture
// goes with the control.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/desktop/ItemCursorControl.hpp"

namespace corva::tidewell::gui {
namespace {

constexpr const char* cursor_path = "root/game-searching/cursor-control";
constexpr int pointer = ItemCursorControl::standard_cursor;
constexpr int custom = ItemCursorControl::custom_cursor;
constexpr int hand = 1;

class ItemCursorControlTest : public loader_test::LoaderTest {
 protected:
  ItemCursorControlTest()
      : LoaderTest(
            "<game-searching><cursor-control position=\"0; 0\" dimensions=\"400; 300\"><cursors>"
            "<hand-normal path=\"cursors/hand-normal.a3d\"/>"
            "<hand-take path=\"cursors/hand-take.a3d\"/>"
            "<lantern path=\"cursors/lantern.a3d\"/>"
            "<no-path path=\"\"/>"
            "</cursors></cursor-control></game-searching>") {
    loader_test::write_animation_file(folder.path() + "/data/cursors/hand-normal.a3d");
    loader_test::write_animation_file(folder.path() + "/data/cursors/hand-take.a3d");
    cursor.emplace(cursor_path, screens);
    cursor->set_position({0, 0});
    cursor->set_dimensions({400, 300});
  }

  std::shared_ptr<Kite::BaseCursorDrawer> custom_picture() const { return app.cursorDrawers[custom]; }

  // A move to the point, taken first by another control when caught.
  void move_to(math::Point2<int> point, bool caught) {
    input.set_cursor(point);
    kite::PositionEvent move(input, {0, 0});
    if (caught) move.set_processed_by(&other);
    EXPECT_FALSE(cursor->process_event(move).get());
  }

  kite::ScreenSystem screens{nullptr, nullptr};
  kite::Input input;
  kite::Control other;
  std::optional<ItemCursorControl> cursor;
};

TEST_F(ItemCursorControlTest, ANamedCursorBecomesTheCustomPictureAndTheSameNameLoadsNothing) {
  cursor->set_cursor("hand-normal");
  const auto normal = custom_picture();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(cursor->cursor_name(), "hand-normal");

  cursor->set_cursor("hand-normal");
  EXPECT_EQ(custom_picture(), normal);

  cursor->set_cursor("hand-take");
  EXPECT_NE(custom_picture(), normal);
  EXPECT_EQ(cursor->cursor_name(), "hand-take");
}

TEST_F(ItemCursorControlTest, ANameWithoutAnAnimationChangesNothingAndIsTriedAgain) {
  cursor->set_cursor("hand-normal");
  const auto normal = custom_picture();
  for (const char* name : {"lantern", "no-path", "not-in-the-skin"}) {
    cursor->set_cursor(name);
    EXPECT_EQ(custom_picture(), normal) << name;
    EXPECT_EQ(cursor->cursor_name(), "hand-normal") << name;
  }

  loader_test::write_animation_file(folder.path() + "/data/cursors/lantern.a3d");
  cursor->set_cursor("lantern");
  EXPECT_EQ(cursor->cursor_name(), "lantern");
  EXPECT_NE(custom_picture(), normal);
}

TEST_F(ItemCursorControlTest, TakenMovesShowThePointerAndFreeMovesTheCustomCursor) {
  cursor->activate();
  ASSERT_EQ(screens.cursor(), custom);

  move_to({399, 299}, false);
  EXPECT_EQ(screens.cursor(), custom);
  move_to({10, 10}, true);
  EXPECT_EQ(screens.cursor(), pointer);
  move_to({400, 10}, false);  // outside: nothing changes
  EXPECT_EQ(screens.cursor(), pointer);
  move_to({10, 10}, false);
  EXPECT_EQ(screens.cursor(), custom);
}

// The pointer replaces only the control's own cursor: another control's
// cursor stays, and the next free move still brings the custom one back.
TEST_F(ItemCursorControlTest, ATakenMoveLeavesAnotherControlsCursor) {
  screens.set_cursor(hand);
  move_to({10, 10}, true);
  EXPECT_EQ(screens.cursor(), hand);
  move_to({10, 10}, true);
  EXPECT_EQ(screens.cursor(), hand);
  move_to({10, 10}, false);
  EXPECT_EQ(screens.cursor(), custom);
}

TEST_F(ItemCursorControlTest, TheControlTakesMovesOnlyAndItsPictureGoesWithIt) {
  kite::SelectPressEvent press(input);
  kite::PositionEvent move(input, {0, 0});
  EXPECT_FALSE(cursor->catch_event(press).get());
  EXPECT_TRUE(cursor->catch_event(move).get());

  cursor->set_cursor("hand-normal");
  cursor->activate();
  cursor->reset_cursor();
  EXPECT_EQ(screens.cursor(), pointer);
  cursor.reset();
  EXPECT_EQ(custom_picture(), nullptr);
}

}  // namespace
}  // namespace corva::tidewell::gui
