/*
 * Loads the sample levels from a temporary copy and checks them one by one against expected
 * values. The fixture makes its own property manager registry the global one, copies the level
 * documents and loads the catalogue, in that order, before each test. One test goes through a
 * table of levels, makes the mission of each and compares its kind and size through two helper
 * functions. The others look closely at two normal levels and at the search level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CustomerWaves.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelFinishSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/Levels.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/SharkWaves.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ItemsCountMission.hpp"
#include "logic/MissionBase.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
namespace fs = std::filesystem;

// The sample levels of the repository's content, loaded from a copy so that
// nothing the load writes reaches the repository.
class SampleLevelsTest : public ::testing::Test {
 protected:
  // The registry is installed before the load, so the documents are registered with this test's
  // own object. Only the levels-xml folder is copied, as nothing else of the content is used here.
  SampleLevelsTest() : registry(std::make_unique<corva::kite::PropertyManagerRegistry>()) {
    corva::kite::set_property_manager_registry(registry.get());
    fs::copy(gamedata_test::sample_content() / "data" / "levels-xml", folder.file("levels-xml"), fs::copy_options::recursive);
    levels.load(folder.file("levels-xml"));
  }
  // The body runs before the members are destroyed, so levels outlives the registry object.
  // Clearing the global pointer keeps later tests in the same process from using a registry that
  // is gone.
  ~SampleLevelsTest() override {
    registry.reset();
    corva::kite::set_property_manager_registry(nullptr);
  }

  // Declared first and therefore destroyed last, after the levels that were loaded from it.
  test_support::TempFolder folder;
  std::unique_ptr<corva::kite::PropertyManagerRegistry> registry;
  core::Levels levels;
};

// Every sample level, with the mission it must make: its kind and the number
// of its tasks or parts (0 for missions that have neither).
struct SampleLevel {
  const char* group;
  const char* level;
  core::LevelKind kind;
  logic::MissionKind mission;
  // Compared with the result of parts_of, which decides what counts as a part for each kind of
  // mission.
  int parts;
};

// Asks the concrete type first and the kind second. A composite mission gives the number of its
// missions and an items-count mission the number of its tasks, so the three missions in
// lantern-bay/level-04 give 3.
int parts_of(const logic::MissionBase& mission) {
  if (const auto* composite = dynamic_cast<const logic::CompositeMission*>(&mission)) {
    return composite->mission_count();
  }
  if (const auto* items = dynamic_cast<const logic::ItemsCountMission*>(&mission)) {
    return items->task_count();
  }
  // Only these two kinds are counted by their task slots. Any other mission gives 0, whatever its
  // slot count is.
  return mission.kind() == logic::mission_took_items || mission.kind() == logic::mission_served_customers_kind
             ? mission.task_slot_count()
             : 0;
}

// The descriptor must be a normal or a search one and not null: the second cast is dereferenced
// without a check. The caller asserts that there is a descriptor before it comes here.
std::shared_ptr<logic::MissionBase> mission_of(const core::LevelInfo& info) {
  if (const auto normal = std::dynamic_pointer_cast<core::NormalLevelDescriptor>(info.descriptor())) {
    return normal->settings().create_mission();
  }
  return std::dynamic_pointer_cast<core::SearchLevelDescriptor>(info.descriptor())->settings().create_mission();
}

TEST_F(SampleLevelsTest, EverySampleLevelLoadsAndMakesItsMission) {
  // One row per level. The order of the rows has no effect, since each level is looked up by its
  // group and name.
  const SampleLevel samples[] = {
      {"driftwood-cove", "level-01", core::level_normal, logic::mission_money, 0},
      {"driftwood-cove", "level-02", core::level_normal, logic::mission_served_customers, 0},
      {"driftwood-cove", "level-03", core::level_search, logic::mission_items_count, 7},
      {"driftwood-cove", "level-04", core::level_normal, logic::mission_took_item, 0},
      {"driftwood-cove", "level-05", core::level_normal, logic::mission_served_customer_kind, 0},
      {"lantern-bay", "level-01", core::level_normal, logic::mission_took_items, 3},
      {"lantern-bay", "level-02", core::level_normal, logic::mission_served_customers_kind, 3},
      {"lantern-bay", "level-03", core::level_normal, logic::mission_composite, 2},
      {"lantern-bay", "level-04", core::level_normal, logic::mission_composite, 3},
  };
  // The two counts, 5 and 4, match the nine rows of the table, so a level added to the content
  // fails here until it gets a row too.
  EXPECT_EQ(levels.levels_size("driftwood-cove"), 5u);
  EXPECT_EQ(levels.levels_size("lantern-bay"), 4u);
  for (const SampleLevel& sample : samples) {
    // Adds the group and level to each failure message; the checks in the loop would otherwise
    // look alike for all rows.
    SCOPED_TRACE(std::string(sample.group) + "/" + sample.level);
    const core::LevelInfo& info = levels.level(sample.group, sample.level);
    // An assertion, not an expectation, because the lines below dereference the descriptor. A
    // failure ends the whole test and leaves the remaining rows unchecked.
    ASSERT_NE(info.descriptor(), nullptr);
    EXPECT_EQ(info.kind(), sample.kind);
    // The descriptor must carry the same ids under which the catalogue found it.
    EXPECT_EQ(info.descriptor()->group_id(), sample.group);
    EXPECT_EQ(info.descriptor()->level_id(), sample.level);
    EXPECT_GT(info.descriptor()->common_settings().gold_time(), 0.0f);
    const auto mission = mission_of(info);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->kind(), sample.mission);
    EXPECT_EQ(parts_of(*mission), sample.parts);
  }
}

// Picks two levels that differ: the first has customer waves and no sharks, the other has four
// shark waves with the shark settings that go with them.
TEST_F(SampleLevelsTest, NormalLevelsCarryTheirWavesAndSettings) {
  const auto cove = std::dynamic_pointer_cast<core::NormalLevelDescriptor>(
      levels.level("driftwood-cove", "level-01").descriptor());
  ASSERT_NE(cove, nullptr);
  EXPECT_EQ(cove->customers_settings().waves_size(), 11u);
  // Compared with the tolerance of a few rounding steps, since 0.4 has no exact binary form.
  EXPECT_FLOAT_EQ(cove->customers_settings().probability(logic::customer_woman), 0.4f);
  // A level without sharks has an empty list of waves, which is not an error.
  EXPECT_EQ(cove->sharks_settings().size(), 0u);
  EXPECT_FLOAT_EQ(cove->settings().customer_waiting_time(), 30.0f);
  EXPECT_FALSE(cove->common_settings().click_chain_enabled());
  EXPECT_EQ(cove->common_settings().finish_settings().campaign_progress_index(), 1u);

  const auto sharks = std::dynamic_pointer_cast<core::NormalLevelDescriptor>(
      levels.level("driftwood-cove", "level-05").descriptor());
  ASSERT_NE(sharks, nullptr);
  EXPECT_EQ(sharks->sharks_settings().size(), 4u);
  EXPECT_TRUE(sharks->settings().shark_enabled());
  // Exact comparison works for this pair because 3 and 5 are represented exactly as floats.
  EXPECT_EQ(sharks->settings().shark_fear_time(), std::make_pair(3.0f, 5.0f));
  EXPECT_EQ(sharks->settings().shark_scare_cycles(), std::make_pair(2, 4));
}

TEST_F(SampleLevelsTest, TheSearchLevelIsANightSceneWithItsItems) {
  const auto search = std::dynamic_pointer_cast<core::SearchLevelDescriptor>(
      levels.level("driftwood-cove", "level-03").descriptor());
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->settings().is_night());
  // The scene holds more items than the seven tasks its mission has in the table above, so the two
  // numbers are checked apart.
  EXPECT_EQ(search->items_settings().size(), 10u);
}

}  // namespace
