// The automatic player over a real game: when it picks waiting customers,
// whom it picks (the nearest to the cloakroom, a kind the mission counts
// first), that every new order is selected at once, and that it drives off
// a frightening shark.
#include "gui/controllers/UserEmulatorController.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/subject_test_doubles.hpp"
#include "logic/Building.hpp"
#include "logic/BonusManager.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/GameParameters.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionTask.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/customers_fixture.hpp"

namespace corva::tidewell::gui {
namespace {

constexpr float emulator_frame_time = 0.02f;

class UserEmulatorControllerTest : public customers_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    cloakroom->set_position(100, 500);
    start();
    emulator.set_select_customer_callback([this](const std::weak_ptr<logic::Customer>& customer) {
      picks.push_back({elapsed, customer.lock()});
    });
    emulator.set_select_order_callback(
        [this](const std::weak_ptr<logic::Customer>& customer) { orders.push_back(customer.lock()); });
  }

  // Frames as the desktop runs them: the queued actions go to the game, then
  // to the listener, and the player is updated.
  void run_for(float seconds) {
    for (float t = 0; t < seconds - emulator_frame_time / 2; t += emulator_frame_time) {
      for (const logic::GameAction& action : this->frame()) emulator.on_game_action(action);
      elapsed += emulator_frame_time;
      emulator.update(emulator_frame_time);
    }
  }

  struct Pick {
    float at;
    std::shared_ptr<logic::Customer> customer;
  };

  // Waiting customers along the cloakroom's row (y 500), in the line's order.
  std::vector<std::shared_ptr<logic::Customer>> line_up(
      const std::vector<std::pair<logic::CustomerKind, float>>& kinds_at) {
    std::vector<std::shared_ptr<logic::Customer>> line;
    for (const auto& [kind, x] : kinds_at) {
      line.push_back(add_customer(kind));
      line.back()->set_position(x, 500);
    }
    return line;
  }

  // The customer of the first glance, a second after the start.
  std::shared_ptr<logic::Customer> first_pick() {
    run_for(1.01f);
    EXPECT_EQ(picks.size(), 1u);
    return picks.empty() ? nullptr : picks[0].customer;
  }

  std::shared_ptr<logic::Building> cloakroom = add_building(logic::building_cloakroom, "changing-booth");
  UserEmulatorController emulator{game};
  std::vector<Pick> picks;
  std::vector<std::shared_ptr<logic::Customer>> orders;
  float elapsed = 0;
};

TEST_F(UserEmulatorControllerTest, PicksAWaitingCustomerAfterOneSecondThenEveryHalfSecond) {
  const auto first = add_customer();
  const auto second = add_customer();
  run_for(2.01f);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_NEAR(picks[0].at, 1.0f, emulator_frame_time + 0.001f) << "in the frame that reaches 1 s";
  EXPECT_NEAR(picks[1].at - picks[0].at, 0.5f, 0.001f);
  EXPECT_NEAR(picks[2].at - picks[1].at, 0.5f, 0.001f);
  for (const Pick& pick : picks) EXPECT_TRUE(pick.customer == first || pick.customer == second);
}

// The customer nearest to the cloakroom walks there the shortest and holds
// it the least: he is picked wherever he stands in the line (the line grows
// past its first copy of eight), and the first in the line wins a tie.
struct NearestCase {
  const char* name;
  std::vector<float> xs;  // along the cloakroom's row, which stands at x 100
  std::size_t nearest;
};

class UserEmulatorNearestTest : public UserEmulatorControllerTest,
                                public ::testing::WithParamInterface<NearestCase> {};

