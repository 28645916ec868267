// Resources through the skin: by id from the resource lists, and by file path
// through the image, a3d and frame-table caches, each file loaded once.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "engine/ImageFont.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "layer/skin/skin_fixture.hpp"

namespace {

using corva::kite::Skin;
using Point = corva::math::Point2<int>;
using Rect = corva::math::Rectangle2<int>;

class SkinCachesTest : public skin_test::SkinTest {
 protected:
  // The member skin is already built when this body runs, so the list path set here was not yet in
  // place for it. Tests that need the resource list build a skin of their own.
  SkinCachesTest() {
    corva::kite::set_skin_language("xx");
    test_support::make_folder(folder.file("gui"));
    // The resource list of the skins made by the tests: one image in group "menu".
    app.add_image("img/logo.png", 4, 4);
    write("resources.xml",
          "<ResourceManifest><Resources id=\"menu\"><Image id=\"logo\" path=\"img/logo.png\"/></Resources>"
          "</ResourceManifest>");
    corva::kite::set_resources_path(folder.file("resources.xml"));
  }
  ~SkinCachesTest() override {
    // These settings belong to the process and would otherwise carry over into the next test.
    corva::kite::set_skin_language("");
    corva::kite::set_load_on_demand(false);
    corva::kite::set_resources_path("properties/resources.xml");
  }

  // A frame table with one frame beside the image path.
  void write_frame_table(const std::string& image_path) const {
    // The offset (2, 3) and the 9 x 9 frame size match no cel grid used below, so a table with
    // these values must have come from the file.
    corva::kite::AnimationOptimizedData table;
    table.add_frame({{2, 3}, {0, 0, 5, 6}});
    table.set_frame_size(9, 9);
    ASSERT_TRUE(table.save(corva::kite::animation_data_file(image_path)));
  }

