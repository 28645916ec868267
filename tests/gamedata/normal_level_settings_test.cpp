/*
 * Checks how the settings node of a normal level is read: its plain values and defaults, the
 * mission it describes and the errors that refuse a level at load. The fixture puts a small level
 * document together from attribute and child strings, builds NormalLevelSettings on its settings
 * node, and either loads it or leaves load to the test, so that a raised message can be caught.
 * load already refuses missions that could not be made; create_mission then gives a new object on
 * each call. The missions are checked by casting MissionBase to the class expected for the kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/NormalLevelSettings.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/ServedCustomersMission.hpp"
#include "logic/TookItemMission.hpp"
#include "logic/TookItemsMission.hpp"

namespace {

using corva::tidewell::core::NormalLevelSettings;
using gamedata_test::LevelDocumentTest;
using gamedata_test::runtime_error_of;
namespace logic = corva::tidewell::logic;

// Holds the settings of one level at a time: a further call of settings_of or loaded destroys the
// previous object, so a reference from an earlier call must not be used after it.
class NormalLevelSettingsTest : public LevelDocumentTest {
 protected:
  // Registers a level whose settings node has the attributes and children
  // given, and builds (but does not load) its settings.
  NormalLevelSettings& settings_of(const std::string& attributes, const std::string& children = "") {
    // The old settings were built on a node of the previous document, so they are dropped before
    // add_level brings in the next one.
    settings.reset();
    add_level("<settings " + attributes + ">" + children + "</settings>");
    settings = std::make_unique<NormalLevelSettings>(node("settings"), manager_id);
    return *settings;
  }
  NormalLevelSettings& loaded(const std::string& attributes, const std::string& children = "") {
    NormalLevelSettings& result = settings_of(attributes, children);
    // EXPECT_TRUE rather than ASSERT_TRUE, as the ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(result.load());
    return result;
  }

  std::unique_ptr<NormalLevelSettings> settings;
};

TEST_F(NormalLevelSettingsTest, ReadsTheKindsAndTheCustomerAndSharkValues) {
  const NormalLevelSettings& level = loaded(
      "mission_kind=\"mission-money\" cleaner_kind=\"robot\" customer_waiting_time=\"30\""
      " customer_idle_time_min=\"2.5\" customer_idle_time_max=\"8\" customer_orders_min=\"2\""
      " customer_orders_max=\"3\" customers_appearance_delay=\"4\" shark_fear_time=\"2.5; 4.5\""
      " shark_scare_cycles=\"2; 3\" shark_speed=\"55\" shark_enabled=\"true\" shark_afraid_n_customers=\"2\"",
      "<mission-money n_money_earned=\"200\"/>");
  EXPECT_EQ(level.mission_kind(), logic::mission_money);
  EXPECT_EQ(level.cleaner_kind(), 2);
  EXPECT_FLOAT_EQ(level.customer_waiting_time(), 30.0f);
  EXPECT_FLOAT_EQ(level.customer_idle_time_min(), 2.5f);
  EXPECT_FLOAT_EQ(level.customer_idle_time_max(), 8.0f);
  EXPECT_EQ(level.customer_orders_min(), 2u);
  EXPECT_EQ(level.customer_orders_max(), 3u);
  EXPECT_FLOAT_EQ(level.customers_appearance_delay(), 4.0f);
  // The text "2.5; 4.5" is split at the semicolon into first and second; both numbers are exact in
  // binary, so the pairs can be compared with EXPECT_EQ.
  EXPECT_EQ(level.shark_fear_time(), std::make_pair(2.5f, 4.5f));
  EXPECT_EQ(level.shark_scare_cycles(), std::make_pair(2, 3));
  EXPECT_FLOAT_EQ(level.shark_speed(), 55.0f);
  EXPECT_TRUE(level.shark_enabled());
  EXPECT_EQ(level.shark_afraid_n_customers(), 2u);
}

TEST_F(NormalLevelSettingsTest, MissingValuesTakeTheirDefaults) {
  // The mission kind is the one attribute here without a default, and for this kind the mission's
  // own node may be absent.
  const NormalLevelSettings& level = loaded("mission_kind=\"mission-served-customers\"");
  EXPECT_EQ(level.cleaner_kind(), 0);  // "seller"
  EXPECT_FLOAT_EQ(level.customer_waiting_time(), 10.0f);
  EXPECT_FLOAT_EQ(level.customer_idle_time_min(), 2.0f);
  EXPECT_FLOAT_EQ(level.customer_idle_time_max(), 10.0f);
  EXPECT_EQ(level.customer_orders_min(), 1u);
  EXPECT_EQ(level.customer_orders_max(), 1u);
  EXPECT_FLOAT_EQ(level.customers_appearance_delay(), 1.0f);
  EXPECT_FLOAT_EQ(level.shark_speed(), 0.0f);
  EXPECT_FALSE(level.shark_enabled());
  EXPECT_EQ(level.shark_afraid_n_customers(), 1u);
  EXPECT_EQ(level.shark_fear_time(), std::make_pair(0.0f, 0.0f));
  // A missing shark_scare_cycles gives 5 for both ends, unlike a malformed one, for which the next
  // test expects zeros.
  EXPECT_EQ(level.shark_scare_cycles(), std::make_pair(5, 5));
}

TEST_F(NormalLevelSettingsTest, PairsWithFewerThanTwoNumbersGiveZeros) {
  // Both texts hold a single number. It is not kept as a first half, so "4;" gives 0, 0 and not 4,
  // 0, and the defaults for a missing attribute do not step in either.
  const NormalLevelSettings& level = loaded(
      "mission_kind=\"mission-served-customers\" shark_fear_time=\"3\" shark_scare_cycles=\"4;\"");
  EXPECT_EQ(level.shark_fear_time(), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(level.shark_scare_cycles(), std::make_pair(0, 0));
}

TEST_F(NormalLevelSettingsTest, KindsThatNameNothingAreRejected) {
  EXPECT_EQ(runtime_error_of([&] { settings_of("").load(); }), "Invalid mission kind");
  // An empty cleaner_kind is refused, while leaving the attribute out, as in
  // MissingValuesTakeTheirDefaults, gives 0.
  EXPECT_EQ(runtime_error_of([&] { settings_of("mission_kind=\"mission-money\" cleaner_kind=\"\"").load(); }),
            "Invalid cleaner kind");
  EXPECT_EQ(runtime_error_of([&] { settings_of("mission_kind=\"mission-money\" cleaner_kind=\"Robot\"").load(); }),
            "Attempt to take non-existent cleaner kind by cleaner name: 'Robot'");
  EXPECT_EQ(runtime_error_of([&] { settings_of("mission_kind=\"money\"").load(); }),
            "Attempt to take non-existent item id by item name: 'money'");
}

// One row per mission kind that normal levels make: the kind's node as the
// level writes it and what the mission made of it must hold.
struct MissionCase {
  const char* kind;
  const char* mission_node;
  // The value that kind() must report, compared before the row's own check runs.
  logic::MissionKind made;
  // Casts the mission by reference, so a mission of the wrong class raises std::bad_cast instead
  // of handing over a null pointer.
  std::function<void(const logic::MissionBase&)> check;
};

TEST_F(NormalLevelSettingsTest, EachMissionKindMakesItsMissionWithItsTarget) {
  const MissionCase cases[] = {
      {"mission-money", "<mission-money n_money_earned=\"1800\"/>", logic::mission_money,
       [](const logic::MissionBase& made) {
         EXPECT_EQ(dynamic_cast<const logic::MoneyMission&>(made).target(), 1800);
       }},
      {"mission-served-customers", "<mission-served-customers n_customers=\"25\"/>", logic::mission_served_customers,
       [](const logic::MissionBase& made) {
         EXPECT_EQ(dynamic_cast<const logic::ServedCustomersMission&>(made).target(), 25u);
       }},
      {"mission-served-customer-kind", "<mission-served-customer-kind n_customers=\"6\" customer_kind=\"oldman\"/>",
       logic::mission_served_customer_kind,
       [](const logic::MissionBase& made) {
         const auto& mission = dynamic_cast<const logic::ServedCustomerKindMission&>(made);
         EXPECT_EQ(mission.customer_kind(), logic::customer_oldman);
         EXPECT_EQ(mission.target(), 6u);
       }},
      {"mission-served-customers-kind",
       "<mission-served-customers-kind><task. n_customers=\"5\" customer_kind=\"sportsman\"/>"
       "<task. n_customers=\"4\" customer_kind=\"afroteen\"/></mission-served-customers-kind>",
       logic::mission_served_customers_kind,
       [](const logic::MissionBase& made) {
         const auto& mission = dynamic_cast<const logic::ServedCustomersKindMission&>(made);
         // ASSERT_EQ leaves only this lambda, which is enough to keep task(0) and task(1) from
         // being read when slots are lacking. The nodes are written without a number and still
         // fill the slots in document order: sportsman is slot 0, afroteen slot 1.
         ASSERT_EQ(mission.task_slot_count(), 2);
         EXPECT_EQ(mission.task(0).kind, logic::customer_sportsman);
         EXPECT_EQ(mission.task(0).target, 5u);
         EXPECT_EQ(mission.task(1).kind, logic::customer_afroteen);
         EXPECT_EQ(mission.task(1).target, 4u);
         EXPECT_EQ(mission.task(1).count, 0u);
       }},
      {"mission-took-item", "<mission-took-item n_items=\"8\" item_id=\"ice-cream\"/>", logic::mission_took_item,
       [](const logic::MissionBase& made) {
         const auto& mission = dynamic_cast<const logic::TookItemMission&>(made);
         EXPECT_EQ(mission.item_kind(), logic::item_ice_cream);
         EXPECT_EQ(mission.target(), 8u);
       }},
      {"mission-took-items",
       "<mission-took-items><task. n_items=\"4\" item_id=\"surfing\"/><task. n_items=\"6\" item_id=\"juice\"/>"
       "<task. n_items=\"3\" item_id=\"rubber-ring\"/></mission-took-items>",
       logic::mission_took_items,
       [](const logic::MissionBase& made) {
         const auto& mission = dynamic_cast<const logic::TookItemsMission&>(made);
         ASSERT_EQ(mission.task_slot_count(), 3);
         EXPECT_EQ(mission.task(0).kind, logic::item_surfing);
         EXPECT_EQ(mission.task(2).kind, logic::item_rubber_ring);
         EXPECT_EQ(mission.task(2).target, 3u);
       }},
      {"mission-composite", "<mission-composite ids=\"mission-money, mission-took-item\"/>"
       "<mission-money n_money_earned=\"500\"/><mission-took-item n_items=\"6\" item_id=\"cocktail\"/>",
       logic::mission_composite,
       [](const logic::MissionBase& made) {
         const auto& mission = dynamic_cast<const logic::CompositeMission&>(made);
         // The nodes of the parts stand beside the composite's node, not inside it, and the order
         // in ids gives the index: mission-money is part 0 and mission-took-item part 1.
         ASSERT_EQ(mission.mission_count(), 2);
         EXPECT_EQ(dynamic_cast<const logic::MoneyMission&>(*mission.mission(0)).target(), 500);
         const auto& took = dynamic_cast<const logic::TookItemMission&>(*mission.mission(1));
         EXPECT_EQ(took.item_kind(), logic::item_cocktail);
         EXPECT_EQ(took.target(), 6u);
       }},
  };
  for (const MissionCase& row : cases) {
    SCOPED_TRACE(row.kind);
    const NormalLevelSettings& level = loaded(std::string("mission_kind=\"") + row.kind + "\"", row.mission_node);
    const std::shared_ptr<logic::MissionBase> mission = level.create_mission();
    // ASSERT_NE ends the whole test here, because the next lines dereference the mission.
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->kind(), row.made);
    row.check(*mission);
  }
}

TEST_F(NormalLevelSettingsTest, EveryCallMakesANewMissionFromTheDocument) {
  const NormalLevelSettings& level =
      loaded("mission_kind=\"mission-money\"", "<mission-money n_money_earned=\"300\"/>");
  const auto first = level.create_mission();
  const auto second = level.create_mission();
  // Comparing the pointers is meaningful because first and second are both still held, so one
  // object cannot have reused the address of the other.
  EXPECT_NE(first, second);
  EXPECT_EQ(dynamic_cast<const logic::MoneyMission&>(*first).target(), 300);
  EXPECT_EQ(dynamic_cast<const logic::MoneyMission&>(*second).target(), 300);
}

TEST_F(NormalLevelSettingsTest, AnEmptyCustomerKindMeansAnyKind) {
  const NormalLevelSettings& customers = loaded("mission_kind=\"mission-served-customer-kind\"",
                                                "<mission-served-customer-kind n_customers=\"3\" customer_kind=\"\"/>");
  // Cast to int to compare with -1, the value that stands for any kind. The temporary mission
  // returned by create_mission lives until the end of the full expression, so the reference from
  // the cast is still valid when customer_kind() is called.
  EXPECT_EQ(static_cast<int>(
                dynamic_cast<const logic::ServedCustomerKindMission&>(*customers.create_mission()).customer_kind()),
            -1);
  // An item kind cannot be left open: see MissionsThatCannotBeMadeAreRejectedAtLoad.
}

TEST_F(NormalLevelSettingsTest, AGapInTheTaskNumbersEndsTheTasks) {
  const NormalLevelSettings& level =
      loaded("mission_kind=\"mission-took-items\"",
             "<mission-took-items><task.00001 n_items=\"1\" item_id=\"ski\"/><task.00002 n_items=\"2\" item_id=\"toy\"/>"
             "<task.00004 n_items=\"4\" item_id=\"juice\"/></mission-took-items>");
  // Tasks are read from number 1 upwards until a number is missing: 00001 and 00002 are found,
  // 00003 is not, and 00004 is not reached, which gives 2 slots rather than 3.
  EXPECT_EQ(dynamic_cast<const logic::TookItemsMission&>(*level.create_mission()).task_slot_count(), 2);
}

TEST_F(NormalLevelSettingsTest, ACompositeWithoutIdsHasNoParts) {
  const NormalLevelSettings& level = loaded("mission_kind=\"mission-composite\"", "<mission-composite ids=\"\"/>");
  // Empty ids are accepted and give a composite with no parts, so code that walks the parts must
  // cope with a count of 0.
  EXPECT_EQ(dynamic_cast<const logic::CompositeMission&>(*level.create_mission()).mission_count(), 0);
}

// Levels whose mission could not be made when the level starts are rejected
// when they load.
TEST_F(NormalLevelSettingsTest, MissionsThatCannotBeMadeAreRejectedAtLoad) {
  const struct {
    const char* attributes;
    const char* children;
    const char* message;
  } cases[] = {
      // A composite part that is itself a composite would read its own node without end.
      {"mission_kind=\"mission-composite\"", "<mission-composite ids=\"mission-money mission-composite\"/>",
       "Invalid mission kind in a composite mission: 'mission-composite'"},
      // Kinds without a creator for normal levels, alone or as a composite's part.
      {"mission_kind=\"mission-time\"", "", "Invalid mission kind for a normal level: 'mission-time'"},
      {"mission_kind=\"mission-items-count\"", "", "Invalid mission kind for a normal level: 'mission-items-count'"},
      {"mission_kind=\"mission-composite\"", "<mission-composite ids=\"mission-time\"/>",
       "Invalid mission kind for a normal level: 'mission-time'"},
      // Task missions without a first task, alone or as a composite's part.
      {"mission_kind=\"mission-took-items\"", "<mission-took-items><task.00002 n_items=\"1\" item_id=\"ski\"/>"
       "</mission-took-items>", "Cannot create TookItemsMission without tasks"},
      {"mission_kind=\"mission-served-customers-kind\"", "",
       "Cannot create ServedCustomersKindMission without tasks"},
      {"mission_kind=\"mission-composite\"", "<mission-composite ids=\"mission-money, mission-took-items\"/>",
       "Cannot create TookItemsMission without tasks"},
      // A took-item mission must name its item kind.
      {"mission_kind=\"mission-took-item\"", "<mission-took-item n_items=\"3\"/>",
       "Cannot create TookItemMission without item_id"},
      // Unknown names inside the mission's node.
      {"mission_kind=\"mission-took-item\"", "<mission-took-item item_id=\"kite\"/>",
       "Attempt to take non-existent item kind by item name: 'kite'"},
      {"mission_kind=\"mission-composite\"", "<mission-composite ids=\"mission-gold\"/>",
       "Attempt to take non-existent item id by item name: 'mission-gold'"},
  };
  // The ids of a composite may be separated by a space as well as by a comma: the first row uses a
  // space and still has mission-composite recognised as a part of its own.
  for (const auto& row : cases) {
    // Some rows have no children and leave this trace blank; the expected message printed by the
    // failure then tells them apart.
    SCOPED_TRACE(row.children);
    // settings_of is used instead of loaded since load has to raise, and both calls sit in the
    // lambda so that the message is captured. The whole text must match.
    EXPECT_EQ(runtime_error_of([&] { settings_of(row.attributes, row.children).load(); }), row.message);
  }
}

}  // namespace
