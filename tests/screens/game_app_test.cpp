/*
 * Drives the application by hand, from written content through start and updates, to pin when the
 * session starts, when the game counts as finished and how it answers focus changes and close
 * requests. Content has to be written before the start, so a test that changes the configuration
 * does so first. Starting a session and popping screens both wait for an update, which is why the
 * checks stand on either side of one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Profiles.hpp"
#include "corva/kite/config_keys.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using corva::tidewell::gui::LoadingScreen;
using screens_test::Content;
using screens_test::GameTest;

class GameAppTest : public GameTest {};

TEST_F(GameAppTest, AConfigurationWithoutTheStepGetsTheGamesTwentyMilliseconds) {
  Write(Content());
  Start();
  // The same step in two units: 0.02 s in the configuration key, 20 ms in the application's frame
  // time.
  EXPECT_FLOAT_EQ(corva::kite::config_keys::app_dt.value(), 0.02f);
  EXPECT_EQ(app->frame_time_ms(), 20u);
  EXPECT_EQ(app->logicalWidth, 1024);
  EXPECT_EQ(app->logicalHeight, 768);
}

TEST_F(GameAppTest, TheSessionStartsOnTheFirstUpdateWithTheLoadingScreenWhenNoLogoIsShown) {
  Write(Content());
  Start();
  EXPECT_FALSE(screens().controller_started()) << "nothing starts while the application initialises";
  EXPECT_TRUE(screens().stack_empty());
  EXPECT_FALSE(app->is_finished()) << "an empty stack ends the game only once the session has started";
  app->UpdateAfter(20);
  EXPECT_TRUE(screens().controller_started());
  // The first update starts the controller; the loading screen is looked for only after a second
  // one.
  app->UpdateAfter(20);
  EXPECT_NE(top<LoadingScreen>(), nullptr);
  EXPECT_FALSE(app->is_finished());
}

TEST_F(GameAppTest, TheGameEndsOnceTheStackIsEmptyAfterTheSessionStarted) {
  Write(Content());
  Start();
  Run(60);
  // The pop is only queued here and is carried out by the next update, so the game is not finished
  // in between.
  screens().pop_all_screens();
  EXPECT_FALSE(app->is_finished()) << "a queued command still counts";
  app->UpdateAfter(20);
  EXPECT_TRUE(app->is_finished());
}

TEST_F(GameAppTest, FocusIsLostUntilTheWindowReportsIt) {
  Write(Content());
  Start();
  EXPECT_TRUE(screens().is_focus_lost());
  app->GotFocus();
  EXPECT_FALSE(screens().is_focus_lost());
  app->LostFocus();
  EXPECT_TRUE(screens().is_focus_lost());
}

TEST_F(GameAppTest, WithoutSurveyModeACloseRequestClosesTheProgram) {
  Write(Content());
  Start();
  Run(60);
  EXPECT_TRUE(app->on_close_request());
  EXPECT_FALSE(screens().survey_shown());
}

// The answer depends on the earlier request: false while the survey is being put up, true once it
// has been shown.
TEST_F(GameAppTest, InSurveyModeTheFirstCloseRequestShowsTheSurveyAndTheSecondCloses) {
  Content content;
  content.config += "<app survey_mode=\"true\"/>";
  Write(content);
  Start();
  Run(60);
  EXPECT_FALSE(app->on_close_request());
  EXPECT_TRUE(screens().survey_shown());
  EXPECT_TRUE(app->on_close_request());
}

TEST_F(GameAppTest, AMissingSettingsFileIsReported) {
  Write(Content());
  // Removed after the content is written, so that only this one file is lacking when the
  // constructor runs.
  std::filesystem::remove(world.file("app.xml"));
  try {
    screens_test::TestGameApp broken(world.folder.path());
    FAIL() << "the application was made without its settings";
  } catch (const std::runtime_error& error) {
    // The line end parts the player's line from the detail, the form that fatal_error_text splits.
    EXPECT_STREQ(error.what(), "The game's files are missing: app.xml. Please reinstall the game.\nCannot load app.xml");
  }
}

}  // namespace

namespace {

TEST_F(GameAppTest, OnlyCursorsWhoseAnimationLoadsReplaceTheSystemCursors) {
  Content content;
  content.common_properties =
      "<cursors><pointer path=\"Gui/Cursors/missing.a3d\"/><hand/><dragging path=\"\"/></cursors>";
  Write(content);
  Start();
  screens().load_cursors();
  // None of the three entries yields an animation, so each drawer stays null.
  for (int cursor = 0; cursor < 3; ++cursor) EXPECT_EQ(app->cursorDrawers[cursor], nullptr) << cursor;
  EXPECT_EQ(screens().cursor(), 0);
}

}  // namespace
