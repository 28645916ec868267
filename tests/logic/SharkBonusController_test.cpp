/*
 * Checks when sharks are made, whether they may scare, and how two sharks get along when they
 * stand close together. Waves and game_started go in through start(), frame(dt) lets time pass,
 * and sharks() delivers the queued actions and collects the shark bonuses from all bonus_appeared
 * actions seen so far. Its result therefore grows over a test, and an index keeps meaning the same
 * shark. SharkPlacesTest builds on this with one wave of two sharks, while SharkLevelTest runs a
 * plain game without the fixture.
 */
#include "logic/SharkBonusController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level_game_fixture.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameSetup.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkBonusProperty.hpp"
#include "logic/SharkDontScareBonus.hpp"
#include "logic/Wave.hpp"

namespace {

using level_game::LevelGameTest;
namespace logic = corva::tidewell::logic;
namespace bonus = corva::tidewell::logic::bonus;

// The configuration keeps its defaults: the first wave 5 s after
// game_started, the sharks of a wave 0.5 s to 2 s apart.
class SharkBonusControllerTest : public LevelGameTest {
 protected:
  // Equal bounds take the chance out of the scaring: a fear time of 1 s and one cycle. The
  // controller member is already constructed when this body runs, so it can be handed to the
  // manager here.
  SharkBonusControllerTest() {
    parameters.shark_fear_time = {1.0f, 1.0f};
    parameters.shark_scare_cycles = {1, 1};
    parameters.shark_damage_hits = 3;
    apply_parameters();
    manager.add_controller(controller);
  }

  // The waves are set before the game starts. game_started is merely queued here and takes effect
  // in a later frame.
  void start(const std::vector<logic::Wave>& waves) {
    controller->set_waves(waves.data(), static_cast<int>(waves.size()));
    game.add_action(logic::make_game_action_game_started());
  }

  // The shark bonuses that have appeared, in order.
  std::vector<std::shared_ptr<logic::SharkBonus>> sharks() {
    // Delivering first brings in bonuses that are still queued, so calling sharks() also moves the
    // game's actions along.
    deliver();
    std::vector<std::shared_ptr<logic::SharkBonus>> found;
    for (const auto& action : seen_of(logic::bonus_appeared)) {
      const auto& appeared = action.data<logic::GameActionBonusAppeared>().bonus;
      // The check of the kind is what makes the static cast below valid.
      if (appeared->kind() == bonus::bonus_shark)
        found.push_back(std::static_pointer_cast<logic::SharkBonus>(appeared));
    }
    return found;
  }

  // Each call makes a new bonus, so the one that disappears is not the object that appeared; the
  // controller has to go by the kind. Any kind other than bonus_appeared gives a bonus_disappeared
  // action.
  logic::GameAction dont_scare(logic::GameActionKind kind) {
    auto made = std::make_shared<logic::SharkDontScareBonus>(
        std::make_shared<logic::CustomerBonusProperty>(bonus::bonus_shark_dont_scare, nullptr));
    return kind == logic::bonus_appeared ? logic::make_game_action_bonus_appeared(made)
                                         : logic::make_game_action_bonus_disappeared(made);
  }

