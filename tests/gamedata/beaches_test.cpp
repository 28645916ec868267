/*
 * Checks how a folder of XML files becomes a list of beach descriptors, and how a descriptor reads
 * its buildings, upgrades, decors and perks from its document. One fixture writes small documents
 * into a folder of its own, the other reads the repository's sample beaches. Both point the folder
 * setting at their files before load() runs, because load() finds the files through that setting
 * and registers a property manager for each beach. A beach takes its id from the file name and its
 * values from the element of the same name, so the two have to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BeachesDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gamedata/beach_document_fixture.hpp"
#include "gamedata/gamedata_test_support.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using corva::math::Point2;
using gamedata_test::runtime_error_of;

// Keeps the order of the descriptors, so one comparison checks both which beaches were loaded and
// how they are sorted.
std::vector<std::string> ids_of(const core::BeachesDescriptor& beaches) {
  std::vector<std::string> ids;
  for (unsigned index = 0; index < beaches.size(); ++index) {
    ids.push_back(beaches.descriptor(index)->id());
  }
  return ids;
}

// Beach files in a folder of the fixture, which "beaches/@dir" names.
class BeachesTest : public gamedata_test::BeachDocumentTest {
 protected:
  // The file name and the element are separate arguments so that a test can make them disagree.
  void write_beach(const std::string& file_name, const std::string& element, const std::string& body) {
    test_support::write_file(folder.file("beaches/" + file_name), beach_text(element, gamedata_test::xml(body)));
  }

  // The folder comes from the base class and is therefore ready when its path is taken here; the
  // previous setting returns when this member goes.
  gamedata_test::ScopedBeachesFolder beaches_folder{folder.file("beaches")};
  core::BeachesDescriptor beaches{nullptr};
};

TEST_F(BeachesTest, EveryBeachFileBecomesABeachNamedAfterItsLowerCasedStem) {
  write_beach("coast.xml", "coast", "<buildings><counts lounge='3'/></buildings>");
  write_beach("Bay.xml", "bay", "<buildings><counts food='2'/></buildings>");
  // Neither this file nor the next becomes a beach: one has a second dot in its name, the other is
  // not an XML file.
  write_beach("a.b.xml", "a", "");
  write_beach("notes.txt", "notes", "");
  beaches.load();

  // The listing order, by upper-cased names.
  EXPECT_EQ(ids_of(beaches), (std::vector<std::string>{"bay", "coast"}));
  // Bay is at index 0 although it was written second, and its upper-case file name gave the id
  // "bay".
  EXPECT_EQ(beaches.descriptor(0)->building_count(logic::building_food), 2);
  EXPECT_EQ(beaches.descriptor(1)->building_count(logic::building_lounge), 3);
  // Index 2 equals the size and is the first one out of range; it raises an error and does not
  // return null.
  EXPECT_EQ(runtime_error_of([&] { beaches.descriptor(2); }), "Attempt to take non-existent beach descriptor");
  EXPECT_EQ(beaches.size(), 2u);
  // Each beach document is registered under its id.
  EXPECT_NE(corva::kite::property_manager_by_id("bay"), nullptr);
  EXPECT_NE(corva::kite::property_manager_by_id("coast"), nullptr);
}

TEST_F(BeachesTest, AnEmptyFolderGivesNoBeaches) {
  beaches.load();
  EXPECT_EQ(beaches.size(), 0u);
  EXPECT_EQ(runtime_error_of([&] { beaches.descriptor(0); }), "Attempt to take non-existent beach descriptor");
}

TEST_F(BeachesTest, DataUnderAnElementNotNamedAfterTheFileIsNotTheBeachs) {
  // The file gives the id "coast" while the data sits under "shore". Each section is filled in, so
  // any value read from the wrong element would show up below.
  write_beach("coast.xml", "shore",
              "<buildings><counts lounge='3'/><probability lounge='1'/>"
              "<positions><deck-chair position0='1; 2'/></positions></buildings>"
              "<upgrades><buildings><lounge><upgrade. building_id='towel-mat'/></lounge></buildings>"
              "<decors><palms><upgrade. decor_id='palm'/></palms></decors></upgrades>"
              "<perks><seller-speed page_size='2' range='1; 2'/></perks>");
  beaches.load();
  ASSERT_EQ(beaches.size(), 1u);
  const core::BeachDescriptor& coast = *beaches.descriptor(0);

  EXPECT_EQ(coast.id(), "coast");
  EXPECT_EQ(coast.money_for_garbage(), 0);
  EXPECT_EQ(coast.buildings_settings().positions_count("deck-chair"), 0u);
  // An enum has no increment of its own, so the loop casts to step through the kinds.
  for (auto kind = logic::BuildingKind(0); kind < logic::building_kind_count; kind = logic::BuildingKind(kind + 1)) {
    // A count that is not given reads as -1, which keeps it apart from a written 0; a missing
    // probability simply reads as 0.
    EXPECT_EQ(coast.building_count(kind), -1);
    EXPECT_EQ(coast.buildings_settings().building_probability(kind), 0.0f);
    EXPECT_EQ(coast.buildings_upgrades().count(kind), 0u);
  }
  EXPECT_EQ(coast.decors_upgrades().count("palms"), 0u);
  EXPECT_EQ(coast.perks_settings().size(), 0u);
}

TEST_F(BeachesTest, TheMoneyForGarbageFollowsEditsOfItsProperty) {
  add_beach_document("coast", "");
  core::BeachDescriptor coast("coast", "coast");
  EXPECT_EQ(coast.money_for_garbage(), 0);

  // The document was written without this property, yet the result is used unchecked, so the
  // property must exist once the descriptor has been built and read.
  corva::kite::property_manager_by_id("coast")
      ->find_properties("root/beaches/coast")
      ->find_property("money_for_garbage")
      ->set_value("7");
  // The same descriptor gives the new value, so it must not keep a copy from its construction.
  EXPECT_EQ(coast.money_for_garbage(), 7);
}

// The sample beaches of the repository, read through a registry that never
// writes back.
class SampleBeachesTest : public ::testing::Test {
 protected:
  // Loading waits for the constructor body, when the registry and the folder setting below are
  // already in place.
  SampleBeachesTest() { beaches.load(); }

  gamedata_test::ScopedRegistry registry;
  gamedata_test::ScopedBeachesFolder beaches_folder{(gamedata_test::sample_content() / "xml" / "beaches").string()};
  core::BeachesDescriptor beaches{nullptr};
};

TEST_F(SampleBeachesTest, EverySampleBeachLoadsWithFreeFirstUpgrades) {
  // Stops the test on a mismatch, since the test below also relies on this order when it takes
  // index 0 for driftwood-cove.
  ASSERT_EQ(ids_of(beaches), (std::vector<std::string>{"driftwood-cove", "lantern-bay"}));
  for (unsigned index = 0; index < beaches.size(); ++index) {
    const core::BeachDescriptor& beach = *beaches.descriptor(index);
    SCOPED_TRACE(beach.id());
    EXPECT_GT(beach.money_for_garbage(), 0);
    float probabilities = 0;
    for (auto kind = logic::BuildingKind(0); kind < logic::building_kind_count; kind = logic::BuildingKind(kind + 1)) {
      probabilities += beach.buildings_settings().building_probability(kind);
      // A missing count would read as -1, so this requires every kind to have its count in the
      // document.
      EXPECT_GE(beach.building_count(kind), 0) << logic::name_of(kind);
      const core::BuildingsUpgrades& upgrades = beach.buildings_upgrades();
      for (unsigned n = 0; n < upgrades.count(kind); ++n) {
        const core::BuildingUpgrade& upgrade = upgrades.building_upgrade(kind, n);
        EXPECT_EQ(upgrade.index(), int(n));
        // Comparing the two conditions checks both directions: the first upgrade costs nothing,
        // and no later one is free.
        EXPECT_EQ(upgrade.price() == 0, n == 0) << logic::name_of(kind) << " " << n;
        // Every building an upgrade provides has its places on the beach.
        EXPECT_GT(beach.buildings_settings().positions_count(upgrade.building_id()), 0u) << upgrade.building_id();
      }
    }
    // The probabilities of all kinds together must make 1; the tolerance allows for rounding, as
    // shares such as 0.3 are not exact floats.
    EXPECT_NEAR(probabilities, 1.0f, 1e-5f);
    EXPECT_GT(beach.perks_settings().size(), 0u);
  }
}

TEST_F(SampleBeachesTest, DriftwoodCoveReadsAsItsDocumentSays) {
  const core::BeachDescriptor& cove = *beaches.descriptor(0);
  EXPECT_EQ(cove.money_for_garbage(), 4);
  EXPECT_EQ(cove.buildings_settings().positions_count("towel-mat"), 5u);
  // Positions count from 0, so 3 is the fourth of the five towel mats.
  EXPECT_EQ(cove.building_position("towel-mat", 3), Point2<int>(600, 355));
  EXPECT_EQ(cove.building_position("lookout-tower", 0), Point2<int>(640, 185));
  EXPECT_EQ(cove.building_count(logic::building_lounge), 4);
  EXPECT_EQ(cove.buildings_settings().building_probability(logic::building_lounge), 0.3f);

  const core::BuildingsUpgrades& buildings = cove.buildings_upgrades();
  EXPECT_EQ(buildings.count(logic::building_lounge), 3u);
  // Index 2 is the last of the three lounge upgrades; its count of 5 is its own value, apart from
  // the beach's lounge count of 4 above.
  EXPECT_EQ(buildings.building_upgrade(logic::building_lounge, 2).building_count(), 5);
  EXPECT_EQ(buildings.building_id(logic::building_bathing, 1), "dive-hut");
  // A kind without upgrades answers 0 and raises no error.
  EXPECT_EQ(buildings.count(logic::building_robot), 0u);
  // The custom data's type depends on the building kind. A cast to a reference throws
  // std::bad_cast on the wrong type, which fails the test.
  const auto& kiosk = dynamic_cast<const core::ItemSelectorUpgradeCustomData&>(
      *buildings.building_upgrade(logic::building_souvenir, 1).custom_data());
  EXPECT_EQ(kiosk.n_items(), 4u);
  const auto& tower = dynamic_cast<const core::TowerUpgradeCustomData&>(
      *buildings.building_upgrade(logic::building_tower, 1).custom_data());
  EXPECT_EQ(tower.shark_damage_money(), 15);

  const core::DecorsUpgrades& decors = cove.decors_upgrades();
  EXPECT_EQ(decors.count("cove-palms"), 3u);
  EXPECT_EQ(decors.decor_upgrade("cove-flowers", 2).experience(), 18u);
  EXPECT_EQ(decors.decor_id("cove-sculpture", 1), "cove-sand-mermaid");

  const core::PerksSettings& perks = cove.perks_settings();
  EXPECT_EQ(perks.size(), 6u);
  // The range runs downwards, from 0 to -40, so code using it cannot take the first number for the
  // smaller one.
  EXPECT_EQ(perks.perk_settings(core::perk_hint_recharge_time).range(), std::make_pair(0, -40));
  EXPECT_EQ(perks.perk_settings(core::perk_shark_damage_hits).page_size(), 1);
  // A perk can be absent from a beach, and has() is the way to find out.
  EXPECT_FALSE(perks.has(core::perk_shark_cycles));
}

}  // namespace
