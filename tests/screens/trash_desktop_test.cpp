// Buildings and trash on a resort level's desktop, on the packed sample
// content: which buildings a click can pick, the trash a customer leaves on
// its lounge with the balloon over it, the click on that balloon that sends
// the level's cleaner, and the lounge that opens again.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "logic/BonusKind.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/DisableTrashBonus.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/cue_journal.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;

const LevelId seller_cleans{"driftwood-cove", 0};
// The level's cleaner is the robot, when the player owns one.
const LevelId robot_cleans{"lantern-bay", 3};
const std::string trash_skin = "root/game/trash-on-lounge";

class TrashDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    cues.reset();
    GameDesktopFixture::TearDown();
  }

  void StartTrashLevel(const LevelId& level = seller_cleans) {
    StartGame();
    StartLevel(level);
    cues = std::make_unique<CueJournal>();
    Frame(frame_time);
  }

  logic::Game& game() const { return desktop->game(); }
  logic::ItemSystem& trash() const { return *desktop->item_system(); }
  const gui::ItemsBalloonController& balloons() const { return desktop->items_balloon_controller(); }

  std::shared_ptr<logic::Building> Lounge() const {
    const auto lounges = game().buildings().of_kind(logic::building_lounge);
    return lounges.empty() ? nullptr : lounges.front();
  }

  // A customer who leaves the lounge after being served that many times:
  // one frightened off, who runs at once, so that the trash step follows
  // in the same frame.
  void LeaveLounge(const std::shared_ptr<logic::Building>& lounge, int orders_served) {
    const auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
    customer->scare();
    game().add_action(
        logic::make_game_action_customer_wants_to_leave(customer, lounge, lounge, orders_served, orders_served));
    Frame(frame_time);
  }

  std::shared_ptr<logic::Item> OnlyTrash() const {
    return trash().size() == 1 ? *trash().begin() : nullptr;
  }

  void EditTrashSkin(const std::string& attribute, const std::string& value) {
    kite::KitePropertyHolder(trash_skin, kite::common_property_manager_id).value_text(attribute, "");
    kite::common_property_manager()->find_properties(trash_skin)->find_property(attribute)->set_value(value);
  }

  std::unique_ptr<CueJournal> cues;
};

// Lounges, the cloakroom, the tower, the food influence and the robot's
// station take no clicks; every other building is picked by its own
// picture (the sample content ships no masks), mirrored as it is drawn.
TEST_F(TrashDesktopTest, OnlyBuildingsWithItemsArePickedByTheirPicture) {
  StartTrashLevel();
  const std::set<logic::BuildingKind> unpicked = {logic::building_cloakroom, logic::building_lounge,
                                                  logic::building_tower, logic::building_food_influence,
                                                  logic::building_robot};
  int picked = 0;
  for (const auto& building : game().buildings()) {
    const auto selector = gui::obj_selector_property(*building);
    if (unpicked.count(building->kind())) {
      EXPECT_EQ(selector, nullptr) << building->name();
      continue;
    }
    ASSERT_NE(selector, nullptr) << building->name();
    ++picked;
    const auto view = gui::building_common_property(*building);
    EXPECT_EQ(selector->animation().lock(), view->animation()->animation()) << building->name();
    EXPECT_EQ(selector->is_mirrored(), view->animation()->mirrored()) << building->name();
  }
  EXPECT_GT(picked, 0) << "the level has a shop or a ride";
}

