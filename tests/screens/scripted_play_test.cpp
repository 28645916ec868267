// The first level of the first beach played from a fresh profile, on the
// software display and on the 3-D path, each in a process of its own: the
// game's state is written as a trace, and both paths must give the same
// trace, tests/screens/golden/<name>.txt, as every run must.
//
// The scripted play clicks at fixed updates, listed in
// tests/screens/golden/first_level_script.txt ("<update> <move>" a line);
// each click finds its target (a waiting customer, an order balloon, the
// button of a building's item, the recycle bin, a trash balloon) in the
// game's state at that update. When
// updating the goldens, the software run writes the script anew: every
// half second it makes the first move that is possible then.
//
// After an intended change, regenerate the script, the traces and the
// pictures, the software run first, and look at them:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R "ScriptedPlay.*Software"
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R "ScriptedPlay.*Direct3D"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/math/Point2.hpp"
#include "engine/Widget.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/visitors.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell;

using screens_test::Display;
using screens_test::Visitors;

// The main menu's Play button in the packed skin.
constexpr int play_button_x = 552;
constexpr int play_button_y = 338;
constexpr int update_ms = 20;
constexpr int updates_a_second = 1000 / update_ms;
// How often the script's writer looks for a move: every half second.
constexpr int glance_updates = 25;

std::string GoldenTextPath(const std::string& name) {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/screens/golden" / (name + ".txt")).string();
}

// The clicks of the script: the waiting customer to seat, the order balloon
// to answer with what the seller carries, the button of the item the first
// shown order wants when the seller lacks it, the recycle bin to empty his
// hands of trash, the trash balloon to clean.
enum class Move { seat, order, fetch, recycle, trash };

const std::map<std::string, Move> move_names = {{"seat", Move::seat},
                                                {"order", Move::order},
                                                {"fetch", Move::fetch},
                                                {"recycle", Move::recycle},
                                                {"trash", Move::trash}};

std::string NameOf(Move move) {
  for (const auto& [name, value] : move_names)
    if (value == move) return name;
  return "?";
}

class ScriptedPlay : public screens_test::BothPathsTest {
 protected:
  void TearDown() override { visitors.reset(); }

