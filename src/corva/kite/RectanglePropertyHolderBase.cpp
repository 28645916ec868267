/*
 * Translates between typed points or sizes and the text kept in the group's properties, and
 * registers the holder with the visual editor. Reads and writes both go through stored(), whose
 * null answer turns a read into a zero or empty value and a write into nothing.
 */
#include "corva/kite/RectanglePropertyHolderBase.hpp"

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::kite {

void RectanglePropertyHolderBase::join_editor() {
  if (auto* editor = KiteVisualHoldersManager::instance()) editor->add_holder(this);
}

void RectanglePropertyHolderBase::leave_editor() {
  // The instance is asked for again, not remembered from join_editor(), so an editor that has gone
  // in between is simply skipped.
  if (auto* editor = KiteVisualHoldersManager::instance()) editor->remove_holder(this);
}

properties::Property* RectanglePropertyHolderBase::stored(const std::string& name) const {
  return properties() != nullptr ? properties()->find_property(name) : nullptr;
}

math::Point2<int> RectanglePropertyHolderBase::stored_point(const std::string& name) const {
  // The parser's result is not checked, so this preset is the answer when there is nothing to
  // read.
  math::Point2<int> point(0, 0);
  if (const properties::Property* property = stored(name)) properties::parse_point2(property->value(), point);
  return point;
}

math::Dimensions2<int> RectanglePropertyHolderBase::stored_dimensions(const std::string& name) const {
  math::Dimensions2<int> dimensions(0, 0);
  if (const properties::Property* property = stored(name)) parse_dimensions(property->value(), dimensions);
  return dimensions;
}

std::string RectanglePropertyHolderBase::stored_text(const std::string& name) const {
  const properties::Property* property = stored(name);
  // An empty result can also mean that the stored text itself is empty.
  return property != nullptr ? property->value() : std::string();
}

void RectanglePropertyHolderBase::store(const std::string& name, const std::string& text) {
  // Creates no property, so a concrete holder has to create its own before storing.
  if (properties::Property* property = stored(name)) property->set_value(text);
}

void RectanglePropertyHolderBase::store_point(const std::string& name, const math::Point2<int>& point) {
  store(name, point_text(point));
}

void RectanglePropertyHolderBase::store_dimensions(const std::string& name,
                                                   const math::Dimensions2<int>& dimensions) {
  store(name, point_text(dimensions));
}

}  // namespace corva::kite
