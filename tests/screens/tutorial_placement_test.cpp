// Every hint of both beaches' levels and of the perks card, brought as the
// game brings it on the real screens: its balloon lies wholly on the screen,
// and below the level's panel, at every update from its first frame until it
// rests; its arrow's tip then rests on what the hint is about (the guest, the
// guest's order balloon, the item button an order asks for, the money, the
// bonus slot, the litter, the bin, the shark, the finds, the magnifier, a
// perk's plus or switch, the stars, Play), the balloon's tail ends on that
// (an object as drawn) or on the arrow standing on it (or, where no arrow
// has room, the tail alone ends on it), and no perk's tooltip covers it.
// Two hints asked at one moment, on a day or at night, show one after the
// other in the tutorial document's order, while what they are about still
// holds; the goal comes first on a new player's first day, even when the
// first guest wears a badge. On both display paths, the hints of the first
// day, the perks card and the complete card leave what they point at and
// ask for in view, and the order balloons, the seller's bar and the
// counters. With CORAL_TUTORIAL_PICTURES=<folder> the frame of
// each resting hint is written there as "<place>-<hint>.png", to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/controls/SearchingMissionViewBase.hpp"
#include "gui/controls/SellerBusyBar.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialTrackingViewerControl.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/widget_tree.hpp"
#include "support/GoldenPicture.hpp"

namespace tutorial_placement {

using namespace corva::tidewell::gui;
namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;
using screens_test::Display;

constexpr int seconds = 50;  // updates of 20 ms
// How far the tail's tip may lie beyond the arrow's length from the arrow's
// tip: the arrow rests inside its subject, and the tail keeps off the frames
// of a walking figure.
constexpr int arrow_line_slack = 8;
// How many arrows' lengths off its subject the tail of a balloon at a fixed
// place may end, in line with the arrow.
constexpr int furthest_tail_arrows = 3;
const Box whole_screen{0, 0, 1024, 768};

Box BoxOf(const corva::kite::Control& control) { return {control.absolute_position(), control.dimensions()}; }

Box Joined(Box a, const Box& b) { return a.extend(b.position()).extend({b.right, b.bottom}); }

std::string Text(const Box& box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", " + std::to_string(box.right) + ", " +
         std::to_string(box.bottom) + ")";
}

// A hint of the table: how the game brings it, and what its arrow and its
// tail must lead to then (any one of them: a plus of the perks card).
struct Hint {
  std::string action;
  std::function<bool()> bring;
  std::function<std::vector<Box>()> subjects;
};

// The one thing there is, or none.
template <class Find>
std::function<std::vector<Box>()> One(Find find) {
  return [find]() -> std::vector<Box> {
    const std::optional<Box> found = find();
    return found ? std::vector<Box>{*found} : std::vector<Box>{};
  };
}

class TutorialPlacement : public screens_test::BothPathsTest {
 protected:
  // A hint the game brings of itself on the way (a guest getting up while
  // the seller fetches a drink) shows, now that none is lost, and would be
  // done before the test brings it: closed hints stay to be brought again.
  void ConfigureMore() override { Configure("tutorial", "profile_enabled=\"false\""); }

  core::Session& Session() const { return screens().session_controller()->session(); }
  core::TutorialManager& Tutorial() const { return Session().tutorial_manager(); }
  std::shared_ptr<TutorialViewerController> Viewer() const {
    return TutorialViewerController::installed_in(Tutorial());
  }
  std::string Active() const {
    const auto action = Tutorial().active_action();
    return action ? action->id() : "";
  }
  template <class T>
  T* Find() const {
    return screens_test::FindControl<T>(app->widgetManager->children);
  }

  // Asked for as the game asks, the hint open before taken down first.
  bool Ask(const std::string& action) {
    Tutorial().reset();
    return Session().show_tutorial_action(action);
  }
  bool AskFor(const std::string& action, const std::shared_ptr<logic::Obj>& object) {
    Tutorial().reset();
    return Session().show_tutorial_action_for(action, object);
  }
  // Hints asked before and still waiting for their turn are taken down as
  // they come.
  bool Heard(const logic::GameAction& action, const std::string& hint) {
    Tutorial().reset();
    game->add_action(action);
    return UpdatesUntil(
        [&] {
          if (!Active().empty() && Active() != hint) Tutorial().reset();
          return Viewer()->control(hint) != nullptr;
        },
        2 * seconds);
  }

  // The hint comes, those that come before it taken down as they come.
  bool Comes(const std::string& action) {
    return UpdatesUntil(
        [&] {
          if (!Active().empty() && Active() != action) Tutorial().reset();
          return Active() == action;
        },
        30 * seconds);
  }

  void ClickOn(Point at) {
    MoveMouse(at.x, at.y);
    app->UpdateAfter(20);
    Click(at.x, at.y);
    app->UpdateAfter(20);
  }

