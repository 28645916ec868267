// The level's cleaner and the recycle bin on a resort level's desktop, on the
// packed sample content: the seller, the woman or the robot as the level and
// the player's upgrades say, each with its views; trash cleaned and carried
// to the bin, its lounge open again, the beach's money for garbage; and the
// bin's click that sends the seller.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/PerkModifiers.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"
#include "gui/controllers/CleaningSellerNavigatorProperty.hpp"
#include "gui/controllers/CleaningWomanNavigatorProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/cue_journal.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using corva::math::Point2;

const LevelId seller_cleans{"driftwood-cove", 0};
const LevelId woman_cleans{"driftwood-cove", 3};
const LevelId robot_cleans{"lantern-bay", 3};

class CleanerDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    cues.reset();
    GameDesktopFixture::TearDown();
  }

  // The level as the game screen starts it, sized to the screen.
  // own_robot: whether the player owns the beach's robot (the sample's robot
  // level has the player buy it when the beach starts).
  void StartCleanerLevel(const LevelId& level, bool own_robot) {
    StartGame();
    ChooseLevel(level);
    OwnRobot(level.beach, own_robot);
    MakeDesktop();
    root.set_dimensions({1024, 768});
    desktop->set_position({0, 0});
    desktop->set_dimensions(root.dimensions());
    desktop->start_level();
    cues = std::make_unique<CueJournal>();
    Frame(frame_time);
  }

  // Every building upgrade of the beach stays as it is but the robot's.
  void OwnRobot(const std::string& beach, bool owned) {
    if ((campaign()->building_upgrade(beach, logic::building_robot) >= 0) == owned) return;
    const auto& upgrades = session().beach(beach)->buildings_upgrades();
    std::vector<int> owned_upgrades;
    for (int kind = 0; kind < logic::building_kind_count; ++kind)
      owned_upgrades.push_back(campaign()->building_upgrade(beach, logic::BuildingKind(kind)));
    owned_upgrades[logic::building_robot] = owned ? 0 : -1;
    campaign()->reset_beach_buildings(beach);
    for (int kind = 0; kind < logic::building_kind_count; ++kind)
      if (owned_upgrades[kind] >= 0)
        campaign()->add_building_upgrade(beach,
                                         upgrades.building_upgrade(logic::BuildingKind(kind), owned_upgrades[kind]));
  }

  logic::Game& game() const { return desktop->game(); }
  int garbage_money() const { return session().beach(session().current_beach_id())->money_for_garbage(); }

  std::shared_ptr<logic::Building> Lounge() const {
    const auto lounges = game().buildings().of_kind(logic::building_lounge);
    return lounges.empty() ? nullptr : lounges.front();
  }

  // A served customer leaves its lounge, closed until its trash is cleaned.
  std::shared_ptr<logic::Item> LitterOn(const std::shared_ptr<logic::Building>& lounge) {
    lounge->clear_ready();
    const auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
    customer->scare();
    game().add_action(logic::make_game_action_customer_wants_to_leave(customer, lounge, lounge, 1, 1));
    Frame(frame_time);
    const logic::ItemSystem& lying = *desktop->item_system();
    return lying.size() == 1 ? *lying.begin() : nullptr;
  }

  std::shared_ptr<gui::RecycleBinControl> Bin() const {
    for (const auto& renderer : Renderers())
      if (auto bin = std::dynamic_pointer_cast<gui::RecycleBinControl>(renderer)) return bin;
    return nullptr;
  }

  void ClickBin() {
    const auto bin = Bin();
    const kite::Control::Point at = bin->absolute_position();
    input.set_cursor({at.x + 5, at.y + 5});
    kite::PositionEvent move(input, {0, 0});
    bin->do_process_event(move);
    kite::SelectPressEvent press(input);
    bin->do_process_event(press);
    kite::SelectReleaseEvent release(input);
    bin->do_process_event(release);
  }

  static bool Near(const logic::Subject& subject, const Point2<int>& point) {
    return std::abs(subject.position().x - static_cast<float>(point.x)) <= 7.0f &&
           std::abs(subject.position().y - static_cast<float>(point.y)) <= 7.0f;
  }

  static bool Standing(const logic::Subject& subject) {
    return gui::subject_trajectory_controller(subject)->targets_empty();
  }

  static bool Carries(const logic::Subject& subject, const std::string& name) {
    return subject.items().find(name) != nullptr;
  }

  std::unique_ptr<CueJournal> cues;
  kite::Input input;
};

// --- Who cleans, with which views ------------------------------------------------

// The seller keeps the views he has and only gains the navigator: no second
// renderer; the bin stays his to click.
TEST_F(CleanerDesktopTest, TheSellerCleansWithTheViewsHeHas) {
  StartCleanerLevel(seller_cleans, false);
  const std::shared_ptr<logic::Cleaner>& cleaner = game().cleaner();
  ASSERT_EQ(cleaner, std::static_pointer_cast<logic::Cleaner>(game().seller()));
  EXPECT_NE(std::dynamic_pointer_cast<gui::CleaningSellerNavigatorProperty>(gui::cleaner_navigator_property(*cleaner)),
            nullptr);
  const int towers = game().buildings().count_of_kind(logic::building_tower);
  EXPECT_EQ(CountOf<gui::SubjectRenderer>(), 1 + towers) << "the seller's (and the rescuer's)";
  EXPECT_EQ(gui::subject_common_property(*cleaner)->fake_animation_controller(), nullptr);
  ASSERT_NE(Bin(), nullptr);
  EXPECT_TRUE(Bin()->is_enabled());
}

