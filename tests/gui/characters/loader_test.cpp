// The image loader, the story animations, the animation loader by path and
// the story file lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "animation/Animation.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/common/story_file_path.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::AnimationLoaderByPath;
using corva::tidewell::gui::Loader;
using corva::tidewell::gui::StoryAnimations;
using corva::tidewell::gui::story_file_path;

// Creates the loader once the base fixture's application and skins exist, and destroys it before
// they go, so a load that is still running can reach the application.
class ImageLoader : public loader_test::LoaderTest {
 protected:
  ImageLoader() : LoaderTest("<game><static-obstacles-map image_id=\"obstacles\" path=\"x\"/></game>") {
    Loader::create();
  }
  ~ImageLoader() override { Loader::destroy(); }

  // Needs a live instance: after Loader::destroy the pointer is null, so tests that destroy the
  // loader check instance() themselves.
  Loader& loader() { return *Loader::instance(); }
};

TEST_F(ImageLoader, EmptyNamesAreRefusedFilenameFirst) {
  const loader_test::ThreadsSetting threads(false);
  // Both names are empty here, so the message shows which check runs first.
  EXPECT_EQ(session_test::failure_of([&] { loader().load_image("", ""); }),
            "Attempt to load image using invalid filename");
  EXPECT_EQ(session_test::failure_of([&] { loader().load_image("data/a.png", ""); }),
            "Attempt to load image using invalid id");
}

TEST_F(ImageLoader, AnImageIsPublishedInTheUpdateAfterItsLoad) {
  const loader_test::ThreadsSetting threads(false);
  loader().load_image("data/a.png", "a");
  // Even without threads the picture stays unpublished until update runs, so callers see one order
  // of events in both modes.
  EXPECT_FALSE(loader().is_loaded("a"));
  EXPECT_EQ(loader().image("a"), nullptr);
  loader().update(0.0f);
  ASSERT_TRUE(loader().is_loaded("a"));
  EXPECT_EQ(loader().image("a")->mFilePath, "data/a.png");

  // The tail is opened before the unloads so that it covers them. Unloading an id that was never
  // loaded raises nothing and is still logged.
  const session_test::LogTail log;
  loader().unload("a");
  loader().unload("never-loaded");
  EXPECT_FALSE(loader().is_loaded("a"));
  EXPECT_NE(log.text().find("Image never-loaded unloaded"), std::string::npos);
}

// A stale picture must never pass for the latest one: a new request
// withdraws the published picture, only the latest request publishes, and an
// unload cancels what is still pending.
TEST_F(ImageLoader, OnlyTheLatestRequestOfAnIdPublishes) {
  const loader_test::ThreadsSetting threads(false);
  loader().load_image("data/old.png", "map");
  loader().update(0.0f);
  // Asking for a different file withdraws old.png at once, before any update. first.png is then
  // superseded while pending, so the single update publishes second.png.
  loader().load_image("data/first.png", "map");
  EXPECT_FALSE(loader().is_loaded("map"));
  loader().load_image("data/second.png", "map");
  loader().update(0.0f);
  EXPECT_EQ(loader().image("map")->mFilePath, "data/second.png");

  loader().load_image("data/third.png", "map");
  loader().unload("map");
  loader().update(0.0f);
  EXPECT_FALSE(loader().is_loaded("map"));
}

// The level's obstacles picture is asked for twice before a level: the same
// file under the same id, pending or published, is decoded once; another file
// in between, an unload or a failure makes the next request load it again.
TEST_F(ImageLoader, TheSameFileAskedForAgainUnderItsIdIsLoadedOnce) {
  const loader_test::ThreadsSetting threads(false);
  // Counts the calls that reached GetImage with exactly this name, which is what tells a reused
  // picture from one decoded again.
  const auto loads_of = [&](const std::string& file) {
    const std::vector<std::string> loads = app.loads();
    return std::count(loads.begin(), loads.end(), file);
  };
  loader().load_image("data/map.png", "map");
  loader().load_image("data/map.png", "map");
  loader().update(0.0f);
  // Holding the pointer lets the later comparison prove that the third request kept the very same
  // picture, not an equal copy.
  const std::shared_ptr<Kite::MemoryImage> first = loader().image("map");
  ASSERT_NE(first, nullptr);
  loader().load_image("data/map.png", "map");
  loader().update(0.0f);
  EXPECT_EQ(loader().image("map"), first);
  EXPECT_EQ(loads_of("data/map.png"), 1);

  // other.png replaces map.png as the id's latest request, so asking for map.png again is a new
  // load and its count goes from 1 to 2. The unload below forgets the picture as well and takes
  // the count to 3.
  loader().load_image("data/other.png", "map");
  loader().load_image("data/map.png", "map");
  loader().update(0.0f);
  EXPECT_EQ(loader().image("map")->mFilePath, "data/map.png");
  EXPECT_EQ(loads_of("data/map.png"), 2);
  loader().unload("map");
  loader().load_image("data/map.png", "map");
  loader().update(0.0f);
  EXPECT_TRUE(loader().is_loaded("map"));
  EXPECT_EQ(loads_of("data/map.png"), 3);

  // The file fails once and then becomes available. A failure remembered like a loaded picture
  // would leave the second request without effect.
  app.missing.insert("data/late.png");
  loader().load_image("data/late.png", "late");
  loader().update(0.0f);
  app.missing.erase("data/late.png");
  loader().load_image("data/late.png", "late");
  loader().update(0.0f);
  EXPECT_TRUE(loader().is_loaded("late"));
}

