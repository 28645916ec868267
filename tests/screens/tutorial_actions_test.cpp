// The tutorial actions controller on the packed game: which hints the level's
// events ask for, and when.
#include "gui/controllers/TutorialActionsController.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Profile.hpp"
#include "core/TutorialPlayer.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/DisableTrashBonus.hpp"
#include "logic/FreezeMoodBonus.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/RiseMoodBonus.hpp"
#include "logic/SellerSpeedBonus.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkDontScareBonus.hpp"
#include "screens/tutorial_fixture.hpp"

namespace {

namespace logic = corva::tidewell::logic;
namespace bonus = logic::bonus;
using corva::tidewell::gui::TutorialActionsController;
using Strings = std::vector<std::string>;

const std::string controller_path = "root/tutorial/controller";

class TutorialActionsTest : public screens_test::TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    StartGame();
    ShowThrough(view);
  }

  // Each hint asked for is taken down again, so that the next may open.
  void Update(float dt) {
    controller->update(dt);
    Tutorial().reset();
  }
  void Hear(const logic::GameAction& action) {
    controller->on_game_action(action);
    Tutorial().reset();
  }

  // A customer walking in the level's game, or already gone from it.
  std::shared_ptr<logic::Customer> Customer(bool with_bonus, bool in_game = true) {
    auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
    if (with_bonus)
      logic::add_property<logic::CustomerBonusProperty>(customer, bonus::bonus_rise_mood, nullptr);
    if (in_game) game.add_object(customer);
    return customer;
  }

  logic::Game game;
  void Appears(const std::shared_ptr<logic::Customer>& customer) {
    Hear(logic::make_game_action_customer_appeared(customer));
  }
  // The player has clicked a first guest: the goal's hint is done.
  void FirstLessonDone() {
    profile->find_property<corva::tidewell::core::TutorialPlayer>()->complete_action("walking-customer-appeared");
  }

  std::shared_ptr<screens_test::RecordingTutorialView> view = std::make_shared<screens_test::RecordingTutorialView>();
  std::unique_ptr<TutorialActionsController> controller;
};

TEST_F(TutorialActionsTest, TheWalkingCustomerHintWaitsItsDelayAndIsNotRestartedMeanwhile) {
  EditSkinValue(controller_path + "/customer-appeared", "delay", "2");
  controller = std::make_unique<TutorialActionsController>(session());
  Appears(Customer(false));
  Update(1.0f);
  Appears(Customer(false));
  Update(0.75f);
  EXPECT_EQ(view->asked, Strings{}) << "the second customer does not restart the wait";
  Update(0.25f);
  EXPECT_EQ(view->asked, Strings{"show_for:walking-customer-appeared"})
      << "asked at 2 s, about the customer who started the wait";
  Update(5.0f);
  EXPECT_EQ(view->asked.size(), 1u);

  Appears(Customer(false));
  Update(2.0f);
  EXPECT_EQ(view->asked.size(), 2u) << "the next customer without a bonus starts it again";
}

// A delay of 0 never started the wait (it ran only while above 0), so the
// hint never showed. The badge's hint once the first lesson is done.
TEST_F(TutorialActionsTest, ADelayOfZeroOrLessAsksAtTheNextUpdate) {
  for (const bool with_bonus : {false, true}) {
    if (with_bonus) FirstLessonDone();
    for (const char* delay : {"0", "-1"}) {
      view->asked.clear();
      EditSkinValue(controller_path + "/customer-appeared", "delay", delay);
      EditSkinValue(controller_path + "/customer-with-bonus-appeared", "delay", delay);
      controller = std::make_unique<TutorialActionsController>(session());
      Appears(Customer(with_bonus));
      Update(0.02f);
      const std::string action = with_bonus ? "walking-customer-has-bonus" : "walking-customer-appeared";
      EXPECT_EQ(view->asked, Strings{"show_for:" + action}) << delay;
    }
  }
}

