// The loader controller over a session of the sample content: what a level
// or profile change loads, activation, readiness and the release of the
// level's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "corva/replace_all.hpp"
#include "gui/characters/CharacterImageSets.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/LoaderController.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::Loader;
using corva::tidewell::gui::LoaderController;
using corva::tidewell::gui::StoryAnimations;
using session_test::cove;

// Hears what the controller asks of the character image sets.
class ImageSetsSpy : public corva::tidewell::gui::CharacterImageSets {
 public:
  // Records the request without touching loaded, so a test decides by itself when the customers
  // count as loaded.
  void load_customers(const std::string& beach_id, const std::string& level_id) override {
    customer_loads.emplace_back(beach_id, level_id);
  }
  void start_shark_and_seller_loading() override { ++shark_and_seller_loads; }
  bool is_loaded() const override { return loaded; }
  std::string load_error() const override { return error; }

  std::vector<std::pair<std::string, std::string>> customer_loads;
  int shark_and_seller_loads = 0;
  // Starts true so that readiness depends on the controller's other loads until a test clears it.
  bool loaded = true;
  std::string error;
};

// The controller fills in the placeholders: for the first beach the picture path becomes
// "Gui/Obstacles/driftwood-cove-static". The nested level-03 node gives that one level a path of
// its own.
const std::string default_skin =
    "<game>"
    "<undressing path=\"Gui/Subjects/undressing-%animation_n%.a3d\" n_animations=\"2\"/>"
    "<static-obstacles-map image_id=\"static-obstacles-map\" path=\"Gui/Obstacles/%beach_id%-static\">"
    "<driftwood-cove><level-03 path=\"Gui/Obstacles/cove-night\"/></driftwood-cove>"
    "</static-obstacles-map>"
    "</game>";

// Sets the start story of the beach's first level in the copied content.
void set_first_start_story(const std::string& folder, const std::string& story) {
  const std::string path = folder + "/data/levels-xml/driftwood-cove/level-01.xml";
  std::string text = test_support::read_file(path);
  // Matches the attribute only while it is empty and spelled exactly like this; a level that
  // already names a story keeps it.
  corva::replace_all(text, "start_level_story=\"\"", "start_level_story=\"" + story + "\"");
  test_support::write_file(path, text);
}

class LoaderControllerTest : public ::testing::Test {
 protected:
  // The start story is written by the callback that the sample session runs on its content folder.
  // The skins need that same folder, so sample has to be initialised before them.
  explicit LoaderControllerTest(const std::string& skin_body = default_skin)
      : sample([](const std::string& folder) { set_first_start_story(folder, "stories/intro.a3d"); }),
        skins(sample.content_folder(), skin_body) {
    // The members, the controller among them, are built before this body runs, so the controller's
    // constructor cannot count on either singleton being there.
    Loader::create();
    StoryAnimations::create();
  }
  ~LoaderControllerTest() override {
    // The order matters: the session lets go of the controller first, then the fixture drops its
    // own reference, and the two singletons that the controller works with are destroyed after
    // that.
    sample.session.reset_state_controller();
    controller.reset();
    StoryAnimations::destroy();
    Loader::destroy();
  }

  // Installs the controller and logs a player in; the session announces the
  // profile and the level.
  void log_in_and_activate() {
    // The controller has to be installed before the log-in, or it would miss the announcements
    // that the log-in makes.
    sample.session.set_state_controller(controller);
    sample.log_in("Ann");
    controller->activate();
  }

  void update(int frames = 1) {
    for (int frame = 0; frame < frames; ++frame) controller->update(0.02f);
  }

