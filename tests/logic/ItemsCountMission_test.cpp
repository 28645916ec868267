/*
 * Checks a mission made of tasks that each list item ids to be found. A find is passed to
 * on_item_found(), which strikes the id from every task that lists it, and the mission is complete
 * when no task has ids left. The fixture starts with five ids in two tasks, and some tests add a
 * third task that shares ids with both. Progress is read back through task_info(),
 * remaining_count() and the remaining() helper.
 */
#include "logic/ItemsCountMission.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/Item.hpp"
#include "platform/crt_random.hpp"

namespace logic = corva::tidewell::logic;

namespace {

// Tasks of 3 and 2 ids.
class ItemsCountMissionTest : public ::testing::Test {
 protected:
  // The arrays are gone once this returns, and the tests read the ids back from the mission
  // afterwards.
  void SetUp() override {
    const std::string shells[] = {"shell", "star", "pearl"};
    const std::string boats[] = {"boat", "anchor"};
    mission.add_task(shells, 3);
    mission.add_task(boats, 2);
  }

  void find(const std::string& id) { mission.on_item_found(std::make_shared<logic::Item>(id)); }

  std::vector<std::string> remaining() const {
    // Ten places are more than the fixture's five ids need; the returned count then trims the
    // rest.
    std::vector<std::string> ids(10);
    ids.resize(static_cast<std::size_t>(mission.copy_remaining(ids.data(), 10)));
    return ids;
  }