  static Point Middle(const Box& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

  // The game the take opened, if it did, played: the hint about the drink
  // waits for it.
  void PlayAnyMiniGame() {
    if (const MiniGameControl* game = Find<MiniGameControl>(); game && !game->is_finished())
      ClickOn(Middle(BoxOf(*game)));
  }
  static Box OnScreen(const corva::kite::Control& control, const Box& local) {
    const Point origin = control.absolute_position();
    return {local.left + origin.x, local.top + origin.y, local.right + origin.x, local.bottom + origin.y};
  }

  // The hint's balloon from its first frame to its rest: wholly in the room
  // at every update; then its arrow's tip on the subject.
  void ExpectPlaced(const Hint& hint, const Box& room, const std::string& place) {
    SCOPED_TRACE(place + ": " + hint.action);
    ASSERT_TRUE(hint.bring()) << "the game brought the hint";
    const std::shared_ptr<TutorialViewerControlBase> control = Viewer()->control(hint.action);
    ASSERT_NE(control, nullptr);
    const TutorialBalloon& balloon = control->balloon();
    for (int update = 0; !balloon.arrived(); ++update) {
      ASSERT_LT(update, 5 * seconds) << "it comes to rest";
      const Box shown = OnScreen(*control, balloon.balloon_box());
      ASSERT_TRUE(corva::math::lies_within(shown, room))
          << "update " << update << ": " << Text(shown) << " in " << Text(room);
      app->UpdateAfter(20);
    }
    WritePicture(place + "-" + hint.action);
    const Box rest = OnScreen(*control, balloon.balloon_box());
    EXPECT_TRUE(corva::math::lies_within(rest, room)) << Text(rest) << " in " << Text(room);
    const std::vector<Box> subjects = hint.subjects();
    ASSERT_FALSE(subjects.empty()) << "the hint is about something that shows";
    const std::optional<Point> tip = balloon.arrow_tip();
    const Point at = tip ? OnScreen(*control, {*tip, 1, 1}).position() : TailTip(*control);
    const auto pointed =
        std::find_if(subjects.begin(), subjects.end(), [at](const Box& box) { return box.contains(at); });
    ASSERT_NE(pointed, subjects.end()) << (tip ? "the arrow's tip (" : "the tail's tip (") << at.x << ", " << at.y
                                       << ") on " << Text(subjects.front());
    const Box body = OnScreen(*control, balloon.body_box());
    EXPECT_FALSE(corva::math::overlaps(body, *pointed)) << Text(body) << " covers " << Text(*pointed);
    if (!tip) return;
    if (const auto* tracking = dynamic_cast<const TutorialTrackingViewerControl*>(control.get())) {
      ExpectTailLeadsTo(*control, DrawnFigureOf(*tracking->object()), at, balloon.arrow_length() + arrow_line_slack);
    } else {
      ExpectTailLeadsTo(*control, *pointed, at, furthest_tail_arrows * balloon.arrow_length() + arrow_line_slack);
    }
  }

  // Where the balloon's tail ends, on the screen.
  static Point TailTip(const TutorialViewerControlBase& control) {
    const TutorialBalloon& balloon = control.balloon();
    return OnScreen(control, {balloon.balloon()->position() + -balloon.tail_vector(), 1, 1}).position();
  }

  // The tail ends on what the hint is about (an object as the player sees
  // it), or points at the arrow that stands on it, in line with it, that
  // far off at most.
  static void ExpectTailLeadsTo(const TutorialViewerControlBase& control, const Box& subject, const Point& arrow_tip,
                                int most_off) {
    const TutorialBalloon& balloon = control.balloon();
    const Point tip = TailTip(control);
    const int off = balloon.hangs_below() ? tip.y - arrow_tip.y : arrow_tip.y - tip.y;
    const bool at_the_arrow = std::abs(tip.x - arrow_tip.x) <= 1 && 0 <= off && off <= most_off;
    EXPECT_TRUE(subject.contains(tip) || at_the_arrow)
        << "the tail's tip (" << tip.x << ", " << tip.y << ") on " << Text(subject) << " or at the arrow at ("
        << arrow_tip.x << ", " << arrow_tip.y << ")";
  }

  // A character as drawn; anything else as its renderer or its picture
  // shows it.
  static Box DrawnFigureOf(const logic::Obj& object) {
    if (const auto common = subject_common_property(object))
      if (const auto& animation = common->animation_controller()) return animation->drawn_rect();
    if (const auto visual = item_visual_property(object)) return visual->bounds();
    return FigureOf(object);
  }

  // Its flight off stays in the room too, up to where it is gone.
  void ExpectFliesOffInside(const std::string& action, const Box& room) {
    const std::shared_ptr<TutorialViewerControlBase> control = Viewer()->control(action);
    ASSERT_NE(control, nullptr);
    Viewer()->hide(action);
    for (int update = 0; Viewer()->is_shown(action); ++update) {
      ASSERT_LT(update, 5 * seconds) << "it flies off";
      const Box shown = OnScreen(*control, control->balloon().balloon_box());
      ASSERT_TRUE(corva::math::lies_within(shown, room)) << action << " update " << update << ": " << Text(shown);
      app->UpdateAfter(20);
    }
  }

  void WritePicture(const std::string& name) {
    const char* folder = std::getenv("CORAL_TUTORIAL_PICTURES");
    if (folder == nullptr) return;
    PresentFrame();
    test_support::WritePng(std::string(folder) + "/" + name + ".png", PresentedFrame());
  }

  // ---- The resort levels ----

  Box SceneBelowThePanel() const {
    const Interface* panel = Find<Interface>();
    return {0, panel ? BoxOf(*panel).bottom : 0, 1024, 768};
  }
  static std::optional<Box> ShownBox(const corva::kite::Control* control) {
    return control != nullptr && control->is_visible() ? std::optional<Box>(BoxOf(*control)) : std::nullopt;
  }
  static Box FigureOf(const logic::Obj& object) { return obj_renderer(object).lock()->bounds(); }
  static std::optional<Box> OrderOf(const logic::Customer& customer) {
    const auto property = customer_common_property(customer);
    return property ? ShownBox(property->order_control().get()) : std::nullopt;
  }
  std::shared_ptr<logic::Customer> FirstWaiting() const {
    std::shared_ptr<logic::Customer> first;
    return game->customer_router().waiting_line(&first, 1) == 0 ? nullptr : first;
  }
  std::shared_ptr<logic::Customer> FirstOrdering() const {
    std::vector<std::shared_ptr<logic::Customer>> customers;
    game->customer_router().visitors_with_orders(customers);
    return customers.empty() ? nullptr : customers.front();
  }
  std::shared_ptr<logic::Building> Lounge() const {
    const auto lounges = game->buildings().of_kind(logic::building_lounge);
    return lounges.empty() ? nullptr : lounges.front();
  }

  // The guest orders what a building holds (water) or a request of that
  // item, as the level's orders come.
  logic::GameAction Orders(const std::string& item) const {
    logic::CustomerRequestTags tags;
    tags.add_tag(item);
    logic::CustomerOrder order(logic::order_kind_by_image);
    order.add_request(logic::CustomerRequest(tags));
    guest->set_order(order);
    return logic::make_game_action_customer_generate_order(guest);
  }

  HighlightBuildingsItemsRenderer* Highlight() const {
    RendererManager& renderers = desktop->renderer_manager();
    for (unsigned i = 0; i < renderers.count(); ++i)
      if (auto* found = dynamic_cast<HighlightBuildingsItemsRenderer*>(renderers.renderer(i).get())) return found;
    return nullptr;
  }
  // The item button the highlight rings.
  std::optional<Box> RingedButton() const {
    const HighlightBuildingsItemsRenderer* highlight = Highlight();
    const auto* selectors = Find<BuildingItemsSelectorManager>();
    if (highlight == nullptr || selectors == nullptr || highlight->positions().empty()) return std::nullopt;
    const Point ring = highlight->positions().front();
    for (const Box& button : selectors->button_boxes())
      if (button.contains({ring.x + 1, ring.y + 1})) return button;
    return std::nullopt;
  }

  std::shared_ptr<logic::Item> Litter() const {
    std::shared_ptr<logic::Item> last;
    for (const std::shared_ptr<logic::Item>& item : *desktop->item_system()) last = item;
    return last;
  }
  std::optional<Box> LitterAndBalloon() const {
    const auto litter = Litter();
    if (!litter) return std::nullopt;
    Box box = item_visual_property(*litter)->bounds();
    if (const std::optional<Box> balloon = ShownBox(desktop->items_balloon_controller().balloon_of(litter).get()))
      box = Joined(box, *balloon);
    return box;
  }

  // A guest who runs off the lounge at once, frightened: the lounge's trash
  // step follows in the same frame.
  logic::GameAction RunsOff(const std::shared_ptr<logic::SharkBonus>& shark, int orders_served) const {
    const auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
    if (shark) customer->set_shark(shark);
    customer->scare();
    return logic::make_game_action_customer_wants_to_leave(customer, Lounge(), Lounge(), orders_served, orders_served);
  }

  std::shared_ptr<logic::BonusBase> MoneyBonus() const {
    return std::make_shared<logic::IncMoneyBonus>(std::make_shared<logic::CustomerBonusProperty>(
        logic::bonus::bonus_inc_money, std::make_shared<logic::IncMoneyBonusParameters>(30.0f, 2.0f)));
  }

  // The first level of the beach, hint after hint as a new player meets
  // them: the guest, their seating, their orders, the drink fetched and
  // handed over, the cream, the money, another guest with a star, the
  // bonuses, the litter and the bin.
  void PlaceResortHints(const std::string& beach) {
    desktop = DesktopOfLevel(beach, 0);
    ASSERT_NE(desktop, nullptr);
    game = &desktop->game();
    const Box scene = SceneBelowThePanel();
    ASSERT_GT(scene.top, 0);
    Interface& panel = *Find<Interface>();
    const std::vector<Hint> hints = {
        {"walking-customer-appeared",
         [&] {
           const bool shown = UpdatesUntil([&] { return Viewer()->control("walking-customer-appeared") != nullptr; },
                                           60 * seconds);
           const auto* hint = dynamic_cast<TutorialTrackingViewerControl*>(
               Viewer()->control("walking-customer-appeared").get());
           guest = hint ? std::dynamic_pointer_cast<logic::Customer>(hint->object()) : nullptr;
           return shown && guest;
         },
         One([&] { return std::optional<Box>(DrawnFigureOf(*guest)); })},
        {"seller-welcome-complete",
         [&] {
           ClickOn(Middle(FigureOf(*guest)));
           return Active() == "seller-welcome-complete";
         },
         One([&] { return std::optional<Box>(DrawnFigureOf(*guest)); })},
        {"customer-request-cream",
         [&] {
           return UpdatesUntil([&] { return FirstOrdering() == guest; }, 60 * seconds) &&
                  Heard(Orders(logic::name_of(logic::item_cream)), "customer-request-cream");
         },
         One([&] { return OrderOf(*guest); })},
        {"customer-request-umbrella-open",
         [&] { return Heard(Orders(logic::name_of(logic::item_umbrella_open)), "customer-request-umbrella-open"); },
         One([&] { return OrderOf(*guest); })},
        {"customer-request-umbrella-close",
         [&] { return Heard(Orders(logic::name_of(logic::item_umbrella_close)), "customer-request-umbrella-close"); },
         One([&] { return OrderOf(*guest); })},
        {"building-items-appeared", [&] { return Heard(Orders("mineral-water"), "building-items-appeared"); },
         One([&] { return RingedButton(); })},
        {"seller-take-building-item",
         [&] { return HandsTheDrinkOver(); },
         One([&] { return OrderOf(*guest); })},
        {"customer-take-cream",
         [&] {
           const auto cream = std::make_shared<logic::Item>(logic::name_of(logic::item_cream));
           return Heard(logic::make_game_action_customer_took_item(guest, nullptr, cream), "customer-take-cream");
         },
         One([&] { return std::optional<Box>(DrawnFigureOf(*guest)); })},
        {"customer-left-lounge",
         [&] { return Heard(logic::make_game_action_customer_left_building(guest, Lounge()), "customer-left-lounge"); },
         One([&] { return std::optional<Box>(BoxOf(panel.money_background())); })},
        {"walking-customer-has-bonus",
         [&] {
           // It follows the first lesson, which the profile here does not keep.
           Session().current_profile()->find_property<core::TutorialPlayer>()->complete_action(
               "walking-customer-appeared");
           return UpdatesUntil([&] { return FirstWaiting() != nullptr; }, 60 * seconds) &&
                  AskFor("walking-customer-has-bonus", waiting = FirstWaiting());
         },
         One([&] { return std::optional<Box>(DrawnFigureOf(*waiting)); })},
        {"bonus-inc-money-activated",
         [&] {
           // The guest's balloon flies off following them.
           ExpectFliesOffInside("walking-customer-has-bonus", scene);
           return Heard(logic::make_game_action_bonus_appeared(MoneyBonus()), "bonus-inc-money-activated");
         },
         One([&] { return BonusSlot(panel); })},
        {"trash-appeared", [&] { return Heard(RunsOff(nullptr, 1), "trash-appeared"); },
         One([&] { return LitterAndBalloon(); })},
        {"seller-take-trash",
         [&] {
           // Where the robot cleans, the litter has no balloon to send the seller.
           const auto balloon = desktop->items_balloon_controller().balloon_of(Litter());
           if (!balloon) return Ask("seller-take-trash");
           balloon->click();
           return UpdatesUntil([&] { return Active() == "seller-take-trash"; }, 30 * seconds);
         },
         One([&] { return std::optional<Box>(Find<RecycleBinControl>()->bounds()); })},
    };
    for (const Hint& hint : hints) ExpectPlaced(hint, scene, beach);
    // The bonus slot shows the bonus of the moment; each kind's hint points at it.
    for (const char* action : {"bonus-seller-speed-activated", "bonus-shark-dont-scare-activated",
                               "bonus-rise-mood-activated", "bonus-freeze-mood-activated",
                               "bonus-disable-trash-activated"})
      ExpectPlaced({action, [&, action] { return Ask(action); }, One([&] { return BonusSlot(panel); })}, scene, beach);
    ExpectFliesOffInside("bonus-disable-trash-activated", scene);
  }

  // The ringed drink clicked, its game played: the hint to hand it over.
  bool HandsTheDrinkOver() {
    const std::optional<Box> button = RingedButton();
    if (!button) return false;
    ClickOn(Middle(*button));
    if (!Comes("seller-take-building-item")) return false;
    PlayAnyMiniGame();
    return true;
  }

  // The perks card of a new player whose decor earned stars to spend, opened
  // with the map's perks button; null when it never opens.
  PerksScreen* OpenPerksCardWithStars() {
    if (!NameNewPlayer()) return nullptr;
    auto& player = *Session().current_profile()->find_property<core::CampaignPlayer>();
    player.set_story_shown();
    Session().start_beach("driftwood-cove");
    player.add_decor_experience("driftwood-cove", 200);
    screens().session_controller()->change_screen(create_campaign_screen(screens()));
    if (!FramesUntil([&] { return (map = top<CampaignScreen>()) != nullptr; }, 100) || map->money() == nullptr)
      return nullptr;
    PlayFor(500);
    ClickOn(Middle(BoxOf(map->money()->perks_button())));
    PerksScreen* card = nullptr;
    return FramesUntil([&] { return (card = top<PerksScreen>()) != nullptr; }, 100) ? card : nullptr;
  }

  // The first day, its first guest waiting and the hint about them asked
  // and taken down: nothing shows, nothing waits.
  bool FirstDayWithAGuestWaiting() {
    desktop = DesktopOfLevel("driftwood-cove", 0);
    if (desktop == nullptr) return false;
    game = &desktop->game();
    if (!UpdatesUntil([&] { return Viewer()->control("walking-customer-appeared") != nullptr; }, 60 * seconds))
      return false;
    guest = FirstWaiting();
    Tutorial().reset();
    return guest != nullptr;
  }

  // The night, its finds' hint showing, the magnifier used and ready
  // again at once: its hint asked meanwhile.
  HintControl* NightWithTheMagnifiersHintWaiting() {
    if (!OpenLevelOf("driftwood-cove", 2)) return nullptr;
    Frame();
    Frame();
    Key(platform::VK_ESCAPE);
    if (!FramesUntil([this] { return top<LevelTaskScreen>() == nullptr; }, 100) ||
        !UpdatesUntil([&] { return Active() == "hidden-level-activated"; }, seconds))
      return nullptr;
    const InterfaceSearching* panel = Find<InterfaceSearching>();
    if (panel == nullptr) return nullptr;
    HintControl& magnifier = panel->hint_control();
    magnifier.set_recharge_time(0.1f);
    ClickOn(Middle(BoxOf(magnifier.button())));
    if (magnifier.is_charged() || !UpdatesUntil([&] { return magnifier.is_charged(); }, seconds)) return nullptr;
    return &magnifier;
  }

  static std::optional<Box> BonusSlot(const Interface& panel) {
    const std::optional<Box> slot = ShownBox(&panel.bonus_slot());
    const std::optional<Box> time = ShownBox(&panel.bonus_progress());
    return slot && time ? Joined(*slot, *time) : slot;
  }

  GameDesktop* desktop = nullptr;
  CampaignScreen* map = nullptr;
  logic::Game* game = nullptr;
  std::shared_ptr<logic::Customer> guest;
  std::shared_ptr<logic::Customer> waiting;
};

TEST_P(TutorialPlacement, TheHintsOfTheFirstBeachsFirstLevel) { PlaceResortHints("driftwood-cove"); }

TEST_P(TutorialPlacement, TheHintsOfTheSecondBeachsFirstLevel) { PlaceResortHints("lantern-bay"); }

// The shark's hints on the first beach's shark level: the dive where the
// shark went under, the fright at the shark that frightened the guest.
TEST_P(TutorialPlacement, TheSharksHints) {
  desktop = DesktopOfLevel("driftwood-cove", 4);
  ASSERT_NE(desktop, nullptr);
  game = &desktop->game();
  const Box scene = SceneBelowThePanel();
  const auto bonus = std::make_shared<logic::SharkBonus>();
  const Point dive{620, 150};
  const std::vector<Hint> hints = {
      {"shark-dived",
       [&] {
         Tutorial().reset();
         return Session().show_tutorial_action_at("shark-dived", dive);
       },
       One([&] { return std::optional<Box>(Box{dive, 1, 1}); })},
      {"customer-scared",
       [&] {
         game->attach(bonus);
         bonus->on_attach();
         game->add_action(logic::make_game_action_bonus_appeared(bonus));
         return UpdatesUntil([&] { return subject_common_property(*bonus->shark()) != nullptr; }, 30 * seconds) &&
                Heard(RunsOff(bonus, 0), "customer-scared");
       },
       One([&] { return std::optional<Box>(DrawnFigureOf(*bonus->shark())); })},
  };
  for (const Hint& hint : hints) ExpectPlaced(hint, scene, "driftwood-cove-sharks");
  ExpectFliesOffInside("customer-scared", scene);
}

// The night: the storm lantern to take first once the task card has gone,
// the finds along the top, the magnifier once it is ready.
TEST_P(TutorialPlacement, TheHintsOfTheNight) {
  ASSERT_TRUE(OpenLevelOf("driftwood-cove", 2));
  const InterfaceSearching* panel = Find<InterfaceSearching>();
  const GameDesktopSearching* night = Find<GameDesktopSearching>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(night, nullptr);
  const Box scene{0, std::max(BoxOf(panel->hint_control()).bottom, BoxOf(*panel->mission_view()).bottom), 1024, 768};
  const auto finds = One([&] { return std::optional<Box>(BoxOf(*panel->mission_view())); });
  const auto lantern = One([&] {
    return std::optional<Box>(item_visual_property(*night->items()->find("storm-lantern"))->bounds());
  });
  const std::vector<Hint> hints = {
      {"hidden-level-activated",
       [&] {
         Frame();
         Frame();
         Key(platform::VK_ESCAPE);
         return FramesUntil([this] { return top<LevelTaskScreen>() == nullptr; }, 100) &&
                Viewer()->control("hidden-level-activated") != nullptr;
       },
       lantern},
      {"hint-activated", [&] { return Ask("hint-activated"); }, finds},
      {"hint-charged", [&] { return Ask("hint-charged"); },
       One([&] { return std::optional<Box>(BoxOf(panel->hint_control())); })},
  };
  for (const Hint& hint : hints) ExpectPlaced(hint, scene, "driftwood-cove-night");
  ExpectFliesOffInside("hint-charged", scene);
}

// The magnifier used and ready again while the finds' hint shows: its
// hint waits for that one to go, and comes while the magnifier is ready;
// used again meanwhile, it does not come late.
TEST_P(TutorialPlacement, AtNightTheMagnifiersHintComesAfterTheFindsHint) {
  HintControl* magnifier = NightWithTheMagnifiersHintWaiting();
  ASSERT_NE(magnifier, nullptr);
  EXPECT_EQ(Active(), "hidden-level-activated");
  EXPECT_EQ(Viewer()->control("hint-charged"), nullptr) << "the magnifier's waits";
  ASSERT_TRUE(UpdatesUntil([&] { return Active() != "hidden-level-activated"; }, 10 * seconds));
  EXPECT_EQ(Active(), "hint-charged");
}

TEST_P(TutorialPlacement, AtNightTheMagnifiersHintDoesNotComeLateOnceUsedAgain) {
  HintControl* magnifier = NightWithTheMagnifiersHintWaiting();
  ASSERT_NE(magnifier, nullptr);
  magnifier->set_recharge_time(60);
  ClickOn(Middle(BoxOf(magnifier->button())));
  ASSERT_FALSE(magnifier->is_charged());
  bool shown = false;
  UpdatesUntil(
      [&] {
        shown = shown || Active() == "hint-charged";
        return false;
      },
      10 * seconds);
  EXPECT_NE(Active(), "hidden-level-activated") << "the finds' hint has gone";
  EXPECT_FALSE(shown);
}

// The perks card of a player with stars to spend: a plus, a switch, the
// stars, Play. A balloon that cannot point at them from the card leaving the
// prices free stands past its edge. A perk's tooltip shown while a balloon
// rests keeps off it.
TEST_P(TutorialPlacement, TheHintsOfThePerksCard) {
  PerksScreen* card = OpenPerksCardWithStars();
  ASSERT_NE(card, nullptr);
  const Box room = whole_screen;
  // The part of every view that has one.
  const auto parts = [card](const std::function<const corva::kite::Control*(const PerkViewBase&)>& part) {
    return [card, part] {
      std::vector<Box> shown;
      for (const auto& view : card->perk_views())
        if (const corva::kite::Control* found = part(*view)) shown.push_back(BoxOf(*found));
      return shown;
    };
  };
  const auto plus = parts([](const PerkViewBase& view) -> const corva::kite::Control* {
    const auto* slider = dynamic_cast<const PerkSliderView*>(&view);
    return slider ? &slider->plus_button() : nullptr;
  });
  const auto switch_button = parts([](const PerkViewBase& view) -> const corva::kite::Control* {
    const auto* button = dynamic_cast<const PerkButtonView*>(&view);
    return button ? &button->check_button() : nullptr;
  });
  const auto play = One([card] { return std::optional<Box>(BoxOf(card->play_button())); });
  const std::vector<Hint> hints = {
      {"perks-screen-activated",
       [&] {
         return UpdatesUntil([&] { return Viewer()->control("perks-screen-activated") != nullptr; }, 2 * seconds);
       },
       plus},
      {"perks-screen-activated-switch", [&] { return Ask("perks-screen-activated-switch"); }, switch_button},
      {"perks-screen-activated-saving", [&] { return Ask("perks-screen-activated-saving"); },
       One([card] { return std::optional<Box>(BoxOf(card->experience())); })},
      {"perk-increased", [&] { return Ask("perk-increased"); }, play},
      {"perk-increased-all-spent", [&] { return Ask("perk-increased-all-spent"); }, play},
  };
  for (const Hint& hint : hints) ExpectPlaced(hint, room, "perks");

  const Box balloon = OnScreen(*Viewer()->control("perk-increased-all-spent"),
                               Viewer()->control("perk-increased-all-spent")->balloon().balloon_box());
  int shown = 0;
  for (const auto& view : card->perk_views()) {
    const Box offered = BoxOf(*view);
    constexpr std::uint32_t hover = 0x02A1;
    app->Send(hover, 0, platform::make_lparam(Middle(offered).x, Middle(offered).y));
    app->UpdateAfter(20);
    Kite::Widget* popup = app->widgetManager->popupWidget;
    const corva::kite::Control* tooltip = popup ? corva::kite::Control::control_of_widget(popup) : nullptr;
    if (tooltip == nullptr) continue;
    ++shown;
    EXPECT_FALSE(corva::math::overlaps(BoxOf(*tooltip), balloon)) << Text(BoxOf(*tooltip));
    WritePicture("perks-tooltip-" + std::to_string(shown));
  }
  EXPECT_GT(shown, 0) << "the perks offer their tooltips";
}

// Two hints asked at one moment, the litter's before the money's: the
// money's shows first, as the tutorial's document gives them, and the
// litter's once it has gone, while the litter still lies; then the
// frightened guest's.
TEST_P(TutorialPlacement, TwoHintsAskedAtOnceShowOneAfterTheOtherInTheDocumentsOrder) {
  ASSERT_TRUE(FirstDayWithAGuestWaiting());
  game->add_action(RunsOff(nullptr, 1));
  game->add_action(logic::make_game_action_customer_left_building(guest, Lounge()));
  app->UpdateAfter(20);
  EXPECT_EQ(Active(), "customer-left-lounge");
  EXPECT_EQ(Viewer()->control("trash-appeared"), nullptr) << "the litter's waits";
  ASSERT_TRUE(UpdatesUntil([&] { return Active() != "customer-left-lounge"; }, 10 * seconds));
  EXPECT_EQ(Active(), "trash-appeared") << "next in the document, its litter still lying";
  const auto litter_hint = Viewer()->control("trash-appeared");
  ASSERT_NE(litter_hint, nullptr);
  EXPECT_TRUE(UpdatesUntil([&] { return litter_hint->balloon().arrived() && litter_hint->is_visible(); }, 2 * seconds));
  desktop->items_balloon_controller().balloon_of(Litter())->click();
  EXPECT_TRUE(UpdatesUntil([&] { return Active() == "customer-scared"; }, 2 * seconds)) << "and the last one";
}

// The litter taken away while the money's hint shows: the litter's hint,
// asked meanwhile, is not shown late, and the next one waiting comes.
TEST_P(TutorialPlacement, AHintWhoseLitterIsGoneIsNotShownLate) {
  ASSERT_TRUE(FirstDayWithAGuestWaiting());
  game->add_action(logic::make_game_action_customer_left_building(guest, Lounge()));
  game->add_action(RunsOff(nullptr, 1));
  app->UpdateAfter(20);
  ASSERT_EQ(Active(), "customer-left-lounge");
  desktop->item_system()->remove(Litter());
  bool litter_hint_shown = false;
  const bool next = UpdatesUntil(
      [&] {
        litter_hint_shown = litter_hint_shown || Active() == "trash-appeared";
        return Active() == "customer-scared";
      },
      10 * seconds);
  EXPECT_TRUE(next);
  EXPECT_FALSE(litter_hint_shown);
}

// The money's hint asked while another shows: it points at the money, which
// stays, so it comes once that one has gone, though its guest has left the
// beach meanwhile.
TEST_P(TutorialPlacement, TheMoneysHintComesAfterAnotherThoughItsGuestHasGone) {
  ASSERT_TRUE(FirstDayWithAGuestWaiting());
  ASSERT_TRUE(Session().show_tutorial_action("customer-take-cream"));
  game->add_action(logic::make_game_action_customer_left_building(guest, Lounge()));
  app->UpdateAfter(20);
  ASSERT_EQ(Active(), "customer-take-cream");
  guest->detach();
  EXPECT_TRUE(UpdatesUntil([&] { return Active() == "customer-left-lounge"; }, 10 * seconds));
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, TutorialPlacement, ::testing::Values(Display::software),
                         screens_test::DisplayName);

// What a hint's balloon must leave in view once it rests: what it points
// at and what it asks the player to click, watch or read; and, where given,
// what its arrow and tail must lead to (any one of them).
struct LeftClear {
  std::string action;
  std::function<bool()> bring;
  std::function<std::vector<Box>()> in_view;
  std::function<std::vector<Box>()> leads_to = {};
};

// Each hint brought on the real screens as the game brings it: from its
// first frame, as it comes in, until two seconds after it rests, it hides
// none of what it must leave in view (the guest to click, the order balloon
// to click, the item button, the bar over the seller, the litter's balloon,
// the bin, OK, Play and the prices of the perks card, the complete card's
// title, results, task and Continue), nor, over a level, any order balloon
// with its patience bar, any litter's balloon, the seller's bar or the
// panel's money and task, nor, on the perks card, the map's money, stars
// and day; on both display paths. The money's hint and the cards' balloons
// lead with arrow and tail to what they point at (the money, a plus, Play,
// Continue).
class TutorialLeavesClear : public TutorialPlacement {
 protected:
  void ExpectLeftClear(const LeftClear& hint, const std::string& place) {
    SCOPED_TRACE(place + ": " + hint.action);
    ASSERT_TRUE(hint.bring()) << "the game brought the hint";
    const std::shared_ptr<TutorialViewerControlBase> control = Viewer()->control(hint.action);
    ASSERT_NE(control, nullptr);
    const TutorialBalloon& balloon = control->balloon();
    const auto hides_nothing = [&](const std::string& when) {
      const Box body = OnScreen(*control, balloon.body_box());
      for (const Box& kept : hint.in_view())
        if (corva::math::overlaps(body, kept)) {
          ADD_FAILURE() << when << ": " << Text(body) << " hides " << Text(kept);
          return false;
        }
      return true;
    };
    for (int update = 0; !balloon.arrived(); ++update) {
      ASSERT_LT(update, 5 * seconds) << "it comes to rest";
      if (!hides_nothing("flying in, update " + std::to_string(update))) return;
      app->UpdateAfter(20);
    }
    WritePicture(place + "-clear-" + hint.action);
    if (hint.leads_to) ExpectLeadsTo(*control, hint.leads_to());
    for (int update = 0; update < 2 * seconds && Viewer()->control(hint.action) == control; ++update) {
      if (!hides_nothing("resting, update " + std::to_string(update))) return;
      app->UpdateAfter(20);
    }
  }

