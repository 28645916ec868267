// The desktop of a resort level on the packed sample content: its assembly
// from the level's descriptors, the order of a frame, its keys and the end
// of a level through the mission-over animation.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

class GameDesktopTest : public GameDesktopFixture {};

// Every resort level of both beaches is assembled from its descriptors: each
// building has its view, umbrellas hang on their lounges, the rescuer stands
// at the tower from the first frame on, and the level is played inside an
// open transaction.
TEST_F(GameDesktopTest, EverySampleLevelIsAssembledWithItsViews) {
  StartGame();
  for (const std::string beach : {"driftwood-cove", "lantern-bay"}) {
    for (unsigned index = 0; index < session().levels_size(beach); ++index) {
      if (session().level(beach, index).kind() != 0) continue;
      SCOPED_TRACE(beach + " level " + std::to_string(index));
      if (profile->is_transaction_opened()) profile->rollback_transaction();
      StartLevel({beach, index});
      ASSERT_TRUE(desktop->is_started());
      EXPECT_TRUE(profile->is_transaction_opened());
      logic::Buildings& buildings = desktop->game().buildings();
      ASSERT_GT(buildings.size(), 0);
      int umbrellas = 0;
      for (const auto& building : buildings) {
        EXPECT_NE(gui::building_common_property(*building), nullptr) << building->name();
        EXPECT_FALSE(gui::obj_renderer(*building).expired()) << building->name();
        umbrellas += !gui::building_common_property(*building)->umbrella_renderer().expired();
      }
      EXPECT_EQ(CountOf<gui::UmbrellaRenderer>(), umbrellas);
      const int subjects_before = CountOf<gui::SubjectRenderer>();
      Frame();
      const bool has_tower = buildings.count_of_kind(logic::building_tower) > 0;
      const auto& cleaner = desktop->game().cleaner();
      const bool has_own_cleaner = cleaner && cleaner->kind() != logic::cleaner_seller;
      EXPECT_EQ(CountOf<gui::SubjectRenderer>() - subjects_before, (has_tower ? 1 : 0) + (has_own_cleaner ? 1 : 0))
          << "the rescuer's and the cleaner's views";
      if (has_tower) {
        EXPECT_NE(gui::subject_common_property(*desktop->game().rescuer()), nullptr);
      }
      desktop.reset();
    }
  }
}

// The game-started action queued by the start reaches the views only with
// the next frame: the rescuer and the cleaning woman appear then, not
// before (the seller stands there from the start).
TEST_F(GameDesktopTest, ActionsQueuedByTheStartAreDispatchedByTheNextFrame) {
  StartGame();
  StartLevel({"lantern-bay", 1});
  ASSERT_GT(desktop->game().buildings().count_of_kind(logic::building_tower), 0) << "the level has a rescue tower";
  EXPECT_EQ(CountOf<gui::SubjectRenderer>(), 1);
  EXPECT_EQ(desktop->game().actions_count(), 1);
  Frame();
  EXPECT_EQ(CountOf<gui::SubjectRenderer>(), 3);
}

// Paused, the frame runs nothing: the game's clock does not move.
TEST_F(GameDesktopTest, APausedLevelIsNotUpdated) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  Frame();
  desktop->pause();
  desktop->pause();
  const float before = desktop->mission()->elapsed_time();
  desktop->update();
  desktop->resume();
  desktop->update();
  EXPECT_EQ(desktop->mission()->elapsed_time(), before);
  EXPECT_TRUE(desktop->is_paused()) << "two pauses need two resumes";
  desktop->resume();
  EXPECT_FALSE(desktop->is_paused());
}

// A completed mission ends the level once its mission-over animation has
// played: complete within the time limit.
TEST_F(GameDesktopTest, ACompletedMissionEndsTheLevelAfterTheMissionOverAnimation) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  Frame();
  desktop->mission()->complete();
  for (int frame = 0; frame < 1000 && completed == 0; ++frame) Frame(0.05f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  for (int frame = 0; frame < 100; ++frame) Frame(0.05f);
  EXPECT_EQ(completed, 1) << "the level ends once";
}

