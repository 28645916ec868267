/*
 * Checks how a search level is read from small documents written in the tests, from its items and
 * their actions to the mission its settings make. Most tests go through the fixture, which
 * registers a document, builds the settings on its node and loads them; creating a mission comes
 * after that. Two tests build a whole level descriptor instead, to cover the sections together and
 * the order in which they load. Invalid settings are expected to throw while loading, with an
 * exact message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ItemActionEntry.hpp"
#include "core/ItemActionHideItems.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/ItemDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "logic/ItemsCountMission.hpp"

namespace {

using corva::tidewell::core::SearchLevelDescriptor;
using corva::tidewell::core::SearchLevelSettings;
using gamedata_test::LevelDocumentTest;
using gamedata_test::runtime_error_of;
namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;

using Ids = std::vector<std::string>;

// The helpers build on each other: settings_of prepares, loaded also loads, and mission_tasks
// reads back what the loaded settings produce. The base fixture supplies the document and its
// manager id.
class SearchLevelTest : public LevelDocumentTest {
 protected:
  // Registers a search level whose settings node has the attributes given and
  // whose items-count mission has the tasks given; builds its settings.
  SearchLevelSettings& settings_of(const std::string& attributes, const std::string& tasks = "") {
    // The former settings were built on a node of the former document, so they are dropped before
    // another one is registered. This lets a test call the helper several times.
    settings.reset();
    add_level("<settings " + attributes + "><mission-items-count>" + tasks + "</mission-items-count></settings>",
              "search");
    // Built but not loaded, so that the tests of rejected settings can call load() themselves and
    // catch its error.
    settings = std::make_unique<SearchLevelSettings>(node("settings"), manager_id);
    return *settings;
  }
  SearchLevelSettings& loaded(const std::string& attributes, const std::string& tasks) {
    SearchLevelSettings& result = settings_of(attributes, tasks);
    // An expectation, because the fatal assertions of GoogleTest can only be used in functions
    // that return void.
    EXPECT_TRUE(result.load());
    return result;
  }

  // The item ids of each task of a new mission.
  std::vector<Ids> mission_tasks() const {
    // Each call makes another mission, so the result reflects the settings and not a mission that
    // a test already holds.
    const auto mission = std::dynamic_pointer_cast<logic::ItemsCountMission>(settings->create_mission());
    EXPECT_NE(mission, nullptr);
    std::vector<Ids> tasks;
    // The null check repeats in the loop condition because the expectation above does not stop the
    // function; a failed cast then gives an empty list and not a crash.
    for (int n = 0; mission != nullptr && n < mission->task_count(); ++n) {
      tasks.push_back(mission->task_info(n).item_ids);
    }
    return tasks;
  }

  // Owned by the fixture, so the references returned by the helpers stay valid until the next call
  // of settings_of.
  std::unique_ptr<SearchLevelSettings> settings;
};

TEST_F(SearchLevelTest, ADescriptorReadsItsItemsActionsAndMission) {
  add_level("<common-settings gold_time=\"240\"/>"
            "<items>"
            "<item. id=\"driftwood-chest\" position=\"205; 455\" is_active=\"true\">"
            "<actions><hide_items item_ids=\"lid-closed\"/><show_items item_ids=\"pearl, lid-open\"/></actions>"
            "</item.>"
            "<item. id=\"pearl\" position=\"226; 462\" visible=\"false\"/>"
            "</items>"
            "<settings mission_kind=\"mission-items-count\" is_night=\"false\"><mission-items-count>"
            "<task. item_ids=\"driftwood-chest\"/><task. item_ids=\"pearl, driftwood-chest\"/>"
            "</mission-items-count></settings>",
            "search");
  SearchLevelDescriptor level("beach", "level", manager_id);
  // Loading errors surface from this call and not from the constructor, as the last test shows, so
  // it comes before any section is read.
  ASSERT_TRUE(level.is_valid());
  EXPECT_EQ(level.group_id(), "beach");
  EXPECT_EQ(level.level_id(), "level");
  EXPECT_FLOAT_EQ(level.common_settings().gold_time(), 240.0f);

  const core::ItemsSettings& items = level.items_settings();
  ASSERT_EQ(items.size(), 2u);
  const auto chest = items.item_descriptor(0);
  EXPECT_EQ(chest->id(), "driftwood-chest");
  EXPECT_TRUE(chest->is_active());
  ASSERT_EQ(chest->n_actions(), 2u);
  // The document lists the hide action first, yet the show action has index 0: the actions do not
  // follow the order of the document.
  EXPECT_EQ(chest->action(0).kind, core::item_action_show_items);
  // A cast to a reference throws if the data has another type, so the kind and the data are
  // checked together. The parentheses around the list keep the macro from splitting it at its
  // comma.
  EXPECT_EQ(dynamic_cast<const core::ItemActionShowItems&>(*chest->action(0).data).item_ids, (Ids{"pearl", "lid-open"}));
  EXPECT_EQ(dynamic_cast<const core::ItemActionHideItems&>(*chest->action(1).data).item_ids, (Ids{"lid-closed"}));
  EXPECT_FALSE(items.item_descriptor_by_id("pearl")->visible());

  EXPECT_FALSE(level.settings().is_night());
  EXPECT_EQ(level.settings().mission_kind(), logic::mission_items_count);
  const auto mission = std::dynamic_pointer_cast<logic::ItemsCountMission>(level.settings().create_mission());
  ASSERT_NE(mission, nullptr);
  ASSERT_EQ(mission->task_count(), 2);
  EXPECT_EQ(mission->task_info(1).item_ids, (Ids{"pearl", "driftwood-chest"}));
  // The target equals the number of ids in the task: "pearl, driftwood-chest" names two items, so
  // both are needed.
  EXPECT_EQ(mission->task_info(1).target, 2);
}

// A missing is_night counts as true, while a value that is present must match exactly: "True" and
// "1" both give a day scene.
TEST_F(SearchLevelTest, OnlyTheTextTrueMakesANightScene) {
  EXPECT_TRUE(loaded("mission_kind=\"mission-items-count\"", "<task. item_ids=\"a\"/>").is_night());
  EXPECT_FALSE(loaded("mission_kind=\"mission-items-count\" is_night=\"True\"", "<task. item_ids=\"a\"/>").is_night());
  EXPECT_FALSE(loaded("mission_kind=\"mission-items-count\" is_night=\"1\"", "<task. item_ids=\"a\"/>").is_night());
}

// Runs of separators count as one and those at the ends are ignored. The text " shell,,crab
// pearl," therefore gives three ids and no empty ones.
TEST_F(SearchLevelTest, TaskIdsSplitAtCommasAndBlanks) {
  loaded("mission_kind=\"mission-items-count\"", "<task. item_ids=\" shell,,crab  pearl,\"/><task. item_ids=\"bottle\"/>");
  EXPECT_EQ(mission_tasks(), (std::vector<Ids>{{"shell", "crab", "pearl"}, {"bottle"}}));
}

// Numbers 1 and 2 are read, 3 is missing, and so the task with number 4 is never reached.
TEST_F(SearchLevelTest, AGapInTheTaskNumbersEndsTheTasks) {
  loaded("mission_kind=\"mission-items-count\"",
         "<task.00001 item_ids=\"a\"/><task.00002 item_ids=\"b\"/><task.00004 item_ids=\"d\"/>");
  EXPECT_EQ(mission_tasks(), (std::vector<Ids>{{"a"}, {"b"}}));
}

TEST_F(SearchLevelTest, LoadingAndMakingTheMissionAddNothingToTheDocument) {
  loaded("mission_kind=\"mission-items-count\" is_night=\"false\"", "<task. item_ids=\"a, b\"/>");
  // The mission is discarded; the call is here because making it reads the document too and must
  // not write defaults into it.
  settings->create_mission();
  EXPECT_FALSE(corva::kite::property_manager_by_id(manager_id)->is_modified());
}

TEST_F(SearchLevelTest, EveryCallMakesANewMissionWithTheSameTasks) {
  loaded("mission_kind=\"mission-items-count\"", "<task. item_ids=\"a, b\"/>");
  const auto first = settings->create_mission();
  const auto second = settings->create_mission();
  // Compares the pointers, so two missions with equal content still count as different. The line
  // below makes a third one and checks that the earlier calls used nothing up.
  EXPECT_NE(first, second);
  EXPECT_EQ(mission_tasks(), (std::vector<Ids>{{"a", "b"}}));
}

// A search level whose mission could not be made when the level starts is
// rejected when it loads.
TEST_F(SearchLevelTest, SettingsThatCannotMakeTheirMissionAreRejectedAtLoad) {
  // A missing kind and an empty one give the same message. An unknown name fails in the name
  // lookup, while a known kind that does not fit a search level has a message of its own. A task
  // numbered 2 without a task 1 leaves the mission as empty as no tasks at all.
  const struct {
    const char* attributes;
    const char* tasks;
    const char* message;
  } cases[] = {
      {"", "<task. item_ids=\"a\"/>", "Invalid mission kind"},
      {"mission_kind=\"\"", "<task. item_ids=\"a\"/>", "Invalid mission kind"},
      {"mission_kind=\"items-count\"", "<task. item_ids=\"a\"/>",
       "Attempt to take non-existent item id by item name: 'items-count'"},
      // Search levels make only the items-count mission.
      {"mission_kind=\"mission-money\"", "<task. item_ids=\"a\"/>",
       "Invalid mission kind for a search level: 'mission-money'"},
      {"mission_kind=\"mission-items-count\"", "", "Cannot create ItemsCountMission"},
      {"mission_kind=\"mission-items-count\"", "<task.00002 item_ids=\"a\"/>", "Cannot create ItemsCountMission"},
      // A task is named by its first id: one without ids cannot be made.
      {"mission_kind=\"mission-items-count\"", "<task. item_ids=\"a\"/><task. item_ids=\" , \"/>",
       "Cannot create ItemsCountMission"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.attributes) + row.tasks);
    // Building the settings inside the lambda means an error thrown there would be caught as well.
    // The whole message is compared, so changing its wording breaks the row.
    EXPECT_EQ(runtime_error_of([&] { settings_of(row.attributes, row.tasks).load(); }), row.message);
  }
}

// The items are valid and the mission kind is empty, so exactly one section fails.
TEST_F(SearchLevelTest, TheSettingsLoadLastOfTheFourSections) {
  add_level("<items><item. id=\"shell\"/></items><settings mission_kind=\"\"/>", "search");
  SearchLevelDescriptor level("beach", "level", manager_id);
  EXPECT_EQ(runtime_error_of([&] { level.is_valid(); }), "Invalid mission kind");
  // The item can still be read after the exception, which shows that the items were loaded before
  // the settings threw.
  EXPECT_EQ(level.items_settings().size(), 1u);
}

}  // namespace