  // Whether a picture whose path ends in the text (in any letter case) was
  // asked of the application.
  bool picture_loaded(const std::string& tail) const {
    // Each path is copied because it is lowered in place. The tail is compared as given, so
    // callers have to pass it in lower case.
    for (std::string path : app.loads()) {
      std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
      // The size test comes first because the subtraction is unsigned: a path shorter than the
      // tail would wrap to a huge position and make compare throw.
      if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) return true;
    }
    return false;
  }

  // Members are initialised in this order: the skins use the sample's folder, and the controller,
  // which comes last, takes the session and the image sets.
  session_test::SampleSession sample;
  // Jobs run inline by default, so a test can count the updates it needs instead of waiting for
  // threads.
  loader_test::ThreadsSetting threads{false};
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
  std::shared_ptr<ImageSetsSpy> image_sets = std::make_shared<ImageSetsSpy>();
  std::shared_ptr<LoaderController> controller = std::make_shared<LoaderController>(sample.session, image_sets);
};

TEST_F(LoaderControllerTest, ChangesWhileInactiveWaitForActivation) {
  // The story is preloaded only when its file exists, so the file is written before activation.
  loader_test::write_animation_file("data/stories/intro.a3d");
  sample.session.set_state_controller(controller);
  const session_test::LogTail log;
  sample.log_in("Ann");
  EXPECT_NE(log.text().find("level_changed (NOT activated)"), std::string::npos);
  EXPECT_NE(log.text().find("profile_changed (NOT activated)"), std::string::npos);
  EXPECT_TRUE(image_sets->customer_loads.empty());
  EXPECT_EQ(image_sets->shark_and_seller_loads, 0);
  EXPECT_FALSE(controller->is_ready()) << "nothing is loaded after construction";

  controller->activate();
  // The log-in announced both a level and a profile, yet activation asks for the customers once
  // and for the shark and seller once.
  EXPECT_EQ(image_sets->customer_loads, (std::vector<std::pair<std::string, std::string>>{{cove, "level-01"}}));
  EXPECT_EQ(image_sets->shark_and_seller_loads, 1);
  EXPECT_TRUE(picture_loaded("gui/obstacles/driftwood-cove-static"));
  EXPECT_TRUE(StoryAnimations::instance()->is_loading("data/stories/intro.a3d") ||
              StoryAnimations::instance()->is_loaded("data/stories/intro.a3d"))
      << "the start story is preloaded when its file exists";

  EXPECT_FALSE(controller->is_ready()) << "the obstacles picture is not published yet";
  update();
  EXPECT_TRUE(controller->is_ready());
  // Readiness is not latched: the image sets are asked again on each call, so losing them makes
  // the controller unready.
  image_sets->loaded = false;
  EXPECT_FALSE(controller->is_ready());
}

// After a passed level the next one is played, so its customers are loaded;
// the beach's last level keeps its own.
TEST_F(LoaderControllerTest, ThePassedLevelsCustomersAreThoseOfTheNextLevel) {
  log_in_and_activate();
  const auto passed = session_test::passed;
  const auto locked = session_test::locked;
  // With only level-01 passed, the next level is level-02. With all five passed there is no sixth,
  // so the answer stays at level-05.
  const std::vector<std::pair<session_test::States, std::string>> cases = {
      {{passed, locked, locked, locked, locked}, "level-02"},
      {{passed, passed, passed, passed, passed}, "level-05"},
  };
  for (const auto& [states, expected] : cases) {
    sample.set_level_states(cove, states);
    sample.session.set_current_beach(cove);
    // Called directly so that the level is worked out again from the new states. The check looks
    // at the last request, whatever number came before it.
    controller->on_level_changed();
    EXPECT_EQ(image_sets->customer_loads.back(), std::make_pair(cove, expected));
  }
}

