// Every hint the tutorial lists is asked for in the game's own flow: the
// automatic player plays, at a person's pace (or a beginner's, where the hint
// answers a beginner's slowness), the level where the hint
// belongs (or passes the perks screen before it), as the campaign brings a
// player there, and the tutorial hears the call ("Attempt to add tutorial
// action: <id>" in the log). Where the hint answers something the automatic
// player never does of itself (a perk bought, the magnifier used), the test
// does it once through the screen, as a player would, and the automatic
// player plays on. The table covers every hint of the tutorial's document
// but the one no play of this campaign reaches, named below with why. Each
// stop runs in a process of its own. All along, no balloon that rests hides
// what its arrow points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/PerkKind.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/Node.hpp"
#include "gui/controllers/PlayPace.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/PerkViewBase.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialViewerControlBase.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "screens/campaign_stand_fixture.hpp"
#include "session/sample_session.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using corva::tidewell::AutomaticPlayMode;
using corva::tidewell::AutomaticPlayRun;

// Far beyond the longest level with its cards (updates of 20 ms).
constexpr int tutorial_stop_update_limit = 50 * 60 * 10;
// The log is read this often while the run goes on.
constexpr int updates_between_log_reads = 250;

// The hints of a day's search, with the magnifier in the panel: the sample
// campaign's one search level is a night.
const std::set<std::string> unreachable_hints = {"hint-activated"};

// What the player does once, of her own, that the automatic player never
// does: a perk bought on the perks screen (a slider's plus, or a switch), the
// magnifier used at night.
enum class OwnStep { none, perk_plus, perk_switch, magnifier };

struct TutorialStop {
  const char* name;
  LevelId level;
  std::vector<std::string> calls;
  // Perks of the beach bought to their top before the level.
  std::vector<core::PerkKind> perks_bought = {};
  OwnStep step = OwnStep::none;
  // After the level, on to the map and what opens there.
  bool to_the_map = false;
  // Calls of the stop that open their balloon (no other hint showing then).
  std::vector<std::string> shown = {};
  gui::PlayPace pace = gui::PlayPace::person;
};

// The levels of the first beach, by their place in it.
LevelId Cove(unsigned index) { return {"driftwood-cove", index}; }

const std::vector<core::PerkKind> sliders = {core::perk_seller_speed, core::perk_item_price, core::perk_waiting_time,
                                             core::perk_bonus_lifetime};
const std::vector<core::PerkKind> sliders_and_magnifier = {core::perk_seller_speed, core::perk_item_price,
                                                           core::perk_waiting_time, core::perk_bonus_lifetime,
                                                           core::perk_hint_recharge_time};

const TutorialStop tutorial_stops[] = {
    // A new player's first day, won within its gold time, then the map,
    // where the perks open with the day's 70 stars: she buys a step of 25.
    {"FirstLevel",
     Cove(0),
     {"walking-customer-appeared", "seller-welcome-complete", "building-items-appeared", "seller-take-building-item",
      "customer-left-lounge", "trash-appeared", "seller-take-trash", "customer-request-cream", "customer-take-cream",
      "walking-customer-has-bonus", "level-complete-activated", "perks-screen-activated", "perk-increased"},
     {}, OwnStep::perk_plus, true, {"customer-left-lounge"}},
    {"SecondLevel", Cove(1), {"bonus-inc-money-activated", "bonus-seller-speed-activated"}},
    {"NightLevel", Cove(2), {"hidden-level-activated", "hint-charged"}, {}, OwnStep::magnifier},
    {"FourthLevel", Cove(3), {"bonus-disable-trash-activated", "bonus-rise-mood-activated"}},
    {"FifthLevel",
     Cove(4),
     {"bonus-freeze-mood-activated", "bonus-shark-dont-scare-activated", "customer-request-umbrella-open",
      "shark-dived"}},
    // A beginner is slow to chase the shark off, and her guests stay long
    // enough under an open umbrella to want it folded.
    {"FifthLevelAtABeginnersPace",
     Cove(4),
     {"customer-request-umbrella-close", "customer-scared"},
     {},
     OwnStep::none,
     false,
     {},
     gui::PlayPace::beginner},
    // The same day with perks bought before it: with every slider at its top
    // the 70 stars buy the magnifier's switch (50) and then nothing more;
    // with the magnifier's on too, only the shark's switch (90) is left.
    {"SwitchBought", Cove(0), {"perks-screen-activated-switch", "perk-increased-all-spent"}, sliders,
     OwnStep::perk_switch, true},
    {"PerksToSaveFor", Cove(0), {"perks-screen-activated-saving"}, sliders_and_magnifier, OwnStep::none, true},
};