// Before the start nothing reacts; after it Escape asks for the break menu
// only when someone listens, and Space asks for the pause without taking
// the key.
TEST_F(GameDesktopTest, KeysReachTheirHandlersOnlyOnAStartedLevel) {
  StartGame();
  ChooseLevel({"driftwood-cove", 0});
  MakeDesktop();
  int breaks = 0, pauses = 0;
  desktop->set_pause_handler([&] { ++pauses; });
  corva::kite::Input input;
  corva::kite::KeyPressEvent escape(input, 27, false), space(input, 32, false);
  EXPECT_FALSE(desktop->do_process_event(escape).get());
  desktop->start_level();
  EXPECT_FALSE(desktop->do_process_event(escape).get()) << "no break handler";
  desktop->set_break_handler([&] { ++breaks; });
  EXPECT_TRUE(desktop->do_process_event(escape).get());
  EXPECT_FALSE(desktop->do_process_event(space).get());
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(pauses, 1);
}

// A mission that runs out of time ends the level as failed.
TEST_F(GameDesktopTest, AMissionOutOfTimeFailsTheLevel) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  for (int frame = 0; frame < 20000 && completed + failed == 0; ++frame) Frame(0.1f);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
}

// The arrows tune the seller's walking speed a step at a time; it never
// drops below a step, where the seller would stand still for good.
TEST_F(GameDesktopTest, TheArrowsChangeTheSellersSpeedButNeverStopTheSeller) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  const auto property = gui::add_subject_common_property(std::shared_ptr<logic::Subject>(desktop->game().seller()));
  property->set_speed(2);
  corva::kite::Input input;
  corva::kite::KeyPressEvent up(input, 38, false), down(input, 40, false);
  EXPECT_TRUE(desktop->do_process_event(up).get());
  EXPECT_EQ(property->speed(), 3);
  for (int i = 0; i < 4; ++i) desktop->do_process_event(down);
  EXPECT_EQ(property->speed(), 1);
}

// A payment below 1 changes nothing; the money bonus multiplies what is paid
// paid to the player.
TEST_F(GameDesktopTest, PaymentsOfOneOrMoreReachThePlayer) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  const int money = campaign()->money();
  desktop->add_money(0, {100, 100});
  desktop->add_money(-5, {100, 100});
  EXPECT_EQ(campaign()->money(), money);
  desktop->add_money(7, {100, 100});
  EXPECT_EQ(campaign()->money(), money + 7);
}

// Records the kinds it hears; may add a listener at its first action, and
// reports itself finished once it has heard the given number.
class Recorder : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction& action) override {
    kinds.push_back(action.kind());
    if (on_first) std::exchange(on_first, nullptr)();
  }
  bool is_finished() override { return finish_after > 0 && static_cast<int>(kinds.size()) >= finish_after; }

  std::vector<int> kinds;
  std::function<void()> on_first;
  int finish_after = 0;
};

// A listener added while an action is handed round hears that action too
// (it joins the end of the list) and every later one; a finished one hears
// nothing after the frame that drops it, and the others keep their order.
TEST_F(GameDesktopTest, ListenersAddedOrFinishedDuringADispatch) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  auto first = std::make_shared<Recorder>(), late = std::make_shared<Recorder>(), last = std::make_shared<Recorder>();
  first->on_first = [&] { desktop->add_listener(late); };
  first->finish_after = 1;
  desktop->add_listener(first);
  desktop->add_listener(last);
  Frame();
  desktop->game().add_action(logic::GameAction(logic::mission_almost_over, nullptr));
  Frame();
  EXPECT_EQ(first->kinds, (std::vector<int>{logic::game_started}));
  EXPECT_EQ(last->kinds, (std::vector<int>{logic::game_started, logic::mission_almost_over}));
  EXPECT_EQ(late->kinds, (std::vector<int>{logic::game_started, logic::mission_almost_over}));
}

}  // namespace
}  // namespace screens_test
