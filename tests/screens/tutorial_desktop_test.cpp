// The tutorial on the first level of the sample campaign, played from a
// fresh profile through the real screens: the first waiting customer's hint
// follows them, seating them closes it, the drinks hint keeps the mouse to
// the cart while it highlights the ordered item, and the drink's click
// closes it. The balloon over the level is a golden picture on both display
// paths: tests/screens/golden/tutorial_balloon.png and ..._direct3d.png; so is
// the break menu's leave question over the level with the hint's arrow, the
// seller's balloon and the drinks game showing: leave_question_over_level.png
// and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at them:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'TutorialDesktop|LeaveQuestionOverTheFirstLevel'
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <memory>
#include <string>

#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialTrackingViewerControl.hpp"
#include "gui/controls/TutorialViewerControl.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/ItemKind.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell::gui;
namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using screens_test::Display;
using Point = corva::math::Point2<int>;

constexpr int seconds = 50;  // updates of 20 ms

class TutorialDesktop : public screens_test::BothPathsTest {
 protected:
  core::TutorialManager& Tutorial() { return screens().session_controller()->session().tutorial_manager(); }
  std::shared_ptr<TutorialViewerController> Viewer() { return TutorialViewerController::installed_in(Tutorial()); }
  std::string Active() {
    const auto action = Tutorial().active_action();
    return action ? action->id() : "";
  }

  static std::shared_ptr<HighlightBuildingsItemsRenderer> Highlight(GameDesktop& desktop) {
    RendererManager& renderers = desktop.renderer_manager();
    for (unsigned i = 0; i < renderers.count(); ++i)
      if (auto found = std::dynamic_pointer_cast<HighlightBuildingsItemsRenderer>(renderers.renderer(i))) return found;
    return nullptr;
  }

  static std::shared_ptr<logic::Customer> FirstWaiting(logic::Game& game) {
    std::shared_ptr<logic::Customer> first;
    return game.customer_router().waiting_line(&first, 1) == 0 ? nullptr : first;
  }

  static std::shared_ptr<logic::Customer> FirstWithOrder(logic::Game& game) {
    std::vector<std::shared_ptr<logic::Customer>> customers;
    game.customer_router().visitors_with_orders(customers);
    return customers.empty() ? nullptr : customers.front();
  }

  void ClickOn(Point at) {
    MoveMouse(at.x, at.y);
    app->UpdateAfter(20);
    Click(at.x, at.y);
    app->UpdateAfter(20);
  }