// The woman stands at her parking position at her speed, drawn by her own
// renderer with her idle animation; the bin is not the player's to click.
TEST_F(CleanerDesktopTest, TheWomanStandsAtHerParkingWithHerOwnViews) {
  StartCleanerLevel(woman_cleans, false);
  const std::shared_ptr<logic::Cleaner>& woman = game().cleaner();
  ASSERT_NE(woman, nullptr);
  ASSERT_EQ(woman->kind(), logic::cleaner_woman);
  EXPECT_NE(std::dynamic_pointer_cast<gui::CleaningWomanNavigatorProperty>(gui::cleaner_navigator_property(*woman)),
            nullptr);
  EXPECT_TRUE(Near(*woman, {24, 480}));
  EXPECT_TRUE(Standing(*woman));
  const auto common = gui::subject_common_property(*woman);
  EXPECT_FLOAT_EQ(common->speed(), session().perk_modifiers().cleaner_woman_speed(150.0f));
  EXPECT_NE(common->fake_animation_controller(), nullptr);
  const auto renderer = common->renderer().lock();
  ASSERT_NE(renderer, nullptr);
  bool managed = false;
  for (const auto& drawn : Renderers()) managed |= drawn == renderer;
  EXPECT_TRUE(managed);
  const auto drawn = renderer->bounds();
  EXPECT_GT(drawn.right - drawn.left, 0) << "her pictures are loaded";
  EXPECT_FALSE(Bin()->is_enabled());
}

// A robot level of a player without the robot has no cleaner: the level
// plays on and the bin stays enabled.
TEST_F(CleanerDesktopTest, WithoutTheRobotNobodyCleansAndTheBinStaysEnabled) {
  StartCleanerLevel(robot_cleans, false);
  EXPECT_EQ(game().cleaner(), nullptr);
  EXPECT_TRUE(Bin()->is_enabled());
  ASSERT_NE(LitterOn(Lounge()), nullptr);
  FramesUntil([] { return false; }, 2);
  EXPECT_EQ(desktop->item_system()->size(), 1u) << "nobody takes it";
}

// --- Trash cleaned and thrown away --------------------------------------------------

// The robot goes by itself to new trash, cleans it, and the lounge opens in
// the very frame the robot takes the trash in hand; then it empties itself
// at the bin, which pays the beach's money for garbage, and goes home.
TEST_F(CleanerDesktopTest, TheRobotCleansByItselfAndTheLoungeOpensWhenItIsCleaned) {
  StartCleanerLevel(robot_cleans, true);
  const std::shared_ptr<logic::Cleaner>& robot = game().cleaner();
  ASSERT_NE(robot, nullptr);
  ASSERT_EQ(robot->kind(), logic::cleaner_robot);
  EXPECT_FALSE(Bin()->is_enabled());
  const auto navigator =
      std::dynamic_pointer_cast<gui::CleaningRobotNavigatorProperty>(gui::cleaner_navigator_property(*robot));
  ASSERT_NE(navigator, nullptr);
  const auto lounge = Lounge();
  const int money = campaign()->money();
  ASSERT_NE(LitterOn(lounge), nullptr);
  EXPECT_FALSE(navigator->is_idle()) << "on its way";
  const auto drawn = gui::subject_common_property(*robot)->renderer().lock()->bounds();
  EXPECT_GT(drawn.right - drawn.left, 0) << "its pictures are loaded";

  bool opened_with_trash_in_hand = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (!lounge->is_ready()) return false;
        opened_with_trash_in_hand = Carries(*robot, "trash");
        return true;
      },
      30));
  EXPECT_TRUE(opened_with_trash_in_hand);
  EXPECT_EQ(desktop->item_system()->size(), 0u) << "off the sand";
  EXPECT_EQ(cues->count("cleaner-robot-reached-trash"), 1);

  ASSERT_TRUE(FramesUntil([&] { return !Carries(*robot, "trash"); }, 30)) << "thrown away";
  EXPECT_EQ(campaign()->money(), money + garbage_money());
  EXPECT_EQ(cues->count("cleaner-reached-recycle-bin"), 1);
  EXPECT_TRUE(Bin()->is_animation_playing());
  EXPECT_TRUE(FramesUntil([&] { return navigator->is_idle(); }, 30)) << "home again";
  EXPECT_TRUE(Near(*robot, {960, 700}));
}

