/*
 * Ties a slot's editor frame to the visual editor for the life of the object: join_editor() runs
 * last in the constructor, when the members are set, and leave_editor() runs before they are
 * destroyed.
 */
#include "core/BuildingPropertyHolder.hpp"

namespace corva::tidewell::core {

BuildingPropertyHolder::BuildingPropertyHolder(ScreenPosition screen_position, const std::string& holder_name,
                                               const std::string& position_property_name,
                                               const std::string& manager_id)
    : RectanglePropertyHolderBase(holder_name, manager_id),
      screen_position_(std::move(screen_position)),
      position_property_name_(position_property_name) {
  join_editor();
}

BuildingPropertyHolder::~BuildingPropertyHolder() { leave_editor(); }

}  // namespace corva::tidewell::core