// A passed level that is played again skips the upgrades screen: its start
// asks for its own customers, which replace the next level's preloaded ones.
TEST_F(LoaderControllerTest, AReplayedLevelsStartLoadsItsOwnCustomers) {
  log_in_and_activate();
  sample.set_level_states(cove, {session_test::passed, session_test::locked});
  sample.session.set_current_beach(cove);
  controller->on_level_changed();
  ASSERT_EQ(image_sets->customer_loads.back(), std::make_pair(cove, std::string("level-02")));
  // Stands for customers that are still loading, so that readiness after the replay request
  // depends on them.
  image_sets->loaded = false;
  controller->load_customers(cove, "level-01");
  EXPECT_EQ(image_sets->customer_loads.back(), std::make_pair(cove, std::string("level-01")));
  update();
  EXPECT_FALSE(controller->is_ready()) << "the level waits for its own customers";
  controller->load_customers(cove, "level-01");
  // The three requests are level-01 at activation, level-02 after the pass and level-01 for the
  // replay. Repeating the same beach and level adds none, even though the images are not loaded
  // yet.
  EXPECT_EQ(image_sets->customer_loads.size(), 3u) << "asked once";
}

TEST_F(LoaderControllerTest, CustomersReloadOnlyWhenTheLevelChangesOrAreForced) {
  log_in_and_activate();
  controller->reload_customers_if_needed();
  controller->on_level_changed();
  // Neither call adds to the single request from activation, because the level is still level-01.
  EXPECT_EQ(image_sets->customer_loads.size(), 1u);
  controller->force_customers_reload();
  controller->reload_customers_if_needed();
  controller->reload_customers_if_needed();
  // The forced reload and the two calls after it add two requests together, from 1 to 3, although
  // the level has not changed.
  EXPECT_EQ(image_sets->customer_loads.size(), 3u);
}

// A second level change while the building-items job has not been taken
// must not make the level ready before its own items are loaded.
TEST_F(LoaderControllerTest, ALevelChangeDuringTheItemsJobWaitsForItsOwnJob) {
  log_in_and_activate();
  update();
  ASSERT_TRUE(controller->is_ready());
  // The first change starts an items job that stays untaken until an update. The second change
  // comes while that job is still held, so its own job has to wait.
  controller->on_level_changed();
  controller->on_level_changed();
  // This update takes the first job and starts the second; the next update takes the second, and
  // only then is the level ready.
  update();
  EXPECT_FALSE(controller->is_ready()) << "the second job has just started";
  update();
  EXPECT_TRUE(controller->is_ready());
}

TEST_F(LoaderControllerTest, TheGameStartReleasesTheLevelsPictures) {
  log_in_and_activate();
  update();
  ASSERT_TRUE(Loader::instance()->is_loaded("static-obstacles-map"));
  controller->on_game_started();
  EXPECT_FALSE(Loader::instance()->is_loaded("static-obstacles-map"));
  controller->unload_images();  // an empty set: nothing happens
  // Releasing the pictures does not undo readiness, so a picture that was loaded and then dropped
  // is not awaited again.
  EXPECT_TRUE(controller->is_ready());
}

TEST_F(LoaderControllerTest, ALevelMayHaveAnObstaclesPictureOfItsOwn) {
  log_in_and_activate();
  // Two passed levels and an open third make level-03 current, the level for which the skin has
  // its own path node.
  sample.set_level_states(cove, {session_test::passed, session_test::passed, session_test::open});
  sample.session.set_current_beach(cove);
  ASSERT_EQ(sample.session.current_level_id(), "level-03");
  controller->load_static_obstacles_map_image();
  EXPECT_TRUE(picture_loaded("gui/obstacles/cove-night"));
}

// A picture that cannot be loaded is logged and must not hold the game on
// the loading screen for ever.
TEST_F(LoaderControllerTest, AFailedPictureDoesNotHoldReadinessForEver) {
  // The key is the full path after the beach id is filled in, with the "data/" prefix and the
  // skin's letter case.
  app.missing.insert("data/Gui/Obstacles/driftwood-cove-static");
  log_in_and_activate();
  // Started after activation, so the message it finds was logged during the update, when the
  // failed picture is taken.
  const session_test::LogTail log;
  update();
  EXPECT_TRUE(controller->is_ready());
  EXPECT_NE(log.text().find("Cannot load imagedata/Gui/Obstacles/driftwood-cove-static"), std::string::npos);
}

