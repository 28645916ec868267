/*
 * Checks how a beach's upgrades are read from its document: those of buildings, grouped by
 * building kind, and those of decorations, grouped by element name. The fixture registers a
 * document with the given body, builds the matching collection on its section and loads it; the
 * tests then ask for counts, for single upgrades and for the errors on bad indexes or groups. A
 * group counts only if its first upgrade exists. Buildings may also carry custom data, whose class
 * depends on the kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/FoodInfluenceUpgradeCustomData.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gamedata/beach_document_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using gamedata_test::runtime_error_of;

class UpgradesTest : public gamedata_test::BeachDocumentTest {
 protected:
  // The document is registered first because the collection is built on a section of it. The
  // reference returned points into the fixture and is valid until the next call replaces the
  // collection.
  const core::BuildingsUpgrades& load_buildings(const std::string& body) {
    add_beach_document("coast", "<upgrades><buildings>" + body + "</buildings></upgrades>");
    buildings = std::make_unique<core::BuildingsUpgrades>(section("coast", "upgrades/buildings"), "coast");
    EXPECT_TRUE(buildings->load());
    return *buildings;
  }

  // Uses the same beach name as load_buildings, so a test that calls both registers the document a
  // second time with a body that has no buildings.
  const core::DecorsUpgrades& load_decors(const std::string& body) {
    add_beach_document("coast", "<upgrades><decors>" + body + "</decors></upgrades>");
    decors = std::make_unique<core::DecorsUpgrades>(section("coast", "upgrades/decors"), "coast");
    EXPECT_TRUE(decors->load());
    return *decors;
  }

  std::unique_ptr<core::BuildingsUpgrades> buildings;
  std::unique_ptr<core::DecorsUpgrades> decors;
};

TEST_F(UpgradesTest, AKindsUpgradesAreReadInOrderWithTheFreeFirstOne) {
  const core::BuildingsUpgrades& upgrades = load_buildings(
      "<cloakroom>"
      "<upgrade. building_id='changing-booth' price='0' building_visit_delay='2' building_visit_money='1'/>"
      "<upgrade. building_id='changing-cabana' price='900' available_from_level='level-04' building_count='2'"
      " special_action_speed='1.5'/>"
      "<upgrade. building_id='changing-hall' price='2000'/>"
      "</cloakroom>");

  // Counts and indexes start from different ends: three upgrades are read, so valid indexes are 0
  // to 2 and index 3 throws below.
  ASSERT_EQ(upgrades.count(logic::building_cloakroom), 3u);
  const core::BuildingUpgrade& free = upgrades.building_upgrade(logic::building_cloakroom, 0);
  EXPECT_EQ(free.index(), 0);
  EXPECT_EQ(free.building_kind(), logic::building_cloakroom);
  EXPECT_EQ(free.building_id(), "changing-booth");
  EXPECT_EQ(free.price(), 0);
  EXPECT_EQ(free.available_from_level(), "");
  // A missing building count reads as -1 and not 0, which keeps "not given" apart from a real
  // number. The missing speed below does read as zero.
  EXPECT_EQ(free.building_count(), -1);
  EXPECT_EQ(free.building_visit_delay(), 2.0f);
  EXPECT_EQ(free.building_visit_money(), 1);
  EXPECT_EQ(free.special_action_speed(), 0.0f);

  const core::BuildingUpgrade& second = upgrades.building_upgrade(logic::building_cloakroom, 1);
  EXPECT_EQ(second.index(), 1);
  EXPECT_EQ(second.price(), 900);
  EXPECT_EQ(second.available_from_level(), "level-04");
  EXPECT_EQ(second.building_count(), 2);
  EXPECT_EQ(second.special_action_speed(), 1.5f);
  EXPECT_EQ(upgrades.building_id(logic::building_cloakroom, 2), "changing-hall");
  EXPECT_EQ(upgrades.building_upgrade(logic::building_cloakroom, 2).index(), 2);

  EXPECT_EQ(runtime_error_of([&] { upgrades.building_upgrade(logic::building_cloakroom, 3); }),
            "Attempt to take non-existent building upgrade.");
  // The conversion gives the largest unsigned value, so a check that adds one to the index before
  // comparing would wrap to 0 and let it through.
  EXPECT_EQ(runtime_error_of([&] { upgrades.building_upgrade(logic::building_cloakroom, unsigned(-1)); }),
            "Attempt to take non-existent building upgrade.");
  // A kind without upgrades fails on the kind, before the index is looked at, and so gives another
  // message than an index out of range.
  EXPECT_EQ(runtime_error_of([&] { upgrades.building_upgrade(logic::building_food, 0); }),
            "Attemtp to take building by non-existent building kind.");
  // Asking for a count never throws; a kind the document does not mention simply has none.
  EXPECT_EQ(upgrades.count(logic::building_food), 0u);
}

TEST_F(UpgradesTest, AKindWhoseFirstUpgradeIsMissingHasNone) {
  load_buildings("<lounge><upgrade. building_id='towel-mat'/></lounge>");
  // Numbered elements are named by their place, so the gap is made by
  // renaming the only upgrade's group in the document.
  auto* document = corva::kite::property_manager_by_id("coast");
  // The second group is created and the first removed, which leaves numbering that starts at 2.
  // Reading stops at the missing first number, so the second group is never reached.
  document->create_properties(section("coast", "upgrades/buildings/lounge/upgrade.00002"));
  document->remove_properties(section("coast", "upgrades/buildings/lounge/upgrade.00001"));
  // The fixture has already loaded this object once, with one upgrade found. Loading again must
  // drop that earlier result and not add to it.
  ASSERT_TRUE(buildings->load());

  EXPECT_EQ(buildings->count(logic::building_lounge), 0u);
  // The kind is treated as absent, not as present with an empty list, so the error is the one
  // about the kind.
  EXPECT_EQ(runtime_error_of([&] { buildings->building_upgrade(logic::building_lounge, 0); }),
            "Attemtp to take building by non-existent building kind.");
}

// The custom data each of the twelve building kinds gets, with and without a
// "/custom" element.
TEST_F(UpgradesTest, TheBuildingKindChoosesTheCustomData) {
  std::string body;
  // The enumeration has no increment of its own, so the loop goes through integers. It relies on
  // the kinds being numbered without gaps from 0 up to the count.
  for (auto kind = logic::BuildingKind(0); kind < logic::building_kind_count; kind = logic::BuildingKind(kind + 1)) {
    const std::string name = logic::name_of(kind);
    // Each kind gets two upgrades: index 0 without a custom element and index 1 with one. The
    // element holds the attributes of all the custom data classes together, so one text serves
    // every kind and each class picks out its own.
    body += "<" + name + "><upgrade. building_id='" + name + "-0'/>" + "<upgrade. building_id='" + name +
            "-1'><custom speed_k='3' shark_damage_hits='2' shark_damage_money='15' selection_time='6' n_items='4'"
            " best_item_price_k='2.5' normal_item_price_k='1.25' best_item_price_k_threshold='0.5'/></upgrade.>" +
            "</" + name + ">";
  }
  const core::BuildingsUpgrades& upgrades = load_buildings(body);

  // The kinds are written out by hand, not derived, so a change in which class a kind gets shows
  // up as a failing row. A new kind needs a row here as well.
  struct Expected {
    logic::BuildingKind kind;
    const std::type_info* custom;  // null: no custom data
  } const table[] = {
      {logic::building_cloakroom, nullptr},
      {logic::building_lounge, nullptr},
      {logic::building_bathing, nullptr},
      {logic::building_rolling, nullptr},
      {logic::building_souvenir, &typeid(core::ItemSelectorUpgradeCustomData)},
      {logic::building_playground, nullptr},
      {logic::building_food, nullptr},
      {logic::building_aquapark, nullptr},
      {logic::building_toy, &typeid(core::ItemSelectorUpgradeCustomData)},
      {logic::building_tower, &typeid(core::TowerUpgradeCustomData)},
      {logic::building_food_influence, &typeid(core::FoodInfluenceUpgradeCustomData)},
      {logic::building_robot, nullptr},
  };
  for (const Expected& row : table) {
    ASSERT_EQ(upgrades.count(row.kind), 2u) << logic::name_of(row.kind);
    // Both upgrades must give the same class: the kind alone decides it, and the presence of the
    // custom element changes only the values.
    for (unsigned index : {0u, 1u}) {
      const auto& custom = upgrades.building_upgrade(row.kind, index).custom_data();
      if (row.custom == nullptr) {
        EXPECT_EQ(custom, nullptr) << logic::name_of(row.kind);
      } else {
        ASSERT_NE(custom, nullptr) << logic::name_of(row.kind);
        // Applied to a reference of a polymorphic class, typeid gives the class of the actual
        // object, so a subclass would not pass for its base. The pointer has to be checked for
        // null first, as the ASSERT above does.
        const auto& data = *custom;
        EXPECT_EQ(typeid(data), *row.custom) << logic::name_of(row.kind);
      }
    }
  }

  // Without a "/custom" element every field takes its default.
  const auto& toy = dynamic_cast<const core::ItemSelectorUpgradeCustomData&>(
      *upgrades.building_upgrade(logic::building_toy, 0).custom_data());
  // These values differ from those in the custom element (5 against 6 seconds, 3 against 4 items),
  // so a mix-up of the two upgrades could not pass unnoticed.
  EXPECT_EQ(toy.selection_time(), 5.0f);
  EXPECT_EQ(toy.n_items(), 3u);
  EXPECT_EQ(toy.best_item_price_k(), 2.0f);
  EXPECT_EQ(toy.normal_item_price_k(), 1.5f);
  EXPECT_EQ(toy.best_item_price_k_threshold(), 0.85f);
  const auto& tower = dynamic_cast<const core::TowerUpgradeCustomData&>(
      *upgrades.building_upgrade(logic::building_tower, 0).custom_data());
  // The tower's defaults are zero hits and zero money.
  EXPECT_EQ(tower.shark_damage_hits(), 0u);
  EXPECT_EQ(tower.shark_damage_money(), 0);
  const auto& food = dynamic_cast<const core::FoodInfluenceUpgradeCustomData&>(
      *upgrades.building_upgrade(logic::building_food_influence, 0).custom_data());
  // The neutral value of a factor is 1, so food without custom data leaves the speed unchanged
  // where it is multiplied in.
  EXPECT_EQ(food.speed_k(), 1.0f);

  // With one, the values of the element.
  const auto& souvenir = dynamic_cast<const core::ItemSelectorUpgradeCustomData&>(
      *upgrades.building_upgrade(logic::building_souvenir, 1).custom_data());
  // The fractions chosen, 2.5, 1.25 and 0.5, are exact in binary, so plain equality is enough
  // after parsing.
  EXPECT_EQ(souvenir.selection_time(), 6.0f);
  EXPECT_EQ(souvenir.n_items(), 4u);
  EXPECT_EQ(souvenir.best_item_price_k(), 2.5f);
  EXPECT_EQ(souvenir.normal_item_price_k(), 1.25f);
  EXPECT_EQ(souvenir.best_item_price_k_threshold(), 0.5f);
  const auto& lookout = dynamic_cast<const core::TowerUpgradeCustomData&>(
      *upgrades.building_upgrade(logic::building_tower, 1).custom_data());
  EXPECT_EQ(lookout.shark_damage_hits(), 2u);
  EXPECT_EQ(lookout.shark_damage_money(), 15);
  // A cast to a reference throws if the object has another class, so a wrong type fails the test
  // here instead of reading foreign memory.
  EXPECT_EQ(dynamic_cast<const core::FoodInfluenceUpgradeCustomData&>(
                *upgrades.building_upgrade(logic::building_food_influence, 1).custom_data())
                .speed_k(),
            3.0f);
}

TEST_F(UpgradesTest, CopiesOfABuildingUpgradeShareTheCustomDataAndDecorUpgradeCopiesStandAlone) {
  load_buildings("<tower><upgrade. building_id='lifeguard-chair'/></tower>");
  const core::BuildingUpgrade& original = buildings->building_upgrade(logic::building_tower, 0);
  core::BuildingUpgrade copy = original;
  // Comparing addresses shows that the copy points to the very same custom data and that no second
  // object was made.
  EXPECT_EQ(copy.custom_data().get(), original.custom_data().get());
  EXPECT_EQ(copy.building_id(), "lifeguard-chair");

  load_decors("<palms><upgrade. decor_id='palm-sapling' price='0'/><upgrade. decor_id='palm-pair' price='450'/></palms>");
  core::DecorUpgrade decor = decors->decor_upgrade("palms", 0);
  // Assigning over the first copy must replace all its values, yet leave the list alone: index 0
  // still holds the sapling afterwards.
  decor = decors->decor_upgrade("palms", 1);
  EXPECT_EQ(decor.decor_id(), "palm-pair");
  EXPECT_EQ(decors->decor_upgrade("palms", 0).decor_id(), "palm-sapling");
}

TEST_F(UpgradesTest, DecorGroupsAreTheSectionsElementsWithAFirstUpgrade) {
  // Three groups cover the cases: palms has two complete upgrades, fountains has an element that
  // is no upgrade, and flowers has one upgrade with nothing but its id.
  const core::DecorsUpgrades& upgrades = load_decors(
      "<palms>"
      "<upgrade. decor_id='palm-sapling' price='0' available_from_level='' experience='0'/>"
      "<upgrade. decor_id='palm-pair' price='450' available_from_level='level-02' experience='10'/>"
      "</palms>"
      "<fountains><note text='none yet'/></fountains>"
      "<flowers><upgrade. decor_id='flower-pots'/></flowers>");

  ASSERT_EQ(upgrades.count("palms"), 2u);
  // Index 1 is the second element in document order, and the upgrade also remembers the name of
  // the group it was read from.
  const core::DecorUpgrade& pair = upgrades.decor_upgrade("palms", 1);
  EXPECT_EQ(pair.index(), 1);
  EXPECT_EQ(pair.group(), "palms");
  EXPECT_EQ(pair.decor_id(), "palm-pair");
  EXPECT_EQ(pair.price(), 450);
  EXPECT_EQ(pair.available_from_level(), "level-02");
  EXPECT_EQ(pair.experience(), 10u);
  EXPECT_EQ(upgrades.decor_id("palms", 0), "palm-sapling");
  EXPECT_EQ(upgrades.decor_upgrade("palms", 0).price(), 0);

  const core::DecorUpgrade& pots = upgrades.decor_upgrade("flowers", 0);
  // Attributes left out read as a zero price, zero experience and an empty level.
  EXPECT_EQ(pots.price(), 0);
  EXPECT_EQ(pots.experience(), 0u);
  EXPECT_EQ(pots.available_from_level(), "");

  // The element exists in the section, but without a first upgrade it is handled like a group that
  // is not there: a count of zero, and an error on access.
  EXPECT_EQ(upgrades.count("fountains"), 0u);
  EXPECT_EQ(runtime_error_of([&] { upgrades.decor_upgrade("fountains", 0); }),
            "Attemtp to take building by non-existent decor kind.");
  // The group is known here, so the complaint is about the index: two upgrades allow 0 and 1.
  EXPECT_EQ(runtime_error_of([&] { upgrades.decor_upgrade("palms", 2); }),
            "Attempt to take non-existent decor upgrade.");
}

TEST_F(UpgradesTest, ABeachWithoutUpgradeSectionsHasNoUpgrades) {
  add_beach_document("coast", "");
  // The sections named here do not exist in the document. Loading still has to succeed, since a
  // beach may come without upgrades.
  core::BuildingsUpgrades no_buildings(section("coast", "upgrades/buildings"), "coast");
  core::DecorsUpgrades no_decors(section("coast", "upgrades/decors"), "coast");
  ASSERT_TRUE(no_buildings.load());
  ASSERT_TRUE(no_decors.load());
  // Goes over every kind, so none may be given upgrades by default.
  for (auto kind = logic::BuildingKind(0); kind < logic::building_kind_count; kind = logic::BuildingKind(kind + 1)) {
    EXPECT_EQ(no_buildings.count(kind), 0u);
  }
  EXPECT_EQ(no_decors.count("palms"), 0u);
}

}  // namespace
