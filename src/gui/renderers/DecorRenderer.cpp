/*
 * Draws and advances a decor's animation in the scene layer. The decor is held weakly and locked
 * in each method that uses it; once it is gone, draw and update do nothing, bounds is empty and
 * is_finished turns true. The animation is fetched from the decor on each call rather than kept
 * here.
 */
#include "gui/renderers/DecorRenderer.hpp"

#include "animation/AnimationRender.hpp"
#include "core/AnimationRender.hpp"
#include "core/DecorDescriptor.hpp"
#include "gui/renderers/scene_drawing.hpp"

namespace corva::tidewell::gui {

DecorRenderer::DecorRenderer(const std::shared_ptr<core::DecorDescriptor>& decor)
    : BasicRenderer(scene_layer), decor_(decor) {}

DecorRenderer::~DecorRenderer() = default;

bool DecorRenderer::is_finished() const { return decor_.expired(); }

void DecorRenderer::draw(Kite::Graphics& g) {
  const auto decor = decor_.lock();
  if (!decor || !decor->visible()) return;
  auto* animation = playing_instance(decor->animation());
  if (!animation) return;
  const math::Point2<int>& position = decor->position_ref();
  // Set before each render, so a moved decor is drawn at its new place.
  animation->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
  animation->render(g);
  draw_anchor_cross(g, sort_point(), bounds());
}

void DecorRenderer::update(float dt) {
  const auto decor = decor_.lock();
  if (!decor) return;
  // Visibility is not tested here, unlike in draw, so a hidden decor's animation runs on.
  if (auto* animation = playing_instance(decor->animation())) animation->update(dt);
}

math::Point2<int> DecorRenderer::sort_point() const {
  const auto decor = decor_.lock();
  return decor ? decor->position_ref() : BasicRenderer::sort_point();
}

math::Rectangle2<int> DecorRenderer::bounds() const {
  const auto decor = decor_.lock();
  return decor && playing_instance(decor->animation()) ? decor->animation_box() : math::Rectangle2<int>{};
}

std::shared_ptr<core::DecorDescriptor> DecorRenderer::decor() const { return decor_.lock(); }

}  // namespace corva::tidewell::gui
