// The automatic player over a real game: when it picks waiting customers,
// whom it picks (the nearest to the cloakroom, a kind the mission counts
// first), that every new order is selected at once, and that it drives off
// a frightening shark. A person's and a beginner's pace themselves, and the
// automatic player at those paces: it fetches before it serves and keeps to
// the pace.
#include "gui/controllers/UserEmulatorController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gui/controllers/PersonPace.hpp"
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

// --- A person's and a beginner's pace ----------------------------------------------

namespace pace {

constexpr float frame = emulator_frame_time;
const PersonPace::Chance seat{1, 7}, serve{2, 7};

// Frames until the pace lets the chance be taken (it is taken then); the
// time that took, or -1 when not within the seconds given.
float seconds_until_taken(PersonPace& pace, const PersonPace::Chance& chance, bool seller_walks = false,
                          bool sends_seller = false, float limit = 10) {
  for (float waited = 0; waited < limit; waited += frame) {
    pace.advance(frame);
    pace.look({chance});
    if (pace.may_act(seller_walks) && pace.has_reacted_to(chance)) {
      pace.acted(sends_seller);
      return waited + frame;
    }
  }
  return -1;
}

// A person acts every two seconds at the most, a second after the chance
// opened; a beginner takes twice as long for both.
struct Timing {
  PlayPace pace;
  float action_interval;
  float reaction_time;
};

std::ostream& operator<<(std::ostream& out, const Timing& timing) { return out << name_of(timing.pace); }

class PersonPaceTest : public ::testing::TestWithParam<Timing> {
 protected:
  const Timing timing = GetParam();
  PersonPace pace{timing.pace};
};

TEST_P(PersonPaceTest, AChanceIsTakenTheReactionTimeAfterItOpens) {
  EXPECT_NEAR(seconds_until_taken(pace, seat), timing.reaction_time, frame + 0.001f);
}

TEST_P(PersonPaceTest, ActionsComeTheIntervalApartAtTheMost) {
  seconds_until_taken(pace, seat);
  // The next chance opened right away: the interval, not the reaction, holds it.
  EXPECT_NEAR(seconds_until_taken(pace, serve), timing.action_interval, frame + 0.001f);
}

TEST_P(PersonPaceTest, NoActionWhileTheSellerWalksTheErrandBefore) {
  seconds_until_taken(pace, serve, false, true);
  EXPECT_EQ(seconds_until_taken(pace, seat, true, false, 5), -1) << "he walks on";
  EXPECT_NEAR(seconds_until_taken(pace, seat, false), frame, 0.001f) << "once he is there";
  // An action that sent nobody leaves the seller's walks alone.
  pace.advance(timing.action_interval);
  EXPECT_TRUE(pace.may_act(true));
}

TEST_P(PersonPaceTest, AClosedChanceIsForgottenAndOpensAnew) {
  pace.look({seat});
  pace.advance(timing.reaction_time);
  EXPECT_TRUE(pace.has_reacted_to(seat));
  pace.look({serve});
  EXPECT_FALSE(pace.has_reacted_to(seat));
  pace.look({seat});
  EXPECT_FALSE(pace.has_reacted_to(seat)) << "opened again just now";
  EXPECT_FALSE(pace.has_reacted_to(serve)) << "never seen for long";
}

INSTANTIATE_TEST_SUITE_P(Paces, PersonPaceTest,
                         ::testing::Values(Timing{PlayPace::person, 2.0f, 1.0f},
                                           Timing{PlayPace::beginner, 4.0f, 2.0f}),
                         [](const auto& info) { return std::string(name_of(info.param.pace)); });

// The configuration holds the pace by name; a name it does not know plays unpaced.
TEST(PlayPace, EachPaceIsReadBackFromItsNameAndAnyOtherNameIsUnpaced) {
  for (const PlayPace pace : {PlayPace::unpaced, PlayPace::person, PlayPace::beginner})
    EXPECT_EQ(play_pace_named(name_of(pace)), pace) << name_of(pace);
  for (const char* other : {"", "Person", "slow"}) EXPECT_EQ(play_pace_named(other), PlayPace::unpaced) << other;
}

}  // namespace pace

// --- At a person's or a beginner's pace ----------------------------------------

namespace paced {

using Pace = UserEmulatorController::Pace;

// What the paced player did, and when.
struct Click {
  std::string what;
  float at;
  bool operator==(const Click&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Click& click) { return out << click.what << " at " << click.at; }

// A beach with a cloakroom, a lounge and a snack stand offering juice; the
// seller's walk is a counting double that the test ends.
class PacedUserEmulatorTest : public customers_test::LevelTest {
 protected:
  explicit PacedUserEmulatorTest(Pace pace = Pace::person) : emulator(game, pace) {}

  void SetUp() override {
    LevelTest::SetUp();
    start();
    add_subject_common_property(game.seller())->set_trajectory_controller(walk);
    emulator.set_select_customer_callback([this](const std::weak_ptr<logic::Customer>&) { note("seat"); });
    emulator.set_seating_test([this](const std::shared_ptr<logic::Customer>&) { return seats_free; });
    emulator.set_select_order_callback([this](const std::weak_ptr<logic::Customer>&) {
      note("serve");
      walk->targets = 1;
    });
    emulator.set_select_building_item_callback(
        [this](const std::weak_ptr<logic::Building>&, const std::weak_ptr<logic::Item>& item) {
          note("fetch " + item.lock()->name());
          walk->targets = 1;
        });
  }

