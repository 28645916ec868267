// Every action the characters' controllers can ask for has a picture in the
// generated content, in every direction: for every customer kind each sample
// level sends (with the rides its buildings offer that kind), and for the
// seller, the seller with the torch, the shark, the rescuer and both
// cleaners. Every action the game times by its animation plays for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/Session.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "engine/KiteAppBase.hpp"
#include "gui/characters/CleaningRobotAnimationActionId.hpp"
#include "gui/characters/CleaningRobotAnimationController.hpp"
#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationController.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SellerAnimationController.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SellerTorchAnimationController.hpp"
#include "gui/characters/SharkAnimationActionId.hpp"
#include "gui/characters/SharkAnimationController.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/characters/walk_fixture.hpp"
#include "logic/Building.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "platform/crt_random.hpp"
#include "session/sample_session.hpp"

namespace {

namespace fs = std::filesystem;
namespace logic = corva::tidewell::logic;
using namespace corva::tidewell::gui;
using character_test::ScriptedWalk;

// Reads the pictures from their files, as the game does.
class FilePictureApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& name, bool) override { return content_test::decode_picture(name); }
};

// The characters' files the build generated, in the copy of the sample
// content.
void with_generated_subjects(const std::string& folder) {
  fs::create_directories(fs::path(folder) / "data/Gui");
  fs::create_directory_symlink(fs::path(GENERATED_CONTENT_DIR) / "data/Gui/Subjects",
                               fs::path(folder) / "data/Gui/Subjects");
}

// One step: the action set (-1: none, so the controller derives one) and
// whether the walk moves.
struct Ask {
  int action;
  bool moving = false;
};

// What a character can be asked for, and the actions the game times by one
// play of their animation.
struct Character {
  std::string name;
  std::vector<Ask> asks;
  std::vector<int> timed;
  std::function<std::string(int action)> action_name;
};

template <class Action>
std::function<std::string(int)> names_of() {
  return [](int action) { return action == -1 ? std::string("no action") : name_of(static_cast<Action>(action)); };
}

template <class Action>
std::vector<Ask> every_action() {
  std::vector<Ask> asks;
  for (auto action = Action(0); action != enum_end(action); corva::increment_enum(action))
    asks.push_back({action, false});
  return asks;
}

// Each ask in every direction must show a spot the sprites have; each timed
// action plays for a while in every direction.
void expect_every_spot(const Character& character, SubjectSpritesAnimationController& controller, ScriptedWalk& walk) {
  for (auto direction = direction_up; direction != direction_count; corva::increment_enum(direction)) {
    for (const Ask& ask : character.asks) {
      walk.facing = direction;
      walk.moving = ask.moving;
      if (ask.action == -1) {
        controller.reset_action();
      } else {
        controller.set_action(ask.action);
      }
      // Without a spot of its own the step would leave this one shown.
      controller.sprites().set_current_spot("");
      const std::string step = character.name + " " + character.action_name(ask.action) +
                               (ask.moving ? " moving " : " ") + name_of(direction);
      EXPECT_NO_THROW(controller.update(0.0f)) << step;
      EXPECT_TRUE(controller.sprites().has_spot(controller.sprites().current_spot())) << step;
    }
    for (const int action : character.timed)
      EXPECT_GT(controller.play_time(action, direction), 0.0f)
          << character.name << " " << character.action_name(action) << " " << name_of(direction);
  }
}

// The sample content with the generated characters, a player logged in, the
// game's common skin and threads off.
class CharacterActionsContent : public ::testing::Test {
 protected:
  CharacterActionsContent() : sample(with_generated_subjects), skins(sample.content_folder() + "/xml/properties.xml") {
    corva::kite::property_manager_registry()->load(corva::kite::common_property_manager_id,
                                                   sample.content_folder() + "/xml/properties.xml");
    platform::crt_srand(1);
    sample.log_in("Ann");
  }
  // Also after a failed assertion: the customers' set reads the session.
  ~CharacterActionsContent() override {
    SharkImages::destroy();
    SellerImages::destroy();
    CustomerImages::destroy();
  }

