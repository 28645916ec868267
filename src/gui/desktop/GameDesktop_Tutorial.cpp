// The tutorial on a resort level: the hints tied to the level's events, and
// the tutorial viewer's switch of the highlight of the buildings' items.
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "gui/controllers/TutorialActionsController.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"

namespace corva::tidewell::gui {

// Heard after the customers selection controller.
void GameDesktop::Impl_::start_tutorial() {
  tutorial_actions = std::make_shared<TutorialActionsController>(session);
  add_listener(tutorial_actions);
  if (const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager()))
    viewer->set_highlight_callback([this](bool value) { on_tutorial_highlight(value); });
}

void GameDesktop::Impl_::update_tutorial(float dt) {
  if (tutorial_actions) tutorial_actions->update(dt);
}

// The viewer outlives the level: it must not keep a hold on this desktop.
void GameDesktop::Impl_::stop_tutorial() {
  if (const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager()))
    viewer->set_highlight_callback(nullptr);
}

}  // namespace corva::tidewell::gui
