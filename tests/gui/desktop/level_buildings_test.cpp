// Who cleans a level, and what its buildings sell.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "gui/desktop/level_buildings.hpp"
#include "logic/Building.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {
namespace {

// Checks who cleans a level and which items its buildings put on sale, by calling level_cleaner
// and create_building_items on the logged-in sample session. A test that needs the robot adds it
// to the player's upgrades before asking for a cleaner. The item tests go through items_of, which
// fills a fresh item system for one building and returns its contents, with picture counts read
// from the skin or given by the test.
class LevelBuildingsTest : public desktop_test::LevelAssemblyTest {
 protected:
  // The bay's robot dock, bought on the cove.
  void buy_robot() {
    // The dock comes from the bay's upgrades but is recorded under the current beach, the one
    // level_cleaner is then asked about.
    const auto bay = session().beach(session_test::bay);
    const auto& dock = bay->buildings_upgrades().building_upgrade(logic::building_robot, 0);
    sample.campaign()->add_building_upgrade(beach(), dock);
  }

  std::vector<std::shared_ptr<logic::Item>> items_of(const logic::Building& building, const ItemImageCounts& counts) {
    logic::ItemSystem items;
    create_building_items(session(), building, counts, items);
    // The copied shared pointers keep the items alive after the local item system is gone.
    return {items.begin(), items.end()};
  }

  const std::shared_ptr<logic::Seller> seller = std::make_shared<logic::Seller>();
};

TEST_F(LevelBuildingsTest, TheLevelsCleanerKindDecidesWithoutTheRobot) {
  // The seller passed in must come back itself, not a copy, so the pointers are compared.
  EXPECT_EQ(level_cleaner(session(), logic::cleaner_seller, seller), seller);
  const auto woman = level_cleaner(session(), logic::cleaner_woman, seller);
  ASSERT_NE(dynamic_cast<logic::CleaningWoman*>(woman.get()), nullptr);
  EXPECT_EQ(woman->items().capacity(), 2);
  // The robot level of a player without the robot: nobody cleans.
  EXPECT_EQ(level_cleaner(session(), logic::cleaner_robot, seller), nullptr);
}

TEST_F(LevelBuildingsTest, AnOwnedRobotCleansWhateverTheLevelSays) {
  buy_robot();
  for (const auto kind : {logic::cleaner_seller, logic::cleaner_woman, logic::cleaner_robot}) {
    const auto cleaner = level_cleaner(session(), kind, seller);
    ASSERT_NE(dynamic_cast<logic::CleaningRobot*>(cleaner.get()), nullptr) << kind;
    EXPECT_EQ(cleaner->items().capacity(), 1);
  }
}

TEST_F(LevelBuildingsTest, TheSkinGivesTheItemSelectorsTheirPictureCounts) {
  EXPECT_EQ(item_image_counts(), (ItemImageCounts{{logic::building_souvenir, 12}, {logic::building_toy, 2}}));
}

TEST_F(LevelBuildingsTest, ASouvenirStandOffersItsUpgradesCountOfShuffledPictures) {
  const auto data = std::dynamic_pointer_cast<core::ItemSelectorUpgradeCustomData>(
      session().building_upgrade(beach(), logic::building_souvenir).custom_data());
  const logic::Building stand(logic::building_souvenir, "shell-stand", 0);
  const auto items = items_of(stand, item_image_counts());
  // The expected number comes from the upgrade's own data, so a change to the sample content
  // doesn't break this check.
  ASSERT_EQ(items.size(), data->n_items());
  std::set<std::string> pictures;
  for (const auto& item : items) {
    EXPECT_EQ(item->name(), "souvenir");
    EXPECT_EQ(item_visual_property(*item)->image_name(), item->id());
    EXPECT_NE(logic::property<logic::ItemNormalProperty>(*item), nullptr);
    pictures.insert(item->id());
  }
  // The set drops repeats, so equal sizes mean that no picture was offered twice on one stand.
  EXPECT_EQ(pictures.size(), items.size());
  for (const std::string& picture : pictures) {
    // The prefix "souvenir_" has 9 characters, which leaves exactly two for the number: 7 must be
    // written as 07.
    EXPECT_TRUE(picture.size() == 11 && picture.rfind("souvenir_", 0) == 0) << picture;
  }

  // Shuffled: over a few stands every picture comes out.
  std::set<std::string> seen;
  // A stand shows 3 of the 12 pictures, so an even shuffle misses a given one with chance 0.75.
  // Over 40 stands that is about 0.00001, which makes a chance failure very unlikely.
  for (int i = 0; i < 40; ++i)
    for (const auto& item : items_of(stand, item_image_counts())) seen.insert(item->id());
  EXPECT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.count("souvenir_07"), 1u);
  EXPECT_EQ(seen.count("souvenir_11"), 1u);
}

// More items than pictures read past the shuffled names.
TEST_F(LevelBuildingsTest, AStandOfferingMoreItemsThanPicturesOffersOneItemPerPicture) {
  const logic::Building stand(logic::building_souvenir, "shell-stand", 0);
  const session_test::LogTail log;
  // With 2 pictures for 3 items the picture count wins, and the shortfall goes to the log instead
  // of failing the call.
  const auto items = items_of(stand, {{logic::building_souvenir, 2}, {logic::building_toy, 2}});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(items[0]->id(), items[1]->id());
  EXPECT_NE(log.text().find("Building shell-stand offers 3 items but there are only 2 pictures"), std::string::npos);
}

// These items carry no id of their own: the name also serves as the picture's name. The order
// matters too, since items are compared with the names by index.
TEST_F(LevelBuildingsTest, AnyOtherBuildingSellsOneItemOfEachOfItsItemIds) {
  const logic::Building mat(logic::building_lounge, "towel-mat", 0);
  const auto items = items_of(mat, item_image_counts());
  ASSERT_EQ(items.size(), 3u);
  const std::vector<std::string> names{"cream", "umbrella-open", "umbrella-close"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->name(), names[i]);
    EXPECT_EQ(items[i]->id(), "");
    EXPECT_EQ(item_visual_property(*items[i])->image_name(), names[i]);
    EXPECT_NE(logic::property<logic::ItemNormalProperty>(*items[i]), nullptr);
  }
}

}  // namespace
}  // namespace corva::tidewell::gui