// A served customer leaves one piece of litter centred on its lounge
// (whole-pixel halves: the can, 23 by 29, lies 11 left and 14 up), marked
// as the lounge's, with a balloon over it; the lounge stays closed.
TEST_F(TrashDesktopTest, AServedCustomerLeavesTrashOnItsClosedLounge) {
  StartTrashLevel();
  EditTrashSkin("n_images", "1");
  EditTrashSkin("offset", "0; 0");
  const auto lounge = Lounge();
  ASSERT_NE(lounge, nullptr);
  lounge->clear_ready();
  LeaveLounge(lounge, 2);

  const auto litter = OnlyTrash();
  ASSERT_NE(litter, nullptr);
  EXPECT_EQ(litter->name(), "trash");
  const auto visual = gui::item_visual_property(*litter);
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(visual->image_name(), "Trash/litter-0");
  ASSERT_EQ(visual->image()->GetWidth(), 23);
  ASSERT_EQ(visual->image()->GetHeight(), 29);
  EXPECT_EQ(litter->position().x, lounge->position().x - 11);
  EXPECT_EQ(litter->position().y, lounge->position().y - 14);
  ASSERT_NE(gui::item_trash_property(*litter), nullptr);
  EXPECT_EQ(gui::item_trash_property(*litter)->building().lock(), lounge);
  EXPECT_FALSE(lounge->is_ready()) << "closed until the trash is cleaned";

  Frame(frame_time);
  EXPECT_EQ(balloons().balloon_count(), 1);
  EXPECT_NE(balloons().balloon_of(litter), nullptr);
}

// The skin's offset moves the litter from the lounge's centre.
TEST_F(TrashDesktopTest, TheSkinOffsetMovesTheTrash) {
  StartTrashLevel();
  EditTrashSkin("n_images", "1");
  EditTrashSkin("offset", "5; -7");
  const auto lounge = Lounge();
  LeaveLounge(lounge, 1);
  const auto litter = OnlyTrash();
  ASSERT_NE(litter, nullptr);
  EXPECT_EQ(litter->position().x, lounge->position().x - 11 + 5);
  EXPECT_EQ(litter->position().y, lounge->position().y - 14 - 7);
}

// The picture is drawn among the first n_images: with one always the
// first, with three each of the three and never a fourth; the packed
// content has four.
TEST_F(TrashDesktopTest, ThePictureIsDrawnAmongTheFirstNImages) {
  StartTrashLevel();
  const auto lounge = Lounge();
  const struct {
    const char* n_images;
    std::set<std::string> pictures;
  } cases[] = {{"1", {"Trash/litter-0"}},
               {"3", {"Trash/litter-0", "Trash/litter-1", "Trash/litter-2"}},
               {"4", {"Trash/litter-0", "Trash/litter-1", "Trash/litter-2", "Trash/litter-3"}}};
  for (const auto& c : cases) {
    EditTrashSkin("n_images", c.n_images);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
      LeaveLounge(lounge, 1);
      for (const auto& litter : trash()) seen.insert(gui::item_visual_property(*litter)->image_name());
      trash().remove_unretained();
    }
    EXPECT_EQ(seen, c.pictures) << "n_images " << c.n_images;
  }
}

// A skin without trash pictures (a count of 0 or below) leaves no trash,
// instead of asking for picture -1, and the lounge opens again.
TEST_F(TrashDesktopTest, NoPicturesToDrawFromLeaveNoTrash) {
  StartTrashLevel();
  const auto lounge = Lounge();
  for (const char* count : {"0", "-2"}) {
    EditTrashSkin("n_images", count);
    lounge->clear_ready();
    LeaveLounge(lounge, 1);
    EXPECT_EQ(trash().size(), 0u) << count;
    EXPECT_TRUE(lounge->is_ready()) << count;
  }
}

// Nothing ordered, nothing left: the lounge is free again at once.
TEST_F(TrashDesktopTest, NoOrdersNoTrashAndTheLoungeOpensAtOnce) {
  StartTrashLevel();
  const auto lounge = Lounge();
  lounge->clear_ready();
  LeaveLounge(lounge, 0);
  EXPECT_EQ(trash().size(), 0u);
  EXPECT_TRUE(lounge->is_ready());
}

