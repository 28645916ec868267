/*
 * Ties a holder's stored position to a control: construction joins the editor and then binds the
 * control, while size, screen position and pickability are answered from the live control.
 */
#include "corva/kite/screens/ControlPositionPropertyHolder.hpp"

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/control_holder_bindings.hpp"

namespace corva::kite {

ControlPositionPropertyHolder::ControlPositionPropertyHolder(Control& control, const std::string& name,
                                                             const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id), control_(control) {
  join_editor();
  bind_control_position(*this, control);
}

// Leaves while the object is still whole: after this body, virtual calls no longer reach the
// overrides below.
ControlPositionPropertyHolder::~ControlPositionPropertyHolder() { leave_editor(); }

math::Dimensions2<int> ControlPositionPropertyHolder::dimensions() const { return control_.dimensions(); }
math::Point2<int> ControlPositionPropertyHolder::screen_position() const { return control_.absolute_position(); }
bool ControlPositionPropertyHolder::is_selectable() const { return control_layout_pickable(control_); }

}  // namespace corva::kite
