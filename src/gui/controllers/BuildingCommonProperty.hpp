#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"
#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::core {
class BuildingDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::logic {
class Building;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class UmbrellaRenderer;

// The interface's view of one building: the animation that draws it (the
// variant the campaign chose), its place on the beach (the level's when the
// level lists the building, else the beach's, re-read every step so that
// edits show at once), its box, whether it shows, and its umbrella renderer.
// Game thread only.
class BuildingCommonProperty : public logic::ObjProperty {
 public:
  // Reads everything for the session's current beach and level. Raises
  // "Attempt to take non-existent building position" when neither the level
  // nor the beach places the building, and the skin's error when its
  // animation does not load.
  BuildingCommonProperty(const std::shared_ptr<logic::Building>& building, core::Session& session);
  ~BuildingCommonProperty() override;

  // Re-reads the position.
  void update(float dt) override;

  const std::shared_ptr<kite::a3d::AnimationRender>& animation() const;
  const std::string& animation_path() const;
  // Chooses the animation file again and sets it when it changed.
  void update_animation();

  const math::Point2<int>& position() const;
  // The box when the property was made; current_bounds follows the render.
  const math::Rectangle2<int>& bounds() const;
  math::Rectangle2<int> current_bounds() const;

  void set_visible(bool visible);
  void hide();
  bool is_visible() const;

  const std::weak_ptr<UmbrellaRenderer>& umbrella_renderer() const;
  void set_umbrella_renderer(std::weak_ptr<UmbrellaRenderer> renderer);
  const math::Vector2<int>& umbrella_offset() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::shared_ptr<BuildingCommonProperty> add_building_common_property(const std::shared_ptr<logic::Building>& building,
                                                                     core::Session& session);
// The look the campaign chose for the building on the current beach. A
// building of several looks shows look 0 while it has no stored look (a
// purchase stores none); a building of one look gives the stored value, -1
// when none, which is how its umbrella's skin node is named.
int building_look(const core::Session& session, const core::BuildingDescriptor& building);
// Empty when the object has none.
std::shared_ptr<BuildingCommonProperty> building_common_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::BuildingCommonProperty, "class corva::tidewell::gui::BuildingCommonProperty");