// While the disable-trash bonus runs, each leaving customer pays the
// beach's money for garbage instead, and the lounge opens again; once the
// bonus has gone, trash is left again.
TEST_F(TrashDesktopTest, WhileTrashIsDisabledLeaversPayForGarbage) {
  StartTrashLevel();
  const auto bonus = std::make_shared<logic::DisableTrashBonus>(
      std::make_shared<logic::CustomerBonusProperty>(logic::bonus::bonus_disable_trash, nullptr));
  game().add_action(logic::make_game_action_bonus_appeared(bonus));
  Frame(frame_time);
  const int garbage = session().beach(seller_cleans.beach)->money_for_garbage();
  ASSERT_GT(garbage, 0);
  const auto lounge = Lounge();
  const int before = campaign()->money();
  for (int customer = 1; customer <= 2; ++customer) {
    lounge->clear_ready();
    LeaveLounge(lounge, 1);
    EXPECT_EQ(campaign()->money(), before + customer * garbage);
    EXPECT_TRUE(lounge->is_ready());
  }
  EXPECT_EQ(trash().size(), 0u);

  game().add_action(logic::make_game_action_bonus_disappeared(bonus));
  Frame(frame_time);
  LeaveLounge(lounge, 1);
  EXPECT_EQ(trash().size(), 1u);
  EXPECT_EQ(campaign()->money(), before + 2 * garbage);
}

// Once the mission is over, leaving customers leave nothing behind.
TEST_F(TrashDesktopTest, NoTrashOnceTheMissionIsOver) {
  StartTrashLevel();
  desktop->mission()->complete();
  Frame(frame_time);
  Frame(frame_time);
  LeaveLounge(Lounge(), 1);
  EXPECT_EQ(trash().size(), 0u);
}

// A customer who is not frightened off leaves its trash once it has waved
// goodbye, as it sets off for the shower.
TEST_F(TrashDesktopTest, TheGoodbyeEndsWithTheTrashStep) {
  StartTrashLevel();
  const auto lounge = Lounge();
  const auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  game().add_object(customer);
  game().add_action(logic::make_game_action_customer_appeared(customer));
  Frame(frame_time);
  const auto common = gui::subject_common_property(*customer);
  ASSERT_NE(common, nullptr) << "the customer has its views";
  // Seated customers walk freely, off the walkway.
  common->set_trajectory_controller(
      std::make_shared<gui::SubjectTrajectoryWaveController>(customer, &desktop->level_maps().obstacles_map()));
  game().add_action(logic::make_game_action_customer_wants_to_leave(customer, lounge, lounge, 1, 1));
  EXPECT_TRUE(FramesUntil([&] { return trash().size() == 1; }, 10));
  EXPECT_GT(common->trajectory_controller()->targets_count(), 0) << "off to the shower";
}

// A click on the balloon sends the seller, who cleans on this level, to the
// middle of the litter with the cue; the seller takes it off the sand.
TEST_F(TrashDesktopTest, AClickOnTheBalloonSendsTheCleaner) {
  StartTrashLevel();
  EditTrashSkin("n_images", "1");
  LeaveLounge(Lounge(), 1);
  const auto litter = OnlyTrash();
  ASSERT_NE(litter, nullptr);
  Frame(frame_time);
  const std::shared_ptr<logic::Cleaner>& cleaner = game().cleaner();
  ASSERT_NE(cleaner, nullptr);
  ASSERT_EQ(cleaner, std::static_pointer_cast<logic::Cleaner>(game().seller()));
  const auto walk = gui::subject_trajectory_controller(*cleaner);
  walk->stop();
  std::vector<std::string> missing_sounds;
  kite::set_sound_miss_listener([&](const std::string& name) { missing_sounds.push_back(name); });

  balloons().balloon_of(litter)->click();
  kite::set_sound_miss_listener(nullptr);
  EXPECT_EQ(cues->count("trash-selected"), 1);
  EXPECT_EQ(missing_sounds, std::vector<std::string>{}) << "the cue has its sound";
  ASSERT_EQ(walk->targets_count(), 1);
  const corva::math::Point2<int> middle{static_cast<int>(litter->position().x) + 11,
                                        static_cast<int>(litter->position().y) + 14};
  const auto target = walk->target(0);
  EXPECT_LE(std::abs(target.x - middle.x), 16) << target.x << " for " << middle.x;
  EXPECT_LE(std::abs(target.y - middle.y), 16) << target.y << " for " << middle.y;
  EXPECT_TRUE(FramesUntil([&] { return trash().size() == 0; }, 30)) << "picked up";
}

