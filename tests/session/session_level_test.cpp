// What the session does while a level is assembled and played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/GameAction.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;

// Checks what the session does for a level being built and played: how many buildings an upgrade
// places, which building objects are created, and which events and times reach the state
// controller. Counts need only the loaded game data, so those tests log nobody in. Creating
// buildings works from the current profile and its current level, so those tests log in first. The
// fixture loads the data in its constructor, which is why the test that edits the content makes
// its own sample session instead.
const std::string cove = "driftwood-cove";
const std::string bay = "lantern-bay";

class SessionLevel : public ::testing::Test {
 protected:
  const core::BuildingUpgrade& upgrade(const std::string& beach, logic::BuildingKind kind, unsigned index) const {
    return session_.beach(beach)->buildings_upgrades().building_upgrade(kind, index);
  }

  // Writes each building as its name and number. Numbers start at 0 for each name, so "towel-mat
  // 1" is the second towel mat.
  std::vector<std::string> created_buildings() const {
    std::vector<std::shared_ptr<logic::Building>> buildings;
    session_.create_buildings(buildings);
    std::vector<std::string> texts;
    for (const auto& building : buildings) texts.push_back(building->name() + " " + std::to_string(building->number()));
    return texts;
  }

  session_test::SampleSession sample_;
  core::Session& session_ = sample_.session;
};

// The upgrade's count, else the level's, else the beach's, else 0.
TEST_F(SessionLevel, BuildingCountFallsBackFromUpgradeToLevelToBeach) {
  const struct {
    const core::BuildingUpgrade& upgrade;
    unsigned count;
  } cases[] = {
      {upgrade(cove, logic::building_lounge, 2), 5},     // sun-bed canopy: 5 of its own
      {upgrade(cove, logic::building_lounge, 0), 2},     // level 1 sets 2 lounges
      {upgrade(cove, logic::building_cloakroom, 0), 1},  // only the beach sets one
      {upgrade(cove, logic::building_bathing, 0), 0},    // level 1 sets none
      {upgrade(bay, logic::building_rolling, 0), 0},     // the beach sets 0
  };
  // The count is looked up for the cove in every row, even where the upgrade is the bay's. The
  // cove has no rolling building of its own to ask with, yet it does set a count for that kind.
  for (const auto& c : cases)
    EXPECT_EQ(session_.building_count(cove, "level-01", c.upgrade), c.count) << c.upgrade.building_id();
}

// A count the beach does not set, or sets below -1, places nothing.
TEST(SessionLevelCounts, UnsetOrNegativeCountsPlaceNothing) {
  // The callback runs on the temporary copy before the game data loads; an edit made after loading
  // would come too late.
  session_test::SampleSession sample([](const std::string& folder) {
    const std::string path = folder + "/xml/beaches/driftwood-cove.xml";
    std::string beach = test_support::read_file(path);
    // The second block of the beach's building attributes holds the counts.
    const std::size_t counts = beach.find("<counts");
    // Searching from the counts block on skips the earlier block, which uses the same attribute
    // names. If the text is not there, replace() throws because the position is out of range, so
    // the test cannot pass on unedited content. The length 11 covers the name, the equals sign and
    // the quoted digit.
    beach.replace(beach.find("rolling=\"0\"", counts), 11, "");
    // The start position still holds after the first edit, because that edit was made behind it.
    beach.replace(beach.find("robot=\"0\"", counts), 9, "robot=\"-7\"");
    test_support::write_file(path, beach);
  });
  const auto& bay_upgrades = sample.session.beach(bay)->buildings_upgrades();
  EXPECT_EQ(sample.session.building_count(cove, "level-01", bay_upgrades.building_upgrade(logic::building_rolling, 0)),
            0u);
  EXPECT_EQ(sample.session.building_count(cove, "level-01", bay_upgrades.building_upgrade(logic::building_robot, 0)),
            0u);
}

TEST_F(SessionLevel, BuildingsOfTheCurrentLevel) {
  sample_.log_in("Ann");
  const session_test::LogTail log;
  // Of the seven buildings the player owns, those with a count of 0 on this level are left out.
  // The lounge count of 2 comes from level 1 and the booth's 1 from the beach.
  EXPECT_EQ(created_buildings(),
            (std::vector<std::string>{"changing-booth 0", "towel-mat 0", "towel-mat 1", "water-cart 0"}));

  const std::string text = log.text();
  int records = 0;
  // Searching on from at + 1 steps past the match just found; from at itself the loop would never
  // end.
  for (auto at = text.find("Create new building. "); at != std::string::npos; at = text.find("Create new building. ", at + 1))
    ++records;
  EXPECT_EQ(records, 4);
  EXPECT_NE(text.find("Create new building. kind: lounge, id: towel-mat, number: 1"), std::string::npos) << text;
}

TEST_F(SessionLevel, AnUpgradeWithItsOwnCountPlacesThatMany) {
  sample_.log_in("Ann");
  const auto campaign = session_.current_profile()->find_property<core::CampaignPlayer>();
  // Sets the states directly, so level 4 can be open without the snack hut it normally requires.
  for (const char* level : {"level-01", "level-02", "level-03"})
    campaign->set_level_state(cove, level, core::level_state_passed);
  campaign->set_level_state(cove, "level-04", core::level_state_open);
  // Makes the session notice the new states and take level-04 as current.
  session_.set_current_beach(cove);
  session_.buy_building_upgrade(cove, upgrade(cove, logic::building_lounge, 2));
  // The expected list holds for level 4 alone, so the test stops if the purchase moved the current
  // level.
  ASSERT_EQ(session_.current_level_id(), "level-04");

  // The canopy's own count of 5 overrides the level's and the beach's, giving numbers 0 to 4. No
  // snack hut appears, because the player does not own one.
  EXPECT_EQ(created_buildings(),
            (std::vector<std::string>{"changing-booth 0", "sun-bed-canopy 0", "sun-bed-canopy 1", "sun-bed-canopy 2",
                                      "sun-bed-canopy 3", "sun-bed-canopy 4", "float-shack 0", "shell-stand 0",
                                      "sand-pit 0", "water-cart 0", "lifeguard-chair 0"}));
}

TEST_F(SessionLevel, GameStartedReachesTheStateController) {
  const logic::GameAction batch[] = {logic::make_game_action_game_started(),
                                     logic::make_game_action_seller_target_changed(),
                                     logic::make_game_action_mission_over()};
  session_.process_game_actions(batch, 3);  // nobody listening yet

  auto spy = std::make_shared<session_test::StateControllerSpy>();
  session_.set_state_controller(spy);
  // Three actions go in but one call comes out: the other two do not count as a game start.
  session_.process_game_actions(batch, 3);
  EXPECT_EQ(spy->games_started, 1);
  // Skips the first action, so the batch holds no game start and the counter stays at 1.
  session_.process_game_actions(batch + 1, 2);
  EXPECT_EQ(spy->games_started, 1);
}

TEST_F(SessionLevel, UpdateGivesSecondsToTheStateController) {
  session_.update(250);  // nobody listening yet

  auto spy = std::make_shared<session_test::StateControllerSpy>();
  session_.set_state_controller(spy);
  session_.update(1500);
  session_.update(0);
  // Milliseconds become seconds, 1500 giving 1.5. An update of 0 is passed on as well, and the 250
  // from before the spy was set is not delivered late. Both values are exact as floats, so plain
  // equality works.
  EXPECT_EQ(spy->updates, (std::vector<float>{1.5f, 0.0f}));
}

}  // namespace
