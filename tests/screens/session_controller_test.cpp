/*
 * Drives the started game through its session controller to check three things: which ids it
 * answers to as screens come and go, when a new screen begins to receive clicks, and how the logo
 * gives way to loading. Each test writes its content, starts the app and then steps it by hand, so
 * a check can fall between two updates. ClickScreen serves as the pushed screen, and its count
 * tells whether a click got through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/screens/BasicScreen.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using corva::tidewell::gui::BasicScreen;
using corva::tidewell::gui::LoadingScreen;
using corva::tidewell::gui::LogoScreen;
using screens_test::Content;
using screens_test::GameTest;

// A full-screen game screen with one control that counts the clicks it gets.
class ClickScreen : public BasicScreen {
 public:
  ClickScreen(corva::tidewell::gui::ScreenSystem& system, const std::string& id) : BasicScreen(system, "", id) {
    control().set_dimensions({1024, 768});
    // The button spans x 100 to 300 and y 100 to 200, so the tests' clicks at (150, 150) land
    // inside it.
    button.set_position({100, 100});
    button.set_dimensions({200, 100});
  }

  // As the toolkit's buttons do, it acts only on events nobody has taken.
  class Counter : public corva::kite::Control {
   public:
    explicit Counter(corva::kite::Control& parent) : Control(parent, "") {}
    corva::kite::EventCatch do_catch_event(corva::kite::events::Event&) override { return true; }
    // An event that already has a processor is refused, so a click taken by something above leaves
    // the count as it was.
    corva::kite::EventProcessed do_process_event(corva::kite::events::Event& event) override {
      if (event.processed_by() != nullptr || dynamic_cast<corva::kite::SelectPressEvent*>(&event) == nullptr)
        return false;
      ++clicks;
      return true;
    }
    int clicks = 0;
  };
  Counter button{control()};
};

class SessionControllerTest : public GameTest {
 protected:
  // Up to the main menu: without content every start-up screen ends at once.
  void StartSession() {
    Write(Content());
    Start();
    Run(500);
  }
  // Dereferences without a check, so the app must have been started first.
  corva::tidewell::gui::SessionControllerBase& controller() { return *screens().session_controller(); }
};

TEST_F(SessionControllerTest, AScreenIsKnownByItsIdUntilTheFirstUpdateAfterItLeftTheStack) {
  StartSession();
  auto screen = std::make_shared<ClickScreen>(screens(), "upgrades-screen");
  controller().change_screen(screen);
  EXPECT_TRUE(controller().has_screen("upgrades-screen")) << "known from the push on";
  EXPECT_FALSE(controller().has_screen("upgrades"));
  app->UpdateAfter(20);
  ASSERT_EQ(top<ClickScreen>(), screen.get());
  // The test's own pointer keeps the screen alive past the pop, so its detached state can still be
  // read. One update later it is detached, and after a second its id is unknown.
  screens().pop_screen();
  app->UpdateAfter(20);
  EXPECT_TRUE(screen->is_detached());
  app->UpdateAfter(20);
  EXPECT_FALSE(controller().has_screen("upgrades-screen"));
}

TEST_F(SessionControllerTest, TheFadeInOverlayTakesTheMouseUntilTheScreenHasAppeared) {
  StartSession();
  auto screen = std::make_shared<ClickScreen>(screens(), "");
  controller().change_screen(screen);
  app->UpdateAfter(20);
  app->UpdateAfter(20);
  DrawFrame();
  Click(150, 150);
  app->UpdateAfter(20);
  EXPECT_EQ(screen->button.clicks, 0) << "the overlay covers the screen while it fades in";
  // Thirty updates of 20 ms give the fade 600 ms to end.
  for (int frame = 0; frame < 30; ++frame) {
    DrawFrame();
    app->UpdateAfter(20);
  }
  Click(150, 150);
  app->UpdateAfter(20);
  // Exactly one: the click made during the fade was dropped, not delivered late.
  EXPECT_EQ(screen->button.clicks, 1);
}

TEST_F(SessionControllerTest, TheLogoIsShownFirstAndNeverCountsAsAPushedScreen) {
  Content content;
  content.config = "<screen show_logo=\"true\" full_screen=\"false\" acceleration_3d=\"false\"/>";
  Write(content);
  Start();
  app->UpdateAfter(20);
  app->UpdateAfter(20);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  EXPECT_FALSE(controller().has_screen("")) << "the logo is held apart from the pushed screens";
  // Without logo pictures the logo screen finishes at once and loading follows.
  Run(2000);
  EXPECT_NE(top<LoadingScreen>(), nullptr);
  // The same query failed while the logo was on top, so the answer changed with the loading
  // screen.
  EXPECT_TRUE(controller().has_screen(""));
}

}  // namespace
