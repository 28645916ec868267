// A building's view state: the animation variant it is drawn with and its
// place on the beach.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "animation/AnimationRender.hpp"
#include "corva/replace_all.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::add_building_common_property;
using corva::tidewell::gui::building_common_property;
using corva::tidewell::logic::Building;
using corva::tidewell::logic::BuildingKind;

// The booth shares the towel mat's animations; the cabana's single
// animation keeps its "%animation_n%".
void edit_buildings(const std::string& folder) {
  const std::string path = folder + "/xml/buildings.xml";
  std::string text = test_support::read_file(path);
  // The attribute now holds a building's name instead of an .a3d path. The booth then follows the
  // mat's files and the choice stored for the mat: variant 1 gives it buildings/towel-mat-1.a3d.
  corva::replace_all(text, "animation_file=\"buildings/changing-booth.a3d\"", "animation_file=\"towel-mat\"");
  corva::replace_all(text, "buildings/changing-cabana.a3d", "buildings/cabana-%animation_n%.a3d");
  test_support::write_file(path, text);
}

class BuildingCommonPropertyTest : public ::testing::Test {
 protected:
  // skins reads the folder that sample provides, so sample has to stay declared before it. Members
  // are constructed in declaration order, whatever the initializer list says.
  BuildingCommonPropertyTest() : skins(sample.content_folder(), "") {
    sample.log_in("ann");
    std::filesystem::create_directories("data/buildings");
    // One file for each variant of the mat the tests choose, and one whose name holds the
    // placeholder literally, since the cabana's path is expected to keep it.
    for (const char* file : {"towel-mat-0", "towel-mat-1", "towel-mat-2", "cabana-%animation_n%"}) {
      loader_test::write_animation_file(std::string("data/buildings/") + file + ".a3d");
    }
  }

  std::shared_ptr<Building> building(const std::string& name, int number) {
    // The kind is the same for every building here; name and number tell them apart.
    return std::make_shared<Building>(BuildingKind(0), name, number);
  }
  void choose_towel_mat_variant(int variant) {
    // The choice is stored for the current beach under the mat's name. A property created earlier
    // shows it only after update_animation().
    sample.campaign()->set_building_animation(sample.session.current_beach_id(), "towel-mat", variant);
  }

  session_test::SampleSession sample{edit_buildings};
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
};

TEST_F(BuildingCommonPropertyTest, TheCampaignsVariantIsLoadedOnceAndChangedWhenItChanges) {
  choose_towel_mat_variant(2);
  const auto mat = building("towel-mat", 0);
  const auto property = add_building_common_property(mat, sample.session);
  EXPECT_EQ(property->animation_path(), "buildings/towel-mat-2.a3d");
  EXPECT_TRUE(property->animation()->has_animation());
  // The property is attached to the building itself, so looking it up there gives back the same
  // object.
  EXPECT_EQ(building_common_property(*mat), property);

  const session_test::LogTail log;
  // The choice is still 2, so this call must find nothing to do. The missing log entry is what
  // shows that the animation was not set a second time.
  property->update_animation();
  EXPECT_EQ(log.text().find("Set animation"), std::string::npos);

  choose_towel_mat_variant(1);
  property->update_animation();
  EXPECT_EQ(property->animation_path(), "buildings/towel-mat-1.a3d");
  // The same log now has to hold the entry, which also proves that the search above looked for a
  // text that really gets written.
  EXPECT_NE(log.text().find("Set animation: buildings/towel-mat-1.a3d for building: "), std::string::npos);
}

TEST_F(BuildingCommonPropertyTest, ABuildingMayShareAnotherBuildingsAnimationsAndChoice) {
  choose_towel_mat_variant(1);
  const auto property = add_building_common_property(building("changing-booth", 0), sample.session);
  EXPECT_EQ(property->animation_path(), "buildings/towel-mat-1.a3d");
}

TEST_F(BuildingCommonPropertyTest, ASingleAnimationKeepsItsVariantParameter) {
  const auto property = add_building_common_property(building("changing-cabana", 0), sample.session);
  EXPECT_EQ(property->animation_path(), "buildings/cabana-%animation_n%.a3d");
}

TEST_F(BuildingCommonPropertyTest, ALevelThatListsTheBuildingPlacesItElseTheBeachDoes) {
  choose_towel_mat_variant(0);
  // The current level does not list this mat, so its place comes from the beach. The level chosen
  // below moves the same building to (400, 415).
  EXPECT_EQ(add_building_common_property(building("towel-mat", 1), sample.session)->position(),
            (corva::math::Point2<int>{400, 355}));

  // Four passed levels and an open fifth make index 4 the current one. The assertion below
  // confirms this first, because on another level the expected places would not apply.
  sample.set_level_states(session_test::cove, {session_test::passed, session_test::passed, session_test::passed,
                                               session_test::passed, session_test::open});
  sample.session.set_current_beach(session_test::cove);
  ASSERT_EQ(sample.session.current_level_id(), sample.session.level(session_test::cove, 4).level_id());
  const auto listed = add_building_common_property(building("towel-mat", 1), sample.session);
  EXPECT_EQ(listed->position(), (corva::math::Point2<int>{400, 415}));
  // The same level says nothing about the cabana, so the beach's place is used for it alone: the
  // choice is made for each building, not for the whole level.
  const auto unlisted = add_building_common_property(building("changing-cabana", 0), sample.session);
  EXPECT_EQ(unlisted->position(), (corva::math::Point2<int>{80, 560}));
}

TEST_F(BuildingCommonPropertyTest, ABuildingWithoutAPlaceRaises) {
  // No place exists for a mat numbered 9. The failure comes while the property is being created,
  // and its text is compared exactly, so rewording the message breaks this test.
  EXPECT_EQ(session_test::failure_of([&] { add_building_common_property(building("towel-mat", 9), sample.session); }),
            "Attempt to take non-existent building position");
}

}  // namespace
