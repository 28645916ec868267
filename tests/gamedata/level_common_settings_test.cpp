/*
 * Loads the common settings of a level from small documents and checks the values, the defaults,
 * the text conversions and the effect of later edits. Each test passes the XML of the section to
 * the fixture's `load`, which registers a level around it and builds new settings on its node; the
 * nested post-actions are read by the same load. The level time also depends on a value in the
 * application configuration, which is shared by the process and has to be restored after a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelFinishSettings.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gamedata/level_document_fixture.hpp"

namespace {

using corva::tidewell::core::LevelCommonSettings;
using gamedata_test::LevelDocumentTest;

class LevelCommonSettingsTest : public LevelDocumentTest {
 protected:
  // Registers the level before the settings look for it. The returned reference is good until the
  // next call, which replaces `settings`.
  LevelCommonSettings& load(const std::string& common_settings) {
    add_level(common_settings);
    settings = std::make_unique<LevelCommonSettings>(node("common-settings"), manager_id);
    EXPECT_TRUE(settings->load());
    return *settings;
  }

  // The getter fills a caller's buffer and returns how many ids it copied. The vector starts at
  // full capacity to give it room and is then cut to that number: three ids read with capacity 5
  // leave three entries, with capacity 2 two.
  std::vector<std::string> required_buildings(unsigned capacity) const {
    std::vector<std::string> ids(capacity);
    ids.resize(settings->required_buildings(ids.data(), capacity));
    return ids;
  }

  // Sets "game/@level_time_k" as the application configuration would.
  static void set_level_time_k(float k) {
    // The value stays in the configuration after the test ends, so a caller has to set the default
    // again.
    corva::kite::application_config().set<float>("game/@level_time_k", k);
    corva::kite::application_config().sync_values();
  }

  // Destroyed before the base fixture drops the registry, since members of the derived class go
  // first.
  std::unique_ptr<LevelCommonSettings> settings;
};

TEST_F(LevelCommonSettingsTest, ReadsEveryValueOfTheNodeAndItsPostActions) {
  const LevelCommonSettings& common = load(
      "<common-settings start_level_story=\"cove-intro\" finish_level_story=\"cove-outro\""
      " level_story_top_animation_enabled=\"false\" gold_time=\"120.5\" gold_money=\"300\""
      " force_set_player_money=\"50\" click_chain_enabled=\"false\" required_buildings=\"food, tower,,robot\">"
      "<post-actions inc_money=\"150\" reset_money=\"true\" campaign_progress_index=\"4\" inc_experience=\"20\"/>"
      "</common-settings>");
  EXPECT_EQ(common.start_level_story(), "cove-intro");
  EXPECT_EQ(common.finish_level_story(), "cove-outro");
  EXPECT_FALSE(common.level_story_top_animation_enabled());
  EXPECT_FLOAT_EQ(common.gold_time(), 120.5f);
  EXPECT_EQ(common.gold_money(), 300);
  EXPECT_EQ(common.force_set_player_money(), 50);
  EXPECT_FALSE(common.click_chain_enabled());
  // The doubled comma does not produce an empty id, so three ids come back although the buffer has
  // room for five.
  EXPECT_EQ(required_buildings(5), (std::vector<std::string>{"food", "tower", "robot"}));
  EXPECT_EQ(common.finish_settings().inc_money(), 150);
  EXPECT_TRUE(common.finish_settings().reset_money());
  EXPECT_EQ(common.finish_settings().campaign_progress_index(), 4u);
  EXPECT_EQ(common.finish_settings().inc_experience(), 20u);
}

// Here the level has no common-settings node at all. The two "enabled" flags default to true,
// every other value read here to zero, false or empty.
TEST_F(LevelCommonSettingsTest, AMissingNodeGivesTheDefaultsAndWritesThem) {
  const LevelCommonSettings& common = load("");
  EXPECT_FLOAT_EQ(common.gold_time(), 0.0f);
  // A gold time of zero gives zero whatever share is configured, so this needs no particular
  // configuration.
  EXPECT_FLOAT_EQ(common.level_time(), 0.0f);
  EXPECT_EQ(common.gold_money(), 0);
  EXPECT_EQ(common.force_set_player_money(), 0);
  EXPECT_EQ(common.start_level_story(), "");
  EXPECT_EQ(common.finish_level_story(), "");
  EXPECT_TRUE(common.level_story_top_animation_enabled());
  EXPECT_TRUE(common.click_chain_enabled());
  EXPECT_EQ(common.required_buildings_size(), 0u);
  EXPECT_EQ(common.finish_settings().inc_money(), 0);
  EXPECT_FALSE(common.finish_settings().reset_money());
  EXPECT_EQ(common.finish_settings().campaign_progress_index(), 0u);
  EXPECT_EQ(common.finish_settings().inc_experience(), 0u);

  // Looks past the settings into the manager: the load has created the missing post-actions group
  // and stored the default there as text.
  const auto* manager = corva::kite::property_manager_by_id(manager_id);
  const auto* group = manager->find_properties(node("common-settings/post-actions"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->find_property("reset_money")->value(), "false");
}

// With a gold time of 200 and a share of 0.25 the result is 200 + 200 * 0.25 = 250; with a share
// of 0 it is 200. There is no reload between the two, so the share is read when the level time is
// asked for.
TEST_F(LevelCommonSettingsTest, LevelTimeAddsTheConfiguredShareOfTheGoldTime) {
  const LevelCommonSettings& common = load("<common-settings gold_time=\"200\"/>");
  set_level_time_k(0.25f);  // the default of "game/@level_time_k"
  EXPECT_FLOAT_EQ(common.level_time(), 250.0f);
  set_level_time_k(0.0f);
  EXPECT_FLOAT_EQ(common.level_time(), 200.0f);
  set_level_time_k(0.25f);
}

// The leading blank and the trailing comma add no empty ids. The size is the full count of 3 even
// when a smaller buffer receives just the first two.
TEST_F(LevelCommonSettingsTest, RequiredBuildingsSplitAtCommasAndBlanksAndCopyUpToTheCapacity) {
  load("<common-settings required_buildings=\" food,tower robot,\"/>");
  EXPECT_EQ(settings->required_buildings_size(), 3u);
  EXPECT_EQ(required_buildings(2), (std::vector<std::string>{"food", "tower"}));
  EXPECT_EQ(required_buildings(5), (std::vector<std::string>{"food", "tower", "robot"}));

  ASSERT_TRUE(settings->load());  // a second load replaces the list
  EXPECT_EQ(required_buildings(5), (std::vector<std::string>{"food", "tower", "robot"}));
}

// The text "1" does not count as true. The text "-1" is not rejected for the unsigned index but
// wraps around to 2^32 - 1.
TEST_F(LevelCommonSettingsTest, TextsConvertAsTheirUpdatersConvertThem) {
  const LevelCommonSettings& common =
      load("<common-settings><post-actions reset_money=\"1\" campaign_progress_index=\"-1\"/></common-settings>");
  EXPECT_FALSE(common.finish_settings().reset_money());
  EXPECT_EQ(common.finish_settings().campaign_progress_index(), 4294967295u);
}

TEST_F(LevelCommonSettingsTest, EditsOfBoundPropertiesReachTheLoadedSettings) {
  const LevelCommonSettings& common = load("<common-settings gold_money=\"100\"><post-actions inc_money=\"5\"/>"
                                           "</common-settings>");
  const auto* manager = corva::kite::property_manager_by_id(manager_id);
  // The edits go through the manager's properties, one on the node itself and one on its child,
  // and both show without another `load`.
  manager->find_properties(node("common-settings"))->find_property("gold_money")->set_value("120");
  manager->find_properties(node("common-settings/post-actions"))->find_property("inc_money")->set_value("7");
  EXPECT_EQ(common.gold_money(), 120);
  EXPECT_EQ(common.finish_settings().inc_money(), 7);
}

}  // namespace
