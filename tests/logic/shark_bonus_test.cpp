/*
 * Plays a shark bonus through its life on the fixture's game and bonus manager, in quarter-second
 * frames, and checks whom it picks, when the scare falls and what cuts a fright short. A test
 * usually adds its visitors, lets arrive() attach the bonus, then advances with frames(). Game
 * actions queued by a test take effect in the frame that follows, and the actions the bonus itself
 * sends are read with seen_of() once deliver() or further frames have passed them on. The step
 * counts depend on dt and on the times set in the fixture's constructor, so changing either moves
 * every expected frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "level_game_fixture.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkBonusDebugProperty.hpp"
#include "logic/SharkDontScareBonus.hpp"
#include "logic/SharkDontScareBonusParameters.hpp"

namespace {

using level_game::LevelGameTest;
namespace logic = corva::tidewell::logic;
namespace bonus = corva::tidewell::logic::bonus;

// Steps of a quarter second: 2 s to the choice, a fright of 3 cycles of
// 1.6 s, and the scare 1 s after it. The configuration keeps its defaults.
constexpr float dt = 0.25f;

class SharkBonusTest : public LevelGameTest {
 protected:
  SharkBonusTest() {
    // Both ends of each range are equal, so a value drawn from it is known beforehand: the choice
    // falls after 2 s, which is 8 frames of 0.25 s.
    parameters.shark_fear_time = {2.0f, 2.0f};
    parameters.shark_scare_cycles = {3, 3};
    parameters.shark_damage_hits = 2;
    // Changed parameters need this call to reach the game. Tests that override a value call it
    // again before arrive(), so that the new bonus starts with the new value.
    apply_parameters();
  }

  // A shark bonus that the manager has made active and whose approach the
  // interface has played.
  std::shared_ptr<logic::SharkBonus> arrive(bool place_free = true) {
    auto shark_bonus = std::make_shared<logic::SharkBonus>();
    // The order matters: the bonus is activated and given its place test before the manager gets
    // it. The update of 0 s attaches it without using up any time, so the 2 s to the choice count
    // from the restart of the timer.
    shark_bonus->activate(&manager);
    shark_bonus->set_place_test([place_free](const corva::math::Point2<float>&) { return place_free; });
    manager.add_bonus(shark_bonus);
    manager.update(0);
    shark_bonus->restart_scare_timer();
    return shark_bonus;
  }

  // Advances by whole steps of dt; frames(40) is 10 s.
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame(dt);
  }

  // The bonus frightens the customer from the 8th frame on.
  void until_picked(const std::shared_ptr<logic::Customer>& customer,
                    const std::shared_ptr<logic::SharkBonus>& shark_bonus) {
    // Seven frames make 1.75 s, just short of the 2 s, and the eighth reaches them. A failed
    // ASSERT leaves only this helper, so the calling test still runs on.
    frames(7);
    ASSERT_FALSE(customer->shark());
    frame(dt);
    ASSERT_EQ(customer->shark(), shark_bonus);
  }

  // Any kind other than bonus_appeared gives the disappearing action. Each call makes a new bonus,
  // so the appearing and the disappearing action of one test carry different objects.
  logic::GameAction dont_scare(logic::GameActionKind kind) {
    auto property = std::make_shared<logic::CustomerBonusProperty>(
        bonus::bonus_shark_dont_scare, std::make_shared<logic::SharkDontScareBonusParameters>(5.0f));
    auto made = std::make_shared<logic::SharkDontScareBonus>(property);
    return kind == logic::bonus_appeared ? logic::make_game_action_bonus_appeared(made)
                                         : logic::make_game_action_bonus_disappeared(made);
  }
};

TEST_F(SharkBonusTest, AttachingBringsTheSharkIntoTheGame) {
  auto shark_bonus = arrive();
  ASSERT_TRUE(shark_bonus->shark());
  EXPECT_EQ(shark_bonus->kind(), bonus::bonus_shark);
  EXPECT_EQ(shark_bonus->shark()->max_hits(), 2);
  EXPECT_TRUE(shark_bonus->shark()->in_game());
  // With no victim the progress reads 1, the same as for a fright that is over.
  EXPECT_FLOAT_EQ(shark_bonus->scare_progress(), 1);
}

TEST_F(SharkBonusTest, PicksFrightensAndScaresTheVictim) {
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  // The fright loses the dt of the step that started it.
  EXPECT_NEAR(shark_bonus->scare_progress(), 0.25f / 4.8f, 1e-5);
  deliver();
  const auto selected = seen_of(logic::shark_select_customer);
  // The choice is announced once, with the length of the fright: 3 cycles of 1.6 s, 4.8 s.
  ASSERT_EQ(selected.size(), 1u);
  const auto& data = selected[0].data<logic::GameActionSharkSelectCustomer>();
  EXPECT_EQ(data.shark_bonus, shark_bonus);
  EXPECT_EQ(data.customer, victim);
  EXPECT_FLOAT_EQ(data.fright_time, 4.8f);

  // 4.8 s of fright in 20 steps, then 1 s of delay in 4, the first of which
  // is the step that ended the fright.
  frames(21);
  // Counting the frame of the pick as step 1, the fright ends in step 20, at 5.0 s, and the delay
  // fills steps 20 to 23. The 21 frames reach step 22, and one more brings the scare.
  EXPECT_FALSE(victim->is_scared());
  frame(dt);
  EXPECT_TRUE(victim->is_scared());
}

TEST_F(SharkBonusTest, AVictimServedBeforeTheScareIsLetGo) {
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  // The requests are marked as served before the action goes out, because the action carries no
  // item and the bonus can learn of the service only from the order.
  for (auto& request : victim->order()) request.set_served();
  game.add_action(logic::make_game_action_customer_took_item(victim, nullptr, nullptr));
  frame(dt);
  EXPECT_FALSE(victim->shark());
  // The 10 s cover a whole new round of 2 s to the choice, 4.8 s of fright and 1 s of delay, 7.8 s
  // together. Picking the served customer again would therefore show as a scare.
  frames(40);
  EXPECT_FALSE(victim->is_scared());
  const auto reset = seen_of(logic::shark_reset_customer);
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0].data<logic::GameActionSharkResetCustomer>().customer, victim);
}

TEST_F(SharkBonusTest, LeavingEndsTheFrightOfTheVictimOnly) {
  auto victim = add_visitor();
  auto other = add_visitor();
  auto shark_bonus = arrive();
  // Either visitor may be picked, so until_picked() cannot be used here; the test waits the 8
  // frames and then sorts out who is the victim.
  frames(8);
  const auto picked = victim->shark() ? victim : other;
  const auto spared = picked == victim ? other : victim;
  // The spared customer leaves first, to show that the bonus compares the leaving customer with
  // its own victim before it lets go.
  game.add_action(logic::make_game_action_customer_wants_to_leave(spared, nullptr, nullptr, 0, 1));
  frame(dt);
  EXPECT_EQ(picked->shark(), shark_bonus);
  game.add_action(logic::make_game_action_customer_wants_to_leave(picked, nullptr, nullptr, 0, 1));
  frame(dt);
  EXPECT_FALSE(picked->shark());
}

TEST_F(SharkBonusTest, TheBeatenSharkDivesOnceAndTheBonusEndsAfterTheDive) {
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  // One hit more than the maximum of 2. The surplus hit and the 20 frames that follow must not
  // repeat the dive request or the release of the victim.
  for (int hit = 0; hit < 3; ++hit) shark_bonus->shark()->add_hit();
  frames(20);
  deliver();
  EXPECT_EQ(seen_of(logic::shark_wants_to_dive).size(), 1u);
  EXPECT_EQ(seen_of(logic::shark_reset_customer).size(), 1u);
  EXPECT_FALSE(victim->is_scared());
  EXPECT_FALSE(shark_bonus->is_finished());

  // The end of the dive finishes the bonus at once, but the manager takes it out only in the next
  // frame. The shark is held here so that it can still be asked afterwards.
  shark_bonus->shark()->set_dived();
  EXPECT_TRUE(shark_bonus->is_finished());
  const auto shark = shark_bonus->shark();
  frame(dt);
  EXPECT_FALSE(shark->in_game());
  deliver();
  ASSERT_EQ(seen_of(logic::bonus_disappeared).size(), 1u);
}

TEST_F(SharkBonusTest, WhileSuspendedNothingRuns) {
  // With a maximum of 0 hits the shark counts as beaten from the start, so it would ask to dive in
  // its first running frame. That makes a suspended bonus easy to tell from a running one, and a
  // single frame after resume() is enough.
  parameters.shark_damage_hits = 0;
  apply_parameters();
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  shark_bonus->suspend();
  frames(40);
  deliver();
  EXPECT_TRUE(seen_of(logic::shark_wants_to_dive).empty());
  EXPECT_FALSE(victim->shark());
  shark_bonus->resume();
  frame(dt);
  deliver();
  EXPECT_EQ(seen_of(logic::shark_wants_to_dive).size(), 1u);
}

TEST_F(SharkBonusTest, ADontScareBonusEndsTheFrightUntilItDisappears) {
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  game.add_action(dont_scare(logic::bonus_appeared));
  frame(dt);
  EXPECT_FALSE(shark_bonus->scaring_allowed());
  EXPECT_FALSE(victim->shark());
  // Ten seconds would be enough for another pick and its scare if the ban covered only the current
  // fright.
  frames(40);
  EXPECT_FALSE(victim->shark());
  EXPECT_FALSE(victim->is_scared());

  game.add_action(dont_scare(logic::bonus_disappeared));
  frame(dt);
  EXPECT_TRUE(shark_bonus->scaring_allowed());
  // Once the ban is lifted, the bonus needs no restart from outside: the wait for the choice runs
  // again and the same customer can be picked.
  frames(8);
  EXPECT_EQ(victim->shark(), shark_bonus);
}

TEST_F(SharkBonusTest, TwoSharksNeverPickTheSameCustomer) {
  auto victim = add_visitor();
  auto first = arrive();
  auto second = arrive();
  // No time passes between the two arrivals, so both timers run out in the same frame. One
  // selection and no reset show that the second shark leaves the victim alone instead of taking it
  // over.
  frames(8);
  EXPECT_TRUE(victim->shark() == first || victim->shark() == second);
  deliver();
  EXPECT_EQ(seen_of(logic::shark_select_customer).size(), 1u);
  EXPECT_TRUE(seen_of(logic::shark_reset_customer).empty());
}

TEST_F(SharkBonusTest, NoChoiceWithoutAFreePlaceAPlaceTestOrAFearTime) {
  auto victim = add_visitor();
  arrive(false);
  // Five seconds, well past the 2 s after which a choice would fall.
  frames(20);
  EXPECT_FALSE(victim->shark());

  // Built by hand because arrive() sets a place test on every bonus. The frame after add_bonus()
  // attaches it, and only then is the timer restarted.
  auto untested = std::make_shared<logic::SharkBonus>();
  untested->activate(&manager);
  manager.add_bonus(untested);
  frame(dt);
  untested->restart_scare_timer();
  frames(20);
  EXPECT_FALSE(victim->shark());

  // A fear time of 0 means no choice at all, not an immediate one.
  parameters.shark_fear_time = {0.0f, 0.0f};
  apply_parameters();
  arrive();
  frames(20);
  EXPECT_FALSE(victim->shark());
}

TEST_F(SharkBonusTest, AFrightWithoutCyclesShowsAsOver) {
  // No cycles give a fright of 0 s, for which a share of elapsed time has no value; the expected
  // reading is 1, as for a finished fright.
  parameters.shark_scare_cycles = {0, 0};
  apply_parameters();
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  EXPECT_FLOAT_EQ(shark_bonus->scare_progress(), 1);
}

TEST_F(SharkBonusTest, TheVictimsDebugColourIsOpaqueAndBright) {
  auto victim = add_visitor();
  auto debug = logic::add_property<logic::SharkBonusDebugProperty>(victim);
  until_picked(victim, arrive());
  // The top byte holds the opacity. Shifts of 0, 8 and 16 take out the three colour bytes, each of
  // which must be at least 50.
  const std::uint32_t colour = debug->colour();
  EXPECT_EQ(colour >> 24, 0xFFu);
  for (int shift : {0, 8, 16}) EXPECT_GE((colour >> shift) & 0xFF, 50u);
}

TEST_F(SharkBonusTest, DetachingRemovesTheSharkAndLetsTheVictimGo) {
  auto victim = add_visitor();
  auto shark_bonus = arrive();
  until_picked(victim, shark_bonus);
  const auto shark = shark_bonus->shark();
  // The reset detaches the bonus without a frame, so the shark and the victim are checked straight
  // after it. Only the announcement of the release has to wait for deliver().
  manager.reset();
  EXPECT_FALSE(shark->in_game());
  EXPECT_FALSE(victim->shark());
  deliver();
  EXPECT_EQ(seen_of(logic::shark_reset_customer).size(), 1u);
}

}  // namespace
