#pragma once

#include <functional>
#include <memory>

#include "corva/math/Point2.hpp"
#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// What makes an object clickable (the shark, customers, buildings): whether
// it may be picked now, the animation whose pixels decide a hit (none: its
// rectangle alone decides), and what hovering and pressing it do. A
// deselected object ignores hover and presses until it is made selectable.
class ObjSelectorProperty : public logic::ObjProperty {
 public:
  using HoverCallback = std::function<void(bool)>;
  using SelectCallback = std::function<void(const math::Point2<int>&)>;
  using SelectableCallback = std::function<void(bool)>;

  ObjSelectorProperty(std::weak_ptr<kite::a3d::Animation> animation, bool mirrored);
  ~ObjSelectorProperty() override;

  void set_hover_callback(HoverCallback callback);
  void set_select_callback(SelectCallback callback);
  // Told of every change of the selectable flag.
  void set_selectable_callback(SelectableCallback callback);

  void hover_enter();
  void hover_leave();
  void select(const math::Point2<int>& point);
  void set_selectable(bool selectable);
  void deselect();

  bool is_selectable() const;
  // The picking pixel is mirrored left to right.
  bool is_mirrored() const;
  const std::weak_ptr<kite::a3d::Animation>& animation() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Picked by its rectangle alone.
std::shared_ptr<ObjSelectorProperty> add_obj_selector_property(const std::shared_ptr<logic::Obj>& object);
std::shared_ptr<ObjSelectorProperty> add_obj_selector_property(const std::shared_ptr<logic::Obj>& object,
                                                               std::weak_ptr<kite::a3d::Animation> animation,
                                                               bool mirrored);
// Empty when the object has none.
std::shared_ptr<ObjSelectorProperty> obj_selector_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::ObjSelectorProperty, "class corva::tidewell::gui::ObjSelectorProperty");
