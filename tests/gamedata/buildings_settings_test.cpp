/*
 * Checks how building slots, counts and probabilities are read from a beach's or a level's
 * buildings section, and how later property edits and editor drags reach them. Most tests hand an
 * XML body to load_beach, which registers it under the id "coast", loads a settings object from it
 * and returns a reference to the object the fixture keeps. The property helper reaches the same
 * document through its property manager, so a test can change a text there and read the effect
 * through the settings. The last test builds its settings from a level document instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BuildingPropertyHolder.hpp"
#include "core/BuildingsSettings.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gamedata/beach_document_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using corva::math::Point2;
using gamedata_test::runtime_error_of;

class BuildingsSettingsTest : public gamedata_test::BeachDocumentTest {
 protected:
  // Buildings settings of the beach "coast" with the given "buildings" body.
  core::BuildingsSettings& load_beach(const std::string& body) {
    // The document goes in first, because the settings are built from the name of one of its
    // sections and from its id.
    add_beach_document("coast", "<buildings>" + body + "</buildings>");
    settings = std::make_unique<core::BuildingsSettings>(section("coast", "buildings"), "coast");
    // A non-fatal check, since the fatal ASSERT macros can be used only in functions that return
    // void.
    EXPECT_TRUE(settings->load());
    return *settings;
  }

  corva::properties::Property& property(const std::string& group, const std::string& name) {
    // The group and the property must exist in the "coast" document: both lookup results are
    // dereferenced directly.
    return *corva::kite::property_manager_by_id("coast")->find_properties(group)->find_property(name);
  }

  // A pointer, so that the settings can be made after the document exists and destroyed in the
  // middle of a test.
  std::unique_ptr<core::BuildingsSettings> settings;
};

// The deck-chair element has position0, position1 and position3. Counting stops at the missing
// position2, so there are two slots and the point 600; 355 is out of reach.
TEST_F(BuildingsSettingsTest, SlotsRunFromPositionZeroUpToTheFirstMissingNumber) {
  const core::BuildingsSettings& beach = load_beach(
      "<positions>"
      "<deck-chair position0='300; 340' position1='400; 355' position3='600; 355'/>"
      "<sign-post/>"
      "<snack-hut position0='230;610'/>"
      "</positions>");

  EXPECT_EQ(beach.positions_count("deck-chair"), 2u);
  EXPECT_EQ(beach.building_position("deck-chair", 0), Point2<int>(300, 340));
  EXPECT_EQ(beach.building_position("deck-chair", 1), Point2<int>(400, 355));
  EXPECT_EQ(beach.building_position("snack-hut", 0), Point2<int>(230, 610));
  EXPECT_EQ(beach.positions_count("sign-post"), 0u);
  EXPECT_EQ(beach.positions_count("unknown"), 0u);
  // An index equal to the count is already refused: deck-chair has slots 0 and 1, so 2 throws, and
  // so does 3 although position3 stands in the document. A kind without slots and an unknown id
  // fail with the same text.
  for (const auto& position : {std::pair{"deck-chair", 2u}, {"deck-chair", 3u}, {"sign-post", 0u}, {"unknown", 0u}}) {
    const char* id = position.first;
    const unsigned index = position.second;
    EXPECT_EQ(runtime_error_of([&] { beach.building_position(id, index); }),
              "Attempt to take non-existent building position")
        << id << " " << index;
  }
}

TEST_F(BuildingsSettingsTest, KindsTheSectionDoesNotNameGetCountMinusOneAndProbabilityZero) {
  const core::BuildingsSettings& beach =
      load_beach("<counts lounge='4' tower='1'/><probability food='0.25' food-influence='0.5'/>");

  // Adding one to an enum value gives an int, hence the cast back to BuildingKind at each step.
  for (auto kind = logic::BuildingKind(0); kind < logic::building_kind_count; kind = logic::BuildingKind(kind + 1)) {
    const int count = kind == logic::building_lounge ? 4 : kind == logic::building_tower ? 1 : -1;
    const float probability =
        kind == logic::building_food ? 0.25f : kind == logic::building_food_influence ? 0.5f : 0.0f;
    // Exact comparison is fine for these floats, as 0.25, 0.5 and 0 have exact binary forms.
    EXPECT_EQ(beach.building_count(kind), count) << logic::name_of(kind);
    EXPECT_EQ(beach.building_probability(kind), probability) << logic::name_of(kind);
  }
}

TEST_F(BuildingsSettingsTest, AnEmptySectionHasNoPositionsAndDefaultsForEveryKind) {
  const core::BuildingsSettings& beach = load_beach("");
  EXPECT_EQ(beach.positions_count("deck-chair"), 0u);
  EXPECT_EQ(beach.building_count(logic::building_robot), -1);
  EXPECT_EQ(beach.building_probability(logic::building_cloakroom), 0.0f);
}

TEST_F(BuildingsSettingsTest, EditingAPositionMovesTheSlotAndABadTextLeavesItWhereItIs) {
  const core::BuildingsSettings& beach = load_beach("<positions><deck-chair position0='1; 2' position1='3; 4'/></positions>");
  // The property group of a slot is the full node name of its building element, not the bare id.
  const std::string group = section("coast", "buildings/positions/deck-chair");

  property(group, "position1").set_value("30; 40");
  EXPECT_EQ(beach.building_position("deck-chair", 1), Point2<int>(30, 40));
  EXPECT_EQ(beach.building_position("deck-chair", 0), Point2<int>(1, 2));

  // This text holds no point, so the slot keeps 30; 40 from the edit before, not the 3; 4 it was
  // loaded with.
  property(group, "position1").set_value("nowhere");
  EXPECT_EQ(beach.building_position("deck-chair", 1), Point2<int>(30, 40));
}

// At load there is no earlier point to fall back on, so the unreadable text gives 0; 0. The slot
// still counts, and position1 after it is not cut off.
TEST_F(BuildingsSettingsTest, ASlotWithoutAPointStandsAtTheOrigin) {
  const core::BuildingsSettings& beach = load_beach("<positions><deck-chair position0='left' position1='3; 4'/></positions>");
  EXPECT_EQ(beach.positions_count("deck-chair"), 2u);
  EXPECT_EQ(beach.building_position("deck-chair", 0), Point2<int>(0, 0));
}

TEST_F(BuildingsSettingsTest, TheEditorDragsFixedSizeSlotsOnceTheyAreMadeSelectable) {
  // The editor must be installed before load_beach runs, so that the slots loaded there show up
  // among its holders.
  corva::kite::KiteVisualHoldersManager editor;
  corva::kite::KiteVisualHoldersManager::set_instance(&editor);
  core::BuildingsSettings& beach = load_beach("<positions><deck-chair position0='1; 2' position1='3; 4'/></positions>");

  ASSERT_EQ(editor.holders().size(), 2u);
  // Holder 1 belongs to position1. The cast to a reference throws if the holder has another type.
  auto& slot = dynamic_cast<core::BuildingPropertyHolder&>(*editor.holders()[1]);
  EXPECT_FALSE(slot.is_selectable());
  beach.set_positions_resizable(true);
  EXPECT_TRUE(slot.is_selectable());

  EXPECT_EQ(slot.position(), Point2<int>(3, 4));
  // The drag is written back to the property as the text "70; 80" and is seen by the settings too.
  // The new size is ignored: the slot stays 100 by 100.
  slot.set_position({70, 80});
  slot.set_dimensions({5, 5});
  EXPECT_EQ(property(section("coast", "buildings/positions/deck-chair"), "position1").value(), "70; 80");
  EXPECT_EQ(beach.building_position("deck-chair", 1), Point2<int>(70, 80));
  EXPECT_EQ(slot.screen_position(), Point2<int>(70, 80));
  EXPECT_EQ(slot.dimensions(), corva::math::Dimensions2<int>(100, 100));

  // Destroying the settings takes their holders out of the editor. It is done here because the
  // fixture's member would otherwise outlive the local editor.
  settings.reset();
  EXPECT_TRUE(editor.holders().empty());
  // The registered pointer refers to a local variable, so it is cleared before the test returns.
  corva::kite::KiteVisualHoldersManager::set_instance(nullptr);
}

TEST_F(BuildingsSettingsTest, ALevelKeepsBuildingsSettingsOfItsOwn) {
  add_level(gamedata_test::xml(
      "<buildings><counts lounge='2'/><probability lounge='1'/>"
      "<positions><towel-mat position0='10; 20'/></positions></buildings>"));
  // No beach is loaded in this test, so the values can come only from the level's section, and
  // food, which it does not name, gets -1.
  core::BuildingsSettings level(node("buildings"), manager_id);
  ASSERT_TRUE(level.load());
  EXPECT_EQ(level.building_count(logic::building_lounge), 2);
  EXPECT_EQ(level.building_probability(logic::building_lounge), 1.0f);
  EXPECT_EQ(level.building_position("towel-mat", 0), Point2<int>(10, 20));
  EXPECT_EQ(level.building_count(logic::building_food), -1);
}

}  // namespace
