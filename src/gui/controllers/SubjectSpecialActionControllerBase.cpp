/*
 * Gives scripted actions a common base whose start, stop and update do nothing until overridden,
 * and holds the one finish callback, where a later set replaces the earlier.
 */
#include "gui/controllers/SubjectSpecialActionControllerBase.hpp"

#include <utility>

namespace corva::tidewell::gui {

SubjectSpecialActionControllerBase::SubjectSpecialActionControllerBase() = default;
SubjectSpecialActionControllerBase::~SubjectSpecialActionControllerBase() = default;

void SubjectSpecialActionControllerBase::start() {}
void SubjectSpecialActionControllerBase::stop() {}
void SubjectSpecialActionControllerBase::update(float /*dt*/) {}

void SubjectSpecialActionControllerBase::set_finish_callback(FinishCallback callback) {
  finish_callback_ = std::move(callback);
}

// The callback stays set after the call, so a derived class must itself report only once.
void SubjectSpecialActionControllerBase::report_finish(const std::weak_ptr<logic::Subject>& subject) const {
  if (finish_callback_) finish_callback_(subject);
}

}  // namespace corva::tidewell::gui
