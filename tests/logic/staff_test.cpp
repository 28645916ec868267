/*
 * Checks the small rules of the staff and of the shark on bare objects, without a game or a level:
 * kinds, the held flag, load limits, hit counting and the dive. Only the capacity test touches the
 * configuration.
 */
#include <gtest/gtest.h>

#include <memory>

#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/game_config_keys.hpp"

namespace logic = corva::tidewell::logic;

namespace {

TEST(Staff, CleanersReportTheirKinds) {
  // All three are asked through the base class, as code that handles cleaners of mixed kinds would
  // do.
  const std::shared_ptr<logic::Cleaner> cleaners[] = {
      std::make_shared<logic::Seller>(), std::make_shared<logic::CleaningWoman>(),
      std::make_shared<logic::CleaningRobot>()};
  EXPECT_EQ(cleaners[0]->kind(), logic::cleaner_seller);
  EXPECT_EQ(cleaners[1]->kind(), logic::cleaner_woman);
  EXPECT_EQ(cleaners[2]->kind(), logic::cleaner_robot);
}

TEST(Staff, TheSellerIsHeldOnlyWhenTheInterfaceSaysSo) {
  logic::Seller seller;
  EXPECT_FALSE(seller.is_held());
  seller.set_held(true);
  EXPECT_TRUE(seller.is_held());
  seller.set_held(false);
  EXPECT_FALSE(seller.is_held());
}

// The level assembly limits the cleaners' loads from the configuration;
// until then they carry anything.
TEST(Staff, CleanersCarryWhatTheirConfiguredCapacityAllows) {
  using namespace corva::tidewell::logic::config_keys;
  // The keys are synced before value() is read, so the limits come from the configuration.
  game_cleaning_woman_items_capacity.sync();
  game_cleaning_robot_items_capacity.sync();
  logic::CleaningWoman woman;
  logic::CleaningRobot robot;
  // A capacity of -1 means no limit, which is the state before set_capacity().
  EXPECT_EQ(woman.items().capacity(), -1);
  woman.set_capacity(game_cleaning_woman_items_capacity.value());
  robot.set_capacity(game_cleaning_robot_items_capacity.value());
  // Both are offered three items. The woman keeps 2 and the robot 1; an item over the limit is
  // left out and the load stays as it was.
  for (int i = 0; i < 3; ++i) {
    woman.items().add(std::make_shared<logic::Item>("trash"));
    robot.items().add(std::make_shared<logic::Item>("trash"));
  }
  EXPECT_EQ(woman.items().size(), 2u);
  EXPECT_EQ(robot.items().size(), 1u);
}

TEST(Staff, TheRescuerIsABareSubject) {
  const auto rescuer = std::make_shared<logic::Rescuer>();
  EXPECT_TRUE(rescuer->items().empty());
  // shared_from_this() works only on an object that a shared_ptr already owns, hence make_shared
  // above.
  EXPECT_EQ(rescuer->shared_from_this(), rescuer);
}

TEST(Shark, CountsHitsUpToItsMaximum) {
  logic::Shark shark(3);
  EXPECT_EQ(shark.max_hits(), 3);
  // The fourth hit leaves the count at 3, so hits() can be compared with max_hits() for equality.
  // With a maximum of 0 no hit is ever counted.
  for (int expected : {1, 2, 3, 3}) {
    shark.add_hit();
    EXPECT_EQ(shark.hits(), expected);
  }
  logic::Shark harmless(0);
  harmless.add_hit();
  harmless.add_hit();
  EXPECT_EQ(harmless.hits(), 0);
}

TEST(Shark, RecordsItsDive) {
  logic::Shark shark(1);
  EXPECT_FALSE(shark.has_dived());
  shark.set_dived();
  EXPECT_TRUE(shark.has_dived());
}

}  // namespace