// A click on the trash's balloon sends the woman; she cleans it, carries it
// to the bin and walks back to her parking position.
TEST_F(CleanerDesktopTest, TheWomanCleansClickedTrashAndTakesItToTheBin) {
  StartCleanerLevel(woman_cleans, false);
  const std::shared_ptr<logic::Cleaner>& woman = game().cleaner();
  const auto lounge = Lounge();
  const int money = campaign()->money();
  const auto litter = LitterOn(lounge);
  ASSERT_NE(litter, nullptr);
  Frame(frame_time);
  desktop->items_balloon_controller().balloon_of(litter)->click();
  ASSERT_TRUE(FramesUntil([&] { return Carries(*woman, "trash"); }, 30)) << "cleaned";
  EXPECT_TRUE(lounge->is_ready());
  EXPECT_EQ(cues->count("cleaner-reached-trash"), 1);
  ASSERT_TRUE(FramesUntil([&] { return !Carries(*woman, "trash"); }, 30)) << "thrown away";
  EXPECT_EQ(campaign()->money(), money + garbage_money());
  EXPECT_TRUE(FramesUntil([&] { return Standing(*woman) && Near(*woman, {24, 480}); }, 30)) << "home again";
}

// Trash gone before its cleaning (the level cleared it) gives the cleaner
// nothing and opens no lounge.
TEST_F(CleanerDesktopTest, VanishedTrashChangesNothing) {
  StartCleanerLevel(woman_cleans, false);
  const std::shared_ptr<logic::Cleaner>& woman = game().cleaner();
  const auto lounge = Lounge();
  std::weak_ptr<logic::Item> gone = LitterOn(lounge);
  ASSERT_FALSE(gone.expired());
  desktop->item_system()->remove_unretained();
  ASSERT_TRUE(gone.expired());
  gui::cleaner_navigator_property(*woman)->clean_trash(gone);
  FramesUntil([] { return false; }, 2);
  EXPECT_TRUE(woman->items().empty());
  EXPECT_FALSE(lounge->is_ready());
}

// Every piece of trash the desktop lays knows its lounge; a cleaned piece
// that does not is a fault of the program, reported as such.
TEST_F(CleanerDesktopTest, CleanedTrashWithoutItsLoungeIsReported) {
  StartCleanerLevel(woman_cleans, false);
  const auto stray = std::make_shared<logic::Item>("trash");
  gui::cleaner_navigator_property(*game().cleaner())->clean_trash(stray);
  try {
    FramesUntil([] { return false; }, 2);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Set TrashProperty at first"), std::string::npos) << error.what();
  }
}

// --- The bin's click --------------------------------------------------------------

// A seller standing idle with only his own permanent items has nothing to
// throw away: the click sends him nowhere.
TEST_F(CleanerDesktopTest, AClickOnTheBinWithNothingToThrowAwayDoesNothing) {
  StartCleanerLevel(seller_cleans, false);
  const std::shared_ptr<logic::Seller>& seller = game().seller();
  // A seller held by a timed action (his welcome at the start) has business
  // at the bin; once it is over he has none.
  ASSERT_TRUE(FramesUntil([&] { return !seller->is_held(); }, 10));
  gui::subject_trajectory_controller(*seller)->stop();
  ClickBin();
  EXPECT_TRUE(Standing(*seller));
}

// With trash in hand the seller walks to the bin's ground point; there the
// bin takes it, the beach pays for it, the bin flaps its lid and the seller
// is parked. Without trash he earns nothing, but the bin still sounds.
TEST_F(CleanerDesktopTest, TheSellerEmptiesHisHandsAtTheBinForTheGarbageMoney) {
  StartCleanerLevel(seller_cleans, false);
  const std::shared_ptr<logic::Seller>& seller = game().seller();
  const auto walk = gui::subject_trajectory_controller(*seller);
  const struct {
    const char* carried;
    int paid;
  } cases[] = {{"trash", 1}, {"juice", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carried);
    walk->stop();
    const auto item = std::make_shared<logic::Item>(c.carried);
    corva::tidewell::logic::add_property<logic::ItemNormalProperty>(item);
    ASSERT_NE(game().copy_item_to(item, *seller), nullptr);
    const int money = campaign()->money();
    const int sounded = cues->count("cleaner-reached-recycle-bin");
    ClickBin();
    ASSERT_EQ(walk->targets_count(), 1);
    const Point2<int> target = walk->target(0);
    EXPECT_TRUE(std::abs(target.x - Bin()->sort_point().x) < 10 && std::abs(target.y - Bin()->sort_point().y) < 10)
        << "the cell of the bin's ground point";
    ASSERT_TRUE(FramesUntil([&] { return cues->count("cleaner-reached-recycle-bin") > sounded; }, 30)) << "arrived";
    EXPECT_TRUE(Near(*seller, Bin()->sort_point()));
    EXPECT_EQ(campaign()->money(), money + c.paid * garbage_money());
    EXPECT_FALSE(Carries(*seller, "trash"));
    EXPECT_TRUE(Bin()->is_animation_playing());
    EXPECT_TRUE(Standing(*seller)) << "parked where he is: the sample game does not send him to an idle spot";
    if (const auto kept = seller->items().find(c.carried)) seller->items().remove(kept);
  }
}

}  // namespace
}  // namespace screens_test
