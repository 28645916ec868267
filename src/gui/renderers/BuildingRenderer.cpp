/*
 * Draws a building through the animation of its interface property, with the linked renderers
 * beneath and above it. The building is held weakly, so this renderer does not keep it alive and
 * finishes once it is gone. The property is fetched anew on each call, and the methods that use it
 * handle its absence.
 */
#include "gui/renderers/BuildingRenderer.hpp"

#include "animation/AnimationRender.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/renderers/scene_drawing.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

// A building without its interface property (not set up by the level's
// views) has nothing to draw.
std::shared_ptr<BuildingCommonProperty> property_of(const std::weak_ptr<logic::Building>& building) {
  const auto locked = building.lock();
  return locked ? building_common_property(*locked) : nullptr;
}

}  // namespace

BuildingRenderer::BuildingRenderer(const std::shared_ptr<logic::Building>& building)
    : BasicRenderer(scene_layer), building_(building) {}

BuildingRenderer::~BuildingRenderer() = default;

void BuildingRenderer::add_link(const std::shared_ptr<RendererLink>& link, int list) { links_.add(link, list); }

bool BuildingRenderer::is_finished() const { return building_.expired(); }

void BuildingRenderer::draw(Kite::Graphics& g) {
  const auto property = property_of(building_);
  if (!property || !property->is_visible()) return;
  const math::Point2<int>& position = property->position();
  // Set on each draw, so the animation appears where the property stands now.
  property->animation()->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
  links_.draw_under(g);
  property->animation()->render(g);
  links_.draw_over(g);
  draw_anchor_cross(g, sort_point(), bounds());
}

void BuildingRenderer::update(float dt) {
  // Visibility is not asked here, so the animation of a hidden building runs on. The links advance
  // even without a property.
  if (const auto property = property_of(building_)) property->animation()->update(dt);
  links_.update(dt);
}

math::Point2<int> BuildingRenderer::sort_point() const {
  const auto property = property_of(building_);
  // The base's point, INT_MAX in both coordinates, marks that there is no place on the ground.
  return property ? property->position() : BasicRenderer::sort_point();
}

math::Rectangle2<int> BuildingRenderer::bounds() const {
  const auto property = property_of(building_);
  return property ? property->current_bounds() : math::Rectangle2<int>{};
}

}  // namespace corva::tidewell::gui
