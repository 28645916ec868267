// The items ranger on a resort level's desktop, on the packed sample content:
// a press on the litter's picture sends the cleaner, and on a level the robot
// cleans the ranger is not there to take presses.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Widget.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/cue_journal.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using corva::math::Point2;

// Starts a level's desktop, drops one piece of litter on it, and aims cursor events at an opaque
// pixel of that litter's picture. The press is then followed through the cue, the cleaner's new
// walking target and the item's removal. Start has to run before the other helpers, which reach
// the game through the desktop it opens. The chosen level decides the case: one where the control
// must be found, one where the search for it must come back null.
const LevelId seller_cleans{"driftwood-cove", 0};
const LevelId robot_cleans{"lantern-bay", 3};

class ItemsRangerDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    cues.reset();
    GameDesktopFixture::TearDown();
  }

  // Sized as the game screen sizes them: presses land only inside.
  void Start(const LevelId& level) {
    StartGame();
    StartLevel(level);
    root.set_dimensions({1024, 768});
    desktop->set_dimensions({1024, 768});
    cues = std::make_unique<CueJournal>();
    Frame(frame_time);
  }

  logic::Game& game() const { return desktop->game(); }

  // Looks through the desktop's direct children and returns null when none is a ranger, so the
  // same search serves the test that expects it and the one that expects it absent.
  gui::ItemsRangerControl* Ranger() const {
    for (Kite::Widget* widget : desktop->widget().children)
      if (auto* ranger = dynamic_cast<gui::ItemsRangerControl*>(kite::Control::control_of_widget(widget)))
        return ranger;
    return nullptr;
  }

  // A frightened customer leaves its lounge at once, and its litter with it.
  std::shared_ptr<logic::Item> LeaveLitter() {
    const auto lounge = game().buildings().of_kind(logic::building_lounge).front();
    const auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
    customer->scare();
    game().add_action(logic::make_game_action_customer_wants_to_leave(customer, lounge, lounge, 1, 1));
    Frame(frame_time);
    Frame(frame_time);
    logic::ItemSystem& litter = *desktop->item_system();
    // Exactly one item counts; none or several give null, so the later wait for an empty system is
    // about this item alone.
    return litter.size() == 1 ? *litter.begin() : nullptr;
  }

  // Scans the bounds row by row, right and bottom edges excluded, because a corner or the centre
  // of the box may be transparent and would not be hit. Empty when the item has no visual or no
  // pixel answers the hit test.
  static std::optional<Point2<int>> OpaquePixelOf(const logic::Item& item) {
    const auto visual = gui::item_visual_property(item);
    if (!visual) return std::nullopt;
    const auto box = visual->bounds();
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (visual->hit_test({x, y})) return Point2<int>{x, y};
    return std::nullopt;
  }

  std::unique_ptr<CueJournal> cues;
};

TEST_F(ItemsRangerDesktopTest, APressOnTheLitterSendsTheCleaner) {
  Start(seller_cleans);
  gui::ItemsRangerControl* ranger = Ranger();
  ASSERT_NE(ranger, nullptr);
  const auto litter = LeaveLitter();
  ASSERT_NE(litter, nullptr);
  const auto walk = gui::subject_trajectory_controller(*game().cleaner());
  // Stopped first, so that the one target counted after the press is the litter and not a walk
  // already under way.
  walk->stop();
  const std::optional<Point2<int>> pixel = OpaquePixelOf(*litter);
  ASSERT_TRUE(pixel.has_value());

  kite::Input input;
  const auto origin = ranger->absolute_position();
  // The pixel is relative to the ranger while the cursor is absolute, hence the added origin.
  input.set_cursor({origin.x + pixel->x, origin.y + pixel->y});
  kite::PositionEvent move(input, {0, 0});
  EXPECT_TRUE(ranger->do_process_event(move).get());
  EXPECT_EQ(ranger->hovered(), litter);
  kite::SelectPressEvent press(input);
  EXPECT_TRUE(ranger->do_process_event(press).get());
  EXPECT_EQ(cues->count("trash-selected"), 1);
  EXPECT_EQ(walk->targets_count(), 1);
  EXPECT_TRUE(FramesUntil([&] { return desktop->item_system()->size() == 0; }, 30)) << "picked up";
}

TEST_F(ItemsRangerDesktopTest, OnARobotLevelTheRangerIsNotOnTheDesktop) {
  Start(robot_cleans);
  // The cleaner is checked first, so that a missing ranger is put down to the robot and not to a
  // level without a cleaner.
  ASSERT_NE(game().cleaner(), nullptr);
  ASSERT_EQ(game().cleaner()->kind(), logic::cleaner_robot);
  EXPECT_EQ(Ranger(), nullptr);
}

}  // namespace
}  // namespace screens_test
