/*
 * Holds the character shared with its other owners and supplies defaults for a controller; the
 * character must not be null, as position dereferences it on each call.
 */
#include "gui/characters/SubjectAnimationControllerBase.hpp"

#include <utility>

#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

SubjectAnimationControllerBase::SubjectAnimationControllerBase(std::shared_ptr<logic::Subject> subject)
    : subject_(std::move(subject)) {}

SubjectAnimationControllerBase::~SubjectAnimationControllerBase() = default;

math::Point2<float> SubjectAnimationControllerBase::position() const { return subject_->position(); }

void SubjectAnimationControllerBase::set_action_fps(int /*action*/, float /*factor*/) {}

}  // namespace corva::tidewell::gui
