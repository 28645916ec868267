/*
 * Binds a control's rectangle to named layout properties; both constructors end in the same
 * binding step and differ only in what they tell the base about the property manager.
 */
#include "corva/kite/screens/ControlPropertyHolder.hpp"

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/control_holder_bindings.hpp"

namespace corva::kite {

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& name)
    : RectanglePropertyHolder(name, false), control_(control) {
  bind_control();
}

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& name,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(name, manager_id), control_(control) {
  bind_control();
}

// The editor is left before the base parts go, since from then on virtual calls would miss the
// overrides that read control_.
ControlPropertyHolder::~ControlPropertyHolder() { leave_editor(); }

void ControlPropertyHolder::bind_control() {
  bind_control_rectangle(*this, control_);
}

math::Dimensions2<int> ControlPropertyHolder::dimensions() const { return control_.dimensions(); }
math::Point2<int> ControlPropertyHolder::screen_position() const { return control_.absolute_position(); }
bool ControlPropertyHolder::is_selectable() const { return control_layout_pickable(control_); }

}  // namespace corva::kite
