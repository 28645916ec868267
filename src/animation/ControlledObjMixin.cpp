/*
 * Keeps an object's controllers in update order, newest first, and drops those marked for removal
 * during the next update.
 */
#include "animation/ControlledObjMixin.hpp"

#include <algorithm>

#include "animation/Controller.hpp"

namespace corva::g {

ControlledObjMixin::~ControlledObjMixin() = default;

// A null argument matches the first empty entry and erases it.
void ControlledObjMixin::remove_controller(const Controller* controller) {
  const auto found = std::find_if(controllers_.begin(), controllers_.end(),
                                  [&](const RefPtr<Controller>& entry) { return entry.get() == controller; });
  if (found != controllers_.end()) controllers_.erase(found);
}

std::size_t ControlledObjMixin::add_controller(RefPtr<Controller> controller, ControlledObj* owner) {
  if (controller) controller->set_owner(owner);
  // Adding A, then B, then C gives the order C, B, A.
  controllers_.insert(controllers_.begin(), std::move(controller));
  return 0;
}

void ControlledObjMixin::update(float time, ControlledObj* owner) {
  for (std::size_t index = 0; index < controllers_.size();) {
    Controller* controller = controllers_[index].get();
    if (controller && controller->remove()) {
      controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(index));
      // The next entry has moved into this index, so advancing would skip it.
      continue;
    }
    if (controller) {
      // Set on each pass, because copied or loaded controllers may have no owner yet.
      controller->set_owner(owner);
      controller->update(time);
    }
    ++index;
  }
}

}  // namespace corva::g
