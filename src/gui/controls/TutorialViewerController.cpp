#include "gui/controls/TutorialViewerController.hpp"

#include <map>
#include <set>
#include <vector>

#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialTrackingViewerControl.hpp"
#include "gui/controls/TutorialViewerControl.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/common/sound_cues.hpp"

namespace corva::tidewell::gui {

namespace {

const char* const activated_cue = "tutorial-activated";

using ControlPtr = std::shared_ptr<TutorialViewerControlBase>;

}  // namespace

struct TutorialViewerController::Impl {
  ScreenSystem& screen_system;
  // Ordered by action id: the update order.
  std::map<std::string, ControlPtr> controls;
  // Off their screens, released at the next update: a control may be dropped
  // while its own click is being handled.
  std::vector<ControlPtr> retired;
  HighlightCallback highlight_callback;
  // Shared with the balloons that follow objects, which read it at each update.
  std::shared_ptr<TutorialSubjects> subjects;
  std::vector<std::weak_ptr<TutorialSubjects>> card_subjects;
  // Opened while something spoke over the level: out of sight, neither
  // moving nor counting down, until it has done.
  std::set<std::string> held;
  // Shown since the last update, not yet moved: taken back now, it never
  // showed.
  std::set<std::string> unmoved;

  void retire(const ControlPtr& control) {
    control->remove_from_parent();
    retired.push_back(control);
  }

  void retire_all() {
    for (const auto& [id, control] : controls) retire(control);
    controls.clear();
    held.clear();
    unmoved.clear();
  }

  kite::Control* top_screen_root() const {
    auto* screen = dynamic_cast<kite::BasicScreen*>(screen_system.top_screen());
    return screen == nullptr ? nullptr : &screen->control();
  }

  static bool lies_under(const kite::Control* control, const kite::Control* root) {
    for (; control != nullptr; control = control->parent())
      if (control == root) return true;
    return false;
  }

  // What the screen on top tells: the level's for a balloon shown over the
  // level itself, a card's for one shown on that card; none elsewhere.
  std::shared_ptr<const TutorialSubjects> screen_subjects() {
    const kite::Control* root = top_screen_root();
    if (lies_under(subjects->owner, root)) return subjects;
    std::erase_if(card_subjects, [](const auto& card) { return card.expired(); });
    for (const std::weak_ptr<TutorialSubjects>& card : card_subjects)
      if (const auto told = card.lock(); told && lies_under(told->owner, root)) return told;
    return nullptr;
  }

  core::TutorialManager* manager() const {
    const std::shared_ptr<SessionControllerBase>& session_controller = screen_system.session_controller();
    return session_controller ? &session_controller->session().tutorial_manager() : nullptr;
  }

  // Whether the action open now wants the buildings' items highlighted.
  bool open_action_highlights() const {
    const core::TutorialManager* tutorial = manager();
    const std::shared_ptr<core::TutorialAction> action = tutorial ? tutorial->active_action() : nullptr;
    return action && action->need_highlight_buildings_items();
  }

  // Shown and moving unless a card covers its screen; under one it waits.
  bool advance(const ControlPtr& control, const kite::Control* top_root, float seconds) const {
    const kite::Control* screen_root = control->parent();
    const bool covered = screen_root != nullptr && screen_root != top_root;
    control->set_visible(!covered);
    if (!covered) control->update(seconds);
    return !covered;
  }

  // What speaks over the level where the control shows; nothing elsewhere.
  std::vector<TutorialSubjects::Box> speaking_around(const kite::Control& control) const {
    const kite::Control* screen_root = control.parent();
    if (screen_root == nullptr || !lies_under(subjects->owner, screen_root)) return {};
    return subjects->speaking_now();
  }

  // A balloon that lies over what speaks waits out of sight while it does.
  void keep_off_speaking(const ControlPtr& control) const {
    const std::shared_ptr<kite::Tooltip>& balloon = control->balloon().balloon();
    if (!balloon) return;
    const TutorialSubjects::Box shown(balloon->absolute_position(), balloon->dimensions());
    for (const TutorialSubjects::Box& box : speaking_around(*control))
      if (math::overlaps(shown, box)) return control->set_visible(false);
  }

  // Once nothing speaks over the level, the hints held back come in.
  void release_held() {
    if (held.empty() || !subjects->speaking_now().empty()) return;
    for (const std::string& id : held)
      if (const auto shown = controls.find(id); shown != controls.end()) {
        shown->second->set_visible(true);
        play_sound(activated_cue);
      }
    held.clear();
  }

  void withdraw(const std::vector<std::string>& action_ids) const {
    core::TutorialManager* tutorial = manager();
    if (tutorial == nullptr) return;
    for (const std::string& id : action_ids) tutorial->withdraw_action(id);
  }

  void switch_highlight(bool on) const {
    if (highlight_callback && open_action_highlights()) highlight_callback(on);
  }

  // As large as the root of the screen on top, which shows no more of it,
  // and on it before it shows: the balloon keeps to what shows. The items a
  // hint highlights are ringed before it shows: its arrow points at one.
  bool show(const std::string& action_id, const ControlPtr& control) {
    kite::Control* root = top_screen_root();
    const kite::Control::Dimensions screen{screen_system.screen_width(), screen_system.screen_height()};
    control->set_dimensions(root ? root->dimensions() : screen);
    if (root) root->add_child(*control);
    switch_highlight(true);
    try {
      control->show(action_id);
    } catch (...) {
      control->remove_from_parent();
      switch_highlight(false);
      throw;
    }
    if (const auto shown = controls.find(action_id); shown != controls.end()) retire(shown->second);
    controls[action_id] = control;
    unmoved.insert(action_id);
    held.erase(action_id);
    if (speaking_around(*control).empty()) {
      play_sound(activated_cue);
    } else {
      held.insert(action_id);
      control->set_visible(false);
    }
    return true;
  }

