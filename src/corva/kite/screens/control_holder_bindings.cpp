/*
 * Ties a control's place and size to a property holder, with the control's current values going in
 * as defaults and its setters as the receivers of edits. The rectangle binding builds on the
 * position binding.
 */
#include "corva/kite/screens/control_holder_bindings.hpp"

#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"

namespace corva::kite {

void bind_control_position(KitePropertyHolder& holder, Control& control) {
  // The callback captures the control by reference, so the control has to live as long as the
  // holder can still call it.
  holder.get_point("position", control.position(),
                   properties::make_property_value_updater<const math::Point2<int>&>(
                       [&control](const math::Point2<int>& point) { control.set_position(point); }));
}

void bind_control_rectangle(KitePropertyHolder& holder, Control& control) {
  bind_control_position(holder, control);
  holder.get_dimensions("dimensions", control.dimensions(),
                        properties::make_property_value_updater<const math::Dimensions2<int>&>(
                            [&control](const math::Dimensions2<int>& size) { control.set_dimensions(size); }));
}

bool control_layout_pickable(Control& control) {
  return control.is_layout_editable() && control.is_visible() && is_in_top_screen(control);
}

}  // namespace corva::kite
