#include "core/BuildingPropertyHolder.hpp"

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::tidewell::core {

BuildingPropertyHolder::BuildingPropertyHolder(ScreenPosition screen_position, const std::string& holder_name,
                                               const std::string& position_property_name,
                                               const std::string& manager_id)
    : RectanglePropertyHolderBase(holder_name, manager_id),
      screen_position_(std::move(screen_position)),
      position_property_name_(position_property_name) {
  if (auto* editor = kite::KiteVisualHoldersManager::instance()) {
    editor->add_holder(this);
  }
}

BuildingPropertyHolder::~BuildingPropertyHolder() {
  if (auto* editor = kite::KiteVisualHoldersManager::instance()) {
    editor->remove_holder(this);
  }
}

math::Point2<int> BuildingPropertyHolder::position() const {
  math::Point2<int> point(0, 0);
  if (properties() != nullptr) {
    if (const properties::Property* property = properties()->find_property(position_property_name_)) {
      properties::parse_point2(property->value(), point);
    }
  }
  return point;
}

void BuildingPropertyHolder::set_position(const math::Point2<int>& position) {
  if (properties() != nullptr) {
    if (properties::Property* property = properties()->find_property(position_property_name_)) {
      property->set_value(kite::point_text(position));
    }
  }
}

}  // namespace corva::tidewell::core