  // The flag path is written without the data root, and the anim element has no path attribute;
  // both matter to the tests below.
  Skin skin{&resources, write_document("skin.xml", "<root><flag path=\"gui/flag.png\"/><anim x=\"1\"/></root>"), "xx",
            ""};
};

TEST_F(SkinCachesTest, AnImageIsLoadedOncePerPathAndFailuresAreRemembered) {
  app.add_image("data/gui/flag.png", 8, 4);
  const auto first = skin.get_image("data/gui/flag.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(skin.get_image("data/gui/flag.png"), first);
  EXPECT_EQ(app.loads["data/gui/flag.png"], 1);

  // The null result is stored under the path, so an image that turns up later stays invisible to
  // this skin.
  EXPECT_EQ(skin.get_image("data/gui/late.png"), nullptr);
  app.add_image("data/gui/late.png", 2, 2);
  EXPECT_EQ(skin.get_image("data/gui/late.png"), nullptr) << "the failure is cached";

  EXPECT_EQ(skin.get_image("data/gui/fresh.png", true), nullptr);
  app.add_image("data/gui/fresh.png", 2, 2);
  EXPECT_NE(skin.get_image("data/gui/fresh.png"), nullptr) << "no_cache stored nothing";

  const auto uncached = skin.get_image("data/gui/flag.png", true);
  EXPECT_EQ(uncached, first) << "a cached image is returned even with no_cache";
}

TEST_F(SkinCachesTest, ThreadsAskingForOnePathShareOneLoad) {
  app.add_image("data/gui/flag.png", 8, 4);
  std::vector<std::shared_ptr<Kite::MemoryImage>> images(4);
  std::vector<std::thread> threads;
  // Each thread writes to its own element, so the vector is sized beforehand and needs no lock.
  // The joins come before any result or count is read.
  for (auto& image : images) threads.emplace_back([&] { image = skin.get_image("data/gui/flag.png"); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(app.loads["data/gui/flag.png"], 1);
  for (const auto& image : images) EXPECT_EQ(image, images[0]);
}

TEST_F(SkinCachesTest, TheLanguageVariantIsTriedFirst) {
  app.add_image("data/gui/flag.png", 8, 4);
  app.add_image("data/xx/gui/flag.png", 16, 4);
  // The document says "gui/flag.png"; with this root and language "xx" the first name tried is
  // "data/xx/gui/flag.png". The widths, 16 against 8, tell the two images apart.
  corva::kite::set_data_root("data/");
  std::set<std::string> used;
  const auto image = skin.node_image_collecting("root/flag", used);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 16);
  // The collected name is the path as the document has it, without root or language.
  EXPECT_EQ(used, std::set<std::string>{"gui/flag.png"});
  // The plain image is registered and would have been counted if asked for, so a hit on the
  // variant ends the search.
  EXPECT_EQ(app.loads.count("data/gui/flag.png"), 0u);
}

TEST_F(SkinCachesTest, FrameTablesComeFromTheFileElseFromTheCelGrid) {
  const std::string with_file = folder.file("gui/flag.png");
  const std::string without_file = folder.file("gui/strip.png");
  write_frame_table(with_file);
  app.add_image(with_file, 10, 10);
  // The image is 40 x 20 with two rows and two columns, so each cel is 20 x 10 and frame 1 is the
  // lower cel of the first column.
  app.add_image(without_file, 40, 20, 2, 2);

  // The table is filed under the path the image carries, which the test application sets when it
  // loads one. That is why the lookup by path returns the same object.
  const auto from_file = skin.animation_data(*skin.get_image(with_file));
  EXPECT_EQ(from_file->frames_count(), 1u);
  EXPECT_EQ(from_file->frame(0).offset, Point(2, 3));
  EXPECT_EQ(skin.animation_data_by_path(with_file), from_file) << "cached under the image's path";

  const auto from_grid = skin.animation_data_by_path(without_file);
  ASSERT_NE(from_grid, nullptr);
  EXPECT_EQ(from_grid->frames_count(), 4u);
  EXPECT_EQ(from_grid->frame(1).rectangle, Rect(0, 10, 20, 20)) << "down the first column";
  EXPECT_EQ(skin.animation_data_by_path(without_file), from_grid);

  EXPECT_EQ(skin.animation_data_by_path(folder.file("gui/none.png")), nullptr);

  // An image without a path offers no key to cache under. Both tables stay alive until the
  // comparison is done, so two separate ones cannot share an address.
  Kite::MemoryImage unnamed;
  unnamed.Create(4, 4);
  EXPECT_NE(skin.animation_data(unnamed), skin.animation_data(unnamed)) << "a fresh table each time";
}

TEST_F(SkinCachesTest, GridTablesAreCachedByKey) {
  const Point total(60, 20);
  const Point grid(3, 1);
  // An empty key switches caching off: equal arguments give two separate tables.
  EXPECT_NE(skin.animation_data_by_grid("", total, grid), skin.animation_data_by_grid("", total, grid));
  const auto keyed = skin.animation_data_by_grid("coins", total, grid);
  EXPECT_EQ(keyed->frame_size(), Point(20, 20));
  // Once a key is known, the size and grid passed with it are ignored; the table stays the one
  // made from 60 / 3 = 20.
  EXPECT_EQ(skin.animation_data_by_grid("coins", Point(1, 1), Point(1, 1)), keyed);

  // If the key is a path with a frame table beside it, the file wins over the grid: 9 x 9 instead
  // of 20 x 20.
  const std::string key = folder.file("gui/coin.png");
  write_frame_table(key);
  EXPECT_EQ(skin.animation_data_by_grid(key, total, grid)->frame_size(), Point(9, 9));
}

TEST_F(SkinCachesTest, AnimationsThatDoNotLoad) {
  // A node without a path still yields a render object, just one without an animation, whereas
  // get_a3d_animation() returns null for a missing file. The lookup also leaves an empty "path"
  // property in the language manager.
  const auto render = skin.node_a3d_animation("root/anim");
  ASSERT_NE(render, nullptr);
  EXPECT_FALSE(render->has_animation());
  EXPECT_EQ(lang().find_properties("root/anim")->find_property("path")->value(), "") << "an empty path is registered";

  EXPECT_EQ(skin.get_a3d_animation(folder.file("missing.a3d")), nullptr);
  EXPECT_EQ(skin.load_font_file(""), nullptr);
  EXPECT_EQ(skin.load_font_file(folder.file("missing.txt")), nullptr);
}

TEST_F(SkinCachesTest, AnimationsAndFontFilesThatLoad) {
  const std::string sample = CORAL_SOURCE_DIR "/tests/fuzz/corpus/";
  const std::string animation = write("triangle.a3d", test_support::read_file(sample + "a3d/triangle.a3d"));
  const auto loaded = skin.get_a3d_animation(animation);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(skin.get_a3d_animation(animation), loaded);

  // From here on relative names resolve in a new folder. The font is written below "data/xx/"
  // alone, while the request names the plain "data/fonts/sign.txt".
  const engine_test::CurrentFolder current;
  test_support::write_file("data/xx/fonts/sign.txt", test_support::read_file(sample + "font_descriptor/layers.txt"));
  const auto font = skin.load_font_file("data/fonts/sign.txt");
  ASSERT_NE(font, nullptr) << "only the language's own form exists";
  EXPECT_GT(font->CharWidth(L'A'), 0);
}

TEST_F(SkinCachesTest, ResourcesById) {
  // Built inside the test because the list path has to be set before the skin is made.
  Skin with_lists(&resources, "", "xx", "");

  // Knowing the list is not enough: until its group is loaded, find_image() returns null and
  // image() throws. The try block is there to check the message, which must name the id.
  EXPECT_EQ(with_lists.find_image("logo"), nullptr) << "not loaded yet";
  try {
    with_lists.image("logo");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Image resource not found: logo");
  }
  with_lists.load_resources("menu");
  ASSERT_NE(with_lists.image("logo"), nullptr);
  EXPECT_EQ(with_lists.image("logo")->GetWidth(), 4);
  EXPECT_EQ(with_lists.find_font("none"), nullptr);
  EXPECT_THROW(with_lists.font("none"), std::runtime_error);
  // The node has no id to look up, which gives null here, although font() throws for an unknown
  // id.
  EXPECT_EQ(with_lists.font_by_id("root/no-id"), nullptr) << "an empty id names no font";
}

TEST_F(SkinCachesTest, OnDemandResourcesLoadAtTheFirstRequest) {
  Skin with_lists(&resources, "", "xx", "");
  // Switched on after the skin is built and still obeyed, so the setting is read at the time of
  // the request. No group is loaded; find_image() itself triggers the single load.
  corva::kite::set_load_on_demand(true);
  EXPECT_NE(with_lists.find_image("logo"), nullptr);
  EXPECT_EQ(app.loads["img/logo.png"], 1);
}

}  // namespace