// The guest with a bonus too: their hint goes once they are seated.
TEST_F(TutorialActionsTest, TheHintFollowsTheCustomerWhoStartedTheWaitWhileItIsInTheGame) {
  for (const bool with_bonus : {false, true}) {
    if (with_bonus) FirstLessonDone();
    view->asked.clear();
    view->objects.clear();
    controller = std::make_unique<TutorialActionsController>(session());
    const auto customer = Customer(with_bonus);
    Appears(customer);
    Update(10.0f);
    const std::string action = with_bonus ? "walking-customer-has-bonus" : "walking-customer-appeared";
    ASSERT_EQ(view->asked, Strings{"show_for:" + action});
    EXPECT_EQ(view->objects.front(), customer) << action;
  }
}

// A new player's first guest wears a badge: the goal and the first lesson
// come about them, the badge's hint with the next guest with a badge once
// the lesson is done.
TEST_F(TutorialActionsTest, TheFirstGuestBringsTheGoalEvenWithABadge) {
  controller = std::make_unique<TutorialActionsController>(session());
  const auto first = Customer(true);
  Appears(first);
  Update(10.0f);
  ASSERT_EQ(view->asked, Strings{"show_for:walking-customer-appeared"});
  EXPECT_EQ(view->objects.back(), first);
  FirstLessonDone();
  const auto next = Customer(true);
  Appears(next);
  Update(10.0f);
  ASSERT_EQ(view->asked, (Strings{"show_for:walking-customer-appeared", "show_for:walking-customer-has-bonus"}));
  EXPECT_EQ(view->objects.back(), next);
}

// The goal shows about the first guest while the next comes: once the first
// has walked off without being clicked, it comes about the one still
// waiting, not only with the guest after.
TEST_F(TutorialActionsTest, TheGoalMovesOnToAGuestStillWaitingOnceItsGuestHasGone) {
  controller = std::make_unique<TutorialActionsController>(session());
  const auto first = Customer(false);
  controller->on_game_action(logic::make_game_action_customer_appeared(first));
  controller->update(2.0f);
  ASSERT_EQ(view->asked, Strings{"show_for:walking-customer-appeared"});
  const auto next = Customer(true);
  controller->on_game_action(logic::make_game_action_customer_appeared(next));
  controller->update(2.0f);
  EXPECT_EQ(view->asked.size(), 1u) << "one balloon at a time";
  Tutorial().withdraw_action("walking-customer-appeared");
  controller->update(0.02f);
  ASSERT_EQ(view->asked.size(), 2u);
  EXPECT_EQ(view->objects.back(), next);
}

// A hint about a customer who left before it was asked for would point at
// nothing: the next such customer brings it.
TEST_F(TutorialActionsTest, ACustomerGoneBeforeTheDelayLeavesTheHintToTheNextOne) {
  for (const bool with_bonus : {false, true}) {
    if (with_bonus) FirstLessonDone();
    view->asked.clear();
    controller = std::make_unique<TutorialActionsController>(session());
    const std::string action = with_bonus ? "walking-customer-has-bonus" : "walking-customer-appeared";
    Appears(Customer(with_bonus, false));
    Update(10.0f);
    EXPECT_EQ(view->asked, Strings{}) << action;
    const auto next = Customer(with_bonus);
    Appears(next);
    Update(10.0f);
    ASSERT_EQ(view->asked, Strings{"show_for:" + action});
    EXPECT_EQ(view->objects.back(), next) << action;
  }
}