  logic::ItemsCountMission mission;
};

TEST_F(ItemsCountMissionTest, TasksKeepTheirIdsAndNameAfterTheFirstId) {
  EXPECT_EQ(mission.kind(), logic::mission_items_count);
  ASSERT_EQ(mission.task_count(), 2);
  EXPECT_EQ(mission.task_info_count(), 2);
  const logic::ItemsCountTask& task = mission.task_info(0);
  EXPECT_EQ(task.name, "shell");
  EXPECT_EQ(task.target, 3);
  EXPECT_EQ(task.found, 0);
  EXPECT_EQ(task.remaining_ids, task.item_ids);
  // This stays at 1 with two tasks, so it cannot stand in for task_count().
  EXPECT_EQ(mission.task_slot_count(), 1);
  EXPECT_TRUE(mission.contains_item_id("anchor"));
  EXPECT_FALSE(mission.contains_item_id("crab"));
  // Valid indexes run from 0 to 1, so the task count itself is already out of range, as is a
  // negative index.
  EXPECT_THROW(mission.task_info(2), std::runtime_error);
  EXPECT_THROW(mission.task_info(-1), std::runtime_error);
}

TEST_F(ItemsCountMissionTest, FindingEveryIdCompletesTheMission) {
  for (const char* id : {"shell", "star", "pearl", "boat"}) find(id);
  EXPECT_FALSE(mission.is_completed());
  EXPECT_EQ(remaining(), std::vector<std::string>{"anchor"});
  find("anchor");
  EXPECT_TRUE(mission.is_completed());
  EXPECT_EQ(mission.remaining_count(), 0);
  EXPECT_EQ(mission.task_info(1).found, 2);
}

TEST_F(ItemsCountMissionTest, UnknownAndRepeatedFindsChangeNothing) {
  find("crab");
  find("star");
  find("star");
  // Of the five ids only one is struck: the unknown id and the second star change neither count,
  // and the remaining ids keep their order.
  EXPECT_EQ(mission.remaining_count(), 4);
  EXPECT_EQ(mission.task_info(0).found, 1);
  EXPECT_EQ(remaining(), (std::vector<std::string>{"shell", "pearl", "boat", "anchor"}));
}

TEST_F(ItemsCountMissionTest, AnIdOfSeveralTasksCountsInEach) {
  const std::string shared[] = {"star", "boat"};
  mission.add_task(shared, 2);
  find("star");
  EXPECT_EQ(mission.task_info(0).found, 1);
  EXPECT_EQ(mission.task_info(2).found, 1);
  // 3 + 2 + 2 ids make 7, and the one star found is taken from two tasks, which leaves 5.
  EXPECT_EQ(mission.remaining_count(), 5);
}

TEST_F(ItemsCountMissionTest, TaskByItemIdIsTheFirstTaskCountingTheId) {
  const std::string shared[] = {"star", "boat"};
  mission.add_task(shared, 2);
  EXPECT_EQ(mission.task_by_item_id("pearl"), 0);
  // Both task 0 and task 2 list the star, and the lower index wins.
  EXPECT_EQ(mission.task_by_item_id("star"), 0);
  EXPECT_EQ(mission.task_by_item_id("anchor"), 1);
  find("anchor");
  EXPECT_EQ(mission.task_by_item_id("anchor"), 1) << "a found id still belongs to its task";
  try {
    mission.task_by_item_id("crab");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to take non-existent task by item id");
  }
}

TEST_F(ItemsCountMissionTest, AnIdListedTwiceCountsForEveryListing) {
  const std::string twice[] = {"star", "star"};
  logic::ItemsCountMission own;
  own.add_task(twice, 2);
  // One find strikes both listings, so found goes from 0 to 2 and the mission is complete.
  own.on_item_found(std::make_shared<logic::Item>("star"));
  EXPECT_EQ(own.task_info(0).found, 2);
  EXPECT_TRUE(own.is_completed());
}

TEST_F(ItemsCountMissionTest, CopyRemainingStopsAtTheGivenCount) {
  std::string ids[3];
  EXPECT_EQ(mission.copy_remaining(ids, 0), 0);
  EXPECT_EQ(ids[0], "");
  // Five ids remain but only three fit, so the result is the number written, not the number
  // remaining.
  EXPECT_EQ(mission.copy_remaining(ids, 3), 3);
  EXPECT_EQ(ids[2], "pearl");
}

TEST_F(ItemsCountMissionTest, CompleteEmptiesEveryTask) {
  mission.complete();
  EXPECT_TRUE(mission.is_completed());
  EXPECT_EQ(mission.remaining_count(), 0);
  // complete() also raises found to the number of ids, as if each had been found.
  EXPECT_EQ(mission.task_info(0).found, 3);
  EXPECT_EQ(mission.task_info(1).found, 2);
}

TEST_F(ItemsCountMissionTest, HintComesFromTheChosenTaskOnly) {
  for (const char* id : {"shell", "star", "pearl"}) find(id);
  // With the first task done, a hint is empty whenever the draw picks it.
  bool empty_seen = false;
  bool hint_seen = false;
  // A fixed seed makes the 40 draws the same on every run, so both outcomes are seen reliably.
  platform::crt_srand(1);
  for (int draw = 0; draw < 40; ++draw) {
    const std::string hint = mission.hint_item_id();
    if (hint.empty()) {
      empty_seen = true;
    } else {
      // The ids already found are not offered again, so only those of the second task can come up.
      EXPECT_TRUE(hint == "boat" || hint == "anchor") << hint;
      hint_seen = true;
    }
  }
  EXPECT_TRUE(empty_seen);
  EXPECT_TRUE(hint_seen);
  // Asking for hints uses nothing up: boat and anchor are both still to be found.
  EXPECT_EQ(mission.remaining_count(), 2);
}

TEST(ItemsCountMissionEdges, WithoutTasksTheMissionIsCompletedAndGivesNoHint) {
  logic::ItemsCountMission mission;
  EXPECT_TRUE(mission.is_completed());
  EXPECT_EQ(mission.hint_item_id(), "");
  // A task without ids is accepted. It has no first id to be named after, and nothing in it keeps
  // the mission open.
  mission.add_task(nullptr, 0);
  EXPECT_EQ(mission.task_info(0).name, "");
  EXPECT_EQ(mission.hint_item_id(), "");
  EXPECT_TRUE(mission.is_completed());
}

}  // namespace