  // A fresh player named, then Play, until the first level has started.
  void StartTheFirstLevel() {
    ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 400));
    for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    Key(platform::VK_RETURN);
    ASSERT_TRUE(FramesUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 100));
    Frame();
    Frame();
    Click(play_button_x, play_button_y);
    ASSERT_TRUE(FramesUntil([&] { return (level = top<gui::GameScreen>()) != nullptr && level->is_level_started(); }, 400));
    desktop = dynamic_cast<gui::GameDesktop*>(level->desktop());
    ASSERT_NE(desktop, nullptr);
    visitors = std::make_shared<Visitors>();
    desktop->add_listener(visitors);
  }

  int Money() const {
    return screens().session_controller()->session().current_profile()->find_property<core::CampaignPlayer>()->money();
  }
  std::string Result() const {
    if (top<gui::LevelCompleteScreen>()) return "level complete";
    if (top<gui::LevelFailedScreen>()) return "level failed";
    return desktop->mission()->is_completed() ? "mission complete" : "mission open";
  }
  bool LevelIsOver() const { return top<gui::LevelCompleteScreen>() || top<gui::LevelFailedScreen>(); }

  // The money, the served count and the mission's state.
  std::string Totals() const {
    std::ostringstream line;
    line << "money " << Money() << " served " << visitors->served << " " << Result();
    return line.str();
  }
  // The totals with the customers on the beach: their rounded positions,
  // seats and orders.
  std::string StateLine() const {
    std::ostringstream line;
    line << Totals() << " |";
    logic::CustomerRouter& router = desktop->game().customer_router();
    for (const auto& customer : visitors->customers) {
      if (customer->has_left()) continue;
      line << " " << customer->serial() << ":" << static_cast<int>(customer->kind()) << "@"
           << std::lround(customer->position().x) << "," << std::lround(customer->position().y)
           << (router.lounge_of(customer) ? " seated" : "") << " orders " << customer->order().unserved_count();
    }
    return line.str();
  }

  // The software run writes the text when the goldens are updated; every
  // other run, on either path, must give the same text.
  void ExpectGoldenText(const std::string& name, const std::string& text) {
    const std::string path = GoldenTextPath(name);
    if (test_support::UpdatingGolden() && Software()) {
      test_support::write_file(path, text);
      return;
    }
    EXPECT_EQ(text, test_support::read_file(path))
        << "differs from " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
  }
  void CheckPicture(const std::string& name) {
    EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
  }

  // Each move finds its target in the game's state at the moment of the click.
  using Point = corva::math::Point2<int>;

  static Point MiddleOf(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    return {at.x + size.width / 2, at.y + size.height / 2};
  }
  static std::optional<Point> MiddleOf(const logic::Obj& object) {
    const auto renderer = gui::obj_renderer(object).lock();
    if (!renderer) return std::nullopt;
    const auto bounds = renderer->bounds();
    return Point{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }
  const logic::Seller& seller() const { return *desktop->game().seller(); }
  bool SellerIsIdle() const { return gui::subject_trajectory_controller(seller())->targets_empty(); }
  bool SellerCarries(const std::string& name) const { return seller().items().find(name) != nullptr; }
  // A lounge free and the cloakroom unused: a click seats.
  bool CanSeat() const {
    logic::CustomerRouter& router = desktop->game().customer_router();
    return router.has_free_lounge() && router.followers_of_kind_count(logic::building_cloakroom) == 0 &&
           router.visitors_of_kind_count(logic::building_cloakroom) == 0;
  }
  // The waiting customer nearest the cloakroom: the shortest walk to a lounge.
  std::optional<Point> WaitingCustomer() const {
    if (!CanSeat()) return std::nullopt;
    const auto cloakrooms = desktop->game().buildings().of_kind(logic::building_cloakroom);
    if (cloakrooms.empty()) return std::nullopt;
    const auto cloakroom = cloakrooms.front()->position();
    std::optional<Point> nearest;
    float nearest_distance = 0;
    for (const auto& customer : visitors->customers) {
      const auto selector = gui::obj_selector_property(*customer);
      if (customer->has_left() || !selector || !selector->is_selectable()) continue;
      if (desktop->game().customer_router().lounge_of(customer)) continue;
      const std::optional<Point> middle = MiddleOf(*customer);
      if (!middle || middle->x < 40 || middle->x > 984) continue;
      const float distance = std::hypot(customer->position().x - cloakroom.x, customer->position().y - cloakroom.y);
      if (!nearest || distance < nearest_distance) {
        nearest = middle;
        nearest_distance = distance;
      }
    }
    return nearest;
  }
  // The first order shown whose item the seller carries.
  std::shared_ptr<logic::Customer> ShownOrder() const {
    for (const auto& customer : visitors->customers) {
      if (customer->has_left() || customer->order().unserved_count() == 0) continue;
      const auto common = gui::customer_common_property(*customer);
      if (!common || !common->order_control() || !common->order_control()->is_visible()) continue;
      if (SellerCarries(customer->order().wanted_tag())) return customer;
    }
    return nullptr;
  }
  // The first order shown, whatever the seller carries.
  std::shared_ptr<logic::Customer> FirstShownOrder() const {
    for (const auto& customer : visitors->customers) {
      if (customer->has_left() || customer->order().unserved_count() == 0) continue;
      const auto common = gui::customer_common_property(*customer);
      if (common && common->order_control() && common->order_control()->is_visible()) return customer;
    }
    return nullptr;
  }
  const gui::BuildingItemsSelectorManager* ItemSelectors() const {
    for (Kite::Widget* widget : desktop->widget().children)
      if (const auto* manager =
              dynamic_cast<const gui::BuildingItemsSelectorManager*>(corva::kite::Control::control_of_widget(widget)))
        return manager;
    return nullptr;
  }
  // The middle of the button of the item the first shown order wants (by its
  // id, the goods of a shop, or its name), when the seller lacks it.
  std::optional<Point> ItemButton() const {
    const auto customer = FirstShownOrder();
    const gui::BuildingItemsSelectorManager* selectors = ItemSelectors();
    if (!customer || !selectors || SellerCarries(customer->order().wanted_tag())) return std::nullopt;
    const logic::CustomerRequest* request = customer->order().first_request();
    const std::string id = request ? request->requirement().item_id() : std::string();
    const auto place = selectors->find_item_button_position(id.empty() ? customer->order().wanted_tag() : id);
    if (!place) return std::nullopt;
    for (Kite::Widget* widget : selectors->widget().children) {
      const corva::kite::Control* button = corva::kite::Control::control_of_widget(widget);
      if (button && button->position() == *place) return MiddleOf(*button);
    }
    return std::nullopt;
  }
  std::optional<Point> OrderBalloon() const {
    const auto customer = ShownOrder();
    if (!customer) return std::nullopt;
    return MiddleOf(*gui::customer_common_property(*customer)->order_control());
  }
  std::optional<Point> RecycleBin() const {
    if (!SellerCarries(logic::name_of(logic::item_trash))) return std::nullopt;
    for (unsigned i = 0; i < desktop->renderer_manager().count(); ++i)
      if (const auto bin = std::dynamic_pointer_cast<gui::RecycleBinControl>(desktop->renderer_manager().renderer(i)))
        return MiddleOf(static_cast<const corva::kite::Control&>(*bin));
    return std::nullopt;
  }
  std::optional<Point> TrashBalloon() const {
    const logic::ItemSystem& litter = *desktop->item_system();
    for (unsigned i = 0; i < litter.size(); ++i)
      if (const auto balloon = desktop->items_balloon_controller().balloon_of(litter.begin()[i]))
        if (balloon->is_visible()) return MiddleOf(*balloon);
    return std::nullopt;
  }
  std::optional<Point> TargetOf(Move move) const {
    if (move != Move::seat && !SellerIsIdle()) return std::nullopt;
    switch (move) {
      case Move::seat:
        return WaitingCustomer();
      case Move::order:
        return OrderBalloon();
      case Move::fetch:
        return ItemButton();
      case Move::recycle:
        return RecycleBin();
      case Move::trash:
        return TrashBalloon();
    }
    return std::nullopt;
  }
  // The pointer rests over the place for an update, as a hand's would, then
  // clicks; the press reaches the object at the next update.
  void ClickOnTheBeach(const Point& point) {
    MoveMouse(point.x, point.y);
    app->UpdateAfter(update_ms);
    Click(point.x, point.y);
  }

  gui::GameScreen* level = nullptr;
  gui::GameDesktop* desktop = nullptr;
  std::shared_ptr<Visitors> visitors;
};