TEST_P(UserEmulatorNearestTest, PicksTheWaitingCustomerNearestToTheCloakroom) {
  std::vector<std::pair<logic::CustomerKind, float>> kinds_at;
  for (float x : GetParam().xs) kinds_at.emplace_back(logic::customer_fatman, x);
  const auto line = line_up(kinds_at);
  EXPECT_EQ(first_pick(), line[GetParam().nearest]);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UserEmulatorNearestTest,
    ::testing::Values(NearestCase{"TheHeadOfTheLine", {150, 600, 900}, 0},
                      NearestCase{"TheLastOfTwelve", {900, 880, 860, 840, 820, 800, 780, 760, 740, 720, 700, 120}, 11},
                      NearestCase{"ATieGoesToTheFirst", {300, 0, 200}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Lounges are few: a customer of a kind the mission still counts is seated
// before nearer ones, through a composite mission too; a kind the mission
// has enough of, or none in the line, leaves the nearest first.
struct WantedKindCase {
  const char* name;
  std::function<std::shared_ptr<logic::MissionBase>()> mission;
  std::size_t picked;  // in the line: fatman at x 120, macho at 600, glamour at 900
};

std::shared_ptr<logic::MissionBase> glamour_in_a_composite() {
  const logic::MissionTask tasks[] = {{logic::customer_oldman, 1, 0}, {logic::customer_glamour, 2, 0}};
  auto composite = std::make_shared<logic::CompositeMission>();
  composite->add_mission(std::make_shared<logic::ServedCustomersKindMission>(tasks, 2));
  return composite;
}

class UserEmulatorWantedKindTest : public UserEmulatorControllerTest,
                                   public ::testing::WithParamInterface<WantedKindCase> {};

TEST_P(UserEmulatorWantedKindTest, SeatsTheKindTheMissionStillCountsFirst) {
  if (const auto mission = GetParam().mission()) game.set_mission(mission);
  const auto line =
      line_up({{logic::customer_fatman, 120}, {logic::customer_macho, 600}, {logic::customer_glamour, 900}});
  EXPECT_EQ(first_pick(), line[GetParam().picked]);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, UserEmulatorWantedKindTest,
    ::testing::Values(
        WantedKindCase{"NoMission", [] { return std::shared_ptr<logic::MissionBase>(); }, 0},
        WantedKindCase{"OneKind",
                       [] { return std::make_shared<logic::ServedCustomerKindMission>(logic::customer_macho, 3); }, 1},
        WantedKindCase{"AKindNobodyInTheLineIs",
                       [] { return std::make_shared<logic::ServedCustomerKindMission>(logic::customer_oldman, 3); }, 0},
        WantedKindCase{"AKindTheMissionHasEnoughOf",
                       [] { return std::make_shared<logic::ServedCustomerKindMission>(logic::customer_macho, 0); }, 0},
        WantedKindCase{"AKindOfAListInAComposite", glamour_in_a_composite, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A customer gone off the beach is still in the line until its departure
// is dispatched; it used to be seated then and held its places for nobody.
TEST_F(UserEmulatorControllerTest, ACustomerWhoHasLeftIsNotPicked) {
  const auto gone = add_customer();
  run_for(0.5f);
  gone->set_left();
  run_for(1.0f);
  EXPECT_TRUE(picks.empty());
}

TEST_F(UserEmulatorControllerTest, WithNobodyWaitingNothingIsPickedYetTheTimerKeepsRunning) {
  run_for(1.2f);
  EXPECT_TRUE(picks.empty());
  add_customer();
  run_for(0.35f);
  ASSERT_EQ(picks.size(), 1u) << "the pick of the running half second, not one at once";
  EXPECT_NEAR(picks[0].at, 1.5f, emulator_frame_time + 0.001f);
}

TEST_F(UserEmulatorControllerTest, EveryNewOrderIsSelectedInTheFrameItArrives) {
  const auto first = add_customer();
  const auto second = add_customer();
  game.add_action(logic::make_game_action_customer_generate_order(second));
  game.add_action(logic::make_game_action_customer_generate_order(first));
  run_for(emulator_frame_time);
  EXPECT_EQ(orders, (std::vector<std::shared_ptr<logic::Customer>>{second, first}));
}

TEST_F(UserEmulatorControllerTest, TheGamesStartSpeedsTheSellerUp) {
  const auto common = add_subject_common_property(game.seller());
  common->set_speed(120);
  emulator.on_game_action(logic::make_game_action_game_started());
  EXPECT_FLOAT_EQ(common->speed(), UserEmulatorController::seller_speed);
}

TEST_F(UserEmulatorControllerTest, WithoutCallbacksNothingBreaks) {
  UserEmulatorController bare{game};
  add_customer();
  for (const logic::GameAction& action : this->frame()) bare.on_game_action(action);
  bare.on_game_action(logic::make_game_action_customer_generate_order(add_customer()));
  bare.update(2.0f);
  EXPECT_FALSE(bare.is_finished());
}

// A shark that picks a customer to frighten is clicked as often as its
// hits ask (each click a hit, as the desktop's handler counts it), and a
// shark already full of hits is not clicked again.
TEST_F(UserEmulatorControllerTest, AFrighteningSharkIsClickedUntilItsHitsAreFull) {
  logic::GameParameters parameters = game.parameters();
  parameters.shark_damage_hits = 3;
  game.set_parameters(parameters);
  logic::BonusManager manager(&game);
  const auto bonus = std::make_shared<logic::SharkBonus>();
  bonus->activate(&manager);
  manager.add_bonus(bonus);
  manager.update(0);
  const std::shared_ptr<logic::Shark> shark = bonus->shark();
  ASSERT_TRUE(shark);
  int clicks = 0;
  emulator.set_select_shark_callback([&clicks](const std::weak_ptr<logic::Shark>& clicked) {
    ++clicks;
    clicked.lock()->add_hit();
  });
  shark->add_hit();
  const auto victim = add_customer();
  emulator.on_game_action(logic::make_game_action_shark_select_customer(bonus, victim, 2.0f));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shark->hits(), shark->max_hits());
  emulator.on_game_action(logic::make_game_action_shark_select_customer(bonus, victim, 2.0f));
  EXPECT_EQ(clicks, 2);
}

// --- Keeping the beach clean ----------------------------------------------------

// The seller cleans on this level; his walk is a counting double whose
// queued targets the test sets.
class CleaningLevel : public customers_test::TestLevel {
 public:
  void on_create(logic::GameSetup& setup) override {
    TestLevel::on_create(setup);
    setup.set_cleaner(seller);
  }
};

class UserEmulatorCleaningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.start(level);
    add_subject_common_property(game.seller())->set_trajectory_controller(walk);
    emulator.set_beach_items(beach);
    emulator.set_select_trash_callback([this](const std::weak_ptr<logic::Item>& trash) {
      selected.push_back(trash.lock());
    });
    emulator.set_recycle_bin_callback([this] { ++recycled; });
  }

  std::shared_ptr<logic::Item> litter() {
    auto trash = std::make_shared<logic::Item>("trash");
    beach->add(trash);
    return trash;
  }
  // One glance of the automatic player (its first comes after a second).
  void glance() { emulator.update(1.0f); }

  logic::Game game;
  CleaningLevel level;
  std::shared_ptr<subject_test::CountingTrajectoryController> walk =
      std::make_shared<subject_test::CountingTrajectoryController>();
  std::shared_ptr<logic::ItemSystem> beach = std::make_shared<logic::ItemSystem>();
  UserEmulatorController emulator{game};
  std::vector<std::shared_ptr<logic::Item>> selected;
  int recycled = 0;
};

TEST_F(UserEmulatorCleaningTest, NewTrashIsSelectedOnceAndAgainWhenTheCleanerStandsIdleBesideIt) {
  walk->targets = 1;
  const auto first = litter();
  beach->add(std::make_shared<logic::Item>("juice"));
  glance();
  EXPECT_EQ(selected, std::vector<std::shared_ptr<logic::Item>>{first}) << "only the trash";
  const auto second = litter();
  glance();
  EXPECT_EQ(selected, (std::vector<std::shared_ptr<logic::Item>>{first, second})) << "the first not twice";
  walk->targets = 0;
  glance();
  EXPECT_EQ(selected.size(), 4u) << "both left lying while the cleaner stands idle";
  beach->remove(first);
  beach->remove(second);
  glance();
  EXPECT_EQ(selected.size(), 4u);
}

TEST_F(UserEmulatorCleaningTest, AnIdleSellerWithTrashInHandsIsSentToTheBin) {
  glance();
  EXPECT_EQ(recycled, 0) << "empty hands";
  game.seller()->items().add(std::make_shared<logic::Item>("trash"));
  walk->targets = 1;
  glance();
  EXPECT_EQ(recycled, 0) << "still walking";
  walk->targets = 0;
  game.seller()->set_held(true);
  glance();
  EXPECT_EQ(recycled, 0) << "held by an action";
  game.seller()->set_held(false);
  glance();
  EXPECT_EQ(recycled, 1);
}

}  // namespace
}  // namespace corva::tidewell::gui