TEST_F(TutorialActionsTest, TheBonusCustomerHintComesOncePerLevelAndNotAfterTheDisableTrashHint) {
  FirstLessonDone();
  EditSkinValue(controller_path + "/customer-with-bonus-appeared", "delay", "1");
  controller = std::make_unique<TutorialActionsController>(session());
  Appears(Customer(true));
  Update(1.0f);
  EXPECT_EQ(view->asked, Strings{"show_for:walking-customer-has-bonus"});
  Appears(Customer(true));
  Update(5.0f);
  EXPECT_EQ(view->asked.size(), 1u) << "a second customer with a bonus asks for nothing more";

  view->asked.clear();
  profile->find_property<corva::tidewell::core::TutorialPlayer>()->complete_action("bonus-disable-trash-activated");
  controller = std::make_unique<TutorialActionsController>(session());
  Appears(Customer(true));
  Update(5.0f);
  EXPECT_EQ(view->asked, Strings{});
}

TEST_F(TutorialActionsTest, EveryBonusKindButTheSharkAsksForItsHintAtOnce) {
  controller = std::make_unique<TutorialActionsController>(session());
  const auto property = [](bonus::BonusKind kind) {
    return std::make_shared<logic::CustomerBonusProperty>(kind, nullptr);
  };
  const std::vector<std::pair<std::shared_ptr<logic::BonusBase>, Strings>> cases = {
      {std::make_shared<logic::IncMoneyBonus>(property(bonus::bonus_inc_money)), {"show:bonus-inc-money-activated"}},
      {std::make_shared<logic::SellerSpeedBonus>(property(bonus::bonus_seller_speed)),
       {"show:bonus-seller-speed-activated"}},
      {std::make_shared<logic::SharkDontScareBonus>(property(bonus::bonus_shark_dont_scare)),
       {"show:bonus-shark-dont-scare-activated"}},
      {std::make_shared<logic::RiseMoodBonus>(property(bonus::bonus_rise_mood)), {"show:bonus-rise-mood-activated"}},
      {std::make_shared<logic::FreezeMoodBonus>(property(bonus::bonus_freeze_mood)),
       {"show:bonus-freeze-mood-activated"}},
      {std::make_shared<logic::DisableTrashBonus>(property(bonus::bonus_disable_trash)),
       {"show:bonus-disable-trash-activated"}},
      {std::make_shared<logic::SharkBonus>(), {}},
  };
  for (const auto& [made, expected] : cases) {
    view->asked.clear();
    Hear(logic::make_game_action_bonus_appeared(made));
    EXPECT_EQ(view->asked, expected) << bonus::name_of(made->kind());
  }
}

// A bonus's hint asked while another hint shows comes once that one has
// closed, while the bonus runs; once the bonus has ended, it does not.
TEST_F(TutorialActionsTest, ABonusHintAskedWhileAnotherShowsComesAfterItWhileTheBonusRuns) {
  controller = std::make_unique<TutorialActionsController>(session());
  for (const bool ended : {false, true}) {
    view->asked.clear();
    ASSERT_TRUE(session().show_tutorial_action("customer-take-cream"));
    const auto made = std::make_shared<logic::IncMoneyBonus>(
        std::make_shared<logic::CustomerBonusProperty>(bonus::bonus_inc_money, nullptr));
    controller->on_game_action(logic::make_game_action_bonus_appeared(made));
    controller->update(0.02f);
    EXPECT_EQ(view->asked, Strings{"show:customer-take-cream"}) << "one hint at a time";
    if (ended) made->finish();
    Tutorial().reset();
    controller->update(0.02f);
    const Strings expected = ended ? Strings{"show:customer-take-cream"}
                                   : Strings{"show:customer-take-cream", "show:bonus-inc-money-activated"};
    EXPECT_EQ(view->asked, expected) << (ended ? "ended" : "running");
    Tutorial().reset();
  }
}

TEST_F(TutorialActionsTest, TheSharksDiveClosesItsHintAndAsksAtTheSharkRounded) {
  controller = std::make_unique<TutorialActionsController>(session());
  auto shark = std::make_shared<logic::Shark>(10);
  shark->set_position(100.5f, -20.5f);
  Hear(logic::make_game_action_shark_wants_to_dive(shark));
  EXPECT_EQ(view->asked, Strings{"show_at:shark-dived@101,-21"}) << "halves away from zero";
}

}  // namespace