  // The arrow's tip on one of the subjects, the tail on it or in line with
  // the arrow; where no arrow has room by it, the tail on it.
  void ExpectLeadsTo(const TutorialViewerControlBase& control, const std::vector<Box>& subjects) {
    const std::optional<Point> tip = control.balloon().arrow_tip();
    const Point at = tip ? OnScreen(control, {*tip, 1, 1}).position() : TailTip(control);
    const auto pointed =
        std::find_if(subjects.begin(), subjects.end(), [at](const Box& box) { return box.contains(at); });
    ASSERT_NE(pointed, subjects.end()) << (tip ? "the arrow's tip (" : "the tail's tip (") << at.x << ", " << at.y
                                       << ")";
    if (!tip) return;
    ExpectTailLeadsTo(control, *pointed, at, furthest_tail_arrows * control.balloon().arrow_length() + arrow_line_slack);
  }

  // The guest the goal's hint points at.
  bool GoalShowsForAGuest() {
    if (!UpdatesUntil([&] { return Viewer()->control("walking-customer-appeared") != nullptr; }, 60 * seconds))
      return false;
    const auto* hint =
        dynamic_cast<TutorialTrackingViewerControl*>(Viewer()->control("walking-customer-appeared").get());
    guest = hint ? std::dynamic_pointer_cast<logic::Customer>(hint->object()) : nullptr;
    return guest != nullptr;
  }

