/*
 * Ties a property group to a spot, which is not a control itself and so needs the control that
 * draws it to find its place on the screen. The constructors differ in how the base is set up and
 * share bind_spot() for the properties. The spot is held by reference and must outlive the holder;
 * the owner control may be null and is fixed at construction.
 */
#include "corva/kite/screens/PropertySpotHolder.hpp"

#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"

namespace corva::kite {

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name,
                                       bool fixed_dimensions, bool common)
    : RectanglePropertyHolder(name, common), spot_(spot), owner_control_(owner_control) {
  bind_spot(fixed_dimensions);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name,
                                       bool fixed_dimensions, const std::string& manager_id)
    : RectanglePropertyHolder(name, manager_id), spot_(spot), owner_control_(owner_control) {
  bind_spot(fixed_dimensions);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name,
                                       const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
                                       bool fixed_dimensions, const std::string& manager_id)
    : RectanglePropertyHolder(name, position, dimensions, manager_id), spot_(spot), owner_control_(owner_control) {
  bind_spot(fixed_dimensions);
}

// Runs while the overrides of this class can still be called; in the base destructor they no
// longer could.
PropertySpotHolder::~PropertySpotHolder() { leave_editor(); }

void PropertySpotHolder::bind_spot(bool fixed_dimensions) {
  // The updaters capture the spot through this local reference and not this, so they depend on the
  // spot's lifetime alone.
  BasicSpot& spot = spot_;
  get_point("position", spot.position(),
            properties::make_property_value_updater<const math::Point2<int>&>(
                [&spot](const math::Point2<int>& point) { spot.set_position(point); }));
  if (fixed_dimensions) return;
  get_dimensions("dimensions", spot.dimensions(),
                 properties::make_property_value_updater<const math::Dimensions2<int>&>(
                     [&spot](const math::Dimensions2<int>& size) { spot.set_dimensions(size); }));
}

math::Point2<int> PropertySpotHolder::screen_position() const {
  const math::Point2<int> origin =
      owner_control_ != nullptr ? owner_control_->absolute_position() : math::Point2<int>();
  // The spot's position counts from its control: a control at (100, 50) and a spot at (20, 5) give
  // (120, 55).
  const math::Point2<int> offset = spot_.position();
  return {origin.x + offset.x, origin.y + offset.y};
}

// Unlike PropertyControlHolder, this does not ask whether the control is visible.
bool PropertySpotHolder::is_selectable() const {
  return owner_control_ != nullptr && is_in_top_screen(*owner_control_);
}

}  // namespace corva::kite