  session_test::SampleSession sample;
  loader_test::ThreadsSetting threads{false};
  FilePictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
};

// The rides a customer of the kind can take at the current level's
// buildings, by the rules the customers' image set loads them by.
std::vector<Ask> rides(const corva::tidewell::core::Session& session, logic::CustomerKind kind) {
  std::vector<std::shared_ptr<logic::Building>> buildings;
  session.create_buildings(buildings);
  std::set<int> actions;
  for (const auto& building : buildings) {
    const auto descriptor = session.find_building_descriptor(building->name());
    if (!descriptor || !logic::CustomerRouter::can_use_building(kind, building->kind())) continue;
    for (std::size_t n = 0; n < descriptor->n_items(); ++n) {
      CustomerAnimationActionId action;
      if (item_kind_animation_action(logic::item_kind_type_of(descriptor->item_id(n)), action)) actions.insert(action);
    }
  }
  std::vector<Ask> asks;
  for (const int action : actions) asks.push_back({action, false});
  return asks;
}

// A customer of the kind, dressed then undressed, through the fixed actions
// and the rides.
void expect_every_customer_spot(const corva::tidewell::core::Session& session, logic::CustomerKind kind,
                                const std::string& level) {
  std::vector<Ask> asks = {{customer_action_stand},
                           {customer_action_move, true},
                           {customer_action_lie},
                           {customer_action_satisfied_stand},
                           {customer_action_satisfied_lie},
                           {customer_action_goodbye_happy},
                           {customer_action_goodbye_not_happy},
                           {customer_action_fake}};
  const std::vector<Ask> offered = rides(session, kind);
  asks.insert(asks.end(), offered.begin(), offered.end());
  std::vector<int> timed = {customer_action_satisfied_stand, customer_action_satisfied_lie,
                            customer_action_goodbye_happy, customer_action_goodbye_not_happy, customer_action_fake};
  for (const Ask& ride : offered)
    if (ride.action == customer_action_aquapark) timed.push_back(customer_action_aquapark);

  ScriptedWalk walk;
  const auto controller =
      std::make_shared<CustomerAnimationController>(walk.put_on(std::make_shared<logic::Customer>(kind)));
  Character customer{level + " " + logic::name_of(kind) + " dressed", asks, timed,
                     names_of<CustomerAnimationActionId>()};
  expect_every_spot(customer, *controller, walk);
  controller->undress();
  customer.name = level + " " + logic::name_of(kind) + " undressed";
  expect_every_spot(customer, *controller, walk);
}

// Loads the customers of the session's current level and checks every kind
// the level sends.
void expect_every_customer_of_the_level(corva::tidewell::core::Session& session, const std::string& configuration) {
  const std::string& beach = session.current_beach_id();
  const std::string& level = session.current_level_id();
  const std::string where = beach + " " + level + " (" + configuration + ")";
  CustomerImages& images = *CustomerImages::instance();
  images.load(beach, level);
  images.update(0.0f);
  ASSERT_TRUE(images.is_loaded()) << where << ": " << images.load_error();
  std::map<float, logic::CustomerKind> distribution;
  session.customer_kind_distribution(beach, level, distribution);
  // A search level sends nobody.
  const bool normal = session.level_descriptor(beach, level).kind() == corva::tidewell::core::level_normal;
  ASSERT_EQ(distribution.empty(), !normal) << where;
  for (const auto& [share, kind] : distribution) expect_every_customer_spot(session, kind, where);
}

