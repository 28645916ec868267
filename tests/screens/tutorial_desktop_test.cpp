// The tutorial on the first level of the sample campaign, played from a
// fresh profile through the real screens: the first waiting customer's hint
// follows them, seating them closes it, the drinks hint keeps the mouse to
// the cart while it highlights the ordered item, and the drink's click
// closes it; the balloons of the first level stay clear of what they point
// at, let clicks through, go when their guest goes and wait under cards. The
// balloon over the level is a golden picture on both display
// paths: tests/screens/golden/tutorial_balloon.png and ..._direct3d.png; so is
// the break menu's leave question over the level with the seller's balloon
// and the drinks game showing and the hint hidden: leave_question_over_level.png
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
#include "core/TutorialPlayer.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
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
#include "logic/GameAction.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "screens/support/widget_tree.hpp"
#include "screens/tutorial_fixture.hpp"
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

  // The game the take opened, if it did, played: the hint about the drink
  // waits for it.
  void PlayAnyMiniGame() {
    const auto* game = screens_test::FindControl<MiniGameControl>(app->widgetManager->children);
    if (game == nullptr || game->is_finished()) return;
    const Point at = game->absolute_position();
    ClickOn({at.x + game->dimensions().width / 2, at.y + game->dimensions().height / 2});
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
  ASSERT_TRUE(waiting_hint->balloon().arrow_tip());
  EXPECT_TRUE(obj_renderer(*customer).lock()->bounds().contains(*waiting_hint->balloon().arrow_tip()))
      << "its arrow points at the guest";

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
  // The balloon, its arrow and the cart's buttons, with some of the beach
  // round them.
  corva::math::Rectangle2<int> shown{hint->balloon().balloon()->position(), hint->balloon().balloon()->dimensions()};
  const Point button = Highlight(*desktop)->positions().front();
  shown.extend(button).extend({button.x + 40, button.y + 40});
  const int left = std::max(0, shown.left - 40);
  const int top = std::max(0, shown.top - 30);
  const std::string name = Software() ? "tutorial_balloon" : "tutorial_balloon_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name,
                                            test_support::Cropped(PresentedFrame(), left, top,
                                                                  std::min(1024, shown.right + 40) - left,
                                                                  std::min(768, shown.bottom + 30) - top)),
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
// carries the drink and its drinks game is open beside the cart, both
// outside the question's card: the question's fill dims them with the rest
// of the level, so that nothing outside the card is brighter than the fill
// lets white through. The next hint waits out of sight for the game.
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
    return screens_test::FindControl<T>(app->widgetManager->children);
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

TEST_P(LeaveQuestionOverTheFirstLevel, DimsTheSellersBalloonAndTheDrinksGameAndHidesTheHint) {
  GameDesktop* desktop = FirstLevelUpToTheFirstOrder();
  ASSERT_NE(desktop, nullptr);
  ASSERT_NE(DrinksHint(*desktop), nullptr);
  const Point button = Highlight(*desktop)->positions().front();
  ClickOn({button.x + 20, button.y + 20});
  const logic::ItemSystem& held = desktop->game().seller()->items();
  ASSERT_TRUE(UpdatesUntil([&] { return held.find("mineral-water") != nullptr; }, 30 * seconds));
  const auto hint = Viewer()->control("seller-take-building-item");
  ASSERT_NE(hint, nullptr);
  const SubjectItemsTooltipControl* balloon = nullptr;
  ASSERT_TRUE(UpdatesUntil([&] { return (balloon = Find<SubjectItemsTooltipControl>()) && balloon->is_visible(); },
                           5 * seconds))
      << "the seller's balloon shows the drink";
  const auto* game = Find<MiniGameControl>();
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
  EXPECT_FALSE(hint->is_visible()) << "the hint waits for the game";

  const test_support::RgbaPicture frame = PresentedFrame();
  const int fill_alpha = static_cast<int>(question->fade_alpha() * 255.0f + 0.5f);
  ASSERT_GT(fill_alpha, 0);
  // Either path may round a blend up by a step.
  EXPECT_LE(BrightestOutside(frame, card, card_size), 255 - fill_alpha + 1) << "something of the level is undimmed";
  const std::string name = Software() ? "leave_question_over_level" : "leave_question_over_level_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, frame), "");
}

// The balloons as a player meets them: clear of the guest or order they
// point at, never taking a click meant for the scene, taken back once their
// guest has gone or what they ask for can no longer be done, and waiting
// while a card covers the level. One display path is enough: what is looked
// at here is where the balloons are and what they let through.
class TutorialBalloons : public TutorialDesktop {
 protected:
  using Box = corva::math::Rectangle2<int>;

