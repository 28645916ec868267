/*
 * Counts down a hold on a character. start freezes the subject's property, update subtracts the
 * elapsed time, and stop is the one way out, whether called from outside or by update, so
 * unfreezing and reporting stay together. The subject is held weakly: if it is gone, the freezing
 * steps are skipped but the finish is still reported.
 */
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"

#include <utility>

#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

std::shared_ptr<SubjectCommonProperty> common_property_of(const std::weak_ptr<logic::Subject>& subject) {
  const auto alive = subject.lock();
  return alive ? subject_common_property(*alive) : nullptr;
}

}  // namespace

struct FreezeSubjectSpecialActionController::Impl {
  std::weak_ptr<logic::Subject> subject;
  float duration;
  float remaining;
  bool running = false;
};

FreezeSubjectSpecialActionController::FreezeSubjectSpecialActionController(std::weak_ptr<logic::Subject> subject,
                                                                           float duration)
    : impl_(std::make_unique<Impl>(Impl{std::move(subject), duration, duration})) {}

FreezeSubjectSpecialActionController::~FreezeSubjectSpecialActionController() = default;

void FreezeSubjectSpecialActionController::start() {
  impl_->running = true;
  if (const auto property = common_property_of(impl_->subject)) property->freeze();
}

void FreezeSubjectSpecialActionController::stop() {
  // A second end would report the finish twice.
  if (!impl_->running) return;
  // Cleared before the report, so a finish handler that calls stop again returns at once.
  // remaining is not refilled by start, so one object serves one hold.
  impl_->running = false;
  impl_->remaining = 0.0f;
  if (const auto property = common_property_of(impl_->subject)) property->unfreeze();
  report_finish(impl_->subject);
}

void FreezeSubjectSpecialActionController::update(float dt) {
  if (!impl_->running) return;
  // A hold of 0.5 with steps of 0.2 leaves 0.3, then 0.1, and ends on the third update; infinity
  // less a finite step stays infinity.
  impl_->remaining -= dt;
  // Written so that a duration that is not a number ends as well.
  if (!(impl_->remaining > 0.0f)) stop();
}

bool FreezeSubjectSpecialActionController::is_running() const { return impl_->running; }

float FreezeSubjectSpecialActionController::duration() const { return impl_->duration; }

}  // namespace corva::tidewell::gui