  std::shared_ptr<logic::SharkBonusController> controller = std::make_shared<logic::SharkBonusController>(&manager);
};

TEST_F(SharkBonusControllerTest, AWaveOfTwoHandsItsSharksOverInSeparateUpdatesAfterTheStartDelay) {
  start({logic::Wave(2, 2, 100)});
  for (int step = 0; step < 5; ++step) frame(1);
  EXPECT_TRUE(sharks().empty());
  frame(1);
  ASSERT_EQ(sharks().size(), 1u);
  // Quarter-second frames measure the gap: 0.5 s is 2 frames and 2 s is 8. The limit of 10 ends
  // the loop if the second shark never comes.
  int updates = 0;
  while (sharks().size() < 2 && updates < 10) {
    frame(0.25f);
    ++updates;
  }
  // The gap is drawn from 0.5 s to 2 s (lo + r × (hi − lo)); with seed 1 it
  // lies strictly inside.
  EXPECT_GE(updates, 2);
  EXPECT_LE(updates, 8);
  EXPECT_EQ(sharks().size(), 2u);

  const auto first = sharks()[0];
  EXPECT_TRUE(first->in_game());
  EXPECT_EQ(first->manager(), &manager);
  EXPECT_TRUE(first->has_property(corva::type_name<logic::SharkBonusProperty>()));
  EXPECT_TRUE(first->scaring_allowed());
}

TEST_F(SharkBonusControllerTest, WavesRepeatInACycle) {
  // The third number of a wave is its length, so the cycle takes 3 + 2 = 5 s. The empty wave makes
  // no shark but still uses up its 2 s.
  start({logic::Wave(1, 1, 3), logic::Wave(0, 0, 2)});
  for (int step = 0; step < 5; ++step) frame(1);
  // Waves start at 0 (one shark), 3 (none), 5 (one shark) ...
  for (int step = 0; step < 7; ++step) frame(1);
  EXPECT_EQ(sharks().size(), 2u);
}

// The first 20 seconds pass with neither waves nor game_started, the next 20 in a started game
// with an empty list. Neither may bring a shark.
TEST_F(SharkBonusControllerTest, NoWavesOrNoGameStartedMakeNoSharks) {
  for (int step = 0; step < 20; ++step) frame(1);
  start({});
  for (int step = 0; step < 20; ++step) frame(1);
  EXPECT_TRUE(sharks().empty());
}

// Permission to scare is settled by what is active when a shark is made: the first is made while
// the bonus is active, the second after it has disappeared.
TEST_F(SharkBonusControllerTest, SharksMadeWhileADontScareBonusIsActiveMayNotScare) {
  start({logic::Wave(1, 1, 2)});
  game.add_action(dont_scare(logic::bonus_appeared));
  for (int step = 0; step < 6; ++step) frame(1);
  ASSERT_EQ(sharks().size(), 1u);
  EXPECT_FALSE(sharks()[0]->scaring_allowed());
  game.add_action(dont_scare(logic::bonus_disappeared));
  frame(1);
  ASSERT_EQ(sharks().size(), 2u);
  EXPECT_TRUE(sharks()[1]->scaring_allowed());
}

// Nothing here adds a controller, so the parameters alone must bring the sharks into the game. The
// wave lasts 1000 s, which keeps a second one out of the test.
class SharkLevelCreator : public logic::GameCreator {
 public:
  void on_create(logic::GameSetup& setup) override {
    logic::GameParameters parameters;
    parameters.shark_bonus_enabled = 1;
    parameters.shark_waves = {logic::Wave(1, 1, 1000)};
    parameters.shark_damage_hits = 1;
    setup.set_parameters(parameters);
    setup.set_seller(std::make_shared<logic::Seller>());
  }
};

TEST(SharkLevelTest, AStartedGameWithSharksBringsTheFirstSharkAfterTheStartDelay) {
  corva::kite::application_config().sync_values();
  logic::Game game;
  SharkLevelCreator creator;
  game.start(creator);
  std::vector<logic::GameAction> bonuses;
  for (int step = 0; step < 7; ++step) {
    // The batch offers room for 16 actions and is then cut to the number really taken, so no empty
    // action is processed.
    std::vector<logic::GameAction> batch(16);
    batch.resize(static_cast<std::size_t>(game.take_actions(batch.data(), 16)));
    game.process_actions(batch.data(), static_cast<int>(batch.size()));
    for (const auto& action : batch)
      if (action.kind() == logic::bonus_appeared) bonuses.push_back(action);
    // The check stands before the update, so at step 6 six updates of 1 s have run; at steps 0 to
    // 5 no bonus may have appeared.
    ASSERT_EQ(bonuses.empty(), step < 6) << step;
    game.update(1);
  }
  const auto& shark_bonus = bonuses[0].data<logic::GameActionBonusAppeared>().bonus;
  EXPECT_EQ(shark_bonus->kind(), bonus::bonus_shark);
  EXPECT_EQ(std::static_pointer_cast<logic::SharkBonus>(shark_bonus)->shark()->game(), &game);
}

// Two sharks side by side: the second waits while the first frightens a
// customer, unless their footprints only touch.
class SharkPlacesTest : public SharkBonusControllerTest {
 protected:
  // The customers come before the sharks, so there is somebody to frighten. Twelve frames leave
  // room for the start delay of 5 s and the gap of up to 2 s.
  void SetUp() override {
    victims = {add_visitor(), add_visitor()};
    start({logic::Wave(2, 2, 1000)});
    for (int step = 0; step < 12 && sharks().size() < 2; ++step) frame(1);
    ASSERT_EQ(sharks().size(), 2u);
  }