  // The balloons that show, on the screen.
  std::vector<TutorialSubjects::Box> shown_balloons() const {
    std::vector<TutorialSubjects::Box> areas;
    for (const auto& [id, control] : controls) {
      const std::shared_ptr<kite::Tooltip>& balloon = control->balloon().balloon();
      if (balloon && control->is_visible() && control->parent() != nullptr)
        areas.emplace_back(balloon->absolute_position(), balloon->dimensions());
    }
    return areas;
  }
};

TutorialViewerController::TutorialViewerController(ScreenSystem& screen_system)
    : impl_(std::make_unique<Impl>(Impl{screen_system, {}, {}, {}, std::make_shared<TutorialSubjects>(), {}, {}, {}})) {}

TutorialViewerController::~TutorialViewerController() { impl_->retire_all(); }

void TutorialViewerController::install(ScreenSystem& screen_system) {
  const std::shared_ptr<SessionControllerBase>& session_controller = screen_system.session_controller();
  if (!session_controller) return;
  core::TutorialManager& manager = session_controller->session().tutorial_manager();
  manager.set_view(std::make_shared<TutorialViewerController>(screen_system));
  manager.set_screen_system(&screen_system);
}

std::shared_ptr<TutorialViewerController> TutorialViewerController::installed_in(const core::TutorialManager& manager) {
  return std::dynamic_pointer_cast<TutorialViewerController>(manager.view());
}

void TutorialViewerController::reset() {
  impl_->retire_all();
  impl_->screen_system.set_tooltip_free_areas({});
}

// The manager hides what it takes back: that waits until the loop is done.
void TutorialViewerController::update(float seconds) {
  impl_->retired.clear();
  impl_->unmoved.clear();
  impl_->release_held();
  const kite::Control* top_root = impl_->top_screen_root();
  std::vector<std::string> gone;
  for (const auto& [id, control] : impl_->controls) {
    const bool held = impl_->held.contains(id);
    const bool shows = !held && impl_->advance(control, top_root, seconds);
    if (shows) impl_->keep_off_speaking(control);
    if ((shows || held) && control->subject_gone()) gone.push_back(id);
  }
  std::erase_if(impl_->controls, [this](const auto& entry) {
    if (!entry.second->is_closed()) return false;
    impl_->retire(entry.second);
    return true;
  });
  impl_->withdraw(gone);
  impl_->screen_system.set_tooltip_free_areas(impl_->shown_balloons());
}

bool TutorialViewerController::show_at(const std::string& action_id, const math::Point2<int>& screen_point) {
  return show_control(action_id, std::make_shared<TutorialViewerControl>(screen_point, impl_->screen_subjects()));
}

bool TutorialViewerController::show_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) {
  return show_control(action_id, std::make_shared<TutorialTrackingViewerControl>(object, impl_->subjects));
}

bool TutorialViewerController::show(const std::string& action_id) {
  return show_control(action_id, std::make_shared<TutorialViewerControl>(impl_->screen_subjects()));
}

// A hint held back, or taken back before it moved, never showed: it goes
// without a flight.
void TutorialViewerController::hide(const std::string& action_id) {
  const auto shown = impl_->controls.find(action_id);
  if (shown == impl_->controls.end()) return;
  impl_->switch_highlight(false);
  const bool was_held = impl_->held.erase(action_id) > 0;
  if (impl_->unmoved.erase(action_id) > 0 || was_held) {
    impl_->retire(shown->second);
    impl_->controls.erase(shown);
    return;
  }
  shown->second->close();
}

bool TutorialViewerController::is_shown(const std::string& action_id) { return impl_->controls.contains(action_id); }

bool TutorialViewerController::is_waiting(const std::string& action_id) {
  const auto shown = impl_->controls.find(action_id);
  return shown != impl_->controls.end() && !shown->second->is_visible();
}

void TutorialViewerController::set_highlight_callback(HighlightCallback callback) {
  impl_->highlight_callback = std::move(callback);
}

void TutorialViewerController::set_subjects(const TutorialSubjects& subjects) { *impl_->subjects = subjects; }

void TutorialViewerController::add_card_subjects(const std::shared_ptr<TutorialSubjects>& subjects) {
  impl_->card_subjects.push_back(subjects);
}

std::shared_ptr<TutorialViewerControlBase> TutorialViewerController::control(const std::string& action_id) const {
  const auto shown = impl_->controls.find(action_id);
  return shown == impl_->controls.end() ? nullptr : shown->second;
}

std::vector<math::Rectangle2<int>> TutorialViewerController::arrow_subjects() const {
  std::vector<math::Rectangle2<int>> subjects;
  for (const auto& [id, control] : impl_->controls) {
    // A balloon a card covers waits hidden, its arrow too.
    if (!control->is_visible()) continue;
    if (const std::optional<math::Rectangle2<int>> subject = control->balloon().arrow_subject()) {
      const math::Point2<int> origin = control->absolute_position();
      subjects.push_back({subject->left + origin.x, subject->top + origin.y, subject->right + origin.x,
                          subject->bottom + origin.y});
    }
  }
  return subjects;
}

bool TutorialViewerController::show_control(const std::string& action_id,
                                            const std::shared_ptr<TutorialViewerControlBase>& control) {
  control->set_on_close([this] { self_close(); });
  return impl_->show(action_id, control);
}

}  // namespace corva::tidewell::gui