using Script = std::map<int, Move>;

Script ReadScript(const std::string& text) {
  Script script;
  std::istringstream lines(text);
  int update = 0;
  std::string move;
  while (lines >> update >> move) script[update] = move_names.at(move);
  return script;
}

// A minute of the level without a click: the frames drawn differ between
// the paths (the software display draws five a second, the 3-D path one),
// the state of the game must not.
TEST_P(ScriptedPlay, AnUntouchedMinuteIsTheSameOnBothDisplays) {
  StartTheFirstLevel();
  const int draw_every = Software() ? updates_a_second / 5 : updates_a_second;
  std::ostringstream trace;
  for (int update = 1; update <= 60 * updates_a_second; ++update) {
    if (update % draw_every == 0)
      Frame();
    else
      app->UpdateAfter(update_ms);
    if (update % updates_a_second == 0) trace << update / updates_a_second << "s " << StateLine() << "\n";
  }
  ExpectGoldenText("first_level_untouched_minute", trace.str());
}

// The scripted play, with a picture at four moments: the first customer
// seated (on its way to the cloakroom), the first order shown, the seller
// handing over the first item, and the card at the level's end.
TEST_P(ScriptedPlay, TheFirstLevelPlayedByTheScript) {
  StartTheFirstLevel();
  const bool writing_script = test_support::UpdatingGolden() && Software();
  const std::string script_path = GoldenTextPath("first_level_script");
  const Script script = writing_script ? Script{} : ReadScript(test_support::read_file(script_path));
  ASSERT_TRUE(writing_script || !script.empty()) << "no script in " << script_path;
  std::ostringstream written, trace;
  std::map<std::string, int> moments;
  // A picture once, a few updates after its moment came.
  const auto moment = [&](const std::string& name, bool now, int update, int delay) {
    if (now && !moments.count(name)) moments[name] = update + delay;
    if (moments.count(name) && moments[name] == update) {
      PresentFrame();
      CheckPicture("scripted_" + name);
      trace << update << " " << name << ": " << Totals() << "\n";
    }
  };
  const int limit = 400 * updates_a_second;
  int update = 1;
  for (; update <= limit && !LevelIsOver(); ++update) {
    app->UpdateAfter(update_ms);
    if (LevelIsOver()) break;
    std::optional<Move> move;
    if (writing_script && update % glance_updates == 0) {
      for (Move candidate : {Move::seat, Move::order, Move::fetch, Move::recycle, Move::trash})
        if (TargetOf(candidate)) {
          move = candidate;
          break;
        }
    } else if (const auto scripted = script.find(update); scripted != script.end()) {
      move = scripted->second;
    }
    if (move) {
      const std::optional<Point> target = TargetOf(*move);
      ASSERT_TRUE(target) << "update " << update << ": nothing to " << NameOf(*move)
                          << "; rewrite the script (see the file's head) after an intended change";
      written << update << " " << NameOf(*move) << "\n";
      trace << update << " " << NameOf(*move) << " at " << target->x << "," << target->y << ": " << Totals() << "\n";
      ClickOnTheBeach(*target);
    }
    if (LevelIsOver()) break;
    logic::CustomerRouter& router = desktop->game().customer_router();
    const auto seated = [&] {
      for (const auto& customer : visitors->customers)
        if (router.lounge_of(customer)) return true;
      return false;
    };
    const auto order_shown = [&] {
      for (const auto& customer : visitors->customers)
        if (!customer->has_left() && customer->order().unserved_count() > 0) return true;
      return false;
    };
    moment("first_seated", seated(), update, updates_a_second);
    moment("first_order", order_shown(), update, updates_a_second);
    moment("first_served", visitors->served > 0, update, 0);
    if (update % (10 * updates_a_second) == 0) trace << update << " " << StateLine() << "\n";
  }
  ASSERT_TRUE(LevelIsOver()) << "the level ends within " << limit / updates_a_second << " s";
  EXPECT_EQ(moments.size(), 3u) << "a customer was seated, ordered and was served";
  trace << update << " end: " << Result() << "\n";
  for (int wait = 0; wait < 6 * updates_a_second; ++wait) app->UpdateAfter(update_ms);
  PresentFrame();
  CheckPicture("scripted_level_end");
  if (writing_script) test_support::write_file(script_path, written.str());
  ExpectGoldenText("first_level_scripted_trace", trace.str());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ScriptedPlay, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
