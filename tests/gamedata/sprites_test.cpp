/*
 * Checks the list of sprite descriptors built from a scene document: which sprite nodes are read,
 * where they stand, which render files they ask for and what obstacle names they derive. Most
 * tests register a small scene through the fixture's loaded helper, then edit document properties
 * and watch the list or a descriptor react. Renders come from a mocked loader, so the expectations
 * on load_render show which paths are requested without any real animation file. An expectation
 * has to be set before the load or edit that triggers it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/data_paths.hpp"
#include "gamedata/animation_doubles.hpp"
#include "gamedata/catalogue_fixture.hpp"

namespace {

using corva::math::Point2;
using corva::math::Rectangle2;
using corva::tidewell::core::data_path;
using corva::tidewell::core::SpriteDescriptor;
using corva::tidewell::core::SpritesDescriptor;
using corva::tidewell::core::SpriteSubstitutions;
using gamedata_test::CatalogueTest;
using gamedata_test::fake;
using gamedata_test::FakeRender;
using gamedata_test::runtime_error_of;
using gamedata_test::ScopedAnimationLoader;
using testing::_;

// Path of the list node in the scenes that loaded registers. The sprites below it are addressed as
// sprite.00001, sprite.00002 and so on, one more than their index in the list.
const std::string list_path = "root/scene/sprites";

// Holds the mocked loader and the list under test. Members are destroyed in reverse order, so the
// list goes away before the loader its descriptors were loaded through.
class SpritesTest : public CatalogueTest {
 protected:
  // Registers a scene whose sprite list node has the attributes and sprites
  // given, and loads the list.
  SpritesDescriptor& loaded(const std::string& attributes, const std::string& sprites,
                            const SpriteSubstitutions& substitutions = {}) {
    add_document("scene", "<scene><sprites " + attributes + ">" + sprites + "</sprites></scene>");
    list = std::make_unique<SpritesDescriptor>("scene", list_path, substitutions);
    // EXPECT is used because the function returns a value, and ASSERT macros work only in
    // functions returning void.
    EXPECT_TRUE(list->load());
    return *list;
  }

  // Takes shared ownership of the current descriptors, so a test can still look at them after an
  // edit has replaced them in the list. A zero or negative count gives an empty vector.
  std::vector<std::shared_ptr<SpriteDescriptor>> sprites() const {
    std::vector<std::shared_ptr<SpriteDescriptor>> result;
    for (int n = 0; n < list->n_sprites(); ++n) result.push_back(list->sprite_descriptor(n));
    return result;
  }

  ScopedAnimationLoader animations;
  std::unique_ptr<SpritesDescriptor> list;
};

TEST_F(SpritesTest, EachSampleBeachHasItsSprites) {
  add_sample_document("driftwood-cove", "xml/beaches/driftwood-cove.xml");
  add_sample_document("lantern-bay", "xml/beaches/lantern-bay.xml");
  // Two sprites of this beach use the same file and each asks the loader for it. With the three
  // files below that makes 2 + 1 + 1 + 1 = 5 loads, one for each of the five sprites.
  EXPECT_CALL(*animations.loader, load_render(data_path("sprites/driftwood-cove/gull-circling.a3d"))).Times(2);
  EXPECT_CALL(*animations.loader, load_render(data_path("sprites/driftwood-cove/sailboat.a3d")));
  EXPECT_CALL(*animations.loader, load_render(data_path("sprites/driftwood-cove/rock-pool.a3d")));
  EXPECT_CALL(*animations.loader, load_render(data_path("sprites/driftwood-cove/background.a3d")));

  SpritesDescriptor cove("driftwood-cove", "root/beaches/driftwood-cove/sprites", {});
  ASSERT_TRUE(cove.load());
  ASSERT_EQ(cove.n_sprites(), 5);
  const auto gull = cove.sprite_descriptor(0);
  EXPECT_EQ(gull->position(), (Point2<int>(180, 90)));
  EXPECT_EQ(gull->base_position(), (Point2<int>(180, 120)));
  EXPECT_EQ(gull->obstacle_file(), "sprites/driftwood-cove/gull-circling-obstacle");
  EXPECT_FALSE(gull->is_static());
  EXPECT_TRUE(cove.sprite_descriptor(3)->is_static());
  EXPECT_EQ(gull->bounds(), (Rectangle2<int>(1, -2, 10, 20)));

  // Settles the counts for the first beach here and drops its expectations. If they stayed, every
  // render of the second beach would be an unexpected call and fail the test.
  testing::Mock::VerifyAndClearExpectations(animations.loader.get());
  SpritesDescriptor bay("lantern-bay", "root/beaches/lantern-bay/sprites", {});
  ASSERT_TRUE(bay.load());
  EXPECT_GT(bay.n_sprites(), 0);
  for (int n = 0; n < bay.n_sprites(); ++n) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with the beach's own folder.
    EXPECT_EQ(bay.sprite_descriptor(n)->obstacle_file().rfind("sprites/lantern-bay/", 0), 0u) << n;
  }
}

TEST_F(SpritesTest, TheCountSaysHowManySpriteNodesAreRead) {
  loaded(R"(n_sprites="3")", R"(<sprite. position="1; 1"/><sprite. position="2; 2"/><sprite. position="3; 3"/>
                                <sprite. position="4; 4"/>)");
  // The document has four sprite nodes but the count is 3, so the fourth is left unread and index
  // 3 is out of range.
  ASSERT_EQ(list->n_sprites(), 3);
  EXPECT_EQ(list->sprite_descriptor(2)->position(), (Point2<int>(3, 3)));
  EXPECT_EQ(runtime_error_of([&] { list->sprite_descriptor(3); }), "Attempt to take non-existent sprite descriptor");

  loaded("", R"(<sprite. position="1; 1"/>)");
  EXPECT_EQ(list->n_sprites(), 0);
  // Without the attribute the count is zero, and reading it must not add the property to the
  // document.
  EXPECT_EQ(property("scene", list_path, "n_sprites"), nullptr);
}

TEST_F(SpritesTest, EditingTheCountRebuildsTheListAndTellsTheOwner) {
  loaded(R"(n_sprites="3")", R"(<sprite. position="1; 1"/><sprite. position="2; 2"/><sprite. position="3; 3"/>)");
  int changes = 0;
  list->set_on_change([&] { ++changes; });
  // Holding the old descriptors keeps their addresses in use, so the inequality below really
  // proves that a new object was built.
  const auto old = sprites();

  edit("scene", list_path, "n_sprites", "2");
  EXPECT_EQ(changes, 1);
  // A replaced descriptor is marked as removed, which tells anyone still holding it that it has
  // left the list.
  for (const auto& sprite : old) EXPECT_TRUE(sprite->is_removed());
  ASSERT_EQ(list->n_sprites(), 2);
  EXPECT_FALSE(list->sprite_descriptor(1)->is_removed());
  EXPECT_NE(list->sprite_descriptor(1), old[1]);
  EXPECT_EQ(list->sprite_descriptor(1)->position(), (Point2<int>(2, 2)));

  const auto kept = sprites();
  edit("scene", list_path, "n_sprites", "3");
  // The comparison is on the text, not the number: going from 3 to 03 rebuilds and notifies again,
  // which brings the changes to 1 + 1 + 1 = 3.
  edit("scene", list_path, "n_sprites", "03");  // the same count, another text
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(list->n_sprites(), 3);
  EXPECT_EQ(list->sprite_descriptor(2)->position(), (Point2<int>(3, 3)));
  EXPECT_TRUE(kept[0]->is_removed());
}

TEST_F(SpritesTest, AZeroCountStaysBoundAndNegativeOrHugeCountsBuildNothing) {
  loaded(R"(n_sprites="0")", R"(<sprite. position="1; 1"/>)");
  EXPECT_EQ(list->n_sprites(), 0);
  // The list built nothing for a count of zero, but it still has to listen to the property, or
  // this edit would go unnoticed.
  edit("scene", list_path, "n_sprites", "1");
  EXPECT_EQ(list->n_sprites(), 1);

  edit("scene", list_path, "n_sprites", "-2");
  // The negative count is reported as it stands while no descriptor exists, so even index 0
  // throws.
  EXPECT_EQ(list->n_sprites(), -2);
  EXPECT_EQ(runtime_error_of([&] { list->sprite_descriptor(0); }), "Attempt to take non-existent sprite descriptor");

  // A mistyped count would add a node per sprite to the document.
  edit("scene", list_path, "n_sprites", "2000000000");
  // The huge count is turned down and the previous value stays, hence -2 and not 0.
  EXPECT_EQ(list->n_sprites(), -2);
}

TEST_F(SpritesTest, SubstitutionsNameTheAnimationAndTheObstacle) {
  // The placeholder is replaced before the path is formed, so the loader sees the building's file
  // and the obstacle name below follows from the replaced name too.
  EXPECT_CALL(*animations.loader, load_render(data_path("buildings/snack-hut.a3d")));
  loaded(R"(n_sprites="1")", R"(<sprite. animation_file="%building-animation%"/>)",
         {{"%building-animation%", "buildings/snack-hut.a3d"}});
  EXPECT_EQ(list->sprite_descriptor(0)->obstacle_file(), "buildings/snack-hut-obstacle");
}

TEST_F(SpritesTest, OnlyTheExtensionOfTheNameGivesWayToTheObstacleSuffix) {
  // The three names cover a dot that belongs to a folder, a name with two dots where just the last
  // part is cut, and a backslash as separator. In the raw string the backslash is literal, which
  // is why the expected value below doubles it.
  loaded(R"(n_sprites="3")", R"(<sprite. animation_file="dir.v2/wave"/><sprite. animation_file="dir/wave.big.a3d"/>
                                <sprite. animation_file="dir\shell.a3d"/>)");
  EXPECT_EQ(list->sprite_descriptor(0)->obstacle_file(), "dir.v2/wave-obstacle");
  EXPECT_EQ(list->sprite_descriptor(1)->obstacle_file(), "dir/wave.big-obstacle");
  EXPECT_EQ(list->sprite_descriptor(2)->obstacle_file(), "dir\\shell-obstacle");
}

TEST_F(SpritesTest, AReplacementThatBringsItsPlaceholderBackIsPutInPlaceOnce) {
  // In the first name %a% becomes %a%%a%, which holds the placeholder twice. In the second, aab is
  // a followed by ab, so it turns into a + bbaa = abbaa, which again begins with ab. Starting the
  // search over after each replacement would never end.
  EXPECT_CALL(*animations.loader, load_render(data_path("%a%%a%.a3d")));
  EXPECT_CALL(*animations.loader, load_render(data_path("abbaa.a3d")));
  loaded(R"(n_sprites="2")", R"(<sprite. animation_file="%a%.a3d"/><sprite. animation_file="aab.a3d"/>)",
         {{"%a%", "%a%%a%"}, {"ab", "bbaa"}});
}

TEST_F(SpritesTest, TheBasePositionIsTheAbsoluteOneWhenSet) {
  loaded(R"(n_sprites="2")",
         R"(<sprite. position="10; 20"/><sprite. position="10; 20" absolute_base_position="100; 200"/>)");
  // The offset is added to the position: 10 + 10 = 20 and 20 + 5 = 25. An absolute base position
  // is left as written, and so is the text in the document.
  list->set_offset({10, 5});

  const auto loose = list->sprite_descriptor(0);
  EXPECT_EQ(loose->position(), (Point2<int>(20, 25)));
  EXPECT_EQ(loose->base_position(), (Point2<int>(20, 25)));
  EXPECT_EQ(list->sprite_descriptor(1)->base_position(), (Point2<int>(100, 200)));
  EXPECT_EQ(property("scene", list_path + "/sprite.00001", "position")->value(), "10; 20");
}

TEST_F(SpritesTest, AnEditedFileLoadsAtOnceKeepingTheMirrorFlag) {
  loaded(R"(n_sprites="1")", R"(<sprite. animation_file="a.a3d" mirrored="true"/>)");
  const auto sprite = list->sprite_descriptor(0);
  const auto first = sprite->animation();
  EXPECT_TRUE(fake(first).mirrored());

  // Set after the first load, so a.a3d is not counted against it. From here on, asking for any
  // path other than b.a3d fails the test.
  EXPECT_CALL(*animations.loader, load_render(data_path("b.a3d")));
  edit("scene", list_path + "/sprite.00001", "animation_file", "b.a3d");
  EXPECT_NE(sprite->animation(), first);
  // The new render is another object, so the flag has to be applied to it again after the load.
  EXPECT_TRUE(fake(sprite->animation()).mirrored());
  EXPECT_EQ(sprite->obstacle_file(), "b-obstacle");

  edit("scene", list_path + "/sprite.00001", "mirrored", "false");
  EXPECT_FALSE(fake(sprite->animation()).mirrored());
}

TEST_F(SpritesTest, AnEmptyFileKeepsTheRenderAndAFileThatDoesNotLoadDrawsNothing) {
  ON_CALL(*animations.loader, load_render(data_path("missing.a3d"))).WillByDefault([](const std::string&) {
    return std::make_shared<FakeRender>(false);
  });
  loaded(R"(n_sprites="2")", R"(<sprite. animation_file=""/><sprite. animation_file="missing.a3d"/>)");

  const auto empty = list->sprite_descriptor(0);
  EXPECT_EQ(empty->animation(), nullptr);
  EXPECT_EQ(empty->animation_box(), (Rectangle2<int>()));
  EXPECT_EQ(empty->obstacle_file(), "");
  const auto missing = list->sprite_descriptor(1);
  // A failed load still leaves a render object, so callers tell it from an empty file name by
  // has_animation and not by a null pointer.
  ASSERT_NE(missing->animation(), nullptr);
  EXPECT_FALSE(missing->animation()->has_animation());
  EXPECT_EQ(missing->obstacle_file(), "missing-obstacle");
}

TEST_F(SpritesTest, RuntimeNamedSpritesTakeTheGamesRenders) {
  loaded(R"(n_sprites="2")",
         R"(<sprite. animation_file="a.a3d" runtime_name="flag"/><sprite. animation_file="b.a3d"/>)");
  const auto flag = list->sprite_by_runtime_name("flag");
  ASSERT_EQ(flag, list->sprite_descriptor(0));
  EXPECT_EQ(list->sprite_by_runtime_name("pole"), nullptr);
  // Only a node with the property gets it written.
  EXPECT_EQ(property("scene", list_path + "/sprite.00002", "runtime_name"), nullptr);

  // The box gives this render a recognisable value, so the check below shows that the descriptor
  // answers from the render it was handed.
  auto given = std::make_shared<FakeRender>();
  given->box = {1, 2, 3, 4};
  flag->set_animation(given);
  EXPECT_EQ(flag->animation_box(), (Rectangle2<int>(1, 2, 3, 4)));
  // Only the sprite with a runtime name gives up its render; the other one keeps what was loaded
  // from its file.
  list->release_runtime_animations();
  EXPECT_EQ(flag->animation(), nullptr);
  EXPECT_NE(list->sprite_descriptor(1)->animation(), nullptr);
}

}  // namespace