const std::string ask_call = "Attempt to add tutorial action: ";

std::set<std::string> AskedHints(const std::string& log) {
  std::set<std::string> asked;
  for (auto at = log.find(ask_call); at != std::string::npos; at = log.find(ask_call, at + 1)) {
    const auto begin = at + ask_call.size();
    asked.insert(log.substr(begin, log.find('\n', begin) - begin));
  }
  return asked;
}

// The ids of the hints of the tutorial's document, as the tutorial reads it.
std::set<std::string> DocumentHints() {
  std::set<std::string> ids;
  const auto* manager = corva::kite::property_manager_by_id(corva::kite::common_property_manager_id);
  if (manager == nullptr) return ids;
  const corva::kite::xml::Document document(manager->file_name());
  if (const corva::kite::xml::NodePtr node = document.find_node("root/tutorial/actions"))
    for (const corva::kite::xml::NodePtr& child : node->children) ids.insert(child->name);
  return ids;
}

class TutorialCalls : public CampaignStandTest {
 protected:
  // The automatic player plays from the stop at a person's pace, the player
  // taking her own step when its moment comes, until every call of the stop
  // has been heard or the run is over.
  void ExpectCalls(const char* name) {
    const TutorialStop& stop = StopNamed(name);
    AutomaticPlayRun::enable_automatic_player(stop.pace);
    StandWithPerks(stop);
    const session_test::LogTail log;
    const auto run = MakeRun(stop.to_the_map ? AutomaticPlayMode::campaign : AutomaticPlayMode::first_level);
    bool step_taken = stop.step == OwnStep::none;
    int updates = 0;
    const auto heard_all = [&] {
      const std::set<std::string> asked = AskedHints(log.text());
      return std::ranges::all_of(stop.calls, [&](const std::string& id) { return asked.count(id) != 0; });
    };
    // The stop ends with its level, or with the map after it once the next
    // level starts.
    const std::string level_id = session().level(stop.level.beach, stop.level.index).level_id();
    const std::set<std::string> hints = DocumentHints();
    std::set<std::string> hiding;
    Drive(*run, tutorial_stop_update_limit, [&] {
      NoteBalloonsHidingTheirSubject(hints, hiding);
      if (!step_taken) step_taken = TakeStep(stop.step, log);
      if (InALevel() != nullptr && session().current_level()->level_id() != level_id) return true;
      return ++updates % updates_between_log_reads == 0 && heard_all();
    });
    const std::set<std::string> asked = AskedHints(log.text());
    std::string heard;
    for (const std::string& id : asked) heard += " " + id;
    for (const std::string& id : stop.calls)
      EXPECT_EQ(asked.count(id), 1u) << id << " was not asked for; asked:" << heard << "; " << lines.str();
    for (const std::string& id : stop.shown)
      EXPECT_NE(log.text().find("Tutorial action: " + id + " activated"), std::string::npos) << id << " never showed";
    EXPECT_TRUE(step_taken);
    for (const std::string& id : hiding) ADD_FAILURE() << "the balloon of " << id << " hid what its arrow points at";
  }