  static Box BoxOf(const corva::kite::Control& control) {
    return {control.absolute_position(), control.dimensions()};
  }

  static Box BalloonBox(const TutorialBalloon& balloon) { return BoxOf(*balloon.balloon()); }

  // The balloon but the padding its tail reaches through, on the screen.
  static Box BodyBox(const TutorialBalloon& balloon) {
    const Box on_screen = BalloonBox(balloon);
    const Box whole = balloon.balloon_box();
    const Box body = balloon.body_box();
    return {on_screen.left + body.left - whole.left, on_screen.top + body.top - whole.top,
            on_screen.right + body.right - whole.right, on_screen.bottom + body.bottom - whole.bottom};
  }

  // The guest as drawn, with the order balloon over them.
  static Box GuestBox(const logic::Customer& customer) {
    Box box = subject_common_property(customer)->animation_controller()->drawn_rect();
    if (const auto property = customer_common_property(customer); property && property->order_control() &&
                                                                    property->order_control()->is_visible()) {
      const Box order = BoxOf(*property->order_control());
      box.extend(order.position()).extend({order.right, order.bottom});
    }
    return box;
  }

  static bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  // Wholly on the screen below the level's panel.
  static bool InTheScene(const Box& box) {
    return box.left >= 0 && box.right <= 1024 && box.top >= kPanelBottom && box.bottom <= 768;
  }

  bool Completed(const std::string& action) {
    const auto player = screens().session_controller()->session().current_profile()->find_property<core::TutorialPlayer>();
    return player && player->is_action_complete(action);
  }

  // The guest whose order for water brought the drinks hint, landed; null
  // when it never comes.
  std::shared_ptr<logic::Customer> GuestWithTheDrinksHint(GameDesktop*& desktop) {
    desktop = FirstLevelUpToTheFirstOrder();
    if (desktop == nullptr || DrinksHint(*desktop) == nullptr) return nullptr;
    return FirstWithOrder(desktop->game());
  }

  static constexpr int kPanelBottom = 96;
};

TEST_P(TutorialBalloons, BalloonsFollowingGuestsLieClearOfThemAndOfTheirOrders) {
  GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  auto* waiting_hint = Landed<TutorialTrackingViewerControl>("walking-customer-appeared");
  ASSERT_NE(waiting_hint, nullptr);
  const auto guest = FirstWaiting(desktop->game());
  ASSERT_NE(guest, nullptr);
  for (int frame = 0; frame < 25; ++frame) {
    ASSERT_FALSE(Overlap(BodyBox(waiting_hint->balloon()), GuestBox(*guest))) << "frame " << frame;
    EXPECT_TRUE(InTheScene(BalloonBox(waiting_hint->balloon()))) << "frame " << frame;
    app->UpdateAfter(20);
  }

  // The guest seated orders sun cream, whenever their first order comes.
  ClickOnCustomer(*guest);
  ASSERT_TRUE(UpdatesUntil([&] { return FirstWithOrder(desktop->game()) == guest; }, 60 * seconds));
  Tutorial().reset();
  logic::CustomerRequestTags cream;
  cream.add_tag(logic::name_of(logic::item_cream));
  logic::CustomerOrder order(logic::order_kind_by_image);
  order.add_request(logic::CustomerRequest(cream));
  guest->set_order(order);
  desktop->game().add_action(logic::make_game_action_customer_generate_order(guest));
  auto* order_hint = Landed<TutorialTrackingViewerControl>("customer-request-cream");
  ASSERT_NE(order_hint, nullptr);
  const Box guest_and_order = GuestBox(*guest);
  EXPECT_LT(guest_and_order.top, obj_renderer(*guest).lock()->bounds().top) << "the order balloon counts";
  EXPECT_FALSE(Overlap(BodyBox(order_hint->balloon()), guest_and_order)) << "only its tail reaches the guest";
  EXPECT_TRUE(InTheScene(BalloonBox(order_hint->balloon())));
  ASSERT_TRUE(order_hint->balloon().arrow_tip());
  EXPECT_TRUE(BoxOf(*customer_common_property(*guest)->order_control()).contains(*order_hint->balloon().arrow_tip()))
      << "its arrow points at the order balloon";
}

