#include "corva/kite/screens/ControlPropertyHolder.hpp"

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"

namespace corva::kite {

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& name,
                                             const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id), control_(control) {
  if (auto* editor = KiteVisualHoldersManager::instance()) editor->add_holder(this);
}

void ControlPropertyHolder::bind_layout() {
  Control& control = control_;
  get_point("position", control.position(),
            properties::make_property_value_updater<const math::Point2<int>&>(
                [&control](const math::Point2<int>& p) { control.set_position(p); }));
  get_dimensions("dimensions", control.dimensions(),
                 properties::make_property_value_updater<const math::Dimensions2<int>&>(
                     [&control](const math::Dimensions2<int>& d) { control.set_dimensions(d); }));
}

ControlPropertyHolder::~ControlPropertyHolder() {
  if (auto* editor = KiteVisualHoldersManager::instance()) editor->remove_holder(this);
}

math::Point2<int> ControlPropertyHolder::position() const { return control_.position(); }
math::Dimensions2<int> ControlPropertyHolder::dimensions() const { return control_.dimensions(); }

void ControlPropertyHolder::set_position(const math::Point2<int>& position) {
  store("position", point_text(position));
}

void ControlPropertyHolder::set_dimensions(const math::Dimensions2<int>& dimensions) {
  store("dimensions", point_text(dimensions));
}

math::Point2<int> ControlPropertyHolder::screen_position() const { return control_.absolute_position(); }

bool ControlPropertyHolder::is_selectable() const {
  return control_.is_layout_editable() && control_.is_visible() && is_in_top_screen(control_);
}

// The property's updaters move the control.
void ControlPropertyHolder::store(const std::string& property, const std::string& text) {
  if (properties() == nullptr) return;
  if (properties::Property* stored = properties()->find_property(property)) stored->set_value(text);
}

}  // namespace corva::kite
