#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

class BasicRenderer;

// The renderer that draws an object (the shark, a customer, a building),
// held weakly: the scene owns it.
class ObjRendererProperty : public logic::ObjProperty {
 public:
  explicit ObjRendererProperty(std::weak_ptr<BasicRenderer> renderer);
  ~ObjRendererProperty() override;

  const std::weak_ptr<BasicRenderer>& renderer() const;

 private:
  std::weak_ptr<BasicRenderer> renderer_;
};

std::shared_ptr<ObjRendererProperty> add_obj_renderer_property(const std::shared_ptr<logic::Obj>& object,
                                                               std::weak_ptr<BasicRenderer> renderer);
// Empty when the object has none.
std::shared_ptr<ObjRendererProperty> obj_renderer_property(const logic::Obj& object);
// Empty when the object has no ObjRendererProperty.
std::weak_ptr<BasicRenderer> obj_renderer(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::ObjRendererProperty, "class corva::tidewell::gui::ObjRendererProperty");