  void ClickOnCustomer(const logic::Customer& customer) {
    const auto box = obj_renderer(customer).lock()->bounds();
    ClickOn({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  }

  // The hint shown, with its balloon landed.
  template <class Control>
  Control* Landed(const std::string& action) {
    const auto viewer = Viewer();
    Control* control = nullptr;
    const bool landed = UpdatesUntil(
        [&] {
          control = dynamic_cast<Control*>(viewer->control(action).get());
          return control != nullptr && control->balloon().arrived();
        },
        120 * seconds);
    return landed ? control : nullptr;
  }

  // The first guest seated and their first order (sun cream) served, as
  // far as the tutorial hears it.
  GameDesktop* FirstLevelUpToTheFirstOrder() {
    GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
    if (desktop == nullptr || Landed<TutorialTrackingViewerControl>("walking-customer-appeared") == nullptr)
      return nullptr;
    if (const auto customer = FirstWaiting(desktop->game())) ClickOnCustomer(*customer);
    if (Landed<TutorialTrackingViewerControl>("customer-request-cream") == nullptr) return nullptr;
    Tutorial().raise_customer_order_selected(logic::item_cream);
    return desktop;
  }

  // The next order asks for the cart's water: the drinks hint, landed.
  TutorialViewerControl* DrinksHint(GameDesktop& desktop) {
    const auto customer = FirstWithOrder(desktop.game());
    if (!customer) return nullptr;
    logic::CustomerRequestTags water;
    water.add_tag("mineral-water");
    logic::CustomerOrder order(logic::order_kind_by_image);
    order.add_request(logic::CustomerRequest(water));
    customer->set_order(order);
    if (!UpdatesUntil([&] { return Active().empty(); }, 30 * seconds)) return nullptr;
    if (!screens().session_controller()->session().show_tutorial_action("building-items-appeared")) return nullptr;
    return Landed<TutorialViewerControl>("building-items-appeared");
  }
};

TEST_P(TutorialDesktop, TheFirstLevelGuidesFromTheWaitingGuestToTheDrinkWithTheMouseKeptToTheCart) {
  GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  ASSERT_NE(Viewer(), nullptr) << "the main menu installed the viewer";
  auto* waiting_hint = Landed<TutorialTrackingViewerControl>("walking-customer-appeared");
  ASSERT_NE(waiting_hint, nullptr) << "the first waiting guest's hint";
  const auto customer = FirstWaiting(desktop->game());
  ASSERT_NE(customer, nullptr);
  const Point placed = waiting_hint->balloon().balloon()->position();
  EXPECT_NEAR(placed.x - waiting_hint->balloon().tail_vector().x, customer->position().x, 4.0f)
      << "it follows the guest";

  ClickOnCustomer(*customer);
  EXPECT_EQ(Active(), "seller-welcome-complete") << "seating the guest closed the hint and the next one opened";
  EXPECT_TRUE(UpdatesUntil([&] { return !Viewer()->is_shown("walking-customer-appeared"); }, 10 * seconds))
      << "its balloon flew off";
  EXPECT_NE(Landed<TutorialTrackingViewerControl>("customer-request-cream"), nullptr) << "the first order: cream";
  Tutorial().raise_customer_order_selected(logic::item_cream);

  TutorialViewerControl* drinks_hint = DrinksHint(*desktop);
  ASSERT_NE(drinks_hint, nullptr);
  const auto highlight = Highlight(*desktop);
  ASSERT_TRUE(highlight && highlight->is_enabled()) << "the ordered drink is ringed";
  ASSERT_EQ(highlight->positions().size(), 1u);

  ClickOn({988, 30});
  EXPECT_NE(top<GameScreen>(), nullptr) << "the menu button lies outside the cart's box: no break menu";
  EXPECT_EQ(Active(), "building-items-appeared");

  const Point button = highlight->positions().front();
  ClickOn({button.x + 20, button.y + 20});
  EXPECT_NE(Active(), "building-items-appeared") << "the drink's click closed it";
  EXPECT_FALSE(highlight->is_enabled());
  EXPECT_TRUE(UpdatesUntil([&] { return Active() == "seller-take-building-item"; }, 10 * seconds))
      << "the next hint: serve it";
}

TEST_P(TutorialDesktop, TheDrinksHintOverTheFirstLevel) {
  GameDesktop* desktop = FirstLevelUpToTheFirstOrder();
  ASSERT_NE(desktop, nullptr);
  TutorialViewerControl* hint = DrinksHint(*desktop);
  ASSERT_NE(hint, nullptr);
  PlayFor(1000);
  const Point at = hint->balloon().balloon()->position();
  const auto size = hint->balloon().balloon()->dimensions();
  const int left = std::max(0, at.x - 80);
  const int top = std::max(0, at.y - 30);
  const std::string name = Software() ? "tutorial_balloon" : "tutorial_balloon_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden(
                "screens", name, test_support::Cropped(PresentedFrame(), left, top, size.width + 120, 536 - top)),
            "");
}

// The automatic player clicks nothing: the hints neither hold it up nor
// change the game (their trails draw from a random sequence of their own),
// so the first level ends exactly as the automatic play's trace says.
class TutorialDesktopAutomaticPlay : public screens_test::GameDesktopFixture {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    Configure("game", "user_emulator_enabled=\"true\"");
  }
};