TEST_P(TutorialBalloons, APressOnABalloonReachesTheOrderBalloonUnderIt) {
  GameDesktop* desktop = FirstLevelUpToTheFirstOrder();
  ASSERT_NE(desktop, nullptr);
  const auto guest = FirstWithOrder(desktop->game());
  ASSERT_NE(guest, nullptr);
  const auto order = customer_common_property(*guest)->order_control();
  ASSERT_TRUE(order && order->is_visible());
  const Box order_box = BoxOf(*order);
  const Point order_middle{(order_box.left + order_box.right) / 2, (order_box.top + order_box.bottom) / 2};
  ASSERT_TRUE(UpdatesUntil([&] { return Active().empty(); }, 30 * seconds));
  // A timed hint at its own place in the middle of the order balloon: on
  // whatever side of its point it hangs, it covers some of the order balloon.
  screens_test::EditSkinValue("root/tutorial/actions/customer-take-cream/balloon", "position",
                std::to_string(order_middle.x) + "; " + std::to_string(order_middle.y));
  ASSERT_TRUE(screens().session_controller()->session().show_tutorial_action("customer-take-cream"));
  auto* hint = Landed<TutorialViewerControl>("customer-take-cream");
  ASSERT_NE(hint, nullptr);
  const Box balloon = BalloonBox(hint->balloon());
  ASSERT_TRUE(Overlap(balloon, order_box));
  const Point under{(std::max(balloon.left, order_box.left) + std::min(balloon.right, order_box.right)) / 2,
                    (std::max(balloon.top, order_box.top) + std::min(balloon.bottom, order_box.bottom)) / 2};

  ClickOn(under);
  EXPECT_EQ(Active(), "") << "the balloon heard the press: read";
  EXPECT_TRUE(UpdatesUntil([&] { return guest->order().unserved_count() == 0; }, 20 * seconds))
      << "and the order balloon under it took it: the sun cream was handed over";
}

TEST_P(TutorialBalloons, TheHandOverHintPointsAtTheGuestAndIsTakenBackWhenTheGuestLeaves) {
  GameDesktop* desktop = nullptr;
  const auto guest = GuestWithTheDrinksHint(desktop);
  ASSERT_NE(guest, nullptr);
  const Point button = Highlight(*desktop)->positions().front();
  ClickOn({button.x + 20, button.y + 20});
  ASSERT_TRUE(UpdatesUntil([&] { return Active() == "seller-take-building-item"; }, 30 * seconds));
  PlayAnyMiniGame();
  auto* hint = Landed<TutorialTrackingViewerControl>("seller-take-building-item");
  ASSERT_NE(hint, nullptr) << "the water taken";
  EXPECT_FALSE(Overlap(BodyBox(hint->balloon()), GuestBox(*guest))) << "only its tail reaches the guest";
  EXPECT_TRUE(InTheScene(BalloonBox(hint->balloon())));
  const int tail_tip_x = BalloonBox(hint->balloon()).left - hint->balloon().tail_vector().x;
  EXPECT_NEAR(tail_tip_x, guest->position().x, 2.0f) << "it points at this guest";

  guest->leave();
  EXPECT_TRUE(UpdatesUntil([&] { return Active() != "seller-take-building-item"; }, 2 * seconds))
      << "taken back as soon as the guest gets up to go";
  EXPECT_FALSE(Completed("seller-take-building-item")) << "the next drink asks again";
  EXPECT_TRUE(UpdatesUntil([&] { return !Viewer()->is_shown("seller-take-building-item"); }, 10 * seconds))
      << "its balloon flew off";
}

// One instruction at a time on the first drink: while the drinks game runs,
// its line is the only one; the step about handing the drink over waits for
// it, and the balloon of the step before flies off out of sight where it
// would cross the game. The game played, the step follows, about the guest.
class TutorialWithTheDrinksGame : public TutorialBalloons {
 protected:
  void ConfigureMore() override { Configure("game", "minigames_probability=\"1\""); }

  static Box GameBox(const MiniGameControl& game) {
    const Box extent = game.extent();
    const Point at = game.absolute_position();
    return {at.x + extent.left, at.y + extent.top, at.x + extent.right, at.y + extent.bottom};
  }

  std::vector<TutorialViewerControlBase*> Balloons() const {
    std::vector<TutorialViewerControlBase*> shown;
    screens_test::FindControls<TutorialViewerControlBase>(app->widgetManager->children, shown);
    return shown;
  }

  // The guest who ordered water, with the drinks hint landed; false when
  // it never comes.
  bool TheGuestOrdersWater() {
    guest = GuestWithTheDrinksHint(desktop);
    return guest != nullptr;
  }