TEST_F(CharacterActionsContent, EveryCustomerASampleLevelSendsHasEveryActionItCanBeAskedFor) {
  const session_test::LogTail log;
  CustomerImages::create(sample.session);
  for (const std::string& beach : {session_test::cove, session_test::bay}) {
    for (unsigned index = 0; index < sample.session.levels_size(beach); ++index) {
      // The level as a player reaches it, then with every building upgrade
      // it allows bought.
      const auto reach_level = [&] {
        session_test::States states(sample.session.levels_size(beach), session_test::locked);
        std::fill_n(states.begin(), index, session_test::passed);
        states[index] = session_test::open;
        sample.set_level_states(beach, states);
        sample.session.set_current_beach(beach);
        ASSERT_EQ(sample.session.current_level_id(), sample.session.level(beach, index).level_id());
      };
      sample.session.start_beach(beach);
      reach_level();
      expect_every_customer_of_the_level(sample.session, "as reached");
      std::vector<corva::tidewell::core::BuildingUpgrade> upgrades;
      sample.session.available_building_upgrades(beach, upgrades);
      for (const auto& upgrade : upgrades) sample.session.buy_building_upgrade(beach, upgrade);
      reach_level();
      expect_every_customer_of_the_level(sample.session, "every upgrade bought");
    }
  }
  EXPECT_EQ(log.text().find("Missing spot"), std::string::npos);
}

struct StaffMember {
  Character character;
  std::function<std::shared_ptr<SubjectSpritesAnimationController>(ScriptedWalk&)> make;
};

TEST_F(CharacterActionsContent, TheStaffAndTheSharkHaveEveryActionTheyCanBeAskedFor) {
  const session_test::LogTail log;
  SellerImages::create();
  SharkImages::create();
  SellerImages::instance()->start_loading();
  SharkImages::instance()->start_loading();
  SellerImages::instance()->update(0.0f);
  SharkImages::instance()->update(0.0f);
  ASSERT_TRUE(SellerImages::instance()->is_loaded()) << SellerImages::instance()->load_error();
  ASSERT_TRUE(SharkImages::instance()->is_loaded()) << SharkImages::instance()->load_error();

  const std::vector<StaffMember> staff = {
      {{"seller",
        every_action<SellerAnimationActionId>(),
        {seller_action_welcome, seller_action_cream, seller_action_trash, seller_action_cocktail,
         seller_action_ice_cream, seller_action_juice, seller_action_mineral_water, seller_action_sandwich},
        names_of<SellerAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<SellerAnimationController>(walk.put_on(std::make_shared<logic::Seller>()));
       }},
      {{"seller with the torch",
        {{seller_action_stand}, {seller_action_move, true}},
        {},
        names_of<SellerAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<SellerTorchAnimationController>(walk.put_on(std::make_shared<logic::Seller>()));
       }},
      // The shark never stands: idle or swimming without an action, it swims.
      {{"shark",
        {{-1, false}, {-1, true}, {shark_action_move, true}, {shark_action_fear}, {shark_action_jump}},
        {shark_action_fear, shark_action_jump},
        names_of<SharkAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<SharkAnimationController>(walk.put_on(std::make_shared<logic::Shark>(3)));
       }},
      {{"rescuer",
        every_action<RescuerAnimationActionId>(),
        {rescuer_action_throw, rescuer_action_fake},
        names_of<RescuerAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<RescuerAnimationController>(walk.put_on(std::make_shared<logic::Rescuer>()));
       }},
      {{"cleaning woman",
        every_action<CleaningWomanAnimationActionId>(),
        {cleaning_woman_action_clean, cleaning_woman_action_fake},
        names_of<CleaningWomanAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<CleaningWomanAnimationController>(
             walk.put_on(std::make_shared<logic::CleaningWoman>()));
       }},
      {{"cleaning robot",
        every_action<CleaningRobotAnimationActionId>(),
        {cleaning_robot_action_clean, cleaning_robot_action_fake},
        names_of<CleaningRobotAnimationActionId>()},
       [](ScriptedWalk& walk) {
         return std::make_shared<CleaningRobotAnimationController>(
             walk.put_on(std::make_shared<logic::CleaningRobot>()));
       }},
  };
  for (const StaffMember& member : staff) {
    ScriptedWalk walk;
    std::shared_ptr<SubjectSpritesAnimationController> controller;
    // The characters loaded by path raise for a file that does not load.
    ASSERT_NO_THROW(controller = member.make(walk)) << member.character.name;
    expect_every_spot(member.character, *controller, walk);
  }
  EXPECT_EQ(log.text().find("Missing spot"), std::string::npos);
}

}  // namespace
