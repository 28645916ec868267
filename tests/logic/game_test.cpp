/*
 * Drives a Game through its life: start from a creator, frames, pauses, the end of the mission and
 * reset. A test creator fills the setup, and run_frame then takes the queued actions, processes
 * them and steps the game, so whatever a frame queues shows up in the batch of the next one. Small
 * Obj subclasses count or log their steps to show which objects ran and when they were destroyed.
 * Further tests cover moving and copying items, the order callback and the share of customers that
 * carry a bonus.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameParameters.hpp"
#include "logic/GameSetup.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/SellerTarget.hpp"
#include "logic/game_config_keys.hpp"
#include "platform/crt_random.hpp"

namespace {

using namespace corva::tidewell::logic;

// Fills a game as the level assembly would, from what the test set.
class TestCreator : public GameCreator {
 public:
  // The mission is passed on even when it is null, which is how a test gets a level without one.
  // The rescuer and the cleaner are passed on only when the test has set them.
  void on_create(GameSetup& setup) override {
    setup.set_parameters(parameters);
    setup.set_mission(mission);
    setup.set_seller(seller);
    if (rescuer) setup.set_rescuer(rescuer);
    if (cleaner) setup.set_cleaner(cleaner);
    setup.set_buildings(buildings.data(), static_cast<int>(buildings.size()));
    setup.add_waves(waves.data(), static_cast<int>(waves.size()));
  }

  GameParameters parameters;
  std::shared_ptr<MoneyMission> mission;
  std::shared_ptr<Seller> seller = std::make_shared<Seller>();
  std::shared_ptr<Rescuer> rescuer;
  std::shared_ptr<Cleaner> cleaner;
  std::vector<std::shared_ptr<Building>> buildings;
  // Empty unless a test fills it, so most levels here have no waves.
  std::vector<Wave> waves;
};

// An object that counts its steps.
class Stepper : public Obj {
 public:
  void update(float dt) override {
    ++steps;
    time += dt;
  }
  int steps = 0;
  float time = 0;
};

// One frame as the game desktop runs it: take the queued actions, process
// them, then step.
std::vector<GameAction> run_frame(Game& game, float dt) {
  // The batch is sized from the queue first, then cut to the number of actions really handed over.
  std::vector<GameAction> batch(game.actions_count());
  batch.resize(game.take_actions(batch.data(), static_cast<int>(batch.size())));
  game.process_actions(batch.data(), static_cast<int>(batch.size()));
  // The step comes last, so actions queued in it are not in the returned batch. A test looking for
  // them has to run another frame.
  game.update(dt);
  return batch;
}

int count_of(const std::vector<GameAction>& actions, GameActionKind kind) {
  int count = 0;
  // The comparison yields 0 or 1, so adding it counts the matches.
  for (const auto& action : actions) count += action.kind() == kind;
  return count;
}

std::shared_ptr<Item> item(const std::string& name) {
  auto made = std::make_shared<Item>(name);
  // The copy test compares the property pointers of two items. Without this property it would
  // compare null with null and prove nothing.
  add_property<ItemNormalProperty>(*made);
  return made;
}

TEST(Game, UpdatesOnlyWhileStartedAndNotPaused) {
  Game game;
  const auto stepper = std::make_shared<Stepper>();
  game.add_object(stepper);
  // The object is listed already, but the game has not been started, so the update does not reach
  // it.
  game.update(1);
  EXPECT_EQ(stepper->steps, 0);

  TestCreator creator;
  game.start(creator);
  game.update(0.5f);
  EXPECT_EQ(stepper->steps, 1);

  game.pause();
  // Pauses are counted: two of them need two resumes before the game runs again.
  game.pause();
  game.update(1);
  game.resume();
  EXPECT_TRUE(game.is_paused());
  game.update(1);
  EXPECT_EQ(stepper->steps, 1);
  game.resume();
  game.update(1);
  EXPECT_EQ(stepper->steps, 2);

  game.resume();  // below zero: still running
  EXPECT_FALSE(game.is_paused());
  game.update(1);
  EXPECT_EQ(stepper->steps, 3);
  // Only the updates that ran add time: 0.5 + 1 + 1 = 2.5. The three made before the start or
  // while paused leave no trace.
  EXPECT_FLOAT_EQ(stepper->time, 2.5f);
}

TEST(Game, StartTakesWhatTheCreatorSet) {
  TestCreator creator;
  creator.parameters.first_wave_delay = 7;
  creator.parameters.customer_kind_weights[1.0f] = customer_woman;
  creator.mission = std::make_shared<MoneyMission>(100);
  creator.rescuer = std::make_shared<Rescuer>();
  // One object fills both roles, so the game has to accept the same pointer as seller and as
  // cleaner.
  creator.cleaner = creator.seller;
  creator.buildings = {std::make_shared<Building>(building_lounge, "lounge", 0),
                       std::make_shared<Building>(building_food, "bar", 0)};

  Game game;
  game.start(creator);
  creator.parameters.customer_kind_weights.clear();  // the game keeps its own copy

  EXPECT_TRUE(game.is_started());
  EXPECT_EQ(game.mission(), creator.mission);
  EXPECT_EQ(game.seller(), creator.seller);
  EXPECT_EQ(game.cleaner(), creator.seller);
  // Starting also ties the staff and the buildings to this game, which their own hooks and lookups
  // can then rely on.
  EXPECT_EQ(game.seller()->game(), &game);
  EXPECT_EQ(game.rescuer()->game(), &game);
  EXPECT_EQ(game.buildings().size(), 2);
  EXPECT_EQ(game.buildings().begin()[1]->game(), &game);
  EXPECT_FLOAT_EQ(game.parameters().first_wave_delay, 7);
  EXPECT_EQ(game.parameters().customer_kind_weights.size(), 1u);

  std::vector<GameAction> queued(2);
  // There is room for two, but starting has queued just the one action.
  ASSERT_EQ(game.take_actions(queued.data(), 2), 1);
  EXPECT_EQ(queued[0].kind(), game_started);
}

TEST(Game, ActionQueueHandsOverBatchesInOrder) {
  Game game;
  game.add_action(make_game_action_game_started());
  // The target reports its change through the game's queue, so it lands between the two actions
  // added directly.
  game.seller_target().notify_seller_target_changed();
  game.add_action(make_game_action_mission_over());
  EXPECT_EQ(game.actions_count(), 3);

  GameAction batch[3];
  // A size of zero takes nothing and leaves the queue as it was.
  EXPECT_EQ(game.take_actions(batch, 0), 0);
  EXPECT_EQ(game.take_actions(batch, 2), 2);
  EXPECT_EQ(batch[0].kind(), game_started);
  EXPECT_EQ(batch[1].kind(), seller_target_changed);
  // Only two slots were written; the third still holds the default action with kind -1.
  EXPECT_EQ(static_cast<int>(batch[2].kind()), -1);
  EXPECT_EQ(game.actions_count(), 1);

  // What is queued while a batch is handled waits for the next frame.
  game.process_actions(batch, 2);
  game.add_action(make_game_action_seller_target_changed());
  // The action left over from the first batch comes out ahead of the one added since.
  EXPECT_EQ(game.take_actions(batch, 3), 2);
  EXPECT_EQ(batch[0].kind(), game_over);
  EXPECT_EQ(batch[1].kind(), seller_target_changed);
  EXPECT_EQ(game.take_actions(batch, 3), 0);
}

TEST(Game, GameOverIsQueuedOnceWhenTheMissionTimeRunsOut) {
  TestCreator creator;
  creator.mission = std::make_shared<MoneyMission>(100);
  // Ten frames of one second run well past this limit of two, so a game that queued the end again
  // on later frames would be caught.
  creator.mission->set_time_limit(2);
  Game game;
  game.start(creator);
  const auto stepper = std::make_shared<Stepper>();
  game.add_object(stepper);

  int game_overs = 0;
  for (int frame = 0; frame < 10; ++frame) game_overs += count_of(run_frame(game, 1), game_over);
  EXPECT_EQ(game_overs, 1);
  EXPECT_EQ(stepper->steps, 10);  // the objects keep stepping after the end
}

TEST(Game, ZeroTimeLimitEndsOnlyByCompletion) {
  TestCreator creator;
  creator.mission = std::make_shared<MoneyMission>(100);
  Game game;
  game.start(creator);
  // Fifty frames of ten seconds make 500 seconds without an end, so a limit of zero means no limit
  // rather than one that has already run out.
  for (int frame = 0; frame < 50; ++frame) EXPECT_EQ(count_of(run_frame(game, 10), game_over), 0);
  creator.mission->add_money(100);
  // This frame notices that the money is complete and queues the end; its own batch was taken too
  // early to show it, so the next frame's batch is the one checked.
  run_frame(game, 1);
  EXPECT_EQ(count_of(run_frame(game, 1), game_over), 1);
}

TEST(Game, WithoutAMissionTheLevelNeverEndsByIt) {
  TestCreator creator;
  Game game;
  game.start(creator);
  // Twenty frames of 100 seconds show that a null mission is tolerated in every step.
  for (int frame = 0; frame < 20; ++frame) EXPECT_EQ(count_of(run_frame(game, 100), game_over), 0);
}

TEST(Game, ItemsMoveOnlyFromTheStaffAndIntoRoom) {
  TestCreator creator;
  creator.cleaner = std::make_shared<CleaningWoman>();
  const auto bar = std::make_shared<Building>(building_food, "bar", 0);
  const auto on_shelf = item("juice");
  bar->items().add(on_shelf);
  creator.buildings = {bar};
  Game game;
  game.start(creator);

  const auto carried = item("trash");
  game.cleaner()->items().add(carried);
  Customer customer(customer_woman);
  EXPECT_FALSE(game.move_item_to(on_shelf, customer));  // buildings are not searched
  customer.set_capacity(0);
  // A refused move must leave the item with its holder, and the successful move below depends on
  // that.
  EXPECT_FALSE(game.move_item_to(carried, customer));
  customer.set_capacity(1);
  EXPECT_TRUE(game.move_item_to(carried, customer));
  EXPECT_TRUE(game.cleaner()->items().empty());
  EXPECT_TRUE(customer.items().contains_item(carried));

  Customer other(customer_boy);
  other.set_capacity(0);
  // A full receiver yields null, so callers have to check the result before using the copy.
  EXPECT_EQ(game.copy_item_to(on_shelf, other), nullptr);
  other.set_capacity(1);
  const auto copy = game.copy_item_to(on_shelf, other);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, on_shelf);
  // The copy is a new item but shares its property object with the original, so a change to the
  // property through one shows in the other.
  EXPECT_EQ(property<ItemNormalProperty>(copy), property<ItemNormalProperty>(on_shelf));
  // Unlike a move, a copy takes its source from a building's shelf and leaves it there.
  EXPECT_TRUE(bar->items().contains_item(on_shelf));
  EXPECT_EQ(game.copy_item_to(on_shelf, other), nullptr);  // full
}

TEST(Game, PutItemsAddsAllOrNone) {
  Game game;
  const auto seller = std::make_shared<Seller>();
  seller->set_capacity(2);
  ItemSystem three;
  for (const char* name : {"juice", "toy", "ski"}) three.add(item(name));
  // Three items do not fit into a capacity of two, and the seller gets none of them rather than
  // the first two.
  game.put_items(three, seller);
  EXPECT_TRUE(seller->items().empty());
  ItemSystem two;
  for (const char* name : {"juice", "toy"}) two.add(item(name));
  // Two items fill the capacity exactly, which is still allowed.
  game.put_items(two, seller);
  EXPECT_EQ(seller->items().size(), 2u);
}

TEST(Game, RemoveObjectDetachesClearsAndUnlists) {
  TestCreator creator;
  Game game;
  game.start(creator);
  const auto stepper = std::make_shared<Stepper>();
  game.add_object(stepper);
  add_property<ItemNormalProperty>(*stepper);
  // Removal does more than unlist the object: it also clears the game pointer and drops the
  // properties, so nothing of its former role survives.
  game.remove_object(stepper);
  game.update(1);
  EXPECT_EQ(stepper->steps, 0);
  EXPECT_FALSE(stepper->in_game());
  EXPECT_EQ(property<ItemNormalProperty>(stepper), nullptr);
}

// An object that writes its steps and its end into a shared log; the first
// one's step takes others out of the game.
class Logger : public Obj {
 public:
  Logger(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // The destructor writes to the log, so the log must outlive every logger.
  ~Logger() override { log_.push_back("end " + name_); }
  void update(float) override {
    log_.push_back("step " + name_);
    if (on_step) on_step();
  }
  std::function<void()> on_step;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// A frame steps every object listed when it began; one taken out meanwhile
// lives to the end of the frame and then goes, in the order of that list,
// while one that both came and went within the frame goes at once.
TEST(Game, ObjectsThatLeaveDuringAFrameGoWhenItEnds) {
  // Declared before the game and the loggers, and so destroyed after them, because their
  // destructors still write to it.
  std::vector<std::string> log;
  TestCreator creator;
  Game game;
  game.start(creator);
  auto first = std::make_shared<Logger>(log, "first");
  auto second = std::make_shared<Logger>(log, "second");
  auto third = std::make_shared<Logger>(log, "third");
  for (const auto& object : {first, second, third}) game.add_object(object);
  // Weak pointers let the callback reach the two objects without keeping them alive, which would
  // hide the moment the game lets go.
  const std::weak_ptr<Obj> weak_second = second, weak_third = third;
  first->on_step = [&] {
    auto passing = std::make_shared<Logger>(log, "passing");
    game.add_object(passing);
    game.remove_object(passing);
    // The game has already let go of this object, so dropping the last pointer destroys it here,
    // before "removed" is logged.
    passing.reset();
    game.remove_object(weak_third.lock());
    game.remove_object(weak_second.lock());
    log.push_back("removed");
  };
  second.reset();  // the game holds them alone
  third.reset();
  game.update(1);
  log.push_back("after the frame");
  // The callback removes third before second, yet they step and end in the order they were added.
  // Both still get their step in this frame, because it began with them listed.
  EXPECT_EQ(log, (std::vector<std::string>{"step first", "end passing", "removed", "step second", "step third",
                                           "end second", "end third", "after the frame"}));
  // The second frame would otherwise run the callback again, with weak pointers that have expired
  // and give null.
  first->on_step = nullptr;
  game.update(1);
  EXPECT_EQ(log.back(), "step first");
}

TEST(Game, ResetReturnsToMadeKeepingParametersAndCleaner) {
  TestCreator creator;
  creator.parameters.first_wave_delay = 3;
  creator.mission = std::make_shared<MoneyMission>(10);
  creator.cleaner = std::make_shared<CleaningWoman>();
  creator.buildings = {std::make_shared<Building>(building_lounge, "lounge", 0)};
  Game game;
  game.start(creator);
  game.pause();
  // The game is paused and still has its start action queued, so the reset has to clear the pause
  // and the queue as well as the level.
  game.reset();

  EXPECT_FALSE(game.is_started());
  EXPECT_FALSE(game.is_paused());
  EXPECT_EQ(game.actions_count(), 0);
  EXPECT_EQ(game.mission(), nullptr);
  EXPECT_EQ(game.seller(), nullptr);
  // The cleaner is kept for the next start but is detached, so it counts as out of the game until
  // then.
  EXPECT_EQ(game.cleaner(), creator.cleaner);
  EXPECT_FALSE(creator.cleaner->in_game());
  EXPECT_FALSE(creator.buildings[0]->in_game());
  EXPECT_EQ(game.buildings().size(), 0);
  EXPECT_FLOAT_EQ(game.parameters().first_wave_delay, 3);
}

TEST(Game, GenerateOrderAsksTheCallback) {
  Game game;
  const auto customer = std::make_shared<Customer>(customer_girl);
  const auto bar = std::make_shared<Building>(building_food, "bar", 0);
  CustomerOrder order;
  // With no callback set the call returns 0 and does not fail.
  EXPECT_EQ(game.generate_order(customer, bar, order, 1), 0);
  game.set_order_callback([&](const std::shared_ptr<Customer>& who, const std::shared_ptr<Building>& where,
                              CustomerOrder& filled, int value) {
    EXPECT_EQ(who, customer);
    EXPECT_EQ(where, bar);
    EXPECT_EQ(&filled, &order);
    // The result passes through unchanged, so a value of 1 comes back as 2.
    return value + 1;
  });
  EXPECT_EQ(game.generate_order(customer, bar, order, 1), 2);
}

// Customers of one long wave, due about one per second.
TestCreator bonus_level(float probability) {
  TestCreator creator;
  creator.parameters.customer_kind_weights[1.0f] = customer_woman;
  creator.parameters.customer_bonus_probability = probability;
  creator.parameters.bonus_kind_weights[1.0f] = bonus::bonus_inc_money;
  creator.parameters.bonus_parameters[bonus::bonus_inc_money] = std::make_shared<IncMoneyBonusParameters>(10, 2);
  // The 300 customers asked for here are the number that the share is later measured against.
  creator.waves = {Wave(300, 300, 1e6f)};
  return creator;
}

// The share of appearing customers that carry a bonus.
double bonus_share(TestCreator creator) {
  // The gaps between the customers of a wave come from the configuration.
  corva::tidewell::logic::config_keys::game_customers_wave_appearance_time_min.sync();
  corva::tidewell::logic::config_keys::game_customers_wave_appearance_time_max.sync();
  // A fixed seed makes the draws repeat from run to run. For a probability of 0.5, the tolerance
  // of 0.08 over 300 customers accepts 126 to 174 carriers.
  platform::crt_srand(7);
  Game game;
  game.start(creator);
  int customers = 0, carriers = 0;
  // Together these frames make 450 seconds of game time. Fewer could leave some customers still to
  // come, and the count of 300 below would fail.
  for (int frame = 0; frame < 900; ++frame)
    for (const auto& action : run_frame(game, 0.5f)) {
      if (action.kind() != customer_appeared) continue;
      const auto& customer = action.data<GameActionCustomerAppeared>().customer;
      ++customers;
      const auto carried = property<CustomerBonusProperty>(customer);
      if (!carried) continue;
      ++carriers;
      EXPECT_EQ(carried->kind(), bonus::bonus_inc_money);
    }
  // Checking the total first guards the division and shows that the whole wave has appeared.
  EXPECT_EQ(customers, 300);
  return static_cast<double>(carriers) / customers;
}

TEST(Game, AppearingCustomersCarryBonusesByTheProbability) {
  // Exact comparison works at both ends, since 300 / 300 and 0 / 300 have no rounding.
  EXPECT_EQ(bonus_share(bonus_level(1)), 1.0);
  EXPECT_EQ(bonus_share(bonus_level(0)), 0.0);
  // The draw x = random_float(0, 1) is uniform, so probability p gives a
  // bonus to a share p of the customers.
  EXPECT_NEAR(bonus_share(bonus_level(0.5f)), 0.5, 0.08);
  TestCreator unweighted = bonus_level(1);
  // With no kinds to choose from, even a probability of 1 gives no bonus.
  unweighted.parameters.bonus_kind_weights.clear();
  EXPECT_EQ(bonus_share(unweighted), 0.0);
}

}  // namespace
