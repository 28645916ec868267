/*
 * Ties a logic object to its renderer by storing a weak pointer as one of the object's properties.
 * add_obj_renderer_property attaches it, and obj_renderer finds the property again and hands out a
 * copy of the pointer.
 */
#include "gui/controllers/ObjRendererProperty.hpp"

#include <utility>

#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

ObjRendererProperty::ObjRendererProperty(std::weak_ptr<BasicRenderer> renderer) : renderer_(std::move(renderer)) {}
ObjRendererProperty::~ObjRendererProperty() = default;

const std::weak_ptr<BasicRenderer>& ObjRendererProperty::renderer() const { return renderer_; }

std::shared_ptr<ObjRendererProperty> add_obj_renderer_property(const std::shared_ptr<logic::Obj>& object,
                                                               std::weak_ptr<BasicRenderer> renderer) {
  return logic::add_property<ObjRendererProperty>(object, std::move(renderer));
}

std::shared_ptr<ObjRendererProperty> obj_renderer_property(const logic::Obj& object) {
  return logic::property<ObjRendererProperty>(object);
}

// Callers have to lock the result and check it: null means either that the property is absent or
// that the renderer is already gone.
std::weak_ptr<BasicRenderer> obj_renderer(const logic::Obj& object) {
  const auto property = obj_renderer_property(object);
  return property ? property->renderer() : std::weak_ptr<BasicRenderer>{};
}

}  // namespace corva::tidewell::gui