  // That guest clicked, seated, waiting for an order.
  bool SeatGuest() {
    ClickOn(Middle(FigureOf(*guest)));
    return UpdatesUntil([&] { return FirstOrdering() == guest; }, 60 * seconds);
  }

  // The order balloon clicked, as the player hands over what the seller
  // holds or sends him to rub in the cream; hints that come meanwhile are
  // taken down as they come.
  bool ClickOrderThen(const std::string& action) {
    const std::optional<Box> order = OrderOf(*guest);
    if (!order) return false;
    ClickOn(Middle(*order));
    return Comes(action);
  }


  static std::vector<Box> Shown(const std::optional<Box>& box) {
    return box ? std::vector<Box>{*box} : std::vector<Box>{};
  }

  // The boxes, with what no hint over the level may hide: every order
  // balloon with its patience bar, the balloons over litter, the bar over
  // the busy seller, the panel's money and its task.
  std::function<std::vector<Box>()> OverTheLevel(std::function<std::vector<Box>()> own) const {
    return [this, own] {
      std::vector<Box> kept = own();
      std::vector<std::shared_ptr<logic::Customer>> ordering;
      game->customer_router().visitors_with_orders(ordering);
      for (const std::shared_ptr<logic::Customer>& customer : ordering)
        if (const std::optional<Box> order = OrderWithBar(*customer)) kept.push_back(*order);
      for (const std::shared_ptr<logic::Item>& litter : *desktop->item_system())
        if (const std::optional<Box> balloon = ShownBox(desktop->items_balloon_controller().balloon_of(litter).get()))
          kept.push_back(*balloon);
      if (const SellerBusyBar* bar = desktop->seller_busy_bar(); bar && bar->bar().is_visible())
        kept.push_back(BoxOf(bar->bar()));
      const Interface& panel = *Find<Interface>();
      kept.push_back(BoxOf(panel.money_background()));
      if (const std::shared_ptr<MissionViewBase> task = panel.mission_view())
        for (Kite::Widget* child : task->widget().children)
          if (const auto* tile = corva::kite::Control::control_of_widget(child); tile && tile->is_visible())
            kept.push_back(BoxOf(*tile));
      return kept;
    };
  }

