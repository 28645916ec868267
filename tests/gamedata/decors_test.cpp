/*
 * Checks the decors catalogue: how records are grouped and looked up, when a decor's render is
 * made and released, and how edits and copies behave. Documents are registered under "decors" and
 * loaded into the fixture's catalogue. Renders come from a mock loader that the fixture installs,
 * so tests can count loads and inspect the fake render behind a decor. A render is made on first
 * use and kept until it is released, so the order of edits, releases and expectations matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/AnimationLoader.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/data_paths.hpp"
#include "gamedata/animation_doubles.hpp"
#include "gamedata/catalogue_fixture.hpp"

namespace {

using corva::math::Point2;
using corva::math::Rectangle2;
using corva::tidewell::core::data_path;
using corva::tidewell::core::DecorDescriptor;
using corva::tidewell::core::DecorsDescriptor;
using gamedata_test::CatalogueTest;
using gamedata_test::fake;
using gamedata_test::runtime_error_of;
using gamedata_test::ScopedAnimationLoader;
using testing::_;

using Ids = std::vector<std::string>;

class DecorsTest : public CatalogueTest {
 protected:
  DecorsDescriptor& loaded(const std::string& decors) {
    add_document("decors", "<decors>" + decors + "</decors>");
    EXPECT_TRUE(catalogue.load());
    return catalogue;
  }

  // The catalogue fills at most capacity entries and returns how many it wrote; the list is then
  // cut to that number.
  Ids group_ids(std::size_t capacity) const {
    std::vector<std::string> ids(capacity);
    ids.resize(catalogue.group_ids(ids.data(), capacity));
    return ids;
  }

  // Declared before the catalogue, so the loader is in place first and is destroyed after the
  // decors that hold renders from it.
  ScopedAnimationLoader animations;
  DecorsDescriptor catalogue;
};

TEST_F(DecorsTest, TheSampleCatalogueGroupsItsDecors) {
  add_sample_document("decors", "xml/decors.xml");
  ASSERT_TRUE(catalogue.load());

  EXPECT_EQ(catalogue.n_groups(), 6u);
  EXPECT_EQ(group_ids(10),
            (Ids{"bay-boardwalk", "bay-fountain", "bay-lanterns", "cove-flowers", "cove-palms", "cove-sculpture"}));
  const auto& fountain = *catalogue.decor("bay-dolphin-fountain");
  EXPECT_EQ(fountain.group(), "bay-fountain");
  EXPECT_EQ(fountain.obstacle_file(), "decors/bay-dolphin-fountain-obstacle");
  EXPECT_TRUE(fountain.mirrored());
  EXPECT_TRUE(fountain.visible());
  EXPECT_EQ(fountain.position_ref(), (Point2<int>(770, 480)));
}

TEST_F(DecorsTest, GroupsSortByIdAndKeepTheirDecorsInDocumentOrder) {
  loaded(R"(<decor. id="b-1" group="b"/><decor. id="a-1" group="a"/><decor. id="b-2" group="b"/>
            <decor. id="c-1" group="c"/>)");

  EXPECT_EQ(catalogue.n_groups(), 3u);
  // With room for one, the group that sorts first is copied, although "b" comes first in the
  // document. With no room the result is empty.
  EXPECT_EQ(group_ids(1), (Ids{"a"}));
  EXPECT_EQ(group_ids(10), (Ids{"a", "b", "c"}));
  EXPECT_EQ(group_ids(0), Ids{});
  EXPECT_EQ(catalogue.decor("b-2")->group(), "b");
  EXPECT_EQ(runtime_error_of([&] { catalogue.decor("d-1"); }),
            "Attempt to take non-existent decor descriptor by decor id");
}

TEST_F(DecorsTest, AnIdInTwoGroupsIsFoundInTheGroupThatSortsFirst) {
  // The zebra record is first in the document, but "apple" sorts before "zebra", so the second
  // record is found.
  loaded(R"(<decor. id="twin" group="zebra" position="1; 1"/><decor. id="twin" group="apple" position="2; 2"/>)");
  EXPECT_EQ(catalogue.decor("twin")->group(), "apple");
}

TEST_F(DecorsTest, ADecorWithoutIdOrGroupStopsTheLoad) {
  for (const std::string decor : {R"(<decor. id="lonely"/>)", R"(<decor. group="nameless"/>)"}) {
    // A fresh catalogue for each case, so that nothing from a load that threw is carried over.
    DecorsDescriptor fresh;
    add_document("decors", "<decors>" + decor + "</decors>");
    EXPECT_EQ(runtime_error_of([&] { fresh.load(); }), "Cannot load decor with empty id or group id") << decor;
  }
}

TEST_F(DecorsTest, TheRenderIsMadeOnFirstUseFromTheDataPathWithTheMirrorFlag) {
  loaded(R"(<decor. id="arch" group="g" animation_file="decors/arch.a3d" mirrored="true"/>)");
  DecorDescriptor& arch = *catalogue.decor("arch");

  // Set before the first use. Without a count it means exactly one call, so the bounds and the
  // repeated animation calls below must reuse the same render.
  EXPECT_CALL(*animations.loader, load_render(data_path("decors/arch.a3d")));
  const auto render = arch.animation();
  ASSERT_NE(render, nullptr);
  EXPECT_TRUE(fake(render).mirrored());
  // Truncated toward zero, both ways.
  EXPECT_EQ(arch.bounds(), (Rectangle2<int>(1, -2, 10, 20)));
  EXPECT_EQ(arch.animation(), render);

  // The box follows the render; the bounds stay as they were made.
  fake(render).box = {5.5f, 6.5f, 50.5f, 60.5f};
  EXPECT_EQ(arch.animation_box(), (Rectangle2<int>(5, 6, 50, 60)));
  EXPECT_EQ(arch.bounds(), (Rectangle2<int>(1, -2, 10, 20)));
}

TEST_F(DecorsTest, AReleasedRenderIsMadeAnewWhileACopyKeepsTheOldOne) {
  loaded(R"(<decor. id="arch" group="g" animation_file="decors/arch.a3d"/>)");
  DecorDescriptor& arch = *catalogue.decor("arch");
  const auto first = arch.animation();
  DecorDescriptor copy;
  // The copy takes over the pointer to the render already made, so it holds the old one after the
  // original lets go.
  copy = arch;

  animations.default_box = {0, 0, 7, 8};
  arch.release_animation();
  // Asking for the bounds is itself a use: it makes a new render, and the bounds come from that
  // render's box.
  EXPECT_EQ(arch.bounds(), (Rectangle2<int>(0, 0, 7, 8)));
  EXPECT_NE(arch.animation(), first);
  EXPECT_EQ(copy.animation(), first);
  EXPECT_EQ(copy.id(), "arch");

  // Releasing through the catalogue reaches the same decor, so the next request for its box has to
  // load again.
  catalogue.release_animations();
  EXPECT_CALL(*animations.loader, load_render(_));
  arch.animation_box();
}

TEST_F(DecorsTest, EditsMirrorAtOnceAndChangeTheFileForTheNextRender) {
  loaded(R"(<decor. id="arch" group="g" animation_file="decors/arch.a3d" position="10; 20"/>)");
  DecorDescriptor& arch = *catalogue.decor("arch");
  const auto render = arch.animation();
  const std::string node = "root/decors/decor.00001";

  edit("decors", node, "mirrored", "true");
  EXPECT_TRUE(arch.mirrored());
  // The flag is passed on to the render that already exists; no new one is made for it.
  EXPECT_TRUE(fake(render).mirrored());

  EXPECT_CALL(*animations.loader, load_render(_)).Times(0);
  edit("decors", node, "animation_file", "decors/arch-2.a3d");
  EXPECT_EQ(arch.animation(), render);
  // Checks here that the file edit caused no load and removes that expectation before the load
  // that is wanted.
  testing::Mock::VerifyAndClearExpectations(animations.loader.get());

  EXPECT_CALL(*animations.loader, load_render(data_path("decors/arch-2.a3d")));
  arch.release_animation();
  // The flag set by the earlier edit is also applied to the render made from the new file.
  EXPECT_TRUE(fake(arch.animation()).mirrored());
}

TEST_F(DecorsTest, APositionEditWithoutTwoIntegersKeepsThePosition) {
  loaded(R"(<decor. id="arch" group="g" position="10; 20"/>)");
  // A reference into the record, so later edits are seen through it without asking the catalogue
  // again.
  const Point2<int>& position = catalogue.decor("arch")->position_ref();
  const std::string node = "root/decors/decor.00001";

  edit("decors", node, "position", "30; 40");
  EXPECT_EQ(position, (Point2<int>(30, 40)));
  edit("decors", node, "position", "55");
  EXPECT_EQ(position, (Point2<int>(30, 40)));
}

TEST_F(DecorsTest, ACopyThatOutlivesItsRecordIgnoresEditsOfTheSharedNode) {
  loaded(R"(<decor. id="arch" group="g" position="10; 20"/>)");
  DecorDescriptor copy;
  {
    // A second record on a node the catalogue has loaded as well. It is destroyed at the end of
    // the block, and the copy stays with the position it took, 10; 20, while the catalogue's
    // record follows the edit.
    DecorDescriptor original("root/decors/decor.00001");
    copy = original;
  }
  edit("decors", "root/decors/decor.00001", "position", "30; 40");
  EXPECT_EQ(copy.position_ref(), (Point2<int>(10, 20)));
  EXPECT_EQ(catalogue.decor("arch")->position_ref(), (Point2<int>(30, 40)));
}

TEST_F(DecorsTest, VisibilityIsTheInterfacesAndARecordWithoutNodeHasDefaults) {
  DecorDescriptor plain;
  EXPECT_TRUE(plain.visible());
  plain.set_visible(false);
  EXPECT_FALSE(plain.visible());
  EXPECT_EQ(plain.id(), "");
  EXPECT_FALSE(plain.mirrored());
  EXPECT_EQ(plain.position_ref(), (Point2<int>(0, 0)));
}

TEST(DecorAnimationTest, WithoutAnAnimationLoaderADecorDrawsNothing) {
  // This test does not use the fixture, so no mock loader is installed. The decor still gives a
  // render that is not null, but it has no animation and an empty box.
  DecorDescriptor plain;
  const auto render = plain.animation();
  ASSERT_NE(render, nullptr);
  EXPECT_FALSE(render->has_animation());
  EXPECT_EQ(plain.animation_box(), (Rectangle2<int>()));
}

TEST(AnimationRenderTest, BoxesBeyondTheIntRangeAreCutNotUndefined) {
  gamedata_test::FakeRender render;
  // Converting a float outside the int range is undefined in C++, so such values are limited
  // first. Not-a-number becomes 0, and the last value, 2 to the power 31, is one above the largest
  // int and is cut to it.
  render.box = {std::nanf(""), -1e20f, 1e20f, 2147483648.0f};
  // The smallest int is written as a difference because 2147483648 does not fit an int before the
  // minus sign is applied.
  EXPECT_EQ(render.truncated_out_box(), (Rectangle2<int>(0, -2147483647 - 1, 2147483647, 2147483647)));
}

}  // namespace
