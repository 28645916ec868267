/*
 * Pins down the order in which the bonus manager calls its controllers and bonuses, and then
 * checks the controller that turns what a customer carries into an active bonus. In the first
 * part, test doubles write each call into one shared journal, so a single comparison covers both
 * which calls came and in what order. Tests clear the journal to look at one step alone. In the
 * second part, a customer's wish to go to a cloakroom is queued, frame() lets the manager react,
 * and deliver() makes the resulting bonus_appeared actions visible to appeared().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_game_fixture.hpp"
#include "logic/BonusController.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/CustomerBonusesController.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/IncMoneyBonusParameters.hpp"

namespace {

using level_game::LevelGameTest;
namespace logic = corva::tidewell::logic;
namespace bonus = corva::tidewell::logic::bonus;

using Journal = std::vector<std::string>;

// A bonus that writes what happens to it into a journal.
class JournalBonus : public logic::BonusBase {
 public:
  JournalBonus(std::string name, Journal& journal)
      : BonusBase(bonus::bonus_disable_trash), name_(std::move(name)), journal_(journal) {}
  void apply(logic::BonusManager*) override { note("apply"); }
  // Writes a note and counts no time, so this bonus never ends by itself; a test has to call
  // finish() or reset the manager.
  void update(float) override { note("update"); }
  void on_attach() override { note("attach"); }
  void on_detach() override { note("detach"); }
  void on_customer_served(const logic::GameAction&) override { note("served"); }

 private:
  // An entry is the name and the call, such as "first attach", which keeps several bonuses apart
  // in one journal.
  void note(const char* what) { journal_.push_back(name_ + " " + what); }
  std::string name_;
  Journal& journal_;
};

class JournalController : public logic::BonusController {
 public:
  JournalController(logic::BonusManager* manager, Journal& journal) : BonusController(manager), journal_(journal) {}
  void update(float) override { journal_.push_back("controller update"); }
  void on_customer_served(const logic::GameAction&) override { journal_.push_back("controller served"); }

 private:
  Journal& journal_;
};

class BonusManagerTest : public LevelGameTest {
 protected:
  // Activation ties the bonus to the manager before a test passes it to add_bonus().
  std::shared_ptr<JournalBonus> make(const std::string& name) {
    auto made = std::make_shared<JournalBonus>(name, journal);
    made->activate(&manager);
    return made;
  }

  logic::GameAction served_action() { return logic::make_game_action_customer_served(add_customer(), 1, 1); }

  Journal journal;
};

// The first update attaches the first bonus without updating it. The second update updates the
// first bonus and then attaches the second, so a bonus gets its first update one step after it
// becomes active.
TEST_F(BonusManagerTest, OnePendingBonusBecomesActivePerUpdate) {
  auto first = make("first");
  auto second = make("second");
  manager.add_bonus(first);
  manager.add_bonus(second);
  manager.update(1);
  EXPECT_TRUE(first->in_game());
  EXPECT_FALSE(second->in_game());
  manager.update(1);
  EXPECT_TRUE(second->in_game());
  const auto appeared = seen_of(logic::bonus_appeared);
  // bonus_appeared is still queued at this point and is seen after deliver().
  EXPECT_TRUE(appeared.empty());
  deliver();
  ASSERT_EQ(seen_of(logic::bonus_appeared).size(), 2u);
  EXPECT_EQ(seen_of(logic::bonus_appeared)[1].data<logic::GameActionBonusAppeared>().bonus, second);
  EXPECT_EQ(journal, (Journal{"first apply", "second apply", "first attach", "first update", "second attach"}));
}

// finish() just marks the bonus. The next update detaches it before any bonus is updated, so the
// journal holds no "b update".
TEST_F(BonusManagerTest, AFinishedBonusIsDroppedAtTheStartOfTheNextUpdate) {
  auto bonus = make("b");
  manager.add_bonus(bonus);
  manager.update(1);
  bonus->finish();
  journal.clear();
  manager.update(1);
  EXPECT_EQ(journal, (Journal{"b detach"}));
  EXPECT_FALSE(bonus->in_game());
  EXPECT_EQ(take_action_kinds(), (std::vector<logic::GameActionKind>{logic::bonus_appeared, logic::bonus_disappeared}));
}

// No update runs after the second bonus is added, so it is still pending when the batch arrives.
// game_started leaves no entry, as neither journal class overrides a handler for it.
TEST_F(BonusManagerTest, ControllersSeeActionsBeforeActiveBonusesAndPendingOnesSeeNone) {
  manager.add_controller(std::make_shared<JournalController>(&manager, journal));
  auto active = make("active");
  manager.add_bonus(active);
  manager.update(1);
  manager.add_bonus(make("pending"));
  journal.clear();
  const logic::GameAction batch[] = {served_action(), logic::make_game_action_game_started()};
  manager.process_actions(batch, 2);
  EXPECT_EQ(journal, (Journal{"controller served", "active served"}));
}

// A finished bonus queues bonus_disappeared, but one dropped by reset() does not. The queue is
// emptied beforehand so that the earlier bonus_appeared is not counted. The last update adds no
// "controller update", which shows that reset() removes the controllers too.
TEST_F(BonusManagerTest, ResetDetachesWithoutDisappearing) {
  manager.add_controller(std::make_shared<JournalController>(&manager, journal));
  auto bonus = make("b");
  manager.add_bonus(bonus);
  manager.update(1);
  take_actions();
  journal.clear();
  manager.reset();
  EXPECT_EQ(journal, (Journal{"b detach"}));
  EXPECT_EQ(game.actions_count(), 0);
  manager.update(1);
  EXPECT_EQ(journal, (Journal{"b detach"}));
}

class CustomerBonusesControllerTest : public LevelGameTest {
 protected:
  CustomerBonusesControllerTest() {
    manager.add_controller(std::make_shared<logic::CustomerBonusesController>(&manager));
    cloakroom = add_building(logic::building_cloakroom);
  }

  // Both settings start with a lifetime of 5 s; the money bonus adds the value 3. Any kind other
  // than bonus_inc_money gets the settings for freezing the mood, so another kind needs its own
  // branch here.
  std::shared_ptr<logic::Customer> carrying(bonus::BonusKind kind) {
    auto customer = add_customer();
    std::shared_ptr<logic::CustomerBonusParametersBase> settings;
    if (kind == bonus::bonus_inc_money) settings = std::make_shared<logic::IncMoneyBonusParameters>(5.0f, 3.0f);
    else settings = std::make_shared<logic::FreezeMoodBonusParameters>(5.0f);
    logic::add_property<logic::CustomerBonusProperty>(customer, kind, settings);
    return customer;
  }

  void wants_to(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& building) {
    game.add_action(logic::make_game_action_customer_wants_to_building(customer, building));
  }

  // Lists bonuses whose action has been seen; an action still waiting in the queue is not
  // included.
  std::vector<std::shared_ptr<logic::BonusBase>> appeared() const {
    std::vector<std::shared_ptr<logic::BonusBase>> bonuses;
    for (const auto& action : seen_of(logic::bonus_appeared))
      bonuses.push_back(action.data<logic::GameActionBonusAppeared>().bonus);
    return bonuses;
  }

  std::shared_ptr<logic::Building> cloakroom;
};

// One frame is enough for the controller to make the bonus and for the manager to take it into the
// game. The value 3 comes from the customer's settings.
TEST_F(CustomerBonusesControllerTest, TheCarriedBonusBecomesActiveInTheNextUpdate) {
  wants_to(carrying(bonus::bonus_inc_money), cloakroom);
  frame(1);
  deliver();
  ASSERT_EQ(appeared().size(), 1u);
  const auto made = std::dynamic_pointer_cast<logic::IncMoneyBonus>(appeared()[0]);
  ASSERT_TRUE(made);
  EXPECT_FLOAT_EQ(made->value(), 3);
  EXPECT_TRUE(made->in_game());
  EXPECT_EQ(made->manager(), &manager);
}

// Each wish misses one condition: the first customer carries nothing, the second is heading for a
// food building. The second frame would reveal a bonus that came late.
TEST_F(CustomerBonusesControllerTest, OnlyCarryingCustomersHeadingForACloakroomCount) {
  wants_to(add_customer(), cloakroom);
  wants_to(carrying(bonus::bonus_inc_money), add_building(logic::building_food));
  frame(1);
  frame(1);
  deliver();
  EXPECT_TRUE(appeared().empty());
}

// Both wishes are processed in the same frame. The later one replaces the bonus of the earlier
// before it becomes active, so the money bonus never appears.
TEST_F(CustomerBonusesControllerTest, TheLastOfABatchWins) {
  wants_to(carrying(bonus::bonus_inc_money), cloakroom);
  wants_to(carrying(bonus::bonus_freeze_mood), cloakroom);
  frame(1);
  frame(1);
  deliver();
  ASSERT_EQ(appeared().size(), 1u);
  EXPECT_EQ(appeared()[0]->kind(), bonus::bonus_freeze_mood);
}

// The same customer triggers the controller twice, so the carried property is not used up. The old
// bonus disappears before the new one appears. The new one's action is taken by
// take_action_kinds(), which leaves the old, finished bonus as the single entry in appeared().
TEST_F(CustomerBonusesControllerTest, ANewBonusEndsTheOneMadeBefore) {
  auto customer = carrying(bonus::bonus_inc_money);
  wants_to(customer, cloakroom);
  frame(1);
  wants_to(customer, cloakroom);
  frame(1);
  EXPECT_EQ(take_action_kinds(), (std::vector<logic::GameActionKind>{logic::bonus_disappeared, logic::bonus_appeared}));
  ASSERT_EQ(appeared().size(), 1u);
  EXPECT_TRUE(appeared()[0]->is_finished());
}

}  // namespace