  static std::optional<Box> OrderWithBar(const logic::Customer& customer) {
    const auto property = customer_common_property(customer);
    const CustomerOrderControl* order = property ? property->order_control().get() : nullptr;
    if (order == nullptr || !order->is_visible()) return std::nullopt;
    Box box = BoxOf(*order);
    if (order->waiting_progress().is_visible() && order->waiting_progress().parent() != nullptr)
      box = Joined(box, BoxOf(order->waiting_progress()));
    return box;
  }

  // The map's money, stars and day round the perks card.
  std::vector<Box> MapCounters() const { return {BoxOf(*map->money())}; }

  LevelStatistics gold_day;
};

// The first day as a new player meets it: the goal on the first guest, the
// drink, the money, the litter and the bin; then the next guest's cream and
// the bar over the seller rubbing it in.
TEST_P(TutorialLeavesClear, TheFirstDaysHints) {
  desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  game = &desktop->game();
  const auto figure = [&] { return std::vector<Box>{DrawnFigureOf(*guest)}; };
  const auto order = [&] { return Shown(OrderWithBar(*guest)); };
  const std::vector<LeftClear> hints = {
      {"walking-customer-appeared", [&] { return GoalShowsForAGuest(); }, OverTheLevel(figure)},
      {"building-items-appeared",
       [&] { return SeatGuest() && Heard(Orders("mineral-water"), "building-items-appeared"); },
       OverTheLevel([&] { return Shown(RingedButton()); })},
      {"seller-take-building-item", [&] { return HandsTheDrinkOver(); }, OverTheLevel(order)},
      {"customer-left-lounge", [&] { return ClickOrderThen("customer-left-lounge"); },
       OverTheLevel([] { return std::vector<Box>{}; }),
       [&] { return std::vector<Box>{BoxOf(Find<Interface>()->money_background())}; }},
      {"trash-appeared", [&] { return Heard(RunsOff(nullptr, 1), "trash-appeared"); },
       OverTheLevel([&] { return Shown(ShownBox(desktop->items_balloon_controller().balloon_of(Litter()).get())); })},
      {"seller-take-trash",
       [&] {
         desktop->items_balloon_controller().balloon_of(Litter())->click();
         return Comes("seller-take-trash");
       },
       OverTheLevel([&] { return std::vector<Box>{Find<RecycleBinControl>()->bounds()}; })},
      {"customer-request-cream",
       [&] {
         Tutorial().reset();
         return GoalShowsForAGuest() && SeatGuest() &&
                Heard(Orders(logic::name_of(logic::item_cream)), "customer-request-cream");
       },
       OverTheLevel(order)},
      {"customer-take-cream", [&] { return ClickOrderThen("customer-take-cream"); },
       OverTheLevel([&] {
         std::vector<Box> kept = figure();
         kept.push_back(BoxOf(desktop->seller_busy_bar()->bar()));
         return kept;
       })},
  };
  for (const LeftClear& hint : hints) ExpectLeftClear(hint, "driftwood-cove");
}

// The card's first hint, and those after a purchase: the map's counters
// round the card stay in view as well.
TEST_P(TutorialLeavesClear, ThePerksCardsHints) {
  PerksScreen* card = OpenPerksCardWithStars();
  ASSERT_NE(card, nullptr);
  const auto buttons_and_prices = [&card] {
    std::vector<Box> kept{BoxOf(card->ok_button()), BoxOf(card->play_button()), BoxOf(card->experience())};
    for (const auto& view : card->perk_views())
      if (view->price_label().is_visible()) kept.push_back(BoxOf(view->price_label()));
    return kept;
  };
  const auto and_counters = [&] {
    std::vector<Box> kept = buttons_and_prices();
    for (const Box& counter : MapCounters()) kept.push_back(counter);
    return kept;
  };
  const auto pluses = [&card] {
    std::vector<Box> shown;
    for (const auto& view : card->perk_views())
      if (const auto* slider = dynamic_cast<const PerkSliderView*>(view.get())) shown.push_back(BoxOf(slider->plus_button()));
    return shown;
  };
  const auto play = [&card] { return std::vector<Box>{BoxOf(card->play_button())}; };
  const std::vector<LeftClear> hints = {
      {"perks-screen-activated",
       [&] {
         return UpdatesUntil([&] { return Viewer()->control("perks-screen-activated") != nullptr; }, 2 * seconds);
       },
       and_counters, pluses},
      {"perk-increased", [&] { return Ask("perk-increased"); }, and_counters, play},
      {"perk-increased-all-spent", [&] { return Ask("perk-increased-all-spent"); }, and_counters, play},
  };
  for (const LeftClear& hint : hints) ExpectLeftClear(hint, "perks");
}

TEST_P(TutorialLeavesClear, TheCompleteCardsHint) {
  ASSERT_TRUE(NameNewPlayer());
  gold_day.start_money = 0;
  gold_day.final_money = 120;
  gold_day.final_experience = 70;
  gold_day.time = 100;
  gold_day.gold_time = 120;
  auto mission = std::make_shared<logic::MoneyMission>(95);
  mission->add_money(120);
  screens().session_controller()->show_modal(create_level_complete_screen(screens(), gold_day, mission));
  LevelCompleteScreen* card = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (card = top<LevelCompleteScreen>()) != nullptr; }, 100));
  ExpectLeftClear({"level-complete-activated",
                   [&] {
                     return UpdatesUntil(
                         [&] { return Viewer()->control("level-complete-activated") != nullptr; }, 10 * seconds);
                   },
                   [&card] {
                     // The title, the result column and the green band of
                     // the card's picture round the task.
                     const Point origin = card->control().absolute_position();
                     return std::vector<Box>{BoxOf(card->ok_button()),
                                             {origin.x + 200, origin.y + 34, origin.x + 520, origin.y + 74},
                                             {origin.x + 48, origin.y + 90, origin.x + 610, origin.y + 356},
                                             {origin.x + 32, origin.y + 376, origin.x + 684, origin.y + 480}};
                   },
                   [&card] { return std::vector<Box>{BoxOf(card->ok_button())}; }},
                  "complete");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TutorialLeavesClear, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

