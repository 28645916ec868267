#include "gui/controls/TutorialViewerController.hpp"

#include <map>
#include <vector>

#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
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

  void retire(const ControlPtr& control) {
    control->remove_from_parent();
    retired.push_back(control);
  }

  void retire_all() {
    for (const auto& [id, control] : controls) retire(control);
    controls.clear();
  }

  kite::Control* top_screen_root() const {
    auto* screen = dynamic_cast<kite::BasicScreen*>(screen_system.top_screen());
    return screen == nullptr ? nullptr : &screen->control();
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

  void withdraw(const std::vector<std::string>& action_ids) const {
    core::TutorialManager* tutorial = manager();
    if (tutorial == nullptr) return;
    for (const std::string& id : action_ids) tutorial->withdraw_action(id);
  }

  void switch_highlight(bool on) const {
    if (highlight_callback && open_action_highlights()) highlight_callback(on);
  }

  bool show(const std::string& action_id, const ControlPtr& control) {
    control->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
    control->show(action_id);
    if (const auto shown = controls.find(action_id); shown != controls.end()) retire(shown->second);
    controls[action_id] = control;
    if (kite::Control* root = top_screen_root()) root->add_child(*control);
    switch_highlight(true);
    play_sound(activated_cue);
    return true;
  }
};

TutorialViewerController::TutorialViewerController(ScreenSystem& screen_system)
    : impl_(std::make_unique<Impl>(Impl{screen_system, {}, {}, {}, std::make_shared<TutorialSubjects>()})) {}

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

void TutorialViewerController::reset() { impl_->retire_all(); }

// The manager hides what it takes back: that waits until the loop is done.
void TutorialViewerController::update(float seconds) {
  impl_->retired.clear();
  const kite::Control* top_root = impl_->top_screen_root();
  std::vector<std::string> gone;
  for (const auto& [id, control] : impl_->controls)
    if (impl_->advance(control, top_root, seconds) && control->subject_gone()) gone.push_back(id);
  std::erase_if(impl_->controls, [this](const auto& entry) {
    if (!entry.second->is_closed()) return false;
    impl_->retire(entry.second);
    return true;
  });
  impl_->withdraw(gone);
}

bool TutorialViewerController::show_at(const std::string& action_id, const math::Point2<int>& screen_point) {
  return show_control(action_id, std::make_shared<TutorialViewerControl>(screen_point));
}

bool TutorialViewerController::show_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) {
  return show_control(action_id, std::make_shared<TutorialTrackingViewerControl>(object, impl_->subjects));
}

bool TutorialViewerController::show(const std::string& action_id) {
  return show_control(action_id, std::make_shared<TutorialViewerControl>());
}

void TutorialViewerController::hide(const std::string& action_id) {
  const auto shown = impl_->controls.find(action_id);
  if (shown == impl_->controls.end()) return;
  impl_->switch_highlight(false);
  shown->second->close();
}

bool TutorialViewerController::is_shown(const std::string& action_id) { return impl_->controls.contains(action_id); }

void TutorialViewerController::set_highlight_callback(HighlightCallback callback) {
  impl_->highlight_callback = std::move(callback);
}

void TutorialViewerController::set_subjects(const TutorialSubjects& subjects) { *impl_->subjects = subjects; }

std::shared_ptr<TutorialViewerControlBase> TutorialViewerController::control(const std::string& action_id) const {
  const auto shown = impl_->controls.find(action_id);
  return shown == impl_->controls.end() ? nullptr : shown->second;
}

bool TutorialViewerController::show_control(const std::string& action_id,
                                            const std::shared_ptr<TutorialViewerControlBase>& control) {
  control->set_on_close([this] { self_close(); });
  return impl_->show(action_id, control);
}

}  // namespace corva::tidewell::gui