TEST_F(LoaderControllerTest, OnWorkerThreadsEverythingLoadsInTheBackground) {
  // Set on top of the fixture's inline setting, for this test alone.
  const loader_test::ThreadsSetting threads_on(true);
  loader_test::write_animation_file("data/stories/intro.a3d");
  log_in_and_activate();
  // Loading now takes an unknown number of frames. The loop stops as soon as the controller is
  // ready and gives up after 5000 frames, at least five seconds with the 1 ms sleeps.
  for (int frame = 0; frame < 5000 && !controller->is_ready(); ++frame) {
    update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(controller->is_ready());
  EXPECT_TRUE(picture_loaded("gui/obstacles/driftwood-cove-static"));
}

TEST_F(LoaderControllerTest, TheFirstLevelsStoryIsPreloadedByItsPath) {
  // Written inside the content folder, while the story is asked for by the relative path
  // "data-en/stories/intro.a3d". No log-in or activation is needed for this preload.
  loader_test::write_animation_file(sample.content_folder() + "/data-en/stories/intro.a3d");
  controller->preload_first_level_story();
  // Even with inline jobs the animation counts as loading until an update hands it over.
  EXPECT_TRUE(StoryAnimations::instance()->is_loading("data-en/stories/intro.a3d"));
  update();
  EXPECT_NE(StoryAnimations::instance()->animation("data-en/stories/intro.a3d"), nullptr);
}

// Builds a skin with a chosen number of undressing animations. The count is passed as text, so a
// test can also give values that make no sense as a count, such as "-2".
class UndressingCount : public LoaderControllerTest {
 protected:
  explicit UndressingCount(const std::string& count)
      : LoaderControllerTest("<game><undressing path=\"u-%animation_n%.a3d\" n_animations=\"" + count +
                             "\"/><static-obstacles-map image_id=\"map\" path=\"map\"/></game>") {}
};

class NoUndressing : public UndressingCount {
 protected:
  NoUndressing() : UndressingCount("0") {}
};

// With a count of 0 there is nothing to load, but readiness still waits for the job's completion,
// so a job without work has to complete like any other.
TEST_F(NoUndressing, AnEmptyJobStillCompletes) {
  log_in_and_activate();
  update();
  EXPECT_TRUE(controller->is_ready());
}

// A negative count would ask for billions of loads: it loads nothing.
class NegativeUndressing : public UndressingCount {
 protected:
  NegativeUndressing() : UndressingCount("-2") {}
};

TEST_F(NegativeUndressing, LoadsNothingAndCompletes) {
  // Opened before the log-in so that the complaint about the count is caught whichever step logs
  // it.
  const session_test::LogTail log;
  log_in_and_activate();
  update();
  EXPECT_TRUE(controller->is_ready());
  EXPECT_NE(log.text().find("Negative root/game/undressing/@n_animations: -2"), std::string::npos);
}

// The skin has no static-obstacles-map node at all, so there is neither an image id nor a path for
// the obstacles picture.
class MissingObstaclesId : public LoaderControllerTest {
 protected:
  MissingObstaclesId() : LoaderControllerTest("<game><undressing path=\"u\" n_animations=\"0\"/></game>") {}
};

TEST_F(MissingObstaclesId, ThePictureRequestRaisesAndIsNotAwaited) {
  // The steps of log_in_and_activate are written out so that only activate runs inside failure_of,
  // which shows that the exception comes from there.
  sample.session.set_state_controller(controller);
  sample.log_in("Ann");
  EXPECT_EQ(session_test::failure_of([&] { controller->activate(); }),
            "Attempt to load image using invalid filename");
  // The exception left activate early, yet the controller has to become ready within these two
  // frames.
  update(2);
  EXPECT_TRUE(controller->is_ready()) << "the refused id is not awaited";
}

}  // namespace