// A new player's first day as the tutorial records it, whose first guests
// wear a badge: the goal is the first balloon, on the first guest while
// they wait to be clicked; the badge's hint comes only once the goal's
// lesson is done, about another guest with a badge.
class TutorialOrder : public TutorialPlacement {
 protected:
  void ConfigureMore() override {}

  // Every guest who comes wears a badge until the second has come.
  void BadgesOnTheFirstTwoGuests() {
    logic::GameParameters parameters = game->parameters();
    parameters.customer_bonus_probability = 1;
    game->set_parameters(parameters);
  }
  void NoMoreBadges() {
    logic::GameParameters parameters = game->parameters();
    parameters.customer_bonus_probability = 0;
    game->set_parameters(parameters);
  }
  static bool WearsBadge(const logic::Customer& customer) {
    return logic::property<logic::CustomerBonusProperty>(customer) != nullptr;
  }
};

TEST_P(TutorialOrder, TheGoalComesFirstWhenTheFirstGuestWearsABadge) {
  desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  game = &desktop->game();
  BadgesOnTheFirstTwoGuests();
  ASSERT_TRUE(UpdatesUntil([&] { return !Active().empty(); }, 60 * seconds));
  ASSERT_EQ(Active(), "walking-customer-appeared") << "the first balloon";
  const auto* goal =
      dynamic_cast<TutorialTrackingViewerControl*>(Viewer()->control("walking-customer-appeared").get());
  ASSERT_NE(goal, nullptr);
  guest = std::dynamic_pointer_cast<logic::Customer>(goal->object());
  ASSERT_NE(guest, nullptr);
  EXPECT_TRUE(WearsBadge(*guest));
  EXPECT_EQ(FirstWaiting(), guest) << "on the guest waiting to be clicked";

  ASSERT_TRUE(UpdatesUntil([&] { return goal->balloon().arrived(); }, 5 * seconds));
  ClickOn(Middle(FigureOf(*guest)));
  EXPECT_NE(Active(), "walking-customer-appeared") << "done once a guest is clicked";
  std::shared_ptr<logic::Customer> second;
  ASSERT_TRUE(UpdatesUntil(
      [&] {
        if (const auto waiting = FirstWaiting(); waiting && waiting != guest && !second) {
          second = waiting;
          NoMoreBadges();
        }
        // The player does what the hints between ask.
        if (!Active().empty() && Active() != "walking-customer-has-bonus") Tutorial().reset();
        return Active() == "walking-customer-has-bonus";
      },
      60 * seconds))
      << "the badge's hint follows";
  const auto* badge =
      dynamic_cast<TutorialTrackingViewerControl*>(Viewer()->control("walking-customer-has-bonus").get());
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->object(), second);
  EXPECT_TRUE(second && WearsBadge(*second));
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, TutorialOrder, ::testing::Values(Display::software),
                         screens_test::DisplayName);

}  // namespace tutorial_placement