  void note(const std::string& what) { clicks.push_back({what, std::round(elapsed * 100) / 100}); }

  void run_for(float seconds) {
    for (float t = 0; t < seconds - emulator_frame_time / 2; t += emulator_frame_time) {
      for (const logic::GameAction& action : this->frame()) emulator.on_game_action(action);
      elapsed += emulator_frame_time;
      emulator.update(emulator_frame_time);
    }
  }

  // A seated customer at the building asking for the item.
  std::shared_ptr<logic::Customer> visitor_wanting(const std::shared_ptr<logic::Building>& building,
                                                   const std::string& item) {
    auto customer = add_customer();
    frame();
    game.customer_router().welcome_customer(customer);
    game.customer_router().visit_building(customer, building);
    customer->set_order(customers_test::order_for(item));
    return customer;
  }

  // The seller reaches where he was sent.
  void arrive() { walk->targets = 0; }

  std::shared_ptr<logic::Building> cloakroom = add_building(logic::building_cloakroom, "changing-booth");
  std::shared_ptr<logic::Building> lounge = add_building(logic::building_lounge, "towel-mat");
  std::shared_ptr<logic::Building> stand = add_building(logic::building_food, "water-cart", {"juice"});
  std::shared_ptr<subject_test::CountingTrajectoryController> walk =
      std::make_shared<subject_test::CountingTrajectoryController>();
  UserEmulatorController emulator;
  bool seats_free = true;
  std::vector<Click> clicks;
  float elapsed = 0;
};

// Each chance is taken a second after it opened (seen in the first frame):
// the juice is fetched; it is handed over once the seller stands still
// again, a second after it came into his hands.
TEST_F(PacedUserEmulatorTest, AnOrderIsFetchedThenHandedOverEachASecondAfterItsChance) {
  visitor_wanting(stand, "juice");
  run_for(3.0f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"fetch juice", 1.02f}}));
  game.seller()->items().add(customers_test::make_item("juice"));
  run_for(0.5f);
  arrive();
  run_for(1.0f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"fetch juice", 1.02f}, {"serve", 4.02f}}));
  run_for(3.0f);
  EXPECT_EQ(clicks.size(), 2u) << "nothing more to do";
}

// While the seller walks the errand before, nothing is done; once he is
// there, the next action comes at once.
TEST_F(PacedUserEmulatorTest, NothingWhileTheSellerWalksTheErrandBefore) {
  visitor_wanting(stand, "juice");
  run_for(1.5f);
  game.seller()->items().add(customers_test::make_item("juice"));
  add_customer();
  run_for(5.0f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"fetch juice", 1.02f}})) << "neither seated nor served";
  arrive();
  run_for(0.05f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"fetch juice", 1.02f}, {"seat", 6.52f}}));
}

// Three customers waiting to be seated: one every two seconds.
TEST_F(PacedUserEmulatorTest, OneActionInTwoSeconds) {
  for (int i = 0; i < 3; ++i) add_customer();
  run_for(6.0f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"seat", 1.02f}, {"seat", 3.02f}, {"seat", 5.02f}}));
}

class BeginnerPacedUserEmulatorTest : public PacedUserEmulatorTest {
 protected:
  BeginnerPacedUserEmulatorTest() : PacedUserEmulatorTest(Pace::beginner) {}
};

// At a beginner's pace the same three are seated one every four seconds,
// the first two seconds after he came.
TEST_F(BeginnerPacedUserEmulatorTest, OneActionInFourSecondsTheFirstTwoSecondsAfterItsChance) {
  for (int i = 0; i < 3; ++i) add_customer();
  run_for(11.0f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"seat", 2.02f}, {"seat", 6.02f}, {"seat", 10.02f}}));
}

TEST_F(PacedUserEmulatorTest, NobodyIsSeatedWhileTheDeskCannotSeatThem) {
  seats_free = false;
  add_customer();
  run_for(3.0f);
  EXPECT_TRUE(clicks.empty());
  seats_free = true;
  run_for(1.5f);
  EXPECT_EQ(clicks, (std::vector<Click>{{"seat", 4.02f}})) << "a second after a seat was free";
}

// The seller keeps his own speed, and a new order waits for its turn.
TEST_F(PacedUserEmulatorTest, TheSellerKeepsHisSpeedAndOrdersWait) {
  auto common = subject_common_property(*game.seller());
  common->set_speed(120);
  emulator.on_game_action(logic::make_game_action_game_started());
  EXPECT_FLOAT_EQ(common->speed(), 120);
  game.seller()->items().add(customers_test::make_item("cream", true));
  const auto customer = visitor_wanting(stand, "cream");
  emulator.on_game_action(logic::make_game_action_customer_generate_order(customer));
  EXPECT_TRUE(clicks.empty());
}

}  // namespace paced

}  // namespace
}  // namespace corva::tidewell::gui