TEST_F(ImageLoader, AFileThatCannotLoadIsReportedNotPublished) {
  for (const bool with_threads : {false, true}) {
    SCOPED_TRACE(with_threads ? "worker thread" : "inline");
    const loader_test::ThreadsSetting threads(with_threads);
    app.missing.insert("data/none.png");
    // Inline, the error can be awaited with updates alone; with a worker the load ends at an
    // unknown moment, so update is repeated until the error has been handed over.
    loader().load_image("data/none.png", "none");
    while (loader().load_error("none").empty()) loader().update(0.0f);
    EXPECT_EQ(loader().load_error("none"), "Cannot load imagedata/none.png");
    EXPECT_FALSE(loader().is_loaded("none"));
    // The unload clears the error too, so the pass with a worker thread does not begin with the
    // message of the inline pass.
    loader().unload("none");
    EXPECT_EQ(loader().load_error("none"), "");
  }
}

// Destroying or replacing the loader while a load runs waits for the load
// and never deadlocks.
TEST_F(ImageLoader, ReplacingAndDestroyingWaitForARunningLoad) {
  const loader_test::ThreadsSetting threads(true);
  for (const bool replace : {true, false}) {
    // The first pass uses the fixture's loader and the second the one that replaced it. The last
    // pass leaves no instance, and the fixture's destructor then calls destroy once more, so
    // destroy has to accept that.
    if (Loader::instance() == nullptr) Loader::create();
    // The gate must be closed before the request, or the worker could pass it first. Waiting at
    // the gate then proves that slow.png is being loaded while queued.png is still behind it.
    app.close_gate("data/slow.png");
    loader().load_image("data/slow.png", "slow");
    loader().load_image("data/queued.png", "queued");
    app.wait_at_gate();
    // create and destroy block this thread until the load ends, so another thread has to open the
    // gate. The pause gives them time to start waiting while the load is still held.
    std::thread opener([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      app.open_gate();
    });
    if (replace) {
      Loader::create();
      EXPECT_FALSE(loader().is_loaded("slow")) << "the new instance starts empty";
    } else {
      Loader::destroy();
      EXPECT_EQ(Loader::instance(), nullptr);
    }
    // A std::thread that is destroyed while joinable ends the program, so the opener is joined in
    // each pass.
    opener.join();
  }
}

TEST_F(ImageLoader, TheImageIdComesFromTheLanguageIndependentSkin) {
  // The argument is the path of an element in the skin document, whose image_id attribute is
  // returned; the game element has none and gives an empty id.
  EXPECT_EQ(Loader::image_id("root/game/static-obstacles-map"), "obstacles");
  EXPECT_EQ(Loader::image_id("root/game"), "");
}

// threads is a member, so it is set before the constructor body creates the animations and reset
// after the destructor body has destroyed them. Every test here therefore loads without a worker.
class StoryAnimationsTest : public loader_test::LoaderTest {
 protected:
  StoryAnimationsTest() { StoryAnimations::create(); }
  ~StoryAnimationsTest() override { StoryAnimations::destroy(); }

  StoryAnimations& stories() { return *StoryAnimations::instance(); }
  const loader_test::ThreadsSetting threads{false};
};

