/*
 * Holds an object's picking state and the callbacks that picking sets off. The selectable flag
 * gates the hover and press callbacks, and set_selectable is the one place that changes it, so
 * deselect goes through there too. The animation and the mirroring are only stored for the code
 * that tests for a hit.
 */
#include "gui/controllers/ObjSelectorProperty.hpp"

#include <utility>

#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

// Built as an aggregate: the constructor gives animation and mirrored by position and the rest
// take their defaults, so those two must stay first and in this order.
struct ObjSelectorProperty::Impl {
  std::weak_ptr<kite::a3d::Animation> animation;
  bool mirrored;
  bool selectable = true;
  HoverCallback on_hover{};
  SelectCallback on_select{};
  SelectableCallback on_selectable{};

  // The gate holds for leaving as well as entering: an object deselected under the pointer gets no
  // on_hover(false), and the selectable callback is the signal that comes instead.
  void hover(bool entered) const {
    if (on_hover && selectable) on_hover(entered);
  }
};

ObjSelectorProperty::ObjSelectorProperty(std::weak_ptr<kite::a3d::Animation> animation, bool mirrored)
    : impl_(std::make_unique<Impl>(Impl{std::move(animation), mirrored})) {}

ObjSelectorProperty::~ObjSelectorProperty() = default;

// Each setter replaces the earlier callback. An empty function switches it off, as every call is
// guarded.
void ObjSelectorProperty::set_hover_callback(HoverCallback callback) { impl_->on_hover = std::move(callback); }
void ObjSelectorProperty::set_select_callback(SelectCallback callback) { impl_->on_select = std::move(callback); }

void ObjSelectorProperty::set_selectable_callback(SelectableCallback callback) {
  impl_->on_selectable = std::move(callback);
}

void ObjSelectorProperty::hover_enter() { impl_->hover(true); }
void ObjSelectorProperty::hover_leave() { impl_->hover(false); }

void ObjSelectorProperty::select(const math::Point2<int>& point) {
  if (impl_->on_select && impl_->selectable) impl_->on_select(point);
}

// The flag is stored first, so a callback that asks is_selectable() sees the new value. Setting
// the same value again still calls it.
void ObjSelectorProperty::set_selectable(bool selectable) {
  impl_->selectable = selectable;
  if (impl_->on_selectable) impl_->on_selectable(selectable);
}

void ObjSelectorProperty::deselect() { set_selectable(false); }

bool ObjSelectorProperty::is_selectable() const { return impl_->selectable; }
bool ObjSelectorProperty::is_mirrored() const { return impl_->mirrored; }
const std::weak_ptr<kite::a3d::Animation>& ObjSelectorProperty::animation() const { return impl_->animation; }

std::shared_ptr<ObjSelectorProperty> add_obj_selector_property(const std::shared_ptr<logic::Obj>& object) {
  return add_obj_selector_property(object, {}, false);
}

std::shared_ptr<ObjSelectorProperty> add_obj_selector_property(const std::shared_ptr<logic::Obj>& object,
                                                               std::weak_ptr<kite::a3d::Animation> animation,
                                                               bool mirrored) {
  return logic::add_property<ObjSelectorProperty>(object, std::move(animation), mirrored);
}

std::shared_ptr<ObjSelectorProperty> obj_selector_property(const logic::Obj& object) {
  return logic::property<ObjSelectorProperty>(object);
}

}  // namespace corva::tidewell::gui
