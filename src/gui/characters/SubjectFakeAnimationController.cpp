/*
 * Watches the character through a weak pointer, so the controller does not keep it alive and
 * finishes when the last owner lets go.
 */
#include "gui/characters/SubjectFakeAnimationController.hpp"

#include <utility>

#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

SubjectFakeAnimationController::SubjectFakeAnimationController(std::weak_ptr<logic::Subject> subject)
    : subject_(std::move(subject)) {}

SubjectFakeAnimationController::~SubjectFakeAnimationController() = default;

bool SubjectFakeAnimationController::is_finished() { return subject_.expired(); }

}  // namespace corva::tidewell::gui
