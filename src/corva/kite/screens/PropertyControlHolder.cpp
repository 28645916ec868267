/*
 * Ties the stored rectangle of a property group to a control. Each constructor passes the starting
 * rectangle to the base class and then binds the control to the stored values. The frame's place
 * on the screen and whether it may be picked are asked of the live control at every call. The
 * control is held by reference and must outlive the holder.
 */
#include "corva/kite/screens/PropertyControlHolder.hpp"

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/control_holder_bindings.hpp"

namespace corva::kite {

// The defaults are read from the parameter, as control_ is not yet initialised while the base is
// built.
PropertyControlHolder::PropertyControlHolder(Control& control, const std::string& name, bool common)
    : RectanglePropertyHolder(name, control.position(), control.dimensions(), common), control_(control) {
  bind_control();
}

PropertyControlHolder::PropertyControlHolder(Control& control, const std::string& name,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(name, control.position(), control.dimensions(), manager_id), control_(control) {
  bind_control();
}

// Here the given rectangle is the default instead of the control's own.
PropertyControlHolder::PropertyControlHolder(Control& control, const std::string& name,
                                             const math::Point2<int>& position,
                                             const math::Dimensions2<int>& dimensions, bool common)
    : RectanglePropertyHolder(name, position, dimensions, common), control_(control) {
  bind_control();
}

PropertyControlHolder::PropertyControlHolder(Control& control, const std::string& name,
                                             const math::Point2<int>& position,
                                             const math::Dimensions2<int>& dimensions,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(name, position, dimensions, manager_id), control_(control) {
  bind_control();
}

// Done here and not left to the base destructor: by then calls to screen_position() and
// is_selectable() would no longer reach the overrides of this class.
PropertyControlHolder::~PropertyControlHolder() { leave_editor(); }

void PropertyControlHolder::bind_control() {
  bind_control_rectangle(*this, control_);
}

math::Point2<int> PropertyControlHolder::screen_position() const { return control_.absolute_position(); }
// Visibility is tested first, so the walk up the widget tree runs only for a visible control.
bool PropertyControlHolder::is_selectable() const { return control_.is_visible() && is_in_top_screen(control_); }

}  // namespace corva::kite