  // The first shark picks a customer and the controller takes its place;
  // then the second shark's countdown starts.
  void first_frightens() {
    sharks()[0]->restart_scare_timer();
    for (int step = 0; step < 3; ++step) frame(0.5f);
    ASSERT_EQ(frightened_by(sharks()[0]), 1);
    // Restarting this timer after the first shark has its victim fixes who picks first.
    sharks()[1]->restart_scare_timer();
  }

  int frightened_by(const std::shared_ptr<logic::SharkBonus>& shark_bonus) const {
    int count = 0;
    for (const auto& victim : victims) count += victim->shark() == shark_bonus ? 1 : 0;
    return count;
  }

  std::vector<std::shared_ptr<logic::Customer>> victims;
};

TEST_F(SharkPlacesTest, AnOverlappingSharkWaitsForTheResetOfTheFirst) {
  // The sharks stand 99 apart here and 100 apart in TouchingFootprintsDoNotOverlap; that one unit
  // decides between waiting and picking.
  sharks()[0]->shark()->set_position(100, 300);
  sharks()[1]->shark()->set_position(199, 300);
  first_frightens();
  // Three seconds pass, twice the time the first shark was given for its pick, so the second is
  // held back by the place and not by its timer.
  for (int step = 0; step < 6; ++step) frame(0.5f);
  EXPECT_EQ(frightened_by(sharks()[1]), 0);

  // Either customer may have been picked; the one that has a shark is the victim.
  const auto victim = victims[0]->shark() ? victims[0] : victims[1];
  game.add_action(logic::make_game_action_customer_wants_to_leave(victim, nullptr, nullptr, 0, 1));
  frame(0.5f);  // the first shark lets its victim go
  EXPECT_EQ(frightened_by(sharks()[1]), 0);
  frame(0.5f);  // the controller frees the place, and the second shark picks
  EXPECT_EQ(frightened_by(sharks()[1]), 1);
}

TEST_F(SharkPlacesTest, TouchingFootprintsDoNotOverlap) {
  sharks()[0]->shark()->set_position(100, 300);
  sharks()[1]->shark()->set_position(200, 300);
  first_frightens();
  frame(0.5f);
  frame(0.5f);
  EXPECT_EQ(frightened_by(sharks()[1]), 1);
}

// A rising mood_level means patience is being lost, so an unchanged value shows the freeze. Taking
// an item ends it, and after two frames for the reset the same two updates raise the value again.
TEST_F(SharkPlacesTest, TheVictimIsFrozenFromThePickToTheReset) {
  first_frightens();
  const auto victim = victims[0]->shark() ? victims[0] : victims[1];
  const float mood = victim->mood_level();
  victim->update(1);
  victim->update(1);
  EXPECT_FLOAT_EQ(victim->mood_level(), mood);
  game.add_action(logic::make_game_action_customer_took_item(victim, nullptr, nullptr));
  frame(0.5f);
  frame(0.5f);
  victim->update(1);
  victim->update(1);
  EXPECT_GT(victim->mood_level(), mood);
}

}  // namespace