TEST_F(TutorialDesktopAutomaticPlay, TheFirstLevelEndsAsWithoutTheTutorial) {
  StartGame();
  TutorialViewerController::install(screens());
  StartLevel({"driftwood-cove", 0});
  bool hinted = false;
  for (int frames = 0; completed + failed == 0 && frames < 300 * 20; ++frames) {
    Frame(0.05f);
    hinted = hinted || session().tutorial_manager().active_action() != nullptr;
  }
  EXPECT_TRUE(hinted);
  ASSERT_EQ(completed, 1);
  std::ostringstream end;
  end << "money " << campaign()->money();
  const std::string trace = test_support::read_file(
      (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/screens/golden/automatic_play_driftwood-cove_1.txt").string());
  EXPECT_NE(trace.find("level complete, " + end.str() + " "), std::string::npos) << end.str() << "\n" << trace;
}


// The break menu's leave question over the first level while the seller
// carries the drink, its drinks game is open beside the cart and the next
// hint rests with its arrow, all of them outside the question's card: the
// question's fill dims them with the rest of the level, so that nothing
// outside the card is brighter than the fill lets white through.
class LeaveQuestionOverTheFirstLevel : public TutorialDesktop {
 protected:
  void ConfigureMore() override { Configure("game", "minigames_probability=\"1\""); }

  // A screen just shown takes no clicks until its fade-in's overlay is gone.
  void FadedIn() {
    for (int i = 0; i < 3; ++i) Frame();
  }

  // The first control of the kind anywhere in the screen's widget tree, so
  // that it is found whichever parent it was given.
  template <class T>
  T* Find() const {
    return Find<T>(app->widgetManager->children);
  }
  template <class T>
  static T* Find(const Kite::WidgetContainer::WidgetList& widgets) {
    for (Kite::Widget* widget : widgets) {
      if (auto* found = dynamic_cast<T*>(corva::kite::Control::control_of_widget(widget))) return found;
      if (T* found = Find<T>(widget->children)) return found;
    }
    return nullptr;
  }

  // The brightest channel of the frame outside the rectangle.
  static int BrightestOutside(const test_support::RgbaPicture& frame, Point at, corva::kite::Control::Dimensions size) {
    int brightest = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        if (x >= at.x && x < at.x + size.width && y >= at.y && y < at.y + size.height) continue;
        const std::size_t pixel = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        for (std::size_t channel = 0; channel < 3; ++channel)
          brightest = std::max(brightest, static_cast<int>(frame.rgba[pixel + channel]));
      }
    return brightest;
  }
};

TEST_P(LeaveQuestionOverTheFirstLevel, DimsTheSellersBalloonTheDrinksGameAndTheHintsArrow) {
  GameDesktop* desktop = FirstLevelUpToTheFirstOrder();
  ASSERT_NE(desktop, nullptr);
  ASSERT_NE(DrinksHint(*desktop), nullptr);
  const Point button = Highlight(*desktop)->positions().front();
  ClickOn({button.x + 20, button.y + 20});
  const logic::ItemSystem& held = desktop->game().seller()->items();
  ASSERT_TRUE(UpdatesUntil([&] { return held.find("mineral-water") != nullptr; }, 30 * seconds));
  TutorialViewerControl* hint = Landed<TutorialViewerControl>("seller-take-building-item");
  ASSERT_NE(hint, nullptr);
  const auto* balloon = Find<SubjectItemsTooltipControl>();
  const auto* game = Find<MiniGameControl>();
  ASSERT_TRUE(balloon && balloon->is_visible()) << "the seller's balloon shows the drink";
  ASSERT_NE(game, nullptr) << "the drinks game is open";

  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(FramesUntil([this] { return top<GameBreakScreen>() != nullptr; }, 100));
  FadedIn();
  Click(512, 520);  // the break menu's leave button
  MessageBoxScreen* question = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (question = top<MessageBoxScreen>()) != nullptr; }, 100));
  FadedIn();
  const Point card = question->control().absolute_position();
  const auto card_size = question->control().dimensions();
  for (const corva::kite::Control* shown : {static_cast<const corva::kite::Control*>(balloon),
                                            static_cast<const corva::kite::Control*>(game)})
    ASSERT_LT(shown->absolute_position().x, card.x) << "partly left of the card";
  ASSERT_LT(hint->balloon().balloon()->position().y, card.y) << "the hint and its arrow above the card";

  const test_support::RgbaPicture frame = PresentedFrame();
  const int fill_alpha = static_cast<int>(question->fade_alpha() * 255.0f + 0.5f);
  ASSERT_GT(fill_alpha, 0);
  // Either path may round a blend up by a step.
  EXPECT_LE(BrightestOutside(frame, card, card_size), 255 - fill_alpha + 1) << "something of the level is undimmed";
  const std::string name = Software() ? "leave_question_over_level" : "leave_question_over_level_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, frame), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TutorialDesktop, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);
INSTANTIATE_TEST_SUITE_P(BothPaths, LeaveQuestionOverTheFirstLevel,
                         ::testing::Values(Display::software, Display::direct3d), screens_test::DisplayName);

}  // namespace