  // The player clicks the water; the seller takes it, and its game opens.
  const MiniGameControl* TakeTheWater() {
    const Point button = Highlight(*desktop)->positions().front();
    ClickOn({button.x + 20, button.y + 20});
    const MiniGameControl* game = nullptr;
    UpdatesUntil(
        [&] {
          game = screens_test::FindControl<MiniGameControl>(app->widgetManager->children);
          return game != nullptr && !game->is_finished();
        },
        30 * seconds);
    return game;
  }

  GameDesktop* desktop = nullptr;
  std::shared_ptr<logic::Customer> guest;
};

TEST_P(TutorialWithTheDrinksGame, TheGameSpeaksAloneAndTheHandOverStepFollowsIt) {
  ASSERT_TRUE(TheGuestOrdersWater());
  const MiniGameControl* game = TakeTheWater();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->instruction(), nullptr) << "the game says what to do";
  for (int update = 0; update < 4 * seconds; ++update) {
    for (const TutorialViewerControlBase* control : Balloons()) {
      if (!control->is_visible() || !control->balloon().has_balloon()) continue;
      const Box balloon = BalloonBox(control->balloon());
      EXPECT_FALSE(Overlap(balloon, GameBox(*game))) << "update " << update;
    }
    EXPECT_EQ(Active(), "seller-take-building-item") << "opened, and waiting";
    app->UpdateAfter(20);
  }
  EXPECT_TRUE(Viewer()->is_waiting("seller-take-building-item"));

  PlayAnyMiniGame();
  auto* hint = Landed<TutorialTrackingViewerControl>("seller-take-building-item");
  ASSERT_NE(hint, nullptr) << "the step follows the game";
  EXPECT_EQ(hint->object(), guest);
  EXPECT_TRUE(hint->is_visible());
}

// The step waiting for the game never showed: taken back when its guest
// leaves, it goes at once, without a flight.
TEST_P(TutorialWithTheDrinksGame, AStepWaitingForTheGameGoesAtOnceWhenItsGuestLeaves) {
  ASSERT_TRUE(TheGuestOrdersWater());
  ASSERT_NE(TakeTheWater(), nullptr);
  ASSERT_TRUE(Viewer()->is_waiting("seller-take-building-item"));
  guest->leave();
  EXPECT_TRUE(UpdatesUntil([&] { return !Viewer()->is_shown("seller-take-building-item"); }, 3));
  EXPECT_FALSE(Completed("seller-take-building-item"));
}

// A hint shown before a game opens keeps clear of it: the timed hint about
// the cream rests where the drinks game opens next; once the game is up,
// the balloon lies elsewhere, or waits out of sight while nowhere else is
// free.
TEST_P(TutorialWithTheDrinksGame, ABalloonShownBeforeTheGameKeepsClearOfIt) {
  ASSERT_TRUE(TheGuestOrdersWater());
  const MiniGameControl* game = TakeTheWater();
  ASSERT_NE(game, nullptr);
  const Box where_the_game_is = GameBox(*game);
  PlayAnyMiniGame();
  Tutorial().reset();
  screens_test::EditSkinValue("root/tutorial/actions/customer-take-cream/balloon", "position",
                              std::to_string((where_the_game_is.left + where_the_game_is.right) / 2) + "; " +
                                  std::to_string(where_the_game_is.bottom + 20));
  ASSERT_TRUE(screens().session_controller()->session().show_tutorial_action("customer-take-cream"));
  auto* hint = Landed<TutorialViewerControl>("customer-take-cream");
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(Overlap(BalloonBox(hint->balloon()), where_the_game_is)) << "it rests where the game opens";

  game = TakeTheWater();
  ASSERT_NE(game, nullptr);
  for (int update = 0; update < 2 * seconds; ++update) {
    app->UpdateAfter(20);
    if (hint->is_visible()) {
      EXPECT_FALSE(Overlap(BalloonBox(hint->balloon()), GameBox(*game))) << "update " << update;
    }
  }
}

