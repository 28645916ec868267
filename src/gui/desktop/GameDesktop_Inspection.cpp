// Read-only views of the desktop's controllers for whoever watches a level
// being played; nothing here changes the level.
#include <stdexcept>
#include <string>
#include <type_traits>

#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"

namespace corva::tidewell::gui {

static_assert(GameDesktop::subject_action_controllers_count ==
              std::extent_v<decltype(GameDesktop::Impl_::subject_action_controllers)>);

const SubjectActionController& GameDesktop::subject_action_controller(unsigned index) const {
  if (index >= subject_action_controllers_count)
    throw std::out_of_range("No subject action controller " + std::to_string(index));
  return impl_->subject_action_controllers[index];
}

const CustomerActionController& GameDesktop::customer_action_controller() const {
  return impl_->customer_action_controller;
}

const BuildingsParkingController& GameDesktop::buildings_parking_controller() const {
  return *impl_->buildings_parking_controller;
}

}  // namespace corva::tidewell::gui
