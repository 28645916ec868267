/*
 * Checks which of the buildings a level requires are missing from the player's campaign. A fake
 * level loads its required list from a real document, a fake campaign answers which upgrades are
 * owned per beach, and `make_level_requirements_lacks` combines the two into a list of ids. The
 * level and its registry are gone by the time a test reads the result, so the result has to hold
 * ids of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BuildingsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelRequirementsLacks.hpp"
#include "corva/Exception.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell::core;

// What the requirements ask of the player's campaign state: the bought
// building upgrades per beach.
class FakeCampaign {
 public:
  // The class has no base, so what it offers the requirements is the one question below, matched
  // by name and signature.
  explicit FakeCampaign(std::map<std::string, std::set<std::string>> owned) : owned_(std::move(owned)) {}

  bool is_building_upgrade_exists(const std::string& beach_id, const std::string& building_id) const {
    // Counted before the lookup, so a question that ends in the error counts too; the member is
    // mutable because the method is const.
    ++questions;
    const auto beach = owned_.find(beach_id);
    // An unknown beach raises, while a known beach without the building answers false. The tests
    // use this difference.
    if (beach == owned_.end()) corva::raise_runtime_error(CORVA_HERE, "Cannot get building id upgrade for beach");
    return beach->second.count(building_id) != 0;
  }

  mutable int questions = 0;

 private:
  std::map<std::string, std::set<std::string>> owned_;
};

// A level whose common settings require the given buildings.
class FakeLevel : public LevelDescriptorBase {
 public:
  // The settings take their node paths while the document does not exist yet. The body then has to
  // write the file, register it and load, in that order. The buildings settings are not loaded.
  explicit FakeLevel(const std::string& required_buildings)
      : common_("root/levels/cove/level/common-settings", "cove-level"), buildings_("root/levels/cove/level/buildings", "cove-level") {
    test_support::write_file(folder_.file("level.xml"),
                             "<root><levels><cove><level><common-settings required_buildings=\"" + required_buildings +
                                 "\"/></level></cove></levels></root>");
    registry_.get().load("cove-level", folder_.file("level.xml"));
    common_.load();
  }

  const std::string& group_id() const override { return group_; }
  const std::string& level_id() const override { return level_; }
  const LevelCommonSettings& common_settings() const override { return common_; }
  const BuildingsSettings& buildings_settings() const override { return buildings_; }
  bool is_valid() override { return true; }

 private:
  // Members are destroyed in reverse order, so the folder and the registry outlive the settings
  // that use them. The registry is published for the whole process and withdrawn on destruction,
  // so two such levels should not be alive at once.
  test_support::TempFolder folder_;
  gamedata_test::ScopedRegistry registry_;
  std::string group_ = "cove";
  std::string level_ = "level";
  LevelCommonSettings common_;
  BuildingsSettings buildings_;
};

std::vector<std::string> ids_of(const LevelRequirementsLacks& lacks) {
  std::vector<std::string> ids;
  for (unsigned i = 0; i < lacks.lacks_buildings_size(); ++i) ids.push_back(lacks.lacks_building(i));
  return ids;
}

// The beach asked about is "cove", so a campaign has to list that beach, even with an empty set,
// or the question raises.
LevelRequirementsLacks lacks_for(const std::string& required, const std::shared_ptr<FakeCampaign>& campaign) {
  const std::shared_ptr<LevelDescriptorBase> level = std::make_shared<FakeLevel>(required);
  return make_level_requirements_lacks("cove", level, campaign);
}

TEST(LevelRequirements, NoRequiredBuildingAsksNothing) {
  // The campaign knows no beach at all: asking it would raise.
  const auto campaign = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{});
  EXPECT_EQ(lacks_for("", campaign).lacks_buildings_size(), 0u);
  EXPECT_EQ(campaign->questions, 0);
}

// The cove owns the tower, so food and robot remain. The bay owns exactly those two, which shows
// that another beach's upgrades do not count.
TEST(LevelRequirements, ListsTheMissingBuildingsInTheLevelsOrder) {
  const auto campaign = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{
      {"cove", {"tower"}}, {"bay", {"food", "robot"}}});
  const LevelRequirementsLacks lacks = lacks_for("food, tower robot", campaign);
  EXPECT_EQ(ids_of(lacks), (std::vector<std::string>{"food", "robot"}));
  EXPECT_EQ(lacks.lacks_building(1), "robot");
  EXPECT_TRUE(lacks.has_lacks_building("food"));
  EXPECT_FALSE(lacks.has_lacks_building("tower"));
  // Ids are compared with regard to case.
  EXPECT_FALSE(lacks.has_lacks_building("Food"));
  EXPECT_EQ(gamedata_test::runtime_error_of([&] { lacks.lacks_building(2); }), "Attempt to take non-existent lacks building");
}

// Required ids are not merged: each mention that is not owned adds an entry. The second campaign
// owns both buildings, and its list is empty.
TEST(LevelRequirements, RequiredTwiceAndMissingIsListedTwice) {
  const auto campaign = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{{"cove", {}}});
  EXPECT_EQ(ids_of(lacks_for("food food", campaign)), (std::vector<std::string>{"food", "food"}));
  const auto owner = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{{"cove", {"food", "tower"}}});
  EXPECT_EQ(lacks_for("food tower", owner).lacks_buildings_size(), 0u);
}

// Just the bay is known, so the first question about the cove raises, and the message arrives
// unchanged.
TEST(LevelRequirements, UnknownBeachPassesTheCampaignsError) {
  const auto campaign = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{{"bay", {}}});
  EXPECT_EQ(gamedata_test::runtime_error_of([&] { lacks_for("food", campaign); }),
            "Cannot get building id upgrade for beach");
}

TEST(LevelRequirements, CopiesAreDeep) {
  const auto campaign = std::make_shared<FakeCampaign>(std::map<std::string, std::set<std::string>>{{"cove", {}}});
  LevelRequirementsLacks first = lacks_for("food", campaign);
  const LevelRequirementsLacks copy = first;
  // Assigning a new list to `first` must leave the earlier copy with its single "food".
  first = lacks_for("tower robot", campaign);
  EXPECT_EQ(ids_of(copy), std::vector<std::string>{"food"});
  EXPECT_EQ(ids_of(first), (std::vector<std::string>{"tower", "robot"}));

  LevelRequirementsLacks& same = first;
  // Assigning an object to itself must keep both ids; releasing the old list before copying would
  // lose them.
  first = same;
  EXPECT_EQ(ids_of(first), (std::vector<std::string>{"tower", "robot"}));
  EXPECT_EQ(LevelRequirementsLacks().lacks_buildings_size(), 0u);
}

}  // namespace