// A cleaner whose hands are full of what it keeps reaches the trash and
// leaves it lying; the balloon loses its selected look.
TEST_F(TrashDesktopTest, FullHandsLeaveTheTrashLying) {
  StartTrashLevel();
  const std::shared_ptr<logic::Cleaner>& cleaner = game().cleaner();
  ASSERT_NE(cleaner, nullptr);
  cleaner->items().set_capacity(static_cast<unsigned>(cleaner->items().size()));
  LeaveLounge(Lounge(), 1);
  const auto litter = OnlyTrash();
  ASSERT_NE(litter, nullptr);
  Frame(frame_time);
  const auto balloon = balloons().balloon_of(litter);
  balloon->click();
  ASSERT_TRUE(balloon->is_selected());
  const auto walk = gui::subject_trajectory_controller(*cleaner);
  ASSERT_TRUE(FramesUntil([&] { return walk->targets_empty(); }, 30)) << "reaches the trash";
  Frame(frame_time);
  EXPECT_EQ(trash().size(), 1u);
  EXPECT_FALSE(balloon->is_selected());
}

// What lies among the litter but is not trash takes no click: no walk, no
// cue.
TEST_F(TrashDesktopTest, AClickOnAnythingButTrashDoesNothing) {
  StartTrashLevel();
  const auto bottle = std::make_shared<logic::Item>("mineral-water");
  bottle->set_position(300, 400);
  trash().add(bottle);
  Frame(frame_time);
  const auto walk = gui::subject_trajectory_controller(*game().cleaner());
  walk->stop();
  ASSERT_NE(balloons().balloon_of(bottle), nullptr);
  balloons().balloon_of(bottle)->click();
  EXPECT_EQ(walk->targets_count(), 0);
  EXPECT_EQ(cues->total(), 0);
}

// The robot (the bay's dock comes with the beach) collects trash by itself:
// the litter shows no balloons to click.
TEST_F(TrashDesktopTest, TheRobotsTrashHasNoBalloons) {
  StartTrashLevel(robot_cleans);
  ASSERT_NE(game().cleaner(), nullptr);
  ASSERT_EQ(game().cleaner()->kind(), logic::cleaner_robot);
  LeaveLounge(Lounge(), 1);
  ASSERT_EQ(trash().size(), 1u);
  Frame(frame_time);
  EXPECT_EQ(balloons().balloon_count(), 0);
}

// A robot level played without the robot (the bay gives its dock from the
// start: the player sold it, as it were) has no cleaner: trash is still
// left, and a click on it sends nobody and plays nothing.
TEST_F(TrashDesktopTest, WithoutACleanerTrashIsLeftAndClicksDoNothing) {
  StartGame();
  ChooseLevel(robot_cleans);
  const auto& upgrades = session().beach(robot_cleans.beach)->buildings_upgrades();
  std::vector<core::BuildingUpgrade> kept;
  for (int kind = 0; kind < logic::building_kind_count; ++kind) {
    const int owned = campaign()->building_upgrade(robot_cleans.beach, static_cast<logic::BuildingKind>(kind));
    if (owned >= 0 && kind != logic::building_robot)
      kept.push_back(upgrades.building_upgrade(static_cast<logic::BuildingKind>(kind), static_cast<unsigned>(owned)));
  }
  campaign()->reset_beach_buildings(robot_cleans.beach);
  for (const auto& upgrade : kept) campaign()->add_building_upgrade(robot_cleans.beach, upgrade);
  MakeDesktop();
  desktop->start_level();
  cues = std::make_unique<CueJournal>();
  Frame(frame_time);
  ASSERT_EQ(game().cleaner(), nullptr);
  LeaveLounge(Lounge(), 1);
  const auto litter = OnlyTrash();
  ASSERT_NE(litter, nullptr);
  Frame(frame_time);
  ASSERT_NE(balloons().balloon_of(litter), nullptr);
  balloons().balloon_of(litter)->click();
  Frame(frame_time);
  EXPECT_EQ(cues->count("trash-selected"), 0);
  EXPECT_EQ(trash().size(), 1u);
}

}  // namespace
}  // namespace screens_test
