// The tutorial on a search level: its hints, asked while the level runs,
// what the balloons over it point their arrows at (the finds' slots along
// the top, the hint's magnifier) and the scene below the panel they keep to.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/SearchingMissionViewBase.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

const char* const hidden_level_action = "hidden-level-activated";
const char* const hint_activated_action = "hint-activated";
const char* const hint_charged_action = "hint-charged";

}  // namespace

void GameDesktopSearching::Impl::start_tutorial() {
  tutorial_requests = std::make_unique<TutorialRequests>(session);
  const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager());
  if (!viewer) return;
  TutorialSubjects subjects;
  subjects.subject = [this](const std::string& action, const logic::Obj*) {
    return TutorialSubjects::one(tutorial_arrow_subject(action));
  };
  subjects.room = Box{0, panel_bottom(), screen_width(), screen_height()};
  subjects.owner = &owner;
  viewer->set_subjects(subjects);
}

// Below the finds and the magnifier, the lowest of the panel.
int GameDesktopSearching::Impl::panel_bottom() const {
  if (!interface) return 0;
  int bottom = screen_box(interface->hint_control()).bottom;
  if (const auto slots = interface->mission_view()) bottom = std::max(bottom, screen_box(*slots).bottom);
  return bottom;
}

// The viewer outlives the level: it must not keep a hold on this desktop.
void GameDesktopSearching::Impl::stop_tutorial() {
  tutorial_requests.reset();
  if (const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager())) viewer->set_subjects({});
}

void GameDesktopSearching::Impl::ask_opening_hint() {
  ask_tutorial(is_night() ? hidden_level_action : hint_activated_action);
}

void GameDesktopSearching::Impl::ask_hint_charged_hint() {
  ask_tutorial(hint_charged_action, [this] { return interface && interface->hint_control().is_charged(); });
}

void GameDesktopSearching::Impl::ask_tutorial(const std::string& action, std::function<bool()> reason) {
  if (!tutorial_requests) return;
  tutorial_requests->ask(action, [this, reason = std::move(reason)] { return !mission_over && (!reason || reason()); });
}

// The magnifier for its hint; the finds' slots for the hints of the night
// and of the search.
std::optional<math::Rectangle2<int>> GameDesktopSearching::Impl::tutorial_arrow_subject(
    const std::string& action) const {
  if (!interface) return std::nullopt;
  if (action == hint_charged_action) return screen_box(interface->hint_control());
  if (const auto slots = interface->mission_view()) return screen_box(*slots);
  return std::nullopt;
}

}  // namespace corva::tidewell::gui