TEST_F(StoryAnimationsTest, AStoryIsLoadedInTheUpdateAfterItsLoad) {
  loader_test::write_animation_file("data/stories/intro.a3d");
  stories().load("data/stories/intro.a3d");
  EXPECT_TRUE(stories().is_loading("data/stories/intro.a3d"));
  EXPECT_FALSE(stories().is_loaded("data/stories/intro.a3d"));
  stories().update(0.0f);
  EXPECT_TRUE(stories().is_loaded("data/stories/intro.a3d"));
  EXPECT_FALSE(stories().is_loading("data/stories/intro.a3d"));
  EXPECT_NE(stories().animation("data/stories/intro.a3d"), nullptr);

  const session_test::LogTail log;
  // Neither a path that is already loaded nor an empty one starts a load, which the missing log
  // line shows.
  stories().load("data/stories/intro.a3d");
  stories().load("");
  EXPECT_EQ(log.text().find("Loading story animation"), std::string::npos) << "a loaded path is not loaded again";
  stories().unload("data/stories/intro.a3d");
  stories().unload("data/stories/absent.a3d");
  EXPECT_FALSE(stories().is_loaded("data/stories/intro.a3d"));
  EXPECT_NE(log.text().find("Story animation data/stories/absent.a3d unloaded"), std::string::npos);
}

// The story screen asks for a path only once; a path asked for while another
// loads waits its turn instead of staying "loading" for ever.
TEST_F(StoryAnimationsTest, RequestsMadeWhileALoadRunsAreLoadedInTurn) {
  loader_test::write_animation_file("data/stories/a.a3d");
  loader_test::write_animation_file("data/stories/b.a3d");
  stories().load("data/stories/a.a3d");
  // The second request comes before any update, while the first is pending. It reports loading at
  // once, although its turn has not come.
  stories().load("data/stories/b.a3d");
  EXPECT_TRUE(stories().is_loading("data/stories/b.a3d"));
  // Three updates leave some room for two loads; the test does not fix in which update each one
  // finishes.
  for (int frame = 0; frame < 3; ++frame) stories().update(0.0f);
  EXPECT_NE(stories().animation("data/stories/a.a3d"), nullptr);
  EXPECT_NE(stories().animation("data/stories/b.a3d"), nullptr);
  EXPECT_FALSE(stories().is_loading("data/stories/b.a3d"));
}

TEST_F(StoryAnimationsTest, AStoryThatCannotLoadCountsAsLoadedEmpty) {
  test_support::write_file("data/stories/broken.a3d", "not an animation");
  // One file has unreadable content and the other does not exist. Both end as loaded with a null
  // animation, so is_loaded alone does not promise something to draw and a waiting caller still
  // gets an end.
  for (const std::string path : {"data/stories/broken.a3d", "data/stories/missing.a3d"}) {
    stories().load(path);
    stories().update(0.0f);
    EXPECT_TRUE(stories().is_loaded(path)) << path;
    EXPECT_EQ(stories().animation(path), nullptr) << path;
  }
}

TEST_F(StoryAnimationsTest, StoryFilesAreLookedUpInTheLanguageFolderFirst) {
  test_support::write_file("data-en/stories/both.a3d", "");
  test_support::write_file("data/stories/both.a3d", "");
  test_support::write_file("data/stories/common.a3d", "");
  // A name present in both folders resolves to the language copy, and one found in neither gives
  // an empty path. The result includes the folder, so it can be opened as it is.
  EXPECT_EQ(story_file_path("stories/both.a3d"), "data-en/stories/both.a3d");
  EXPECT_EQ(story_file_path("stories/common.a3d"), "data/stories/common.a3d");
  EXPECT_EQ(story_file_path("stories/none.a3d"), "");
  EXPECT_EQ(story_file_path(""), "");
}

TEST_F(StoryAnimationsTest, AnimationsByPathTryTheLanguageFolderFirst) {
  // Each file exists in one folder, so loading the second one proves the fallback from data-en to
  // data.
  loader_test::write_animation_file("data-en/anims/local.a3d");
  loader_test::write_animation_file("data/anims/common.a3d");
  AnimationLoaderByPath cached(false);
  const auto local = cached.load("anims/local.a3d");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(cached.load("anims/local.a3d"), local) << "kept in the skin's cache";
  EXPECT_NE(cached.load("anims/common.a3d"), nullptr);
  EXPECT_EQ(cached.load("anims/none.a3d"), nullptr);

  loader_test::write_animation_file("data/anims/fresh.a3d");
  // The flag turns the cache off: the same path then gives a different animation object on the
  // second call.
  AnimationLoaderByPath uncached(true);
  const auto first = uncached.load("anims/fresh.a3d");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(uncached.load("anims/fresh.a3d"), first) << "loaded afresh each time";
}

}  // namespace
