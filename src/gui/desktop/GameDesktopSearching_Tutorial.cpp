// The tutorial on a search level: its hints, asked while the level runs,
// what the balloons over it point their arrows at (the night's find to take
// first, the finds' slots along the top, the hint's magnifier) and the scene
// below the panel they keep to.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ItemDescriptor.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/SearchingMissionViewBase.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/SearchMissionBase.hpp"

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

// The magnifier for its hint; for the night's hint, the find to take first
// (the one the others need in hand) while it lies in the scene; else the
// finds' slots.
std::optional<math::Rectangle2<int>> GameDesktopSearching::Impl::tutorial_arrow_subject(
    const std::string& action) const {
  if (!interface) return std::nullopt;
  if (action == hint_charged_action) return screen_box(interface->hint_control());
  if (action == hidden_level_action)
    if (const auto first = find_to_take_first()) return first;
  if (const auto slots = interface->mission_view()) return screen_box(*slots);
  return std::nullopt;
}

// The first active find the mission still wants that shows in the scene, on
// the screen.
std::optional<math::Rectangle2<int>> GameDesktopSearching::Impl::find_to_take_first() const {
  const std::shared_ptr<logic::SearchMissionBase> mission = search_mission();
  if (!mission) return std::nullopt;
  for (const std::shared_ptr<logic::Item>& item : *items) {
    const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(item->name());
    const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
    if (!descriptor || !descriptor->is_active() || !visual || !visual->is_visible() || !can_take_now(*item)) continue;
    const math::Point2<int> at = owner.absolute_position();
    const math::Rectangle2<int> bounds = visual->bounds();
    return math::Rectangle2<int>{bounds.left + at.x, bounds.top + at.y, bounds.right + at.x, bounds.bottom + at.y};
  }
  return std::nullopt;
}

}  // namespace corva::tidewell::gui