// "Guests with a star..." is about a guest still waiting for a place.
TEST_P(TutorialBalloons, TheBonusGuestsHintGoesOnceTheGuestIsSeated) {
  GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  ASSERT_NE(Landed<TutorialTrackingViewerControl>("walking-customer-appeared"), nullptr);
  const auto guest = FirstWaiting(desktop->game());
  ASSERT_NE(guest, nullptr);
  Tutorial().reset();
  // It follows the first lesson.
  screens().session_controller()->session().current_profile()->find_property<core::TutorialPlayer>()->complete_action(
      "walking-customer-appeared");
  ASSERT_TRUE(
      screens().session_controller()->session().show_tutorial_action_for("walking-customer-has-bonus", guest));
  // The guest strolls on: the balloon follows without ever resting.
  PlayFor(1000);
  ASSERT_TRUE(Viewer()->is_shown("walking-customer-has-bonus"));

  ClickOnCustomer(*guest);
  EXPECT_TRUE(UpdatesUntil([&] { return Active() != "walking-customer-has-bonus"; }, 2 * seconds))
      << "taken back as the guest goes to the lounger, long before its 6 s";
  EXPECT_TRUE(UpdatesUntil([&] { return !Viewer()->is_shown("walking-customer-has-bonus"); }, 10 * seconds))
      << "its balloon flew off";
}

TEST_P(TutorialBalloons, TheDrinksHintLetsTheMouseGoOnceNobodyOrdersADrink) {
  GameDesktop* desktop = nullptr;
  const auto guest = GuestWithTheDrinksHint(desktop);
  ASSERT_NE(guest, nullptr);
  guest->leave();
  EXPECT_TRUE(UpdatesUntil([&] { return Active() != "building-items-appeared"; }, 2 * seconds));
  EXPECT_FALSE(Completed("building-items-appeared"));
  ClickOn({988, 30});
  EXPECT_NE(top<corva::tidewell::gui::GameBreakScreen>(), nullptr) << "the menu button answers again";
}

// A card over the level hides the balloon and holds it where it is, its
// lifetime with it; the card gone, it goes on.
TEST_P(TutorialBalloons, ATimedHintWaitsUnderTheBreakMenu) {
  GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  Tutorial().reset();
  ASSERT_TRUE(screens().session_controller()->session().show_tutorial_action("customer-take-cream"));
  const auto control = Viewer()->control("customer-take-cream");
  auto* hint = dynamic_cast<TutorialViewerControl*>(control.get());
  ASSERT_NE(hint, nullptr);
  PlayFor(300);
  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(FramesUntil([this] { return top<corva::tidewell::gui::GameBreakScreen>() != nullptr; }, 100));
  const Point held = BalloonBox(hint->balloon()).position();
  PlayFor(8000);
  EXPECT_FALSE(hint->is_visible()) << "nothing of it shows behind the card";
  EXPECT_EQ(BalloonBox(hint->balloon()).position(), held) << "it waits where it was";
  EXPECT_TRUE(Viewer()->is_shown("customer-take-cream")) << "longer than its 5 s";

  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(FramesUntil([this] { return top<corva::tidewell::gui::GameBreakScreen>() == nullptr; }, 100));
  PlayFor(100);
  EXPECT_TRUE(hint->is_visible());
  EXPECT_TRUE(UpdatesUntil([&] { return hint->balloon().arrived(); }, 10 * seconds)) << "it lands after all";
  EXPECT_TRUE(UpdatesUntil([&] { return Active().empty(); }, 6 * seconds)) << "and its lifetime runs on";
}

TEST_P(TutorialBalloons, TheNightsHintWaitsForTheTaskCardToClose) {
  ASSERT_TRUE(OpenLevelOf("driftwood-cove", 2));
  ASSERT_NE(top<corva::tidewell::gui::LevelTaskScreen>(), nullptr);
  const auto control = Viewer()->control("hidden-level-activated");
  auto* hint = dynamic_cast<TutorialViewerControl*>(control.get());
  ASSERT_NE(hint, nullptr) << "asked for as the night began";
  const Point held = BalloonBox(hint->balloon()).position();
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(hint->is_visible()) << "not behind the card";
  EXPECT_EQ(BalloonBox(hint->balloon()).position(), held);

  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(FramesUntil([this] { return top<corva::tidewell::gui::LevelTaskScreen>() == nullptr; }, 100));
  EXPECT_TRUE(UpdatesUntil([&] { return hint->is_visible() && hint->balloon().arrived(); }, 10 * seconds))
      << "it falls into place once the card has gone";
  EXPECT_TRUE(Viewer()->is_shown("hidden-level-activated"));
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, TutorialWithTheDrinksGame, ::testing::Values(Display::software),
                         screens_test::DisplayName);
INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, TutorialBalloons, ::testing::Values(Display::software),
                         screens_test::DisplayName);
INSTANTIATE_TEST_SUITE_P(BothPaths, TutorialDesktop, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);
INSTANTIATE_TEST_SUITE_P(BothPaths, LeaveQuestionOverTheFirstLevel,
                         ::testing::Values(Display::software, Display::direct3d), screens_test::DisplayName);

}  // namespace