  // The hints whose resting balloon hides what its arrow points at.
  void NoteBalloonsHidingTheirSubject(const std::set<std::string>& hints, std::set<std::string>& hiding) {
    const auto viewer = gui::TutorialViewerController::installed_in(session().tutorial_manager());
    if (!viewer) return;
    for (const std::string& id : hints) {
      const auto control = viewer->control(id);
      if (!control || !control->is_visible()) continue;
      const gui::TutorialBalloon& balloon = control->balloon();
      const auto subject = balloon.arrow_subject();
      if (balloon.arrived() && subject && corva::math::overlaps(balloon.body_box(), *subject)) hiding.insert(id);
    }
  }

  static const TutorialStop& StopNamed(const std::string& name) {
    for (const TutorialStop& stop : tutorial_stops)
      if (name == stop.name) return stop;
    throw std::runtime_error("no stop " + name);
  }


  void StandWithPerks(const TutorialStop& stop) {
    StandBefore(stop.level);
    auto& player = *session().current_profile()->find_property<core::CampaignPlayer>();
    for (const core::PerkKind kind : stop.perks_bought) player.set_perk_value(stop.level.beach, kind, 1.0F);
    session().profiles().save();
  }

  // The player's own step, through a click on the screen, once its moment
  // has come; true once taken.
  bool TakeStep(OwnStep step, const session_test::LogTail& log) {
    if (step == OwnStep::perk_plus || step == OwnStep::perk_switch) {
      // The player reads the card's hint first.
      auto* perks = top<gui::PerksScreen>();
      if (perks == nullptr || log.text().find(ask_call + "perks-screen-activated") == std::string::npos) return false;
      const core::PerkKind kind = step == OwnStep::perk_plus ? core::perk_waiting_time : core::perk_hint_recharge_time;
      for (const auto& view : perks->perk_views()) {
        if (view->perk_settings().kind() != kind) continue;
        if (auto* slider = dynamic_cast<gui::PerkSliderView*>(view.get())) ClickIn(slider->plus_button());
        if (auto* button = dynamic_cast<gui::PerkButtonView*>(view.get())) ClickIn(button->check_button());
      }
      return true;
    }
    // A click that lands on a balloon over the magnifier closes the balloon
    // instead: the player clicks again.
    const auto* level = InALevel();
    auto* night = level != nullptr ? dynamic_cast<gui::GameDesktopSearching*>(level->desktop()) : nullptr;
    if (night == nullptr || !night->is_started()) return false;
    gui::HintControl& hint = night->impl().interface->hint_control();
    if (hint.is_charged()) ClickIn(hint.button());
    return !hint.is_charged();
  }

  void ClickIn(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    Click(at.x + size.width / 2, at.y + size.height / 2);
  }
};

TEST_P(TutorialCalls, TheStopsCallEveryHintOfTheTutorialButOneNoPlayReaches) {
  std::set<std::string> covered = unreachable_hints;
  for (const TutorialStop& stop : tutorial_stops) covered.insert(stop.calls.begin(), stop.calls.end());
  const std::set<std::string> hints = DocumentHints();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(covered, hints);
}


TEST_P(TutorialCalls, FirstLevel) { ExpectCalls("FirstLevel"); }
TEST_P(TutorialCalls, SecondLevel) { ExpectCalls("SecondLevel"); }
TEST_P(TutorialCalls, NightLevel) { ExpectCalls("NightLevel"); }
TEST_P(TutorialCalls, FourthLevel) { ExpectCalls("FourthLevel"); }
TEST_P(TutorialCalls, FifthLevel) { ExpectCalls("FifthLevel"); }
TEST_P(TutorialCalls, FifthLevelAtABeginnersPace) { ExpectCalls("FifthLevelAtABeginnersPace"); }
TEST_P(TutorialCalls, PerksToSaveFor) { ExpectCalls("PerksToSaveFor"); }
TEST_P(TutorialCalls, SwitchBought) { ExpectCalls("SwitchBought"); }

INSTANTIATE_TEST_SUITE_P(Software, TutorialCalls, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
