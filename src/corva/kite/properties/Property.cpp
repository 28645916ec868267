/*
 * Resolves a property's value through its overrides and, on a change, cuts the inheritance before
 * the new text is stored and reported to the group.
 */
#include "corva/kite/properties/Property.hpp"

#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"

namespace corva::properties {

Property::Property(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

std::string Property::value() const {
  const Property* end = this;
  // If A overrides from B and B from C, A gives C's text; an expired link ends the walk at the
  // property reached.
  while (auto next = end->override_.lock()) {
    end = next.get();
  }
  return end->text_;
}

void Property::set_value(const std::string& text) {
  // Taken before the override is cleared, so the comparison uses the inherited value: setting that
  // same text leaves the property inheriting.
  const std::string old_value = value();
  if (text == old_value) {
    return;
  }
  if (override_holder_ != nullptr) {
    // The parent's group stops carrying this property's updaters: from now on
    // the property has its own value.
    if (Properties* parent_group = override_holder_->properties()) {
      parent_group->drop_inherited(name_, override_holder_, this);
    }
    clear_override();
  }
  text_ = text;
  if (group_ != nullptr) {
    group_->on_property_changed(*this, old_value);
  }
}

void Property::set_override(const std::shared_ptr<Property>& property, PropertyHolder* holder) {
  override_ = property;
  override_holder_ = holder;
}

void Property::clear_override() {
  override_.reset();
  override_holder_ = nullptr;
}

}  // namespace corva::properties
